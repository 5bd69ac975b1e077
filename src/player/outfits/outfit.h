#pragma once

#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "player/outfits/outfit_mod_stat.h"

struct AttackInfo;
class Entity;
class Player;

// A cloak: a row of the palette and some lines of stat changes. Its static members are the catalogue.
class Outfit : public Referable {
public:
    static constexpr std::string_view lvlStr = "Level";  // The outfit that grows with kills.
    // The one that takes over the lines of the last one worn, the Borrowed Shadow.
    static constexpr std::string_view normalID = "Rered";  // as stored
    static constexpr std::string_view HopeExt = "HopeExt";

    Outfit(std::string_view id, int colorIndex, std::vector<OutfitModStat> lines, bool isUnlocked = false,
           bool levels = false);
    // A copy never levels.
    Outfit(const Outfit& other) : Outfit(other.outfitID, other.outfitColorIndex, other.modList, other.unlocked) {}

    // -- The catalogue

    // In the wardrobe's order, with the starters in their plain form.
    static const std::vector<Shared<Outfit>>& OutfitList();
    // What each id stands for now.
    static OrderedMap<std::string, Shared<Outfit>>& OutfitDict();
    // Rebuilds the dictionary from the list and the saved unlocks.
    static void UpdateOutfitDictData();
    // The starters grow stronger once certain other outfits are unlocked, except where all players are to be equal.
    static void UpdateStarterOutfits(std::string_view sceneName);

    static bool OutfitExists(std::string_view id) { return OutfitDict().contains(id); }
    static bool OutfitIsAvailable(std::string_view id) { return GetAvailableOutfit(id) != nullptr; }
    // Empty for a locked or unknown one.
    static Shared<Outfit> GetAvailableOutfit(std::string_view id);
    // Whether another player's saved build has it.
    static bool OutfitIsInUse(std::string_view id, int playerID);
    static void UnlockOutfit(std::string_view id, bool pushData = true);

    // Adds the Borrowed Shadow (normalID) to the dictionary.
    static void SetNormal();
    // Gives the Borrowed Shadow the lines of the outfit that it is about to replace.
    static void HandleNOutfit(std::string_view previousID);

    // Those outside the list. The outfit merchant lends Corlen's lines.
    static const Shared<Outfit>& CorlenOutfit();
    static const Shared<Outfit>& NormalOutfit();
    static const Shared<Outfit>& EnhancedHope();
    static const Shared<Outfit>& EnhancedPatience();

    // -- One outfit

    void SetEquipStatus(Player* player, bool status);
    // Applies every line to the wearer, or takes it back.
    void SetMods(bool status, bool allowUpdate);
    void OnEnemyDefeat(Entity* entity, AttackInfo& hit);
    // Each line, with a line break after it.
    std::string GetDescription(bool addExtra = false) const;

    std::string outfitID;
    int outfitColorIndex;
    std::vector<OutfitModStat> modList;
    bool unlocked;
    Ref<Player> parentPlayer;

    // A levelling outfit's lines start at minus `levelModStat`, and rise with each kill until they reach it.
    bool useLeveling;
    float levelModInc = 0.0025f;
    SyncedNumVarStat levelModStat{0.5f};
    std::vector<NumVarStatMod> lvlModList;

private:
    void RestartLeveling(bool worn);
};
