#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"

template <class Key, class Value>
class OrderedMap;

// The order of the run's tiers, and the scenes that it has come through.
class LevelRoute {
public:
    static const std::string& NextLevelName() { return levelNameList.front(); }
    // Shuffles the tier order, except on a guest, and moves the given tier to its front.
    static void SetNextLevelName(std::string value);

    static inline std::string prevLevelName;
    static inline std::string currentLevelName;  // the last that was asked of the engine
    static inline std::string lastTierName;
    // With the next scene and the one being left, just before the load.
    static inline Event<const std::string&, const std::string&> levelLoadEventHandlers;
    static inline Event<> runResetEventHandlers;

    // Entry n is the tier that is played after n beaten bosses.
    static std::vector<std::string> levelNameList;
    static const OrderedMap<std::string, std::string> bossLevelNameDict;
};
