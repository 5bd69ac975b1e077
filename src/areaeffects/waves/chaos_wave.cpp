/*
 * Passes its own timing on to the pillars that Wave pools as columns, then stretches the wave's
 * lifetime to cover theirs. The copying happens once, in Start, so a change to the wave's timing
 * after that no longer reaches the pillars.
 */
#include "areaeffects/waves/chaos_wave.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/waves/wave.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* ChaosWave::Template() { return ::Template::Find("AreaEffects/ChaosWave"); }

REGISTER_COMPONENT(ChaosWave);

void ChaosWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("readyTime", readyTime)("attackDuration", attackDuration)("hitInterval", hitInterval);
    f("maxHitCount", maxHitCount);
}

void ChaosWave::Awake() {
    Wave::Awake();
    stopLayerMask = {};
}

void ChaosWave::Start() {
    Wave::Start();
    chaosPillars.clear();
    for (const Ref<SceneObject>& column : wavePoolTrans) {
        currentChaosPillar = column ? column->Get<ChaosPillar>() : nullptr;
        if (currentChaosPillar) {
            currentChaosPillar->readyTime = readyTime;
            currentChaosPillar->attackDuration = attackDuration;
            currentChaosPillar->hitInterval = hitInterval;
            currentChaosPillar->finalAttackLevel = 2;
            currentChaosPillar->maxHitCount = maxHitCount;
        }
        // A column without a pillar adds a null, so that an index here still matches
        // wavePoolTrans.
        chaosPillars.push_back(currentChaosPillar);
    }
    // A pillar removes itself once it has struck; the wave must not take the last ones away before that.
    const float pillarLife = readyTime + attackDuration + static_cast<float>(maxHitCount) * hitInterval + 1;
    // With the defaults a pillar needs 0.5 + 0.75 + 6 * 0.125 + 1 = 3, so a destroyDelay of 2 is
    // raised to 3 and one of 5 is kept.
    destroyDelay = std::max(destroyDelay, pillarLife);
}
