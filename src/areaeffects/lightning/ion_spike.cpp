/*
 * Charges at an orb, then fires a line that strikes in timed pulses. Start measures the line and
 * fits the hit box and particles to it, Update waits for the delay and starts the interval timer,
 * and FixedUpdate reads that timer to switch the collider and finally destroy the object. The
 * flags attackStarted and attackCompleted mark these phases. On an empowered spike, hits reported
 * by the attack go to OnTargetHit, which places further spikes through CreateIonSpike.
 */
#include "areaeffects/lightning/ion_spike.h"

#include "attacks/attack_tools.h"
#include "attacks/hit_box_kinds.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* IonSpike::Template() { return ::Template::Find("AreaEffects/IonSpike"); }

REGISTER_COMPONENT(IonSpike);

void IonSpike::Bind(Fields& f) {
    f("attack", attack)("attackCollider", attackCollider)("ionPartSys", ionPartSys)("orbSprite", orbSprite);
    f("shadowSprite", shadowSprite)("maxRange", maxRange)("intervalCount", intervalCount);
    f("intervalDelay", intervalDelay);
}

void IonSpike::Awake() {
    followScript = Get<FollowTransform>();
    const Ref<SceneObject> orb = orbSprite ? Ref<SceneObject>(&orbSprite->Object()) : Ref<SceneObject>(&Object());
    lightningEmitter = PlayEffect("LightningAuraEffect", {.emissionRate = 0,
                                                          .position = orb->Position(),
                                                          .overrides = LightningAuraEffect::SmallFGAuraOverride,
                                                          .followTransform = orb});
}

// Start reads the empowered flag when it hooks the hit handler, so this has to be called before
// Start.
void IonSpike::SetSkillInfo(std::string_view category, std::string_view id, bool empowered) {
    skillCat = category;
    skillID = id;
    if (attack) attack->SetAttackInfo(category, id, 1, false);
    isEmpowered = empowered;
}

// The direction should have length 1, since it is multiplied by maxRange: (0, 1) with a range of 8
// ends 8 units up.
Vec2 IonSpike::GetEndPointVector(Vec2 direction) const {
    const Vec2 end = Position() + direction * maxRange;
    return ignoreWalls ? end : SpaceQueries::GetLinecastVector(Position(), end, ChaosCollisions::layerUpperWallAndObst);
}

void IonSpike::Start() {
    if (attack) attack->Object().SetRotation(Geometry::GetRotationQuaternion(attackVector));
    attackStartPosition = Position();
    attackEndPosition = GetEndPointVector(attackVector);
    attackPosition = (attackStartPosition + attackEndPosition) * 0.5f;
    calcRange = (attackEndPosition - attackStartPosition).Length();
    // The box is offset by half its length so that it starts at the spike and is not centred on
    // it: a range of 8 gives an offset of 4 and covers 0 to 8 along the rotated axis.
    if (attackCollider) {
        attackCollider->SetSize({0.75f, calcRange});
        attackCollider->SetOffset({0, calcRange * 0.5f});
        attackCollider->SetEnabled(false);
    }
    if (ionPartSys) {
        ionPartSys->Object().SetPosition(attackPosition);
        ionPartSys->shape.radius = calcRange * 0.5f;
        ionPartSys->shape.scale.y = calcRange;  // The box runs the length of the line.
        ionPartSys->rate = calcRange * 5;
    }
    attackStarted = attackCompleted = false;
    Sounds::PlayAt("StaticCrackle", Position());
    EmitEffect("LightningHitEffect",
               {1, orbSprite ? orbSprite->Position() : Position(), LightningAuraEffect::SmallAuraOverride});
    if (isEmpowered && attack && !std::exchange(hooked, true))
        attack->entityCollisionEventHandlers.Add(this, &IonSpike::OnTargetHit);
}

void IonSpike::Update() {
    if (attackStarted || !TimerService::Check(delayStopwatchID)) return;
    intervalStopwatchID = TimerService::Begin(intervalDelay, true, intervalDelay, intervalCount);
    attackStarted = true;
    if (ionPartSys) ionPartSys->Stop();
    if (lightningEmitter) lightningEmitter->Stop();
    lightningEmitter = nullptr;
    PlayEffects();
}

void IonSpike::AbortSpike() {
    // Setting the flag does two jobs: Update can no longer start the interval timer, and
    // FixedUpdate gets past its first check to read the stopped timer.
    attackStarted = true;
    TimerService::Stop(intervalStopwatchID);
}

void IonSpike::FixedUpdate() {
    if (!attackStarted || attackCompleted) return;
    // Running keeps the box armed, Ready disarms it between two strikes and shows the next one,
    // and Done cleans up. The first strike's effects come from Update, which is why Ready plays
    // only those that follow.
    switch (TimerService::CheckInterval(intervalStopwatchID)) {
        case StopwatchState::Running:
            if (attackCollider) attackCollider->SetEnabled(true);
            // A line across a crowd's shots, which strikes only what its record names.
            if (attack) KeepArmedAreaHitBoxToItsTargets(*attack, Object());
            break;
        case StopwatchState::Ready:
            if (attackCollider) attackCollider->SetEnabled(false);
            if (TimerService::IntervalIsActive(intervalStopwatchID)) PlayEffects();
            break;
        case StopwatchState::Done:
            attackCompleted = true;
            if (attackCollider) attackCollider->SetEnabled(false);
            if (orbSprite) orbSprite->SetEnabled(false);
            if (shadowSprite) shadowSprite->SetEnabled(false);
            if (attack && std::exchange(hooked, false))
                attack->entityCollisionEventHandlers.Remove(this, &IonSpike::OnTargetHit);
            hitList.clear();
            if (ionPartSys) ionPartSys->Stop();
            if (lightningEmitter) lightningEmitter->Stop();
            lightningEmitter = nullptr;
            Object().Destroy(0.25f);
            EmitEffect("LightningHitEffect",
                       {3, orbSprite ? orbSprite->Position() : Position(), LightningAuraEffect::SmallAuraOverride});
            break;
    }
}

void IonSpike::PlayEffects() {
    const Vec2 effectPosition = orbSprite ? orbSprite->Position() : Position();
    // A spike that follows a target may have moved since Start, so its end is worked out again
    // from where the orb is now.
    if (followScript && followScript->followTransform) attackEndPosition = effectPosition + attackVector * empRange;
    EmitTrail("LightningLine", effectPosition, attackEndPosition, {.snapToFit = true, .useEndEmitter = true});
    EmitEffect("LightningHitEffect", {1, effectPosition});
    Sounds::PlayAudioWithDistance("IonSpike", Position(), nullptr, 24);
    ShakeCamera(0.25f);
}

void IonSpike::OnTargetHit(Entity* entity) {
    // The size is checked before the new entry goes in: sizes 0 to 3 pass, so a fourth entity is
    // taken and a fifth is refused. Destructibles take up no place.
    if (!entity || IsDestructible(*entity) || hitList.size() > 3) return;
    for (const Ref<Entity>& hit : hitList)
        if (hit == entity) return;
    const Vec2 hitPosition = entity->HurtBoxPosition();
    hitList.push_back(entity);
    for (const int slot : {1, 3, 5})
        CreateIonSpike(hitPosition, Geometry::GetRotatedCircleVector(6, slot, attackVector), entity->hurtBoxTransform);
}

// Starts one empRange back from the hit, so the line ends on it: a hit at (5, 5) with direction
// (1, 0) puts the spike at (3.25, 5), and 1.75 units along it is back at (5, 5).
void IonSpike::CreateIonSpike(Vec2 hitPosition, Vec2 direction, const Ref<SceneObject>& targetTrans) {
    const auto spike = Instantiate<IonSpike>(Template(), {.position = hitPosition - direction * empRange});
    if (!spike) return;
    EmitEffect("LightningHitEffect", {1, spike->Position()});
    // SetSkillInfo is bypassed here, so isEmpowered keeps its default of false and these spikes do
    // not ring their own targets with more.
    if (spike->attack) spike->attack->SetAttackInfo(skillCat, skillID, 2, false);
    spike->attackVector = direction;
    spike->intervalCount = 5;
    spike->maxRange = empRange;
    spike->intervalDelay = intervalDelay;
    spike->delayStopwatchID = TimerService::Begin(1.125f);
    // A wall could otherwise cut the line short of the target it is meant to end on.
    spike->ignoreWalls = true;
    if (spike->followScript) {
        spike->followScript->followTransform = targetTrans;
        spike->followScript->followOffset = -direction * empRange;
    }
}
