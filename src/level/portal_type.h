#pragma once

#include "engine/base/named_enum.h"

// The places between which a floor's portals lead.
NAMED_ENUM(PortalType, Start, Item, Skill, Misc);
