#pragma once

#include "engine/base/named_enum.h"

// The four kinds of slot that a build fills. Optional is the standard arcana.
NAMED_ENUM(SkillEquipType, Basic, Dash, Optional, Signature);
