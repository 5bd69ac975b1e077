/*
 * Turns the stepping of the base wave into a row of lightning strikes. Start sets up the pooled
 * strikes, and each step then lets the base place a column before touching it. Where a wall blocks
 * the spot, the column that the base left unplaced is set against the wall.
 */
#include "areaeffects/waves/thunder_wave.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/waves/wave.h"
#include "core/collisions.h"
#include "core/space_queries.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* ThunderWave::Template() { return ::Template::Find("AreaEffects/ThunderWave"); }

REGISTER_COMPONENT(ThunderWave);

void ThunderWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("burstScale", burstScale);
}

void ThunderWave::Awake() {
    Wave::Awake();
    // Must follow the base call, which sets a mask of its own.
    stopLayerMask = ChaosCollisions::layerAllWall;
}

// With `playSoundOnce` only every fourth strike is heard.
void ThunderWave::Start() {
    Wave::Start();
    for (size_t i = 0; i < wavePoolTrans.size(); ++i) {
        const Ref<LightningStrike> strike = wavePoolTrans[i] ? wavePoolTrans[i]->Get<LightningStrike>() : nullptr;
        if (!strike) continue;
        strike->spawnLightningBurst = true;
        strike->lightningBurstScale = burstScale;
        // The first strike placed is index 1, so it is heard, and then 5, 9 and so on.
        strike->playAudio = i % 4 == 1 || !playSoundOnce;
    }
}

void ThunderWave::ActivateWave() {
    // Kept before the base call moves lastWavePosition on. For a step from 3 to a blocked 4 with a
    // wall's face at 3.4, the line from 3 ends at 3.4.
    const Vec2 previous = lastWavePosition;
    Wave::ActivateWave();
    const Ref<SceneObject> column = CurrentColumn();
    if (!column) return;
    if (layerMaskHit) {
        column->SetPosition(SpaceQueries::GetLinecastVector(previous, activationPosition, stopLayerMask));
        column->SetActive(true);
    }
    if (Random::Looks().Value() < 0.5f) column->SetLocalScale({-1, 1, 1});
}
