/*
 * Raises a reusable EarthPillar in each column that a Wave lights. Start caches the pillars in
 * pool order, and ActivateWave restarts the one at `waveCount` unless the spot was blocked.
 */
#include "areaeffects/waves/pillar_wave.h"

#include "areaeffects/earth/earth_pillar.h"
#include "areaeffects/waves/wave.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* PillarWave::Template() { return ::Template::Find("AreaEffects/PillarWave"); }

REGISTER_COMPONENT(PillarWave);

void PillarWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("pillarSpawnDelay", pillarSpawnDelay)("pillarDestroyDelay", pillarDestroyDelay);
}

void PillarWave::Start() {
    Wave::Start();
    earthPillars.clear();
    for (const Ref<SceneObject>& column : wavePoolTrans) {
        const Ref<EarthPillar> pillar = column ? column->Get<EarthPillar>() : nullptr;
        // Missing pillars are stored as null, so that positions here keep matching those in the
        // pool.
        earthPillars.push_back(pillar);
        if (!pillar) continue;
        pillar->spawnDelay = pillarSpawnDelay;
        pillar->destroyDelay = pillarDestroyDelay;
        pillar->playAudio = false;
        // The pillars must outlast their crumbling, because a later run resets the same ones.
        pillar->autoDestroy = false;
    }
}

void PillarWave::ActivateWave() {
    Wave::ActivateWave();
    const size_t index = static_cast<size_t>(waveCount);
    if (!layerMaskHit && index < earthPillars.size()) {
        if (const Ref<EarthPillar>& pillar = earthPillars[index]) {
            // Copied again at each use, so delays changed since Start still reach a reused pillar
            // before its Reset.
            pillar->spawnDelay = pillarSpawnDelay;
            pillar->destroyDelay = pillarDestroyDelay;
            pillar->Reset();
        }
    }
    spawnWaveThroughStopLayermask = false;
}

// Until its first pillar stands, a blocked spot only skips a column; after that it ends the wave.
void PillarWave::ResetWave() {
    Wave::ResetWave();
    spawnWaveThroughStopLayermask = true;
}
