/*
 * Runs three lightning projectiles built on the hooks of Projectile. The dart picks its next foe
 * inside HandleCollision; the spear and the burst listen to the collision events of their attack
 * box. In all three, targetHit parts the first strike from what follows. The spear is left idle by
 * Start, so it has to be set to "Flying" afterwards, and SetVars must reach the burst before its
 * flight ends, since the stream is loaded with those values on reset.
 */
#include "attacks/projectiles/lightning/shock_shots.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ShockDart::Template() { return ::Template::Find("Projectiles/ShockDart"); }
const ::Template* ShockSpear::Template() { return ::Template::Find("Projectiles/ShockSpear"); }
const ::Template* CurrentBurst::Template() { return ::Template::Find("Projectiles/CurrentBurst"); }

REGISTER_COMPONENT(ShockDart);
REGISTER_COMPONENT(ShockSpear);

// -- ShockDart

void ShockDart::Bind(Fields& f) {
    Projectile::Bind(f);
    f("lightPartSys", lightPartSys);
}

// Clearing disableOnHit is what lets HandleCollision get past its early exit; ricochetAmount is
// left as it was, and below 1 nothing leaps.
void ShockDart::InitBounce() {
    disableOnHit = false;
    ricochet = true;
    moveSpeed = 28;
    flyTime = 0.4f;
}

void ShockDart::Start() {
    Projectile::Start();
    EmitEffect("LightningHitEffect", {3, Position()});
    Sounds::PlayAt("ShockDart", Position());
}

// It leaps to a random foe ahead rather than the nearest, and springs back when there is none.
void ShockDart::HandleCollision(Collider& other) {
    const Ref<SceneObject> struck = other.Object().Parent();
    if (!struck || IsParentObject(other.Object())) return;
    if (disableOnHit || calculatedDamage == 0) {
        flagForReset = !IsSpent();
        return;
    }
    if (!ricochet || ricochetAmount < 1) return;
    // The count rises first, so with ricochetAmount 3 the first two strikes leap on and the third
    // stops the flight timer instead of renewing it.
    if (++ricochetCounter >= ricochetAmount) {
        TimerService::Stop(flyStopwatchID);
        return;
    }
    const TargetFilter ahead{
        .excludeTarget = struck.Get(), .requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst};
    // The circle is centred 0.4 of its radius ahead: with radius 5 and a unit moveVector it
    // reaches 7 ahead and 3 behind. The foe just struck is filtered out, or it could be chosen
    // again.
    targetList = targetGroup ? Entity::GetAllTargetsInRange(
                                   *targetGroup, Position() + moveVector * ricochetRadius * 0.4f, ricochetRadius, ahead)
                             : ObjectList{};
    nextTargetInfo = targetList.empty()
                         ? TargetInfo()
                         : Entity::GetTargetInfoFromObject(
                               targetList[draws(attackBox).Range(0, static_cast<int>(targetList.size()))]);
    OnRicochet();
    // Must follow OnRicochet, which on the first leap sets flyTime to 0.25; refreshed earlier,
    // that leap would still get the old time.
    TimerService::Refresh(flyStopwatchID, flyTime);
    isPointedAtMoveVector = false;
    // With no foe, the random offset is at most 1 long against 2 straight back, so for a unit
    // moveVector the new way stays within 30 degrees of a full reversal and is never zero.
    moveVector = nextTargetInfo ? (nextTargetInfo.hurtBoxPosition - Position()).Normalized()
                                : (draws(attackBox).InsideUnitCircle() - moveVector * 2).Normalized();
    if (attackBox) attackBox->knockbackOverwriteVector = moveVector;
}

void ShockDart::OnRicochet() {
    if (!std::exchange(targetHit, true)) {
        moveSpeed = 40;
        flyTime = 0.25f;
    }
}

void ShockDart::ResetProjectile() {
    if (lightPartSys) {
        lightPartSys->Stop();
        // Detached so the particles live on for 0.25 seconds apart from the dart; the reference is
        // then cleared so a second call skips them.
        lightPartSys->Object().SetParent(nullptr);
        lightPartSys->Object().Destroy(0.25f);
        lightPartSys = nullptr;
    }
    EmitEffect("LightningHitEffect", {5, Position()});
    Sounds::PlayAt("LightningBurst", Position(), 1.25f);
    Projectile::ResetProjectile();
}

// -- ShockSpear

void ShockSpear::Start() {
    Projectile::Start();
    if (ricochet && attackBox) {
        // Removing before adding leaves one handler even if Start runs twice, so a strike is not
        // handled double.
        attackBox->entityCollisionEventHandlers.Remove(this, &ShockSpear::HandleEntityCollision);
        attackBox->entityCollisionEventHandlers.Add(this, &ShockSpear::HandleEntityCollision);
    }
    // One above the level in its record: 2 gives 3. Without a record, 1 is assumed.
    ricochetAtkLevel = (attackBox && attackBox->atkInfo ? attackBox->atkInfo->skillLevel : 1) + 1;
    SetMode("Idle");
    lightningEmitter = PlayEffect(
        "LightningAuraEffect",
        {.emissionRate = 10,
         .position = wallCollider ? wallCollider->Position() : Position(),
         .followTransform = wallCollider ? Ref<SceneObject>(&wallCollider->Object()) : Ref<SceneObject>(&Object())});
}

void ShockSpear::SetMode(std::string_view mode) {
    if (mode == "Idle") {
        if (attackBox) attackBox->SetEnabled(false);
        if (wallCollider) wallCollider->SetEnabled(false);
        Show();
    } else if (mode == "Flying") {
        if (attackBox) attackBox->SetEnabled(true);
        if (wallCollider) wallCollider->SetEnabled(true);
        Show();
    } else if (mode == "Ricochet") {
        // The attack box is not touched here, so a flying spear goes on striking while hidden.
        if (wallCollider) wallCollider->SetEnabled(false);
        Hide();
        if (lightningEmitter) lightningEmitter->Stop();
        lightningEmitter = nullptr;
        ignoreReflect = ignoreNegate = ignoreProjectileCollisions = true;
        // Multiplies what is there, so entering this mode again would speed it up further; the
        // targetHit check in HandleEntityCollision enters it a single time.
        moveSpeed *= 1.25f;
    }
}

void ShockSpear::HandleEntityCollision(Entity* entity) {
    if (!entity) return;
    if (!std::exchange(targetHit, true)) {
        Sounds::PlayAudioWithDistance("IonSpike", Position(), nullptr, 24, -1, 1.2f);
        SetMode("Ricochet");
        if (projectileLight) projectileLight->SetActive(false);
    } else {
        // The last foe may have moved since, so the line starts where it is now; if the reference
        // is empty, the stored position serves.
        if (lastHitEntity) targetHitPosition = lastHitEntity->HurtBoxPosition();
        EmitTrail("LightningLine", targetHitPosition, entity->HurtBoxPosition(),
                  {.snapToFit = true, .useEndEmitter = true});
        if (!std::exchange(ricochetCalled, true) && attackBox && attackBox->atkInfo) {
            const AttackInfo& info = *attackBox->atkInfo;
            attackBox->SetAttackInfo(info.skillCategory, info.skillID, ricochetAtkLevel, info.isUltimate);
        }
    }
    lastHitEntity = entity;
    targetHitPosition = entity->HurtBoxPosition();
    EmitEffect("LightningHitEffect", {10, targetHitPosition});
}

void ShockSpear::ResetProjectile() {
    EmitEffect("LightningHitEffect", {20, Position()});
    Sounds::PlayAudioWithDistance("IonSpike", Position(), nullptr, 24);
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &ShockSpear::HandleEntityCollision);
    if (lightningEmitter) lightningEmitter->Stop();
    lightningEmitter = nullptr;
    Projectile::ResetProjectile();
}

// -- CurrentBurst

REGISTER_COMPONENT(CurrentBurst);

void CurrentBurst::Awake() {
    Projectile::Awake();
    attackBox->entityCollisionEventHandlers.Remove(this, &CurrentBurst::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &CurrentBurst::OnTargetHit);
}

void CurrentBurst::SetVars(std::string_view givenCat, std::string_view givenID, int givenLv, bool givenUlt,
                           int givenCount) {
    // skillCat and skillID are strings of their own, so the caller's text need not outlive this
    // call.
    skillCat = givenCat;
    skillID = givenID;
    skillLv = givenLv;
    skillUlt = givenUlt;
    hitCount = givenCount;
}

void CurrentBurst::Start() {
    Projectile::Start();
    currentPos = Position();
    auraEffect =
        PlayEffect("LightningAuraEffect", {.emissionRate = 5, .position = currentPos, .followTransform = Object()});
    EmitEffect("LightningHitEffect", {5, currentPos});
    Sounds::PlayAudioWithDistance("BallLightningEnd", currentPos, nullptr, Sounds::standardMaxDistance, -1, 0.85f);
}

void CurrentBurst::OnTargetHit(Entity* entity) {
    if (targetHit || !entity || IsDestructible(*entity)) return;
    targetHit = true;
    attackBox->entityCollisionEventHandlers.Remove(this, &CurrentBurst::OnTargetHit);
    attackBox->Object().SetActive(false);
    targetTrans = entity->hurtBoxTransform;
    updateVelocity = false;
    // Recoils at an eighth of its speed, 16 becoming 2 backwards, while the refreshed flight time
    // puts off the reset that fires the stream.
    rigidbody2D->SetVelocity(moveVector * (-0.125f * moveSpeed));
    RefreshFlightTime();
    EmitEffect("LightningHitEffect", {5, Position()});
}

// Runs through twice after a hit. The first call bursts, fires the stream, clears targetHit and
// allows 0.625 seconds more without reaching the base reset; the second finds targetHit false,
// bursts again and ends it. Without a hit, one call bursts and ends it.
void CurrentBurst::ResetProjectile() {
    if (IsSpent()) return;
    attackBox->entityCollisionEventHandlers.Remove(this, &CurrentBurst::OnTargetHit);
    currentPos = Position();
    ElementalBurst::CreateBurst(LightningBurst::Template(), currentPos, "", "", 1, 0.5f, false);
    EmitEffect("LightningHitEffect", {5, currentPos});
    Sounds::PlayAudioWithDistance("LightningBurst", currentPos, nullptr, Sounds::standardMaxDistance, -1, 0.9f);
    ShakeCamera(0.25f);
    if (std::exchange(targetHit, false)) {
        FireLightningStream();
        flyTime = 0.625f;
        RefreshFlightTime();
        return;
    }
    if (auraEffect) std::exchange(auraEffect, nullptr)->Stop();
    Projectile::ResetProjectile();
}

void CurrentBurst::FireLightningStream() {
    if (!targetTrans) return;
    // Hung from the projectile's own parent rather than from the projectile, so it is not removed
    // along with it.
    currentLightningStream = Instantiate<LightningStream>(LightningStream::Template(),
                                                          {.position = Position(), .parent = Object().Parent().Get()});
    if (!currentLightningStream) return;
    currentLightningStream->targetTrans = targetTrans;
    if (currentLightningStream->attack)
        currentLightningStream->attack->SetAttackInfo(skillCat, skillID, skillLv, skillUlt);
    currentLightningStream->hitCount = hitCount;
}
