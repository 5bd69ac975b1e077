/*
 * Runs a wave of circle hit boxes and adds a trail and dust to it. Start sizes the pooled circles
 * and draws the whole trail at once, and each step then throws up dust where the base has moved
 * to. moveVector must be set before Start, since the trail's end is worked out from it.
 */
#include "areaeffects/waves/tremor_wave.h"

#include "areaeffects/waves/wave.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/trails.h"

const ::Template* TremorWave::Template() { return ::Template::Find("AreaEffects/TremorWave"); }

REGISTER_COMPONENT(TremorWave);

void TremorWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("attackRadius", attackRadius);
}

// Its columns are the bare circle hit box that attacks share.
bool TremorWave::LoadTemplate() {
    columnTemplate = Attack::CircleTemplate();
    return columnTemplate != nullptr;
}

void TremorWave::Start() {
    // Fills the pool that the loop below resizes, so it comes first.
    Wave::Start();
    for (const Ref<Attack>& attack : wavePoolAttacks) {
        if (!attack) continue;
        if (const Ref<CircleCollider> circle = attack->Get<CircleCollider>()) circle->SetRadius(attackRadius);
    }
    startPosition = Position();
    // Five columns at spacing 1 along (1, 0) end 5 ahead. The trail is cut short of that by a
    // wall.
    endPosition = startPosition + moveVector * static_cast<float>(maxWaveCount) * spacing;
    EmitTrail("FloorRift", startPosition,
              SpaceQueries::GetLinecastVector(startPosition, endPosition, ChaosCollisions::layerAllWall),
              {.startLifetime = 2});
}

void TremorWave::ActivateWave() {
    // Sets activationPosition, from which the dust rises.
    Wave::ActivateWave();
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitDirBurst(10, Geometry::GetRotationAngle(moveVector), 0.75f, -1, 1.5f, activationPosition);
}
