#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "game/records/run_history_entry.h"
#include "game/save/saved_class.h"

class Player;
class RecordMembers;

NAMED_ENUM(GameVarsKey, NewUpdate, TitleBG, BgmTrack);

// A build saved for quick recall.
struct LoadoutEntry {
    static constexpr SavedClass savedClass{"LoadoutEntry"};
    // Basic, dash, standard and signature.
    static constexpr std::array<const char*, 4> defaultArcanaIDs{"WindSlashBasic", "Dash", "ShootFireArc",
                                                                 "ShootFireball"};

    LoadoutEntry() { Reset(); }
    void Reset();
    // Replaces whatever that player has not unlocked by its default. Without a player only the relic is checked.
    void Sanitize(Player* curPlayer);
    std::string ToString() const;
    void Describe(RecordMembers& m);

    std::string outfitID;
    std::string relicID;
    std::array<std::string, 4> arcanaIDs;
};

// Small keyed values, the best run of each mode, and the loadouts.
struct GameVars {
    static constexpr SavedClass savedClass{"GameVars"};

    using RunEntries = std::array<std::optional<RunHistoryEntry>, 3>;  // by GameMode
    using Loadouts = std::array<std::optional<LoadoutEntry>, 6>;

    void Reset() { *this = {}; }

    // An unknown key is stored with false, 0 or "".
    bool GetBoolValue(GameVarsKey key) { return boolDict[key]; }
    int GetIntValue(GameVarsKey key) { return intDict[key]; }
    const std::string& GetStrValue(GameVarsKey key) { return strDict[key]; }
    void SetValue(GameVarsKey key, bool value) { boolDict[key] = value; }
    void SetValue(GameVarsKey key, int value) { intDict[key] = value; }
    void SetValue(GameVarsKey key, std::string value) { strDict[key] = std::move(value); }

    RunEntries GetRunEntries() const { return runEntries; }
    void SetRunEntry(const RunHistoryEntry& entry) { runEntries.at(static_cast<size_t>(entry.gameMode)) = entry; }
    void ClearRunEntries() { runEntries = {}; }

    Loadouts& GetLoadouts(int playerID) { return playerID == 0 ? p1Loadouts : p2Loadouts; }
    void SetLoadoutEntry(const LoadoutEntry& newLoadout, int loadoutIndex, int playerID) {
        GetLoadouts(playerID).at(static_cast<size_t>(loadoutIndex)) = newLoadout;
    }

    void Describe(RecordMembers& m);

    OrderedMap<GameVarsKey, bool> boolDict{{GameVarsKey::NewUpdate, false}};
    OrderedMap<GameVarsKey, int> intDict{{GameVarsKey::TitleBG, 0}, {GameVarsKey::BgmTrack, 0}};
    OrderedMap<GameVarsKey, std::string> strDict;
    RunEntries runEntries;
    Loadouts p1Loadouts;
    Loadouts p2Loadouts;
};
