#pragma once

// What the .cpp file of an arcana needs, in one include; docs/adding-an-arcana.md is the guide.

#include "arcana/bases/dash_states.h"
#include "arcana/bases/melee_states.h"
#include "arcana/bases/projectile_states.h"
#include "attacks/attack_kit.h"
#include "attacks/projectiles/projectile.h"
