/*
 * Draws widening rings of spikes and gives each a striking disc. ActivateWave derives the radius
 * from `wavesElapsed`, draws the ring, lets the base bring up the next column, then fits that
 * column's circle and the wave's detector to the ring. CreateSpikeRing only draws, which lets an
 * empowered cast show its inner rings in Start without striking.
 */
#include "areaeffects/waves/spike_ring.h"

#include "areaeffects/waves/wave.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* SpikeRing::Template() { return ::Template::Find("AreaEffects/SpikeRing"); }

REGISTER_COMPONENT(SpikeRing);

void SpikeRing::Bind(Fields& f) {
    Wave::Bind(f);
    f("initRingRadius", initRingRadius)("ringRadiusIncrement", ringRadiusIncrement)("initSpawnCount", initSpawnCount);
    f("offsetSpawn", offsetSpawn)("useFloorCrack", useFloorCrack)("addWavesElapsed", addWavesElapsed);
}

Ref<SceneObject> SpikeRing::CreateWaveCollisionDetector(SceneObject& parent) {
    const Ref<SceneObject> detector = Wave::CreateWaveCollisionDetector(parent);
    waveCollider = detector->Get<CircleCollider>();
    // Stays off until the first ring has given it a radius.
    if (waveCollider) waveCollider->SetEnabled(false);
    return detector;
}

void SpikeRing::Start() {
    stopLayerMask = {};
    if (isEmpowered) {
        // With 4 waves and the default sizes, this draws rings at 1.5, 2.125 and 2.75, and leaves
        // the one at 3.375 for ActivateWave to draw and strike with.
        for (int k = 0; k <= maxWaveCount - 2; ++k) {
            wavesElapsed = k;
            currentRadius = initRingRadius + ringRadiusIncrement * k;
            CreateSpikeRing();
        }
        wavesElapsed = std::max(maxWaveCount - 1, 0);
        SetColumnCount(1);
    }
    Wave::Start();
    Sounds::PlayAt("GroundSlam", Position());
    if (useFloorCrack) EmitEffect("FloorCrackEmitter", {1, Position()});
}

void SpikeRing::CreateSpikeRing() {
    int count = initSpawnCount;
    if (addWavesElapsed) {
        count += wavesElapsed;
    } else {
        // Flipped before use, so a ring that finds it false starts on the odd half-steps.
        offsetSpawn = !offsetSpawn;
    }
    const Vec2 centre = Position();
    // The circle is cut into twice as many points as spikes and every other one is used. Seven
    // spikes take points 0, 2, up to 12 of 14, or 1, 3, up to 13 when offset.
    for (int p = offsetSpawn ? 1 : 0; p < 2 * count; p += 2) {
        const Vec2 point = centre + Geometry::GetCirclePositionVector(2 * count, p) * currentRadius;
        if (!SpaceQueries::CheckCircle(point, 0.25f, ChaosCollisions::layerAll)) continue;
        EmitEffect("EarthWaveEffect", {1, point, useFloorCrack ? ParticleSystemOverride{} : pSysOverride});
        if (useFloorCrack) EmitEffect("FloorCrackEmitter", {1, point});
    }
}

void SpikeRing::ActivateWave() {
    // Must come before Wave::ActivateWave, after which CurrentAttack is the new column's.
    if (const Ref<Attack> last = CurrentAttack()) {
        if (const auto circle = last->Get<CircleCollider>()) circle->SetEnabled(false);
    }
    currentRadius = initRingRadius + ringRadiusIncrement * wavesElapsed;
    CreateSpikeRing();
    Wave::ActivateWave();
    // The disc reaches half a unit past the spikes, so the first ring is drawn at 1.5 and strikes
    // out to 2. The radius is computed afresh for each ring, so this does not add up.
    currentRadius += 0.5f;
    if (const Ref<Attack> attack = CurrentAttack()) {
        if (const auto circle = attack->Get<CircleCollider>()) {
            circle->SetRadius(currentRadius);
            circle->SetEnabled(true);
        }
    }
    if (waveCollider) {
        waveCollider->SetRadius(currentRadius);
        waveCollider->SetEnabled(true);
    }
    ShakeCamera(0.5f);
    // The column lives 0.2 s more, so the next ring may find no previous attack to switch off.
    if (const Ref<SceneObject> column = CurrentColumn()) column->Destroy(0.2f);
}
