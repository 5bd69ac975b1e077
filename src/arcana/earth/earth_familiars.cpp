// The earth school's summons, which differ from their families only in what they summon.

#include "arcana/bases/summon_states.h"
#include "engine/scene/template.h"

REGISTER_SUMMON(BaseWardState, "UseEarthWard", "AreaEffects/EarthWard");
REGISTER_SUMMON(UseBaseMinion, "UseEarthMinion", "Allies/EarthMinion");
REGISTER_SUMMON(UseSeekers, "UseEarthSeekers", "AreaEffects/EarthSeeker");
