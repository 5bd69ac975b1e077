#pragma once

// What the file of a relic family needs, in one include.

#include "core/core.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/item_recipe.h"
#include "relics/bases/switched_item.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/relic_registry.h"
#include "relics/wallet.h"
