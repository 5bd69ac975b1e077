/*
 * Times three lightning attacks by physics steps and timers, so that their hit boxes are live only
 * in short windows. The rail counts steps and reacts to its first hit through the base class's
 * collision handler. The touch runs one stopwatch through one or two phases, changing its attack
 * record between them. The fist lets the base class end its punch, but its EndAttack turns the
 * first such call into a ticking burst and only the second into removal. Flags such as useBurst
 * and isEmpowered shape these paths and must be set before Start.
 */
#include "attacks/melee/lightning_swings.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* BoltRail::Template() { return ::Template::Find("PlayerSkills/BoltRailBasic"); }
const ::Template* ShockTouchObject::Template() { return ::Template::Find("PlayerSkills/ShockTouchObject"); }
const ::Template* LightningFistBasic::Template() { return ::Template::Find("PlayerSkills/LightningFistBasic"); }

REGISTER_COMPONENT(BoltRail);
REGISTER_COMPONENT(ShockTouchObject);
REGISTER_COMPONENT(LightningFistBasic);

// -- BoltRail

void BoltRail::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("start", start)("end", end);
}

// Without the base's start sound: the arcana plays its own.
void BoltRail::Start() {
    const Vec2 from = start->Position(), to = end->Position();
    EmitTrail("LightningLine", from, to);
    // The flash sits half a unit in from the start: for a rail from (0, 0) to (4, 0) it is at
    // (0.5, 0).
    EmitEffect("LightningHitEffect",
               {4, from + (to - from).Normalized() * 0.5f, LightningAuraEffect::SmallAuraOverride});
}

void BoltRail::FixedUpdate() {
    // The first step only clears firstFrame and leaves the box open, so that physics has a full
    // step to find hits. The second step shuts it, and later ones return on colliderActive.
    if (std::exchange(firstFrame, false) || !colliderActive) return;
    if (attackCol) attackCol->SetEnabled(false);
    colliderActive = false;
}

void BoltRail::CheckCollision(Collider& other) {
    // Only the first hit gets past this line, however many foes the rail touches. It is recorded
    // even when no burst is wanted.
    if (std::exchange(collisionOccurred, true) || !addLightningBurst) return;
    ShakeCamera(0.3f);
    collisionLocation = other.Position();
    if (!isEmpowered) {
        LightningBurst::CreateBurst(collisionLocation, category, burstSkillID, 1, 1.5f);
        return;
    }
    const auto circle = Spawning::MakeCopy<Attack>(Attack::CircleTemplate(), &Object(), collisionLocation);
    circle->Get<CircleCollider>()->SetRadius(2.5f);
    circle->SetAttackInfo(category, burstSkillID, 2);
    // Removing before adding keeps CreateChain registered once, so one hit of the circle draws one
    // chain.
    circle->attackCollisionEventHandlers.Remove(this, &BoltRail::CreateChain);
    circle->attackCollisionEventHandlers.Add(this, &BoltRail::CreateChain);
}

// Only shows: the circle's own record does the damage.
void BoltRail::CreateChain(Collider& other) {
    EmitTrail("LightningLine", collisionLocation, other.Position());
    LightningBurst::CreateBurst(other.Position(), "", "", 1, 1);
}

// -- ShockTouchObject

void ShockTouchObject::Awake() {
    MeleeAttackObject::Awake();
    // Both shapes sit on the same child, so they are looked up by type and switched separately:
    // the circle for the touch, the box for the burst.
    circCol = Find<CircleCollider>("AttackBox");
    boxCol = Find<BoxCollider>("AttackBox");
}

void ShockTouchObject::Start() {
    MeleeAttackObject::Start();
    // The delay is halved before the stopwatch starts: 0.15 becomes 0.075 seconds, for the touch
    // and for the burst after it.
    if (isEmpowered) attackStopwatch.SetDelay(atkDelay / 2);
    attackStopwatch.SetIsRunning(true);
    attackPos = Position();
    if (circCol) circCol->SetEnabled(true);
    EmitEffect("LightningHitEffect", {3, attackPos});
    EmitEffect("LightningAuraEffect", {2, attackPos, LightningAuraEffect::SmallLongAuraOverride});
    Sounds::PlayAudioWithDistance("BallLightningLoop", attackPos, nullptr, 24, -1, 1.1f);
}

// Acts only when a phase has run out. With useBurst set, the first expiry uses up the flag, opens
// the box and restarts the stopwatch; the second finds it cleared and shuts both shapes for good.
// That makes about 0.3 seconds in all, or 0.15 empowered; without a burst the first expiry already
// ends it.
void ShockTouchObject::FixedUpdate() {
    if (attackFinished || attackStopwatch.IsRunning()) return;
    if (!std::exchange(useBurst, false)) {
        if (circCol) circCol->SetEnabled(false);
        if (boxCol) boxCol->SetEnabled(false);
        attackFinished = true;
        return;
    }
    attackStopwatch.SetIsRunning(true);
    // The record changes before the box opens, so the burst's hits do not count as the touch's
    // skill.
    if (attack && attack->atkInfo)
        attack->SetAttackInfo(attack->atkInfo->skillCategory, burstSkillID, isEmpowered ? 2 : 1);
    if (boxCol) boxCol->SetEnabled(true);
    EmitEffect("LightningHitEffect", {10, attackPos});
    if (const auto blast = PoolManager::GetPoolItem<LightningBlastEffect>("LightningBlastEffect"))
        blast->Play(attackPos + attackVec, Geometry::GetRotationVector(attackVec));
    Sounds::PlayAudioWithDistance("BallLightningEnd", attackPos, nullptr, 24, -1, 1.25f);
    ShakeCamera(0.35f);
}

// -- LightningFistBasic

void LightningFistBasic::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("burstEffect", burstEffect)("emitCount", emitCount)("hitCount", hitCount)("hitInterval", hitInterval);
}

// Must run before Start, which reads useBurst to choose the clip's end point. Below or above level
// 3 the hit count, interval and size stay as the template set them.
void LightningFistBasic::Initialize(int level, bool burst) {
    useBurst = burst;
    if (level != 3) return;
    hitCount = 5;
    hitInterval = 0.125f;
    Object().SetLocalScale(Object().LocalScale() * 1.5f);
    if (useBurst && negateScript && attack && attack->atkInfo) {
        negateScript->skillCategory = attack->atkInfo->skillCategory;
        negateScript->SetEnabled(true);
    }
}

void LightningFistBasic::Start() {
    MeleeAttackObject::Start();
    // A charged punch is cut off halfway through the clip's usual end point, so the burst follows
    // sooner.
    endAnimTime = useBurst ? 0.5f : 1;
    Object().SetLocalAngle(Random::Looks().Range(0.0f, 360.0f));
    PlayEffects();
    ShakeCamera(0.15f);
}

void LightningFistBasic::PlayEffects() const {
    EmitEffect("LightningHitEffect", {8, Position(), ParticleEffectOverrides::Radius0p5});
    Sounds::PlayAudioWithDistance("LightningBurst", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(0.85f, 1.15f));
}

// With a burst this is passed through twice: the first call starts the burst and keeps the object,
// the second removes it. Without one, the first call removes it. destroyQueued stops further
// calls.
void LightningFistBasic::EndAttack() {
    if (destroyQueued) return;
    if (!useBurst || burstStarted) {
        destroyQueued = true;
        return MeleeAttackObject::EndAttack();
    }
    // The burst, in the punch's place.
    ShakeCamera(0.25f);
    burstStarted = true;
    hitStopwatchID = BeginTicks(hitCount, hitInterval, hitInterval);
    if (burstEffect) burstEffect->Emit(emitCount);
    PlayEffects();
    if (attackCol) attackCol->SetEnabled(false);
    if (attack) {
        attack->Object().SetLocalScale(attack->Object().LocalScale() * 1.125f);
        ChangeAttackLevel(4);
    }
    // The clip has already passed its end point, so leaving useAnimTime on would make the next
    // Update end the burst at once. The timer set here is a fallback behind the ticks: at level 3
    // it lasts 5 * 0.125 + 0.5 = 1.125 seconds.
    useAnimTime = false;
    useLifeTime = true;
    lifeStopwatchID = TimerService::Begin(hitInterval * static_cast<float>(hitCount) + 0.5f);
}

void LightningFistBasic::FixedUpdate() {
    if (!burstStarted || destroyQueued) return;
    // Between ticks the box is open. A tick shuts it for one physics step, and the next Running
    // step opens it again, which makes the burst strike anew instead of staying one long contact.
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Running:
            if (attackCol) attackCol->SetEnabled(true);
            break;
        case StopwatchState::Ready:
            if (attackCol) attackCol->SetEnabled(false);
            if (burstEffect) burstEffect->Emit(emitCount);
            PlayEffects();
            break;
        case StopwatchState::Done:
            if (burstEffect) {
                // Detached first, so that the last sparks can fade for half a second after the
                // punch itself is gone.
                burstEffect->Object().SetParent(nullptr);
                burstEffect->Object().Destroy(0.5f);
            }
            EndAttack();
            break;
    }
}
