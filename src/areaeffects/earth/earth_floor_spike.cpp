/*
 * Drives a rock spike in two stages. Activate shows the effects, stores which colliders are wanted
 * and switches them; PostSpawnCallback then either starts a timed hit or, with `useDuration` off,
 * breaks the spike at once and ends its strike. In the timed case FixedUpdate closes the hit,
 * while Break may come later through a delayed call. A spike with `autoDestroy` off outlives Break
 * and can be activated again.
 */
#include "areaeffects/earth/earth_floor_spike.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"

const ::Template* EarthFloorSpike::Template() { return ::Template::Find("AreaEffects/EarthFloorSpike"); }

REGISTER_COMPONENT(EarthFloorSpike);

void EarthFloorSpike::Bind(Fields& f) {
    f("shakeOnSpawn", shakeOnSpawn)("useAttackBox", useAttackBox)("useFloorCollider", useFloorCollider);
    f("breakPrimaryParticleCount", breakPrimaryParticleCount)("breakSecondaryParticleCount",
                                                              breakSecondaryParticleCount);
    f("spawnParticleCount", spawnParticleCount)("hitDuration", hitDuration)("useDuration", useDuration);
    f("breakDelay", breakDelay)("autoDestroy", autoDestroy);
    f.Method("PostSpawnCallback", this, &EarthFloorSpike::PostSpawnCallback);
    // Registered by name because PostSpawnCallback schedules it with CallLater("Break").
    f.Method("Break", this, &EarthFloorSpike::Break);
}

void EarthFloorSpike::Awake() {
    attack = Find<Attack>("AttackBox");
    // The attack finds its own collider only as it wakes, which is after this.
    attackCollider = attack ? attack->Get<Collider>() : nullptr;
    // Either collider may be absent, so later uses check for null first.
    floorCollider = Find<Collider>("FloorContact");
}

void EarthFloorSpike::SetColliders(bool attackBox, bool floorCol) const {
    if (attackCollider) attackCollider->SetEnabled(attackBox);
    if (floorCollider) floorCollider->SetEnabled(floorCol);
}

void EarthFloorSpike::Activate(bool attackBox, bool floorCol) {
    currentPosition = Position();
    if (spawnParticleCount > 0) {
        if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
            rubble->EmitSingle(
                {spawnParticleCount, currentPosition + Vec2(0, 0.5f), RockDebrisEmitter::SmallCircleExplosionOverride});
    }
    // An override of -1 yields empty settings, so the effect keeps its own lifetime.
    const auto lifetime = [](float value) {
        return value != -1 ? ParticleSystemOverride{.startLifetime = value} : ParticleSystemOverride{};
    };
    EmitEffect("EarthWaveEffect", {1, currentPosition, lifetime(lifeTimeOverride)});
    EmitEffect("FloorCrackEmitter", {1, currentPosition, lifetime(floorCrackLifeTimeOverride)});
    // Kept because PostSpawnCallback applies the same choice again when it opens the timed hit.
    useAttackBox = attackBox;
    useFloorCollider = floorCol;
    // Cleared on each activation, or a reused spike would still report the strike it finished last
    // time.
    doneStriking = false;
    SetColliders(attackBox, floorCol);
}

void EarthFloorSpike::PostSpawnCallback() {
    if (shakeOnSpawn) ShakeCamera(0.125f);
    if (breakDelay != -1) CallLater("Break", breakDelay);
    // Without a timed hit, the spike breaks as soon as it stands and both colliders go off;
    // DoneStriking then tells its owner so.
    if (!useDuration) {
        Break();
        doneStriking = true;
        return SetColliders(false, false);
    }
    // With the defaults, counted from this call, the hit ends after 0.1 s, the spike breaks at 0.5
    // s and the object goes at 0.8 s.
    hitBoxActive = true;
    hitDurationStopwatchID = TimerService::Begin(hitDuration);
    SetColliders(useAttackBox, useFloorCollider);
}

// A spike that times no strike, as a wave's quiet ones, has nothing to do here: it rests out of the walk.
void EarthFloorSpike::FixedUpdate() {
    if (!useDuration) return RestUntilRoused();
    if (!hitBoxActive || !TimerService::Check(hitDurationStopwatchID)) return;
    hitBoxActive = false;
    // Only the hit ends here. The floor collider is left as it is, so a solid stump goes on
    // blocking.
    if (attackCollider) attackCollider->SetEnabled(false);
}

void EarthFloorSpike::Break() {
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        // Both bursts read the present position, not the one saved by Activate, so a spike that
        // has moved breaks where it stands.
        if (breakSecondaryParticleCount > 0)
            rubble->EmitSingle({breakSecondaryParticleCount, Position() + Vec2(0, 0.5f)});
        if (breakPrimaryParticleCount > 0) rubble->EmitSingle({breakPrimaryParticleCount, Position() + Vec2(0, 1)});
    }
    if (autoDestroy) DestroyObject(0.3f);
}
