/*
 * Two arrows hold back before they fly. WindArcherChargedArrow is set up by Create and may wait
 * out spawnDelay in Update; its first hit runs OnTargetHit, which starts the ticks that
 * FixedUpdate reads to open and shut the hit box until the arrow resets. ChargedArrow is driven by
 * its holder through currentCharge and released: Update tracks the charge until release and flies
 * it afterwards. Its collision handlers leave flags, which ResetProjectile reads to pick a burst
 * or a fade.
 */
#include "attacks/projectiles/air/charged_arrow.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/charge_clash.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* WindArcherChargedArrow::Template() { return ::Template::Find("Projectiles/WindArcherChargedArrow"); }
const ::Template* ChargedArrow::Template() { return ::Template::Find("Projectiles/ChargedArrow"); }

REGISTER_COMPONENT(WindArcherChargedArrow);

// Start reads spawnDelay and moveVector, so both must be filled in before it runs. An arrow with
// no delay takes its idle pose at once; a delayed one is released by Update.
Ref<WindArcherChargedArrow> WindArcherChargedArrow::Create(Entity* givenEntity, Vec2 spawnPos,
                                                           std::string_view givenCat, std::string_view givenID,
                                                           int givenLv, Vec2 moveVector, float moveSpeed, float flyTime,
                                                           int hitCount, float spawnDelay) {
    const auto arrow = CreateProjectile<WindArcherChargedArrow>(givenEntity, Template(), spawnPos,
                                                                Geometry::GetRotationQuaternion(moveVector));
    arrow->attackBox->SetAttackInfo(givenCat, givenID, givenLv, false);
    arrow->attackBox->knockbackOverwriteVector = moveVector;
    arrow->moveVector = moveVector;
    arrow->moveSpeed = moveSpeed;
    arrow->flyTime = flyTime;
    arrow->hitCount = hitCount;
    arrow->spawnDelay = spawnDelay;
    arrow->Show();
    if (spawnDelay <= 0) arrow->Release();
    return arrow;
}

void WindArcherChargedArrow::Bind(Fields& f) {
    Projectile::Bind(f);
    f("hitCount", hitCount)("hitDelay", hitDelay)("isLarge", isLarge)("useLight", useLight)("light", light);
}

void WindArcherChargedArrow::Awake() {
    Projectile::Awake();
    attackBox->entityCollisionEventHandlers.Remove(this, &WindArcherChargedArrow::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &WindArcherChargedArrow::OnTargetHit);
    atkObj = attackBox->Object();
}

void WindArcherChargedArrow::Start() {
    Projectile::Start();
    if (spawnDelay <= 0) return HandleLight();
    if (light) light->SetEnabled(false);
    // The direction is put aside and zeroed so that the arrow hangs still; Update gives it back
    // when the timer stops.
    spawnMoveVector = moveVector;
    moveVector = Vec2::Zero;
    spawnDelayTimer.SetDelay(spawnDelay, true, true);
    if (anim) anim->Play("Form");
}

void WindArcherChargedArrow::Release() {
    if (anim) anim->Play(isLarge ? "IdleLarge" : "Idle");
}

void WindArcherChargedArrow::HandleLight() {
    if (light) light->SetEnabled(useLight);
}

void WindArcherChargedArrow::Update() {
    if (spawnDelay > 0 && !spawnDelayDone) {
        // The base Update is skipped during the wait, and the flight time is refreshed at the end
        // of it, so hanging does not eat into the flight.
        if (spawnDelayTimer.IsRunning()) return;
        HandleLight();
        moveVector = spawnMoveVector;
        RefreshFlightTime();
        Release();
        spawnDelayDone = true;
        DashAirBurst::Spawn(Position(), moveVector);
        EmitEffect("AirWaveShockwave",
                   {1, Position(), ParticleEffectOverrides::StartLifeTime0p5, Geometry::GetRotationVector(moveVector)});
        PlayAtPitch("ChargedArrowShoot", Position(), 1.1f);
    }
    Projectile::Update();
}

void WindArcherChargedArrow::OnTargetHit(Entity* entity) {
    if (targetHit || !entity || IsDestructible(*entity)) return;
    targetHit = true;
    attackBox->entityCollisionEventHandlers.Remove(this, &WindArcherChargedArrow::OnTargetHit);
    // The contact itself counts as the first hit, so a hitCount of 5 asks for 4 ticks, and with a
    // hitDelay of 0.125 the flight time becomes 0.625 seconds.
    hitCDStopwatchID = BeginTicks(hitCount - 1, hitDelay, hitDelay);
    CreateSpinEffect();
    moveSpeed = 5;
    flyTime = hitDelay * static_cast<float>(hitCount);
    RefreshFlightTime();
    SetAttackCol(false);
}

void WindArcherChargedArrow::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!targetHit || IsSpent()) return;
    switch (TimerService::CheckInterval(hitCDStopwatchID)) {
        case StopwatchState::Done:
            SetAttackCol(false);
            ResetProjectile();
            break;
        case StopwatchState::Ready:
            // The box stays open until a following step finds the timer Running or Done and shuts
            // it, which makes each tick a fresh contact.
            SetAttackCol(true);
            CreateSpinEffect();
            // The last tick has neither intervals nor charges left, so the shake and level 2 fall
            // on it alone.
            if (TimerService::GetRemainingIntervals(hitCDStopwatchID) <= 0 &&
                TimerService::GetRemainingCharges(hitCDStopwatchID) <= 0) {
                ShakeCamera(0.25f);
                attackBox->ChangeAttackInfoLevel(2);
            }
            break;
        case StopwatchState::Running: SetAttackCol(false); break;
    }
}

void WindArcherChargedArrow::SetAttackCol(bool status) const {
    if (atkObj && atkObj->IsActiveSelf() != status) atkObj->SetActive(status);
}

void WindArcherChargedArrow::CreateSpinEffect() const {
    EmitEffect("SpinningAirBurst", {1, Position(), {}, Geometry::GetRotationVector(moveVector)});
}

void WindArcherChargedArrow::ResetProjectile() {
    if (!IsSpent()) {
        EmitEffect("WindBurstEffect", {3, Position()});
        EmitEffect("WindWallHitEffect", {1, Position(), {}, Geometry::GetRotationVector(moveVector)});
        Sounds::PlayAudioWithDistance("TornadoEnd", Position());
    }
    Projectile::ResetProjectile();
}

void WindArcherChargedArrow::RecycleProjectile() {
    // Calls the base reset directly, so that an arrow being recycled shows no burst.
    Projectile::ResetProjectile();
    targetHit = pointTowardMoveVector = isLarge = isPointedAtMoveVector = spawnDelayDone = false;
    useLight = true;
    hitDelay = 0.125f;
    hitCount = 5;
    TimerService::Stop(std::exchange(hitCDStopwatchID, noTimer));
    Object().SetRotation(Quat::Identity);
    if (projectileSprite) projectileSprite->SetRotation(Quat::Identity);
    spawnDelayTimer.SetIsRunning(false);
    spawnDelay = 0;
    // An arrow that struck nothing still has its handler, so it is removed first to leave a single
    // registration.
    attackBox->entityCollisionEventHandlers.Remove(this, &WindArcherChargedArrow::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &WindArcherChargedArrow::OnTargetHit);
    Object().SetActive(true);
    SetAttackCol(true);  // A grind ends with its hit box shut.
    Start();
}

// -- ChargedArrow

REGISTER_COMPONENT(ChargedArrow);

void ChargedArrow::Awake() {
    Projectile::Awake();
    colliders = Object().GetAllInChildren<Collider>();
    // The colliders stay off until the first Update after release, so an arrow still being charged
    // strikes nothing.
    EnableColliders(false);
    Hide();
}

void ChargedArrow::Start() {
    Projectile::Start();
    // The damage of one charge is kept apart because release overwrites calculatedDamage: 12 with
    // 3 charges becomes 36.
    baseDamage = calculatedDamage;
}

void ChargedArrow::EnableColliders(bool status) const {
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(status);
}

void ChargedArrow::Update() {
    if (IsSpent()) return;
    if (!released) {
        chargeProgress = LerpValue();
        // Runs from 30 to 60: 2 of 4 charges give 45, and the clamp holds it at 60 if the charge
        // passes its maximum. It is not worked out again after release, so the last value seen
        // while charging is the launch speed.
        moveSpeed = 30 + 30 * Math::Clamp01(chargeProgress);
        Show();
        return;
    }
    if (!std::exchange(releaseVarsSet, true)) {
        EnableColliders(true);
        calculatedDamage = baseDamage * currentCharge;
        if (anim) anim->Play("Idle");
    }
    Projectile::Update();
}

void ChargedArrow::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    SettleChargedClash(*this, *attackBox->collider, other, otherProjectile, doCalculations, currentCharge, baseDamage);
}

void ChargedArrow::HandleWallCollision(Collider& other) {
    // Set before the base handler, so that a reset made from inside it would already know the
    // cause.
    hitWall = true;
    Projectile::HandleWallCollision(other);
}

void ChargedArrow::HandleCollision(Collider& other) {
    collided = true;
    Projectile::HandleCollision(other);
}

void ChargedArrow::ResetProjectile() {
    // The fade has begun: a call from here on removes the arrow once Dissipate has played through,
    // or at once if there is no animator.
    if (waitingForReset) {
        if (!anim || anim->NormalizedTime() >= 1) DestroyObject();
        return;
    }
    // Never loosed: its holder let it go.
    if (!released) return Projectile::ResetProjectile();
    // Striking a foe is not enough by itself: an arrow with disableOnHit false flies on through
    // and fades at the end.
    if (hitWall || (collided && disableOnHit)) {
        EmitEffect("WindWallHitEffect", {1, Position(), {}, Geometry::GetRotationVector(moveVector)});
        return Projectile::ResetProjectile();
    }
    StopTimers();
    // An arrow at 60 drifts on at 9, its hit box and wall collider off, while it fades.
    moveSpeed *= 0.15f;
    if (attackBox) attackBox->Object().SetActive(false);
    if (wallCollider) wallCollider->Object().SetActive(false);
    destroyOnDisable = false;
    if (anim) anim->Play("Dissipate");
    waitingForReset = true;
}
