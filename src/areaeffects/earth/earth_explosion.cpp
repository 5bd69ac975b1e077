/*
 * Runs a floor blast on two timers that both begin in Start: one ends the warm-up, the other ends
 * the strike. Update polls them, calling Explode when the first runs out and switching the hit
 * collider off after the second. A creator changes the fields between instantiation and Start,
 * because Start reads the times and the radius. The `exploded` flag parts the two phases: once
 * set, it stops LateUpdate from following and lets FixedUpdate hold the hit box to its targets.
 */
#include "areaeffects/earth/earth_explosion.h"

#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* EarthExplosion::Template() { return ::Template::Find("AreaEffects/EarthExplosion"); }

REGISTER_COMPONENT(EarthExplosion);

void EarthExplosion::Bind(Fields& f) {
    f("warmUpEmitter", warmUpEmitter)("explosionEmitter", explosionEmitter)("shadowSprite", shadowSprite);
    f("showCastingCircle", showCastingCircle)("useWarmUpEmitter", useWarmUpEmitter)("warmUpTime", warmUpTime);
    f("attackActiveTime", attackActiveTime)("destroyTime", destroyTime)("attackRadius", attackRadius);
}

void EarthExplosion::Awake() {
    attackBox = Find<Attack>("AttackBox");
    attackCol = attackBox ? attackBox->Get<CircleCollider>() : nullptr;
    // Off until Explode turns it on, unless the creator does so sooner, as TremorLance does.
    if (attackCol) attackCol->SetEnabled(false);
    exploded = false;
}

void EarthExplosion::Start() {
    warmUpStopwatchID = TimerService::Begin(warmUpTime);
    // Counted from the same moment as the warm-up, so it has to include it. With the defaults the
    // burst comes at 1 s, the strike ends at 1.125 s and the object goes at 2.125 s.
    attackStopwatchID = TimerService::Begin(warmUpTime + attackActiveTime);
    DestroyObject(warmUpTime + attackActiveTime + destroyTime);
    if (showCastingCircle) {
        castingCircle = CastingCirclePool::Spawn("Draw", Position(),
                                                 {.parentObj = Object(),
                                                  .trackParent = true,
                                                  .unitSizeX = attackRadius,
                                                  .unitSizeY = attackRadius,
                                                  .color = CastingCircle::enemyColor,
                                                  .drawTime = warmUpTime * 0.75f});
    }
    if (attackCol) attackCol->SetRadius(attackRadius);
    if (useWarmUpEmitter && warmUpTime > 0 && warmUpEmitter) {
        // The rate grows with the radius and is cut to a whole number: a radius of 1.5 gives 25,
        // and 2 gives 33.
        warmUpEmitter->Play({.emissionRate = static_cast<float>(static_cast<int>(attackRadius * 25 / 1.5f)),
                             .position = Position(),
                             .overrides = {.radius = attackRadius}});
    }
}

// It bursts among the shots and foes of a crowd, and strikes only what its record names.
void EarthExplosion::FixedUpdate() {
    if (exploded && attackBox) KeepArmedAreaHitBoxToItsTargets(*attackBox, Object());
}

void EarthExplosion::LateUpdate() {
    if (!exploded && followTransform) SetPosition(followTransform->Position());
}

void EarthExplosion::Update() {
    // The glow stops feeding at 60% of the warm-up, which leaves the rest for particles already in
    // the air.
    if (warmUpEmitter && TimerService::GetTimePercentage(warmUpStopwatchID) > 0.6f) warmUpEmitter->Stop();
    if (!exploded && TimerService::Check(warmUpStopwatchID)) Explode();
    if (exploded && attackCol && TimerService::Check(attackStopwatchID)) attackCol->SetEnabled(false);
}

void EarthExplosion::Explode() {
    // A `waveCount` of 0 makes the burst silent; TremorLance uses that, as it plays a slam of its
    // own.
    for (int ring = 0; ring < waveCount; ++ring) Sounds::PlayAudioWithDistance("EarthExplosion", Position());
    exploded = true;
    if (explosionEmitter) {
        // Negative means no override, so 0 is a real count. Otherwise a radius of 1.5 gives 20
        // pieces and 2.25 gives 30.
        const int count = emitCountOverride >= 0 ? emitCountOverride : static_cast<int>(attackRadius * 20 / 1.5f);
        explosionEmitter->Emit(
            {count, Position(), {.radius = emitRadiusOverride >= 0 ? emitRadiusOverride : attackRadius}});
    }
    CastingCirclePool::Release(castingCircle, Object());
    if (attackCol) attackCol->SetEnabled(true);
    // Done in the same call that arms the box, so the first strike does not wait for FixedUpdate
    // to narrow it.
    if (attackBox) KeepArmedAreaHitBoxToItsTargets(*attackBox, Object());
    ShakeCamera(1);
    const int dust = dustEmitCountOverride >= 0 ? dustEmitCountOverride : 200;
    // Unlike the count, a size of 0 means unset and falls back to 1.5.
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(
        dust, 1, -1, dustEmitStartSizeOverride > 0 ? dustEmitStartSizeOverride : 1.5f, Position());
    if (shadowSprite) shadowSprite->SetEnabled(false);
}

// Hands the circle back even when the object goes before it has burst.
void EarthExplosion::OnDestroy() { CastingCirclePool::Release(castingCircle, Object()); }
