#pragma once

#include "engine/base/named_enum.h"

// The shelf of the relic chest that a relic lies on; Item::Category.
NAMED_ENUM(ItemCategory, Offense, Defense, Misc);

// How a relic shows on its owner's relic bar: its condition fails, it waits for its trigger, or its effect is on.
NAMED_ENUM(ItemState, Disabled, Ready, Active);
