#include "arcana/bases/summon_states.h"

REGISTER_SUMMON(UseBaseMinion, "UseWaterMinion", "Allies/WaterMinion");
