/*
 * Drives a summoned archer that dashes in, makes a set number of attacks and then leaves.
 * FixedUpdate carries out the dash and raises dashCompleted, which Update waits for before it
 * takes a round through target, wind-up and release. The first round looses a spread of arrows; a
 * later one nocks a single arrow that follows the bow until release, or first leaps at a distant
 * target. When the rounds run out or no target is found, EndAttack queues the departure and Reset
 * carries it out.
 */
#include "allies/phantoms/phantoms.h"
#include "engine/scene/template.h"

#include "allies/ally_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

// The leading :: is needed, since inside the class a plain Template would name this method and not
// the engine's type.
const ::Template* PhantomArcher::Template() { return ::Template::Find("Effects/PhantomArcher"); }
const ::Template* PhantomArcher::ProjTemplate() { return ::Template::Find("Projectiles/PhantomArrow"); }

REGISTER_COMPONENT(PhantomArcher);

namespace {
// Farther than this, a later target is leapt at instead of shot: the square of about 8.94.
constexpr float farTargetSquared = 80;
constexpr float backDashChance = 0.35f;
// The slide out of each dash.
constexpr float slideSpeed = 6;
// The released arrows.
constexpr float arrowSpeed = 40, arrowFlyTime = 0.3f;
}  // namespace

void PhantomArcher::Bind(Fields& f) {
    Entity::Bind(f);
    f("bowArm", bowArm)("arrowSpawn", arrowSpawn);
}

void PhantomArcher::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomArcher::Start() {
    Entity::Start();
    StartDash(initDashVec, true);
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::outline);
    currentPos = BodyPosition();
    PhantomFX::Arrive(currentPos, 2, 3);
}

// Starts a dash along the vector. With reverse the archer looks the other way, so a vector of (1,
// 0) moves it right while it faces left. The delay timer starts together with the dash, not after
// it, so a dash that takes longer than 0.15 is followed by no further wait.
void PhantomArcher::StartDash(Vec2 vector, bool reverse) {
    FaceTarget(Position() + (reverse ? -vector : vector), 2);
    SetXScale();
    if (anim) anim->Play(reverse ? "Dash" : "JumpAttackFront", 0);
    if (movement) {
        movement->moveVector = movement->dashVector = vector;
        movement->dashInitiated = false;
    }
    dashCompleted = false;
    delayStopwatchID = TimerService::Begin(0.15f);
}

void PhantomArcher::FixedUpdate() {
    Entity::FixedUpdate();
    // DashToTarget is asked on each physics step until it reports the end; dashCompleted then
    // keeps the slide from being started again.
    if (dashCompleted || !movement || !movement->DashToTarget()) return;
    dashCompleted = true;
    if (anim) anim->Play("Slide", 1);
    if (rigidbody2D) rigidbody2D->SetVelocity(movement->moveVector * slideSpeed);
}

void PhantomArcher::Update() {
    Entity::Update();
    if (resetQueued) {
        if (TimerService::Check(resetStopwatchID)) Reset();
        return;
    }
    if (!dashCompleted) return;
    SetXScale();
    if (!TimerService::Check(delayStopwatchID)) return;
    // The two flags mark the stage of a round: neither set means to choose a target, atkStarted
    // alone means winding up, and both mean that the arrows are gone. A single Update handles one
    // stage.
    if (!atkStarted) {
        atkStarted = true;
        if (!FindTarget()) {
            EndAttack();
            return;
        }
        const Vec2 toTarget = targetInfo.position - Position();
        // Lengths are compared squared: an offset of (8, 5) gives 89 and leads to a leap, while
        // (8, 4) gives exactly 80 and is shot at. Clearing atkStarted makes the round begin anew
        // after the dash, with a new search for a target, and the leap doesn't count as an attack.
        if (!isFirstAtk && toTarget.LengthSquared() > farTargetSquared) {
            atkStarted = false;
            StartDash(toTarget.Normalized(), false);
            return;
        }
        if (anim) anim->Play("AttackWindup", 0);
        AimTowardsTarget(true);
        // The spread's arrows are made only at release, so the first round has nothing to nock and
        // just waits.
        if (isFirstAtk) {
            windStopwatchID = TimerService::Begin(0.1f);
        } else {
            // FindTarget has already made sure of arrowSpawn, so it is used here without a check.
            currentProj = CreateProjectile(arrowSpawn->Position(), aimVector, 1, false);
            windStopwatchID = TimerService::Begin(draws().Range(0.15f, 0.25f));
        }
    } else if (!atkCompleted) {
        if (!isFirstAtk) AimTowardsTarget(true);
        if (!TimerService::Check(windStopwatchID)) return;
        atkCompleted = true;
        // Aiming without the timer skips the wait between aims, so the shot goes by the target's
        // latest position.
        AimTowardsTarget(false);
        if (anim) anim->Play("AttackRelease", 0);
        // Both exchanges clear what they read: the spread comes once, and a loosed arrow is no
        // longer currentProj, so later aiming can't pull it back to the bow.
        if (std::exchange(isFirstAtk, false)) {
            CreateSpreadShot();
        } else if (const Ref<Projectile> arrow = std::exchange(currentProj, nullptr)) {
            ReleaseProjectile(*arrow, aimVector, true);
        }
    } else if (--maxAtkCount > 0) {
        // The count drops before the test, so a maxAtkCount of 3 gives three rounds: 2 and 1 go
        // on, 0 ends. The next round starts after either a dash in a random direction or a short
        // pause.
        atkStarted = atkCompleted = false;
        if (draws().Value() < backDashChance) {
            StartDash(PhantomFX::RandomDirection(draws()), true);
        } else {
            delayStopwatchID = TimerService::Begin(0.1f);
        }
    } else {
        EndAttack();
    }
}

// Searches within 12 and picks one of those found. A missing arrowSpawn also counts as failure,
// which Update and CreateSpreadShot rely on.
bool PhantomArcher::FindTarget() {
    targetList =
        GetAllTargetsInRange(Roster::enemies, Position(), 12,
                             PhantomFX::OwnerFilter(playerSummonsList, parentEnt ? &parentEnt->Object() : nullptr,
                                                    ChaosCollisions::layerUpperWallAndObst));
    targetInfo = PhantomFX::RandomPick(targetList, draws());
    return targetInfo && arrowSpawn;
}

// Turns the archer, its bow arm and a nocked arrow to the target. With useTimer the aim is renewed
// only when aimStopwatch is not running, though the nocked arrow is moved to the bow on every
// call.
void PhantomArcher::AimTowardsTarget(bool useTimer) {
    if (currentProj && arrowSpawn) currentProj->SetPosition(arrowSpawn->Position());
    if (useTimer && aimStopwatch.IsRunning()) return;
    // Without its target it keeps the last aim.
    if (!targetInfo.gameObject || !targetInfo.hurtBoxTransform || !arrowSpawn) return;
    aimStopwatch.SetIsRunning(useTimer);
    const Vec2 target = targetInfo.hurtBoxTransform->Position();
    FaceTarget(target, 2);
    SetXScale();
    const Vec2 toTarget = target - arrowSpawn->Position();
    // A target right at the spawn point gives no usable direction, so the former aim stays.
    if (toTarget.Length() > 1e-5f) aimVector = toTarget.Normalized();
    rotationDirection = Geometry::GetRotationVector(aimVector);
    // The arm is drawn pointing right, and mirrors with the archer.
    armVector = rotationDirection;
    // A rotation of 30 becomes 120 when facing right, and 60 when facing left.
    if (!isFacingRight) armVector.z = -armVector.z;
    armVector.z += 90;
    if (bowArm) bowArm->SetLocalAngle(armVector.z);
    if (currentProj) {
        currentProj->RefreshFlightTime();
        currentProj->Object().SetAngle(rotationDirection.z);
    }
}

// Makes an arrow credited to parentEnt, or returns null if none could be made. Without release it
// stays still and unarmed for the caller to loose later; with release it flies at once and is not
// disabled by a hit.
Ref<Projectile> PhantomArcher::CreateProjectile(Vec2 position, Vec2 vector, int level, bool release) {
    const auto arrow = Projectile::CreateProjectile(parentEnt.Get(), ProjTemplate(), position,
                                                    Geometry::GetRotationQuaternion(vector));
    if (!arrow) return nullptr;
    if (arrow->attackBox) arrow->attackBox->SetAttackInfo(skillCategory, skillID, level);
    arrow->Show();
    // A nocked arrow is harmless until it is loosed.
    arrow->SetArmed(false);
    arrow->moveVector = Vec2::Zero;
    if (release) ReleaseProjectile(*arrow, vector, false);
    return arrow;
}

void PhantomArcher::CreateSpreadShot() {
    // The fan starts half a unit behind the bow along the aim, with two arrows on either side of
    // the middle one.
    const Vec2 from = arrowSpawn->Position() - aimVector * 0.5f;
    for (int step = -2; step <= 2; ++step)
        CreateProjectile(from, Geometry::GetRotatedCircleVector(24, step, aimVector), skillLv, true);
}

void PhantomArcher::ReleaseProjectile(Projectile& projectile, Vec2 vector, bool endOnHit) const {
    projectile.Object().SetRotation(Geometry::GetRotationQuaternion(vector));
    projectile.moveVector = vector;
    // The knockback follows the arrow's flight, not the place it was shot from.
    if (projectile.attackBox) projectile.attackBox->knockbackOverwriteVector = vector;
    projectile.SetArmed(true);
    Sounds::PlayAudioWithDistance("ArcherAttackRelease", Position());
    Sounds::PlayAudioWithDistance("ArcherArrow", Position());
    projectile.moveSpeed = arrowSpeed;
    // A speed of 40 for 0.3 covers about 12, the radius that FindTarget searches. The time must be
    // set before the refresh, so that the flight is counted with it.
    projectile.flyTime = arrowFlyTime;
    projectile.RefreshFlightTime();
    projectile.goThroughWalls = false;
    projectile.disableOnHit = endOnHit;
    if (projectile.projectileSpriteRenderer)
        Globals::SetOutlineColor(projectile.projectileSpriteRenderer.Get(), PhantomFX::shotOutline);
}

// Begins the departure: from here Update does nothing but wait for this timer and then call Reset.
void PhantomArcher::EndAttack() {
    if (anim) anim->Play("GroundSlam", 0.3f);
    resetStopwatchID = TimerService::Begin(0.25f);
    resetQueued = true;
    currentPos = BodyPosition();
    PhantomFX::Sparks(currentPos, 3);
    PhantomFX::Crackle(currentPos);
}

void PhantomArcher::Reset() {
    // The exchange lets the effects and the destruction through once, however often Reset is
    // called.
    if (std::exchange(departed, true)) return;
    PhantomFX::Depart(BodyPosition(), 3);
    DestroyObject();
}
