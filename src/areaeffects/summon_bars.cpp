#include "areaeffects/summon_bars.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "engine/base/log.h"

void SetSummonHealth(Health& health, int amount) {
    health.healthStat.SetInitialBaseValue(static_cast<float>(amount));
    if (SummonedEntity::useHealthOverride) health.healthStat.AddMod(SummonedEntity::healthOverrideMod);
}

Ref<HealthBar> ShowSummonHealth([[maybe_unused]] SceneObject& summon, [[maybe_unused]] Health& health) {
    // A new HealthBar that follows `summon` and shows `health`, with the dimensions x 0.46..0.54, y 0.45..0.46.
    NotBuiltYet("HealthBar");
    return nullptr;
}

Ref<CastBar> ShowSummonTime([[maybe_unused]] SceneObject& summon, [[maybe_unused]] int stopwatchID) {
    // A new CastBar that follows `summon`, with the dimensions x 0.46..0.54, y 0.44..0.45, and StartCast(stopwatchID).
    NotBuiltYet("CastBar");
    return nullptr;
}
