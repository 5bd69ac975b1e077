#pragma once

#include "engine/base/color.h"
#include "engine/base/named_enum.h"

// The kinds of look that a hit or a status takes.

// Beside an overhead number: the target's weaknesses raised the damage, or its defences lowered it.
NAMED_ENUM(OverheadNumberIcon, None, DamageUp, DamageDown);

// The splash behind a critical overhead number.
NAMED_ENUM(CritType, Default, Heal);

// The usual outline of an overhead number.
inline constexpr Color overheadNumberBorder{0, 0, 0, 0.5f};

NAMED_ENUM(HitSparkType, Small, Medium, Large);

NAMED_ENUM(PoisonType, Green, DarkGreen, Purple);
