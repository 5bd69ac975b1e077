#include "arcana/bases/summon_states.h"
#include "areaeffects/wards/water_ward.h"

REGISTER_SUMMON(UseBaseMinion, "UseWaterMinion", "Allies/WaterMinion");
REGISTER_SUMMON(BaseWardState, "UseWaterWard", "AreaEffects/WaterWard");
