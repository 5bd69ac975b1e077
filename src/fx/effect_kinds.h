#pragma once

#include "engine/base/named_enum.h"

// Beside an overhead number: the target's weaknesses raised the damage, or its defences lowered it.
NAMED_ENUM(OverheadNumberIcon, None, DamageUp, DamageDown);

// The splash behind a critical overhead number.
NAMED_ENUM(CritType, Default, Heal);

NAMED_ENUM(HitSparkType, Small, Medium, Large);

NAMED_ENUM(PoisonType, Green, DarkGreen, Purple);
