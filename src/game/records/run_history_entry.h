#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/named_enum.h"
#include "game/save/saved_class.h"

struct PlayerBuild;
class RecordMembers;

// Speed is the boss rush; a run that loops becomes Endless.
NAMED_ENUM(GameMode, Standard, Speed, Endless);

// The lasting summary of one finished run.
struct RunHistoryEntry {
    static constexpr SavedClass savedClass{"RunHistoryEntry"};
    // The values of `arcanaTypes`.
    static constexpr int normalArcana = 0, empoweredArcana = 1, signatureArcana = 2;

    // The faster run is better; in Endless, first the one that got further.
    static bool IsBetterRun(const RunHistoryEntry& newEntry, const std::optional<RunHistoryEntry>& oldEntry);
    // Sums up the run that has just ended, and saves it if it is the best of its mode.
    static void Save();

    void StoreBuild(const PlayerBuild& build);
    void Describe(RecordMembers& m);

    GameMode gameMode = GameMode::Standard;
    int loopCount = 0;
    int tierCount = 1;
    int stageCount = 1;
    std::string timeText = "0:0";  // as shown
    std::string timeStr = "0.0";   // in seconds
    std::array<std::optional<std::string>, 12> relicIDs;
    std::array<std::optional<std::string>, 7> arcanaIDs;  // the six slots, then the reserve
    std::array<int, 7> arcanaTypes{};
    std::string outfitID = "Hope";
    bool outfitUpgraded = false;
    bool loopMode = false;
    bool speedMode = false;
    bool hardMode = false;
    bool easyMode = false;
    bool extraGold = false;  // the jeweler's trade was taken
    bool randomMode = false;
    bool floorLock = false;  // an element was locked in at the hub
    bool superBoss = false;
    bool coop = false;
};
