#include "arcana/bases/summon_states.h"
#include "engine/scene/template.h"

REGISTER_SUMMON(BaseWardState, "UseFireWard", "AreaEffects/FireWard");
REGISTER_SUMMON(UseBaseMinion, "UseFireMinion", "Allies/FireMinion");
REGISTER_SUMMON(UseSeekers, "UseFlameSeekers", "AreaEffects/FlameSeeker");
