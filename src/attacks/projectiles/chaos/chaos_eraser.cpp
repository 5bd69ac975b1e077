/*
 * Sends out a rift that gathers speed, catches one victim and then works on it until the ticks run
 * out. OnTargetHit is the turning point: it chooses between erasing a common enemy and holding on
 * to anything else, starts the damage ticks and launches a fresh rift onwards. From then on
 * FixedUpdate deals the ticks and LateUpdate moves the victim into the rift or the rift onto the
 * victim. ResetProjectile is refused until the ticks are over, and resetQueued then silences the
 * update methods.
 */
#include "attacks/projectiles/chaos/chaos_eraser.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "enemies/uniques/blobs.h"
#include "enemies/uniques/pinata.h"
#include "enemies/uniques/training_dummy.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* ChaosEraser::Template() { return ::Template::Find("Projectiles/ChaosEraser"); }

REGISTER_COMPONENT(ChaosEraser);

float ChaosEraser::EffectDelay() { return Random::Looks().Range(0.1f, 0.15f); }

void ChaosEraser::Bind(Fields& f) {
    Projectile::Bind(f);
    f("chaosEffect", chaosEffect)("hitInterval", hitInterval);
}

void ChaosEraser::Start() {
    Projectile::Start();
    if (attackBox) attackBox->entityCollisionEventHandlers.Add(this, &ChaosEraser::OnTargetHit);
    Sounds::PlayAt("ChaosBeamStart", Position());
    if (useAltStart) {
        moveStopwatch.SetDelay(0.2f);
        Object().SetLocalScale(Object().LocalScale3() * 1.25f);
    }
    // The full speed is put aside and the rift starts at rest; FixedUpdate brings it back up over
    // moveStopwatch.
    originalMoveSpeed = moveSpeed;
    moveSpeed = 0;
    moveStopwatch.SetIsRunning(true);
}

void ChaosEraser::Update() {
    // A rift that holds something is never ended by its timers.
    if (!resetQueued && !targetHit) Projectile::Update();
}

void ChaosEraser::PlayEffects(int) {
    // Each crackle starts the wait for the next, from 0.1 to 0.15 s, so they go on at uneven
    // intervals until the reset.
    effectStopwatchID = TimerService::Begin(EffectDelay());
    EmitEffect("ChaosLightningBurst", {2, Position()});
    PlayAtPitch("ChaosLightningCrackle", Position(), 0.8f, 1.2f);
}

void ChaosEraser::FixedUpdate() {
    if (resetQueued) return;
    if (TimerService::Check(effectStopwatchID)) PlayEffects(0);
    if (targetHit) {
        if (chaosEffect) chaosEffect->Stop();
        if (chargeEffect) {
            chargeEffect->Stop();
            chargeEffect->ClearAll();
            // Dropped after clearing, so that later steps don't stop and clear it again.
            chargeEffect = nullptr;
        }
        // A victim that is dead or gone needs no more ticks, so the timer is stopped before
        // CheckInterval reads it.
        if (!hitEntity || hitEntity->IsInState("Dead")) TimerService::Stop(hitStopwatchID);
        switch (TimerService::CheckInterval(hitStopwatchID)) {
            case StopwatchState::Done:
                // Must come before the call below, which turns back while a victim is held and
                // hitComplete is false.
                hitComplete = true;
                ResetProjectile();
                break;
            case StopwatchState::Ready:
                if (hitEntity && hitEntity->health && hitAtkInfo) {
                    // Each tick works on a copy, so whatever TakeDamage changes in it does not
                    // carry over to the next tick.
                    AttackInfo hit = *hitAtkInfo;
                    hitEntity->health->TakeDamage(hit, nullptr, false);
                }
                break;
            case StopwatchState::Running: break;
        }
        return;
    }
    Projectile::FixedUpdate();
    if (moveSpeedReset) return;
    const float p = moveStopwatch.TimePercentage();
    // Noted before the speed is written, so that the last step of the ramp still sets its final
    // value and later steps leave moveSpeed alone.
    moveSpeedReset = p >= 1;
    moveSpeed = originalMoveSpeed * std::clamp(Geometry::GetSmoothLerpValue(p), 0.0f, 1.0f);
    // The charge effect waits for three quarters of the ramp and starts once.
    if (p < 0.75f || chargeEffectStarted) return;
    chargeEffectStarted = true;
    chargeEffect =
        PlayEffect("ChaosChargeEffect", {.emissionRate = 4, .position = Position(), .followTransform = Object()});
}

// Takes the first valid victim and ignores the rest. The order inside matters: the damage record
// and the continuation both have to be made while the attack box and moveVector still hold what
// they need.
void ChaosEraser::OnTargetHit(Entity* givenEntity) {
    if (targetHit || !givenEntity || givenEntity == ignoreEntity.Get() || IsDestructible(*givenEntity) || resetQueued)
        return;
    targetHit = true;
    hitEntity = givenEntity;
    hitPosition = givenEntity->Position();
    const auto enemy = Ref<Enemy>(dynamic_cast<Enemy*>(givenEntity));
    // Whatever is not an Enemy is held, and so are mini bosses, bosses, training dummies and
    // pinatas. Only the remaining enemies are erased.
    const bool held = !enemy || dynamic_cast<MiniBoss*>(givenEntity) || dynamic_cast<Boss*>(givenEntity) ||
                      dynamic_cast<TrainingDummy*>(givenEntity) || dynamic_cast<Pinata*>(givenEntity);
    eraseMode = !held;
    if (eraseMode) {
        // So high a count leaves it to the victim's death, checked in FixedUpdate, to end the
        // ticks.
        hitCount = 999;
        NullifyEnemy(*enemy);
    } else if (attackBox && attackBox->atkInfo) {
        attackBox->atkInfo->odProgMultiplier = 0.5f;
    }
    hitAtkInfo = attackBox ? attackBox->GetAtkInfoAtLevel(2) : nullptr;
    if (hitAtkInfo) hitAtkInfo->isDamageOverride = useDmgOverride;
    if (attackBox) attackBox->Object().SetActive(false);
    if (wallCollider) wallCollider->Object().SetActive(false);
    hitStopwatchID = BeginTicks(hitCount, hitInterval, hitInterval);
    // Has to come before moveVector is cleared, since the next rift takes its place and course
    // from it, and after hitAtkInfo and hitEntity are set.
    CreateContinuation();
    moveVector = {};
    if (rigidbody2D) rigidbody2D->SetVelocity({});
    if (anim) anim->Play("Open", 0);
    followTrans = hitTrans =
        givenEntity->hurtBoxTransform ? givenEntity->hurtBoxTransform : Ref(&givenEntity->Object());
    // Keeping the present gap lets the rift start from where it is and slide onto the victim
    // instead of jumping there.
    followOffset = Object().Position3() - followTrans->Position3();
    lerpStopwatch.SetIsRunning(true);
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &ChaosEraser::OnTargetHit);
}

// Takes the fight out of an enemy that is being erased: its home is moved to the rift, its state
// machine goes back to the default state unless it is dead, and its alert, escape, attack and
// surround distances drop to 0.
void ChaosEraser::NullifyEnemy(Enemy& givenEnemy) {
    givenEnemy.myOrigin = Position();
    if (!givenEnemy.IsInState("Dead") && givenEnemy.fsm) givenEnemy.fsm->ChangeState(givenEnemy.fsm->defaultStateName);
    givenEnemy.maxAlertDistance = givenEnemy.alertRadius = givenEnemy.alertNearbyEnemiesRadius = 0;
    givenEnemy.escapeRadius = givenEnemy.attackRadius = givenEnemy.surroundRadius = 0;
    HandleEdgeCases(givenEnemy);
}

void ChaosEraser::HandleEdgeCases(Enemy& givenEnemy) {
    // Keeps an erased blob from dividing.
    if (const auto blob = dynamic_cast<Blob*>(&givenEnemy)) blob->divide = false;
}

void ChaosEraser::CreateContinuation() {
    if (!Template()) return;
    // Starts 0.75 ahead of this rift. As each rift that catches something sends on another, one
    // cast can work its way through a row of victims.
    const auto next = CreateProjectile<ChaosEraser>(parentEntity, Template(), Position() + moveVector * 0.75f);
    if (!next) return;
    next->moveVector = moveVector;
    if (next->attackBox) {
        next->attackBox->knockbackOverwriteVector = moveVector;
        if (hitAtkInfo) next->attackBox->SetAttackInfo(hitAtkInfo->skillCategory, hitAtkInfo->skillID, 1, false);
    }
    next->parentObject = parentObject;
    // Without this the new rift, starting so close, could catch the same victim again.
    next->ignoreEntity = hitEntity;
    next->useAltStart = useAltStart;
}

void ChaosEraser::LateUpdate() {
    if (!targetHit || resetQueued) return;
    const float v = std::clamp(lerpStopwatch.TimePercentage(), 0.0f, 1.0f);
    if (eraseMode) {
        if (!hitEntity) return;
        const Vec3 here = Object().Position3();
        // Measured from the fixed hitPosition, so the pull is even: at v = 0.5 the victim is
        // halfway to the rift.
        const Vec2 drawn = hitPosition + (Position() - hitPosition) * v;
        hitEntity->Object().SetPosition(Vec3(drawn, here.z * v));
        const Vec3 scale = hitEntity->Object().LocalScale3();
        // Starts from the present scale each frame, so the shrinking compounds: from 1, v = 0.1
        // gives 0.901 and then v = 0.2 gives about 0.72. At v = 1 it rests at 0.01.
        hitEntity->Object().SetLocalScale(Lerp(scale, Vec3::One * 0.01f, v));
        return;
    }
    if (!followTrans) return;
    // The gap closes in the same compounding way and is zero at v = 1, after which the rift sits
    // on its victim.
    followOffset = Lerp(followOffset, Vec3{}, v);
    Object().SetPosition(followTrans->Position3() + followOffset);
}

void ChaosEraser::ResetProjectile() {
    // Requests to end are dropped, not stored, while a victim is held; FixedUpdate asks again when
    // the ticks are done.
    if (targetHit && !hitComplete) return;
    // The closing runs once. It leaves out the base class's reset and ends the object through
    // DestroyObject instead.
    if (std::exchange(resetQueued, true)) return;
    moveVector = {};
    if (rigidbody2D) rigidbody2D->SetVelocity({});
    if (anim) anim->Play("Close", 0);
    if (chargeEffect) chargeEffect->Stop();
    if (chaosEffect) chaosEffect->Stop();
    DestroyObject(1);
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &ChaosEraser::OnTargetHit);
}
