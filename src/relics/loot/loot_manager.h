#pragma once

#include "core/stats/var_stat.h"
#include "engine/base/ordered_map.h"
#include "relics/loot/drop_table.h"

class Item;
struct Vec2;
template <class T>
class Shared;

// The loot service: what can be drawn on this floor, what it costs, and the drops themselves. Draws offer only what is
// built, never give an id twice between two resets, and give "" when nothing is left.
class LootManager {
public:
    using IDs = std::vector<std::string>;

    static constexpr int maxItemTier = 5, maxSkillTier = 5;
    static constexpr std::string_view noDropID = "DoNotDrop";
    // Tiers are opened from the lowest up, until this many locked relics, or arcana, have been found.
    static constexpr int lockedOfferCount = 24;

    // Once the saved game has been loaded.
    static void Initialize();
    // At every scene load.
    static void Reset();

    // -- Relics: relic_lists.cpp

    // One instance of every built relic, never held, in the menus' order.
    static const OrderedMap<std::string, Shared<Item>>& completeItemDict();
    // Built or not.
    static OrderedMap<int, IDs>& itemTierDict();
    // 0 for a relic without a tier.
    static int GetItemTier(std::string_view givenID);
    // A chance of 1 always gives a cursed relic, and one below 0 never.
    static std::string GetAvailableItemID(float givenCursedChance = 0.1f, bool hubOnly = false);
    static std::string GetLockedItemID();
    // A cursed relic, for an effect that two devices carry out alike from one seed: drawn from all that the floor's
    // reset would offer with what the players hold now, never from what is left after draws that one device made alone.
    static std::string GetSharedCurseID();
    static void RemoveIDFromAvailableList(std::string_view givenID);
    static void ResetAvailableItems();

    // A holder keeps at most one of each list.
    static const std::vector<IDs>& mutuallyExclusiveItems();
    static inline IDs availableItemIDList, lockedItemIDList, cursedItemIDList, cursedHubOnlyItemIDList;

    // -- Arcana: arcana_lists.cpp

    // 0 for a chaos arcana.
    static int GetSkillTier(std::string_view givenID);
    static void InitializeSkillList();
    static void ResetAvailableSkills();
    static std::string GetSkillID(bool locked = false, bool signature = false);
    // A chaos arcana that a player has not fully unlocked, or "".
    static std::string GetLockedChaosArcana(bool prefStandard = false);
    static bool ChaosSpellsAvailable();

    // Built or not, as Data/Loot/ArcanaTiers.yaml lists them: the tiers, every chaos arcana, and those of them that the
    // stores offer. Read on the first call, which the archives must be mounted for.
    static OrderedMap<int, IDs>& SkillTierDict();
    static IDs& ChaosSkillList();
    static IDs& ChaosStandardList();
    static inline IDs completeSkillList;  // The tiered ones that are built.
    static inline IDs currentPlayerSkills, availableSkillList, lockedSkillList, lockedSigList;

    // -- Prices: prices.cpp

    // Base prices: a relic's from its row of the relic table, an arcana's from Data/Loot/StorePrices.
    static const OrderedMap<std::string, int>& PriceDict();
    // 1 for an id without a row.
    static int GetBasePrice(std::string_view givenID);
    static int GetPrice(std::string_view givenID);
    static int GetPlatPrice(std::string_view givenID, bool isItem);

    // -- What bends the drop tables: drop_table.cpp

    static void SetCoopGoldMod(bool on);
    // From 0.5 to 1.5: steers a floor's gold towards its target once half of its enemies have fallen.
    static float GoldCompensationVal();
    static float PlatPerStageMultiplier();
    // The lower the weakest living player's health, the likelier a health orb.
    static float HealthDropCompensationVal();

    static constexpr float targetGoldPerStageMulti = 0.005f;  // One over the 200 gold of a floor.
    static constexpr float minPercentageForCompensation = 0.5f, minMaxCompVal = 0.5f;
    static inline OrderedMap<std::string, DropTableEntry> lootDropTable;
    static inline SyncedNumVarStat globalGoldModifier{1};
    static inline SyncedNumVarStat globalPlatModifier{0};  // Extra gems where one drops.
    static inline SyncedNumVarStat itemDropModifier{1};
    static inline SyncedNumVarStat maxHealthDropStat{1.75f};
    static inline float nonCompensatedGoldVal = 0;

    // -- Drops: loot_drops.cpp. Loot is the host's: on a guest these do nothing.

    // An unknown name drops nothing.
    static void DropLoot(std::string_view entryName, Vec2 location);
    static void DropSoul(Vec2 spawnLocation, int amount = 1);
    static void DropGold(Vec2 spawnLocation, int amount = 1);
    static void DropPlat(Vec2 spawnLocation, int amount = 1);
    static void DropHealth(Vec2 spawnLocation, int amount = 1);
    // With no id they are drawn.
    static void DropSkill(Vec2 spawnLocation, int amount = 1, std::string_view skillID = {},
                          float lockedSkillDropRate = 0, float signatureSkillDropRate = 0, bool useLifeTime = false,
                          bool isEmpowered = false);
    // The id is that of the first relic only; the others are drawn.
    static void DropItem(Vec2 spawnLocation, int amount = 1, std::string_view itemID = {}, bool randomLoc = true,
                         float curseChance = 0.1f);

private:
    static void LoadDropTable();
    // Removes one at random.
    static std::string Draw(IDs& source);
};
