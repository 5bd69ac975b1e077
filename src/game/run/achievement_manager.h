#pragma once

#include "game/run/achievement.h"

// Unlocks achievements. Wherever progress is made, the game asks for the achievement that it may have earned.
class AchievementManager {
public:
    static constexpr int ComboCountReq = 50;

    // Unlocks what the loaded data has already earned. Requests before this are ignored.
    static void Initialize();
    // Acts when the requirement is met or the unlock is forced, and at most once in a process.
    static void UnlockAchievement(Achievement givenAC, bool forceUnlock = false);
    // As a new process finds it: nothing unlocked, and not initialised. The engine's reset calls it.
    static void Forget();

    // That achievement was unlocked in play, and its notice put off until the next scene.
    static inline bool hitSpellCombo = false;

private:
    static void CallUnlock(Achievement givenAC);

    static inline bool initialized = false;
    static inline bool achievementDic[achievementCount] = {};  // unlocked in this process
};
