#pragma once

#include "core/stats/stat_mod.h"

class StatData;

// The run-wide modifiers by which enemies grow with the difficulty.
class EnemyGlobalStatManager {
public:
    static constexpr std::string_view GlobalModID = "EnemyGlobalModID";

    // For each new stage.
    static void CalculateScaling();
    // For a new run.
    static void ResetScaling();
    // Applies or removes all but `healthMod`, which each enemy takes in its first frame.
    static void SetModStatus(bool status);
    // Whether a skill's damage is scaled.
    static bool IgnoreStatusAndHazard(StatData& data);

    // With it, enemies grow a little in every way; without it, only in health.
    static inline bool useDiffScaling = false;

    static inline const NumVarStatMod healthMod{GlobalModID, 0, 0, VarStatModType::Additive, true};
    static inline const NumVarStatMod damageMod{GlobalModID, 0, 0, VarStatModType::LateMultiplicative};
    static inline const NumVarStatMod cdrMod{GlobalModID, 0, 0, VarStatModType::LateMultiplicative};
    static inline const NumVarStatMod windupMod{GlobalModID, 0, 0, VarStatModType::LateMultiplicative};
    static inline const NumVarStatMod exitMod{GlobalModID, 0, 0, VarStatModType::LateMultiplicative};
    static inline const NumVarStatMod bossHurtMod{GlobalModID, 0, 0, VarStatModType::LateMultiplicative};
};
