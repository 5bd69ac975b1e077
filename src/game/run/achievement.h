#pragma once

#include "engine/base/named_enum.h"

// The numbers index the saved records; the names are the ids of texts, notices and platform reports.
NAMED_ENUM(Achievement, CompleteTutorial, DefeatIceBoss, DefeatEarthBoss, DefeatFireBoss, DefeatFinalBoss, DefeatPinata,
           UnlockHalfArcana, UnlockHalfRelics, UnlockAllArcana, UnlockAllRelics, UnlockAllOutfits, StartCoopRun,
           HitSpellCombo, DestroyPaintings, PerfectBoss, SpeedRun, MaxGems, HoldFourCursed, UnlockThreeChaos);

inline constexpr int achievementCount = static_cast<int>(Achievement::UnlockThreeChaos) + 1;
