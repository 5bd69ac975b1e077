/*
 * Sets up the health of a summon and the two small bars shown with it, each placed at the summon
 * and then tied to it through parentTrans.
 */
#include "areaeffects/summon_bars.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "ui/hud/world_bars.h"

void SetSummonHealth(Health& health, int amount) {
    health.healthStat.SetInitialBaseValue(static_cast<float>(amount));
    // The override is a modifier laid over the base value, so the amount asked for is still kept
    // beneath it.
    if (SummonedEntity::useHealthOverride) health.healthStat.AddMod(SummonedEntity::healthOverrideMod);
}

Ref<HealthBar> ShowSummonHealth(SceneObject& summon, Health& health) {
    const auto bar = Instantiate<HealthBar>(HealthBar::Template(), {.position = summon.Position()});
    bar->parentTrans = summon;
    bar->parentHealth = health;
    bar->SetBarDimensions(0.46f, 0.54f, 0.45f, 0.46f);
    return bar;
}

Ref<CastBar> ShowSummonTime(SceneObject& summon, int stopwatchID) {
    const auto bar = Instantiate<CastBar>(CastBar::Template(), {.position = summon.Position()});
    bar->parentTrans = summon;
    bar->SetBarDimensions(0.46f, 0.54f, 0.44f, 0.45f);
    // The bar is handed the id of the summon's own stopwatch, not a length of time.
    bar->StartCast(stopwatchID, false);
    return bar;
}
