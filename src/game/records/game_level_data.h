#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/save/saved_class.h"

class RecordMembers;

// The checkpoint of a run in progress, taken at each floor's summary. It describes the first player only.
struct GameLevelData {
    static constexpr SavedClass savedClass{"GameLevelData"};

    void ResetData() { *this = {}; }
    void Describe(RecordMembers& m);

    bool hasGameLevelData = false;
    int stageCount = 0;
    int tierCount = 0;
    int loopCount = 0;
    int currentHealthValue = 500;
    std::optional<std::vector<std::string>> levelNameList;  // the tier order
    std::optional<std::vector<std::string>> itemList;
    std::optional<std::vector<std::string>> skillList;  // by slot; "" for an empty one
    std::optional<std::string> stockSkill;
    int goldWallet = 0;
    bool hardRun = false;  // bought from the difficulty seller
};
