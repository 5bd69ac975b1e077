#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"

struct PlayerBuild;

// What one player began the run with and gained in it, and how it fared against the other.
struct PlayerRunData {
    void Init(const PlayerBuild& build);
    void End(const PlayerBuild& build);

    int playerID = -1;
    int winTokenCount = 0;
    bool pvpWon = false;
    std::string startSpellBasic, startSpellDash, startSpellStandard, startSpellSignature;
    std::string startItem;
    std::string startOutfit;
    bool outFitEnhanced = false;
    std::vector<std::string> endSpellList;
    std::string endSpellStock;
    std::vector<std::string> endRelicList;
};

// The record of the run in progress. None of it is saved.
class RunData {
public:
    struct TimeStamp {
        std::string stageName;
        std::string totalTime;
    };

    static void Reset();
    // Each of these two acts once until the next Reset.
    static void InitRun();
    static void EndRun();
    // Notes the stage in play as finished now.
    static void AddTimeStamp();

    static void SetPvpWinner(int givenID);
    // -1 for none.
    static int GetPvpWinnerID();
    static void GiveWinToken(int givenID);
    // The player with the most tokens; a coin settles a tie. Null without players.
    static PlayerRunData* GetWinnerData();
    static PlayerRunData* GetOtherData(int givenID);
    static void PrintRunData();

    static inline bool runStarted = false, runCompleted = false;
    static inline std::vector<TimeStamp> timestampList;
    static inline OrderedMap<int, PlayerRunData> playerRecords;  // by player id
    // The services that were met in this run.
    static inline bool reqSkillStoreFound = false, reqItemStoreFound = false;
    static inline bool miscCursedStoreFound = false, miscPinataRoomFound = false, miscNurseRoomFound = false,
                       miscSlotsRoomFound = false, miscCollectorRoomFound = false, miscTailorRoomFound = false,
                       miscBankerRoomFound = false;
    static inline bool superBossDefeated = false;
    // The last warden, who follows the tiers and raises no tier count, fell in this run.
    static inline bool lastBossDefeated = false;
    static inline Event<> runStartEventHandlers, runResetEventHandlers;
};
