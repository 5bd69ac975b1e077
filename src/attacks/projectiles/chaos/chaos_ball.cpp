/*
 * Runs one component in several roles, told apart by flags: a main orb, the balls that orbit it,
 * and needles. A main orb makes its orbiters in Start and keeps them in subProjList, while each
 * orbiter finds its way back through mainTrans. When the orb strikes or ends, InitHoming moves the
 * orbiters from circling to a slow drift, and StartHomingDash then arms their colliders and sends
 * them off. Entries in subProjList can be null or spent, so the loops that steer orbiters check
 * for it.
 */
#include "attacks/projectiles/chaos/chaos_ball.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/random_vector.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* ChaosBall::Template() { return ::Template::Find("Projectiles/ChaosBall"); }

REGISTER_COMPONENT(ChaosBall);

void ChaosBall::Bind(Fields& f) {
    Projectile::Bind(f);
    f("isUltimate", isUltimate)("useArc", useArc)("arcRange", arcRange)("accuracyOffset", accuracyOffset);
    f("mainScale", mainScale)("orbitRadius", orbitRadius)("orbitSpeed", orbitSpeed)("subProjCount", subProjCount);
    f("lightningEffectTime", lightningEffectTime)("homingBias", homingBias);
}

void ChaosBall::Awake() {
    Projectile::Awake();
    movement = Get<Movement>();
    // Inactive children are included so that EnableColliders reaches their colliders too.
    circColliders = Object().GetAllInChildren<CircleCollider>(Inactive::Include);
    lightningEffectTimer = Stopwatch(lightningEffectTime);
}

void ChaosBall::EnableColliders(bool status) {
    for (CircleCollider* collider : circColliders)
        if (collider) collider->SetEnabled(status);
}

void ChaosBall::Start() {
    Projectile::Start();
    // Copies get isMain = false just after they are made, so this counts on Start running later
    // than that. A copy still marked as main would make orbiters of its own, and they in turn
    // more.
    if (!isMain) return;
    disableOnHit = false;
    Object().SetLocalScale(Object().LocalScale3() * mainScale);
    if (attackBox) {
        attackBox->entityCollisionEventHandlers.Add(this, &ChaosBall::OnTargetHit);
        attackBox->Object().SetLocalScale(attackBox->Object().LocalScale3() * 3);
    }
    if (isUltimate) {
        // Multiplies with mainScale: at the default 2 an ultimate orb ends up at three times its
        // template's size.
        Object().SetLocalScale(Object().LocalScale3() * 1.5f);
        // Set before the orbiters are made, since each copies orbitRadius at its creation.
        orbitRadius = 2;
        if (useArc) {
            initMoveVector = moveVector;
            // The floor of 1 keeps the division below from blowing up on a very slow or still orb.
            // At speed 16 an arcRange of 8 gives sweeps of half a second.
            moveSpeed = std::max(moveSpeed, 1.0f);
            arcStopwatch.SetDelay(arcRange / moveSpeed, false, true);
            // The signed turn from straight up to the flight, negative towards the right.
            float theta = Geometry::GetRotationAngle(initMoveVector) * Math::DegToRad;
            // The two bounds are unit vectors square to the flight, on opposite sides. For a
            // flight straight up theta is 0, which gives (1, 0) and (-1, 0).
            rightBound = {std::cos(theta), std::sin(theta)};
            rotationalAngle = theta + Math::Pi;
            leftBound = {std::cos(rotationalAngle), std::sin(rotationalAngle)};
        }
    }
    // Fetched before the loop below, because CreateSubChaosBall hands this record to each orbiter.
    subCBAtkInfo = attackBox ? attackBox->GetAtkInfoAtLevel(2) : nullptr;
    subProjList.clear();
    const Vec2 seed = draws(attackBox).Direction();
    for (int i = 0; i < subProjCount; i++)
        subProjList.push_back(CreateSubChaosBall(Geometry::GetRotatedCircleVector(subProjCount, i, seed)));
    Sounds::PlayAudioWithDistance("ChaosFormLong", Position());
    Sounds::PlayAudioWithDistance("ChaosBall", Position());
}

// Returns null when the copy can't be made, and the callers store that null in the list. The flags
// must be set here, before the ball's first Start and Update, since both branch on isMain.
Ref<ChaosBall> ChaosBall::CreateSubChaosBall(Vec2 givenVector) {
    const auto ball = Spawning::MakeCopy<ChaosBall>(Template(), Object().Parent().Get(), Position());
    if (!ball) return nullptr;
    subCB = ball;
    ball->parentObject = parentObject;
    ball->parentEntity = parentEntity;
    if (subCBAtkInfo && ball->attackBox) ball->attackBox->SetAttackInfo(*subCBAtkInfo);
    ball->isMain = false;
    ball->goThroughWalls = true;
    ball->isSubBall = true;
    ball->mainTrans = &Object();
    if (ball->movement) {
        ball->movement->InitOrbitAngle(givenVector, true);
        ball->movement->orbitSpeed = orbitSpeed;
        ball->movement->orbit = true;
    }
    // Each ball draws its own breathing time, from 0.35 to 1 s, so that the ring does not pulse as
    // one.
    ball->lerpStopwatch.SetDelay(draws(attackBox).Range(0.35f, 1.0f), false, true);
    ball->orbitRadius = orbitRadius;
    // An orbiter can't strike with its circle colliders until StartHomingDash turns them on.
    ball->EnableColliders(false);
    if (ball->anim) ball->anim->Play("IdleSub", 0);
    return ball;
}

void ChaosBall::AddSubProjectile(int givenCount) {
    // The count goes up first because UpdateCalculatedDamage reads it: going from 5 balls to 7
    // lifts the bonus from 25 to 35.
    subProjCount += givenCount;
    for (int i = 0; i < givenCount; i++) subProjList.push_back(CreateSubChaosBall(draws(attackBox).Direction()));
    UpdateCalculatedDamage(false);
}

void ChaosBall::SetSubProjOrbitVars(float givenSpeed, float givenRadius) {
    for (ChaosBall* ball : subProjList) {
        if (!ball) continue;
        if (ball->movement) ball->movement->orbitSpeed = givenSpeed;
        ball->orbitRadius = givenRadius;
    }
}

bool ChaosBall::TargetAlive() const { return targetTrans && targetEntity && !targetEntity->IsInState("Dead"); }

// Picks the role anew each frame, and the order matters. A ball waiting for its dash returns
// before Projectile::Update. A homing ball without a living target falls through to the end and
// becomes a main ball; its Start has already passed, so it gains no orbiters.
void ChaosBall::Update() {
    if (isMain) return MainUpdate();
    if (isHoming && !homingStarted) {
        if (TimerService::Check(homingStopwatchID)) StartHomingDash();
        return;
    }
    if (isHoming && TargetAlive()) {
        const Vec2 toward = (targetTrans->Position() - Position()).Normalized();
        // The pull is added to a unit vector and the sum normalized, so homingBias sets how
        // sharply it turns. At 25 and a frame of 0.02 s the pull weighs 0.5, which turns the ball
        // about 27 degrees towards a target square to its path.
        moveVector = (moveVector + toward * (homingBias * Time::Delta())).Normalized();
        Projectile::Update();
        return;
    }
    if (!isHoming && mainTrans) return OrbitUpdate();
    // A needle, or a ball whose main or target is gone, flies on as a ball of its own.
    isMain = true;
}

void ChaosBall::MainUpdate() {
    Projectile::Update();
    // isSubBall stays set on an orbiter that has become a main ball, so it still doesn't crackle.
    if (isSubBall || isNeedle || IsSpent() || lightningEffectTimer.IsRunning()) return;
    EmitEffect("ChaosLightningBurst", {2, Position(), ParticleEffectOverrides::LayerTrail});
    lightningEffectTimer.SetIsRunning(true);
}

void ChaosBall::OrbitUpdate() {
    lerpValue = lerpStopwatch.TimePercentage();
    const float f = converge ? 1 - lerpValue : lerpValue;
    if (movement) {
        // The radius swings between 1 and orbitRadius: with a radius of 2, f = 0.5 gives 1.5.
        movement->orbitRadius = std::clamp(f, 0.0f, 1.0f) * (orbitRadius - 1) + 1;
        movement->OrbitTarget(mainTrans->Position(), true);
    }
    if (lerpValue < 1) return;
    // Flipping the direction as the stopwatch restarts keeps f continuous, so the ball turns back
    // at either end without a jump.
    converge = !converge;
    lerpStopwatch.SetIsRunning(true);
}

void ChaosBall::StartHomingDash() {
    homingStarted = true;
    // InitHoming has already cut the speed to a quarter, so the dash runs at twice the ball's
    // first speed: 20 drifts at 5 and darts at 40.
    moveSpeed *= 8;
    flyTime = 0.75f;
    EnableColliders(true);
    // Called after flyTime is set, so that the refresh works with the new time.
    RefreshFlightTime(false);
    Sounds::PlayAudioWithDistance("ChaosBall", Position(), nullptr, Sounds::standardMaxDistance, -1, 0.75f);
}

void ChaosBall::FixedUpdate() {
    if (!useArc) return Projectile::FixedUpdate();
    if (!arcStopwatch.IsRunning()) {
        // Each finished sweep reverses the next one, so the orb weaves back along the same arc.
        posArc = !posArc;
        arcStopwatch.SetIsRunning(true);
    }
    float p = arcStopwatch.TimePercentage();
    if (!posArc) p = 1 - p;
    // The bounds cancel out at p = 0.5, where the orb flies along its first course. At either end,
    // with an accuracyOffset of 1 and a unit course, it heads 45 degrees to the side.
    lerpExtVector = Lerp(rightBound, leftBound, std::clamp(p, 0.0f, 1.0f)) * accuracyOffset;
    moveVector = (initMoveVector + lerpExtVector).Normalized();
    Projectile::FixedUpdate();
    Object().SetLocalRotation(Geometry::GetRotationQuaternion(moveVector));
    if (attackBox) attackBox->knockbackOverwriteVector = moveVector;
}

void ChaosBall::UpdateCalculatedDamage(bool initDamageOverride) {
    Projectile::UpdateCalculatedDamage(initDamageOverride);
    calculatedDamage += subProjCount * 5;
}

// A main orb passes the refresh on to its orbiters, so that they don't run out of time before it
// does.
void ChaosBall::RefreshFlightTime(bool flyTimeOnly) {
    Projectile::RefreshFlightTime(flyTimeOnly);
    if (!isMain) return;
    for (ChaosBall* ball : subProjList)
        if (ball && !ball->IsSpent()) ball->RefreshFlightTime(flyTimeOnly);
}

void ChaosBall::OnTargetHit(Entity* givenEnt) {
    if (targetHit || !givenEnt || IsDestructible(*givenEnt)) return;
    targetEntity = givenEnt;
    // Must be set before ResetProjectile below, which would otherwise release the orbiters through
    // ResetSubProjList and wipe the target they have just been given.
    targetHit = true;
    targetTrans = givenEnt->hurtBoxTransform;
    for (ChaosBall* ball : subProjList)
        if (ball && !ball->IsSpent()) ball->InitHoming(targetEntity, targetTrans, Position(), moveVector, true);
    ResetProjectile();
}

void ChaosBall::InitHoming(Entity* givenEntity, SceneObject* givenTrans, Vec2 givenPosition, Vec2 givenVector,
                           bool useTimer) {
    isHoming = true;
    // Without a timer homingStopwatchID is left as it was; with one, each ball waits its own time,
    // so the dashes come scattered.
    if (useTimer) homingStopwatchID = TimerService::Begin(draws(attackBox).Range(0.125f, maxHomingDelay));
    targetEntity = givenEntity;
    targetTrans = givenTrans;
    // Aims at a random spot around a point 1.5 behind the orb: for an orb at (10, 0) flying right,
    // around (8.5, 0).
    const Vec2 aim = Randomize(givenPosition - givenVector * 1.5f, 1, 1, 1, draws(attackBox));
    moveVector = (aim - Position()).Normalized();
    moveSpeed *= 0.25f;
    if (anim) anim->Play("IdleSub", 0);
    RefreshFlightTime(false);
}

void ChaosBall::ResetProjectile() {
    // Marked before the base call, so that further or nested resets still reach the base class but
    // make no second burst, release or pillar.
    const bool first = !std::exchange(resetDone, true);
    Projectile::ResetProjectile();
    if (!first) return;
    ChaosBurst::Spawn(Position(), 1);
    if (!isMain) return;
    if (!targetHit) ResetSubProjList();
    if (spawnChaosPillar) CreateChaosPillar();
}

void ChaosBall::ResetSubProjList() {
    // With no target and no timer the balls still go through StartHomingDash, which arms them, and
    // then fly straight on.
    for (ChaosBall* ball : subProjList)
        if (ball && !ball->IsSpent()) ball->InitHoming(nullptr, nullptr, Position(), moveVector, false);
}

void ChaosBall::CreateChaosPillar() {
    const auto pillar = Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), nullptr, Position());
    if (!pillar) return;
    if (attackBox && attackBox->atkInfo && pillar->attack)
        if (const auto record = attackBox->GetAtkInfoAtLevel(3)) pillar->attack->SetAttackInfo(*record);
    pillar->useCastCircle = false;
    pillar->finalAttackLevel = 1;
    pillar->readyTime = 0;
    pillar->maxHitCount = 5;
    // Five hits at this spacing span half a second from first to last.
    pillar->hitInterval = 0.125f;
    pillar->playSFXOnInterval = true;
}
