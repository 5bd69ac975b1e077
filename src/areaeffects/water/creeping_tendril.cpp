#include "areaeffects/water/creeping_tendril.h"

#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/status/damage_dots.h"
#include "core/status/dot_manager.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* CreepingTendril::Template() { return ::Template::Find("AreaEffects/CreepingTendril"); }

REGISTER_COMPONENT(CreepingTendril);

void CreepingTendril::Bind(Fields& f) {
    f("waterEmitTrans", waterEmitTrans)("maxTendrilLen", maxTendrilLen)("rotationsPerSecond", rotationsPerSecond);
}

void CreepingTendril::Awake() {
    anim = Get<Animator>();
    attackTrans = Find("Attack");
    spriteTrans = Find("Sprite");
    if (!attackTrans) return;
    attack = attackTrans->Get<Attack>();
    attackCollider = attackTrans->Get<BoxCollider>();
    attack->attackCollisionEventHandlers.Add(this, &CreepingTendril::OnTargetColHit);
    attack->entityCollisionEventHandlers.Add(this, &CreepingTendril::OnTargetEntHit);
}

void CreepingTendril::Initialize(Vec2 direction, FacingDirection facing) {
    parentFacingDir = facing;
    spriteTrans->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(direction)));
    attackTrans->SetLocalRotation(spriteTrans->LocalRotation());
}

void CreepingTendril::Start() {
    if (isEmpowered) {
        rotationsPerSecond *= 1.7f;
        attackDuration *= 1.5f;
    }
    expandStopwatch.SetDelay(expandDuration, false, true);
    attackStopwatch.SetDelay(attackDuration);
    if (attack->atkInfo) attackInfo = *attack->atkInfo;
    rotationVector = {0, 0, rotationsPerSecond * (rotateClockwise ? -360.0f : 360.0f)};
    if (!initialAttackMode) {
        PlayAnim("Expand");
        Sounds::PlayAudioWithDistance("AquaPrisonImpact", {}, &Object());
        return;
    }
    const bool sideways = parentFacingDir == FacingDirection::Right || parentFacingDir == FacingDirection::Left;
    PlayAnim(sideways ? "AttackRight" : "Attack");
    if (parentFacingDir == FacingDirection::Left) {
        spriteTrans->SetLocalScale(GameNumbers::ScaleVecFlipX);
        attackTrans->SetLocalScale(spriteTrans->LocalScale());
    }
    Sounds::PlayAudioWithDistance("WaterArcBasic", {}, &Object());
}

void CreepingTendril::PlayAnim(std::string_view animName, float normalizedTime) {
    const bool timed =
        animName == "Expand" || animName == "Retract" || animName == "Attack" || animName == "AttackRight";
    if (timed) {
        AdjustAnimSpeed(anim, animName, expandDuration);
    } else {
        anim->SetSpeed(1);
    }
    anim->Play(animName, normalizedTime);
}

void CreepingTendril::Update() {
    const bool targetLost = !parentObj || !parentHealth || parentHealth->CurrentHealthValue() < 1;
    if (!initialAttackMode && !queueEndAttack && targetLost) EndAttack(0);
    if (queueEndAttack) anim->Play("LockedOn", lockOnNormalizedTime);
}

void CreepingTendril::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position() + followOffset);
}

void CreepingTendril::FixedUpdate() {
    if (queueEndAttack) return;
    if (useRotation) {
        const Quat turn = Quat::Euler(rotationVector * Time::Delta());
        spriteTrans->SetLocalRotation(spriteTrans->LocalRotation() * turn);
        attackTrans->SetLocalRotation(attackTrans->LocalRotation() * turn);
    }
    const float expanded = expandStopwatch.TimePercentage();
    if (!isFullyExtended) {
        if (expanded < 1) return;
        isFullyExtended = true;
        attackStopwatch.SetIsRunning(true);
        if (initialAttackMode) return;
        PlayAnim("Expanded");
        if (!rotateClockwise) spriteTrans->SetLocalScale(GameNumbers::Vector3NegativeX);
        waterDropEffect = PoolManager::GetPoolItem<WaterDropEmitter>();
        if (waterDropEffect && waterEmitTrans)
            waterDropEffect->Play(
                {.emissionRate = 24, .position = waterEmitTrans->Position(), .followTransform = waterEmitTrans});
        return;
    }
    if (!attackComplete) {
        if (attackStopwatch.IsRunning()) return;
        attackComplete = true;
        StopDrips();
        expandStopwatch.SetIsRunning(true);
        if (initialAttackMode) return EndAttack(0);
        PlayAnim("Retract");
        return;
    }
    if (!initialAttackMode && expanded >= 1) EndAttack(0);
}

void CreepingTendril::OnTargetColHit(Collider& struck) {
    attack->IgnoredTargets().push_back(struck.Object().InstanceId());
    if (queueEndAttack) return;
    const Vec2 toward = (struck.Object().Position() - Position()).Normalized();
    rotationVector = {toward.x, toward.y, 0};
    spriteTrans->SetLocalRotation(Quat::FromAngle(Geometry::GetRotationAngle(toward) - Object().Angle()));
    attackTrans->SetLocalRotation(spriteTrans->LocalRotation());
    useRotation = false;
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
        drops->Emit({14, struck.Position(), WaterDropEmitter::LargeWaterExplosionOverride});
    targetPos = struck.Object().Position();
    distToTarget = Distance(Position(), targetPos);
    lockOnNormalizedTime = Math::Clamp01(distToTarget / maxTendrilLen);
    anim->SetSpeed(1);
    anim->Play("LockedOn", lockOnNormalizedTime);
    if (isEmpowered) rotationVector = -rotationVector;
    Hop(struck);
    EndAttack(0.25f);
}

// A new tendril on the one struck, of the same chain.
void CreepingTendril::Hop(Collider& struck) {
    const auto next = Spawning::MakeCopy<CreepingTendril>(Template(), Object().Parent().Get(), targetPos);
    if (attack->atkInfo) next->attack->SetAttackInfo(*attack->atkInfo, -1);
    next->attack->ignoreTargetsList = attack->SharedIgnoredTargets();
    next->followTrans = struck.Object();
    next->rotateClockwise = !rotateClockwise;
    next->isEmpowered = isEmpowered;
    next->Initialize(Vec2(rotationVector.x, rotationVector.y), FacingDirection::Neutral);
    next->parentObj = struck.Object();
    if (const Ref<Entity> entity = struck.Object().GetInParents<Entity>()) next->parentHealth = entity->health;
}

void CreepingTendril::OnTargetEntHit(Entity* entity) {
    if (!entity || !entity->dotManager) return;
    entity->dotManager->AddDot<CreepingTendrilDotEffect>(attackInfo.skillCategory, attackInfo.skillID,
                                                         isEmpowered ? 3 : 2, entity, attackInfo.entity.Get());
}

void CreepingTendril::EndAttack(float delay) {
    if (std::exchange(queueEndAttack, true)) return;
    if (delay == 0) anim->Play("Hidden", 0);
    if (attackCollider) attackCollider->SetEnabled(false);
    StopDrips();
    DestroyObject(delay);
}

void CreepingTendril::StopDrips() {
    if (const Ref<WaterDropEmitter> drips = std::exchange(waterDropEffect, nullptr)) drips->Stop();
}

void CreepingTendril::OnDestroy() {
    if (attack) {
        attack->attackCollisionEventHandlers.Remove(this, &CreepingTendril::OnTargetColHit);
        attack->entityCollisionEventHandlers.Remove(this, &CreepingTendril::OnTargetEntHit);
    }
    StopDrips();
    if (const auto trail = PoolManager::GetPoolItem<TrailEmitter>("WaterDropTrailEmitter"))
        trail->Emit(Position(), targetPos, static_cast<int>(distToTarget) * 8);
}
