#pragma once

#include "core/stats/stat_mod.h"

// What the relic "FlatDamage" puts on the damage that a fighter takes. Minions get it when they are summoned.
NumVarStatMod FlatDamageMod();
