#pragma once

// The numbers of the run: how far it has come, what it has earned, and what easy mode changes.
class RunCounters {
public:
    static constexpr int maxBaseTierCount = 3;  // tiers to a loop
    // The floors of a tier before its boss, less one.
    static constexpr int stagesPerTier = 1, stagesPerRush = 0;

    static bool IsBossRush();
    static int CurrentDifficulty() { return tierCount + maxBaseTierCount * loopCount + startingDifficulty; }
    static int MaxTierCount() { return IsBossRush() ? 5 : maxBaseTierCount; }

    static inline int stageCount = 0;  // floors entered in this tier, its boss level included
    static inline int tierCount = 0;   // bosses beaten
    static inline int loopCount = 0;
    static inline int startingDifficulty = 0;
    // The run was reset, so the hub must rebuild what it keeps between visits.
    static inline bool resetHubVars = false;

    static inline int levelGold = 0, totalGold = 0, levelPlat = 0, totalPlat = 0;
    static inline float levelTime = 0, totalTime = 0;
    static inline float lastTotalTime = 0;  // of the last run that reached the ending
    static inline float timeSinceLastTimeSave = 0;
    static inline bool pauseTimer = false;

    // Easy mode changes these.
    static inline float dropGoldVal = 1, dropPlatVal = 1, healthModifiedValue = 1, enemyDamageVal = 1;
    static inline int healAmount = 25;
};
