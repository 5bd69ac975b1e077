/*
 * Resets, counts and reports a player's lasting progress. ResetData runs the partial resets one
 * after another, and several of them reach past the record into the running game: easy mode, the
 * players' arcana, the outfit catalogue and the platinum wallet. Integer counters grow through
 * CappedSum, so a very large stored value cannot overflow. The const getters look entries up
 * without adding any, while CheckSkillDataEntry goes through the subscript and may add one.
 */
#include "game/records/game_data.h"

#include <algorithm>

#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/globals.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/run/player_build.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "relics/loot/loot_manager.h"

namespace {

// Counters come from files, so they may be anywhere in the range of int.
int CappedSum(int value, int amount, int cap = std::numeric_limits<int>::max()) {
    // The sum is taken in 64 bits, since two large ints could overflow before the clamp acts. With
    // the default cap, 2147483647 plus 1 stays 2147483647, and a stored -5 plus 1 comes out as 0.
    return static_cast<int>(std::clamp<int64_t>(int64_t{value} + amount, 0, cap));
}

int CountIf(const auto& dictionary, const auto& test) {
    return static_cast<int>(std::count_if(dictionary.begin(), dictionary.end(), test));
}

// Lists the scenes that are left out, so a new scene counts casts unless it is added here.
// UpdateIntStatValue works the other way round and needs Globals::InGameScene.
bool CastsAreCounted() {
    const std::string& scene = Scenes::Active();
    return scene != "PlayerRoom" && scene != "Hub" && scene != "PlayerRoomTutorial" && !Globals::IsPvPScene();
}

}  // namespace

void PlayerData::Reset() {
    name = unnamed;
    ResetSkills();
    outfitName = "default";
    designatedItemName = "default";
}

void PlayerData::ResetSkills() {
    skills = {};
    std::ranges::copy(LoadoutEntry::defaultArcanaIDs, skills.begin());
    // The defaults lie in order of kind, so after this reset a kind's number is also its slot.
    // After Store that need not hold.
    signatureSkillIndex = PlayerBuild::Signature;
}

// Example: kinds 0, 1 and 3 sit in slots 2, 0 and 1, and kind 2 is missing. The first pass fills
// slots 0 to 2; the second finds slot 3 as the first empty one and puts the default of kind 2
// there.
void PlayerData::Store(const PlayerBuild& build) {
    outfitName = build.outfitID;
    designatedItemName = build.designatedItemID.empty() ? "Default" : build.designatedItemID;

    skills = {};
    // A copy, because the second pass enters the slots of the missing kinds in it while the build
    // stays as it is.
    auto slotOfKind = build.slotOfKind;
    for (const auto& slot : slotOfKind) {
        if (slot) skills[*slot] = build.slots[*slot].id;
    }
    // Has to wait until the held arcana are in place, or a default could take a slot that another
    // kind occupies.
    for (size_t kind = 0; kind < slotOfKind.size(); ++kind) {
        if (slotOfKind[kind]) continue;
        slotOfKind[kind] = static_cast<size_t>(std::ranges::find(skills, "") - skills.begin());
        skills[*slotOfKind[kind]] = LoadoutEntry::defaultArcanaIDs[kind];
    }
    signatureSkillIndex = static_cast<int>(*slotOfKind[PlayerBuild::Signature]);
}

void GameData::GameStats::Reset() {
    totalPlayTime = 0;
    if (GameSettings& settings = GameDataManager::gameSettings; settings.isEasyMode) {
        // SetEasyMode derives the other flags from this one, so it must be cleared before the
        // call.
        settings.isEasyMode = false;
        settings.SetEasyMode();
    }
    InitEnemiesDefeatedDictionary();
    InitIntStatsDictionary();
}

void GameData::GameStats::InitEnemiesDefeatedDictionary() { enemiesDefeatedDictionary.clear(); }

void GameData::GameStats::InitIntStatsDictionary() {
    using enum Stat;
    intStatsDictionary.clear();
    // Every Stat is seeded, so after a reset GetIntStatValue gives 0 and not -1.
    for (const Stat stat : {Gold, Plat, Death, Spike, Fall, Damage, Destructible, Painting}) {
        intStatsDictionary[static_cast<int>(stat)] = 0;
    }
}

int GameData::GameStats::GetIntStatValue(Stat stat) const {
    const int* value = intStatsDictionary.Find(static_cast<int>(stat));
    return value ? *value : -1;
}

// Counters only rise here, as zero and negative amounts are dropped. Near the limit, 99999990 plus
// 20 stops at 99999999.
void GameData::GameStats::UpdateIntStatValue(Stat stat, int amount) {
    if (amount <= 0 || !Globals::InGameScene()) return;
    tempStatVal = static_cast<int>(stat);
    int& counter = intStatsDictionary[tempStatVal];
    // Must be read before the next line changes the counter through the reference.
    tempValue = counter;
    counter = CappedSum(counter, amount, maxStatValue);
}

void GameData::GameStats::EnemyDefeated(const std::string& name) {
    int& count = enemiesDefeatedDictionary[name];
    count = CappedSum(count, 1);
}

int GameData::GameStats::GetEnemyDefeatedCount(std::string_view name) const {
    const int* count = enemiesDefeatedDictionary.Find(name);
    return count ? *count : 0;
}

// The exchange zeroes the pending time as it reads it, so a second call right after adds nothing.
void GameData::GameStats::UpdatePlayTime() { totalPlayTime += std::exchange(RunCounters::timeSinceLastTimeSave, 0.0f); }

void GameData::ResetData() {
    tutorialCleared = false;
    chaosSpellsAvailable = false;
    hitSpellComboIsShow = false;
    gameStats.Reset();
    ResetPlayerData();
    ResetOutfitData();
    ResetNPCData();
    ResetSkillData();
    ResetItemData();
    ResetPlatinumBalance();
    ResetAchievementData();
}

// The empty braces run the PlayerData constructor for both players, so they get the default
// loadout and not empty strings.
void GameData::ResetPlayerData() { playerData = {}; }

void GameData::ResetNPCData() {
    npcDataDictionary = {{"Wardrobe", true}};
    difficultyNpcSelectDialogueIsOpen = false;
    difficultyNpcAlertDialogueIsOver = false;
}

void GameData::ResetSkillData() {
    elementUsage.clear();
    // Entries are blanked and not erased, because PullSkillData skips ids that the record lacks:
    // an erased arcana would stay unlocked on a live player, and the next PushSkillData would
    // store it as unlocked again.
    for (auto& [id, skill] : skillDataDictionary) skill = {};
    for (const auto& id : GameNumbers::startingSkillIDList) skillDataDictionary[std::string(id)].isUnlocked = true;
    for (const auto& id : GameNumbers::startingOverdriveIDList) {
        skillDataDictionary[std::string(id)] = {.isUnlocked = true, .signatureUnlocked = true};
    }
    // Comes last, so that live players receive the starting set as well as the locks.
    PullSkillData();
}

void GameData::ResetItemData() {
    for (auto& [id, item] : itemDataDictionary) item = {};
    for (const char* id : {"PlayerStart", "BuffWithFriendship", "WaterChargeFamiliarItem"})
        UpdateItemDataEntry(id, true);
}

void GameData::ResetAchievementData() { achievementData = {}; }

// With signature set, isUnlocked is not looked at, whereas GetUnlockedSkillCount(true) demands
// both flags.
bool GameData::CheckSkillDataEntry(const std::string& id, bool signature) {
    const StoredSkillData& skill = skillDataDictionary[id];
    return signature ? skill.signatureUnlocked : skill.isUnlocked;
}

void GameData::UpdateSkillDataEntry(const std::string& skillID, ElementType element, int useCountIncrement,
                                    bool overdrive) {
    // Tested before the subscripts below, so an ignored cast adds no entry.
    if (useCountIncrement <= 0 || !CastsAreCounted()) return;
    StoredSkillData& skill = skillDataDictionary[skillID];
    skill.useCount = CappedSum(skill.useCount, useCountIncrement);
    // Overdrive casts are part of useCount too: three of them raise both counters and the
    // element's total by 3.
    if (overdrive) skill.overdriveCount = CappedSum(skill.overdriveCount, useCountIncrement);
    elementUsage[element] = CappedSum(elementUsage[element], useCountIncrement);
}

int GameData::GetUnlockedSkillCount(bool signaturesOnly) const {
    return CountIf(skillDataDictionary, [=](const auto& entry) {
        return entry.second.isUnlocked && (!signaturesOnly || entry.second.signatureUnlocked);
    });
}

int GameData::GetUnlockedChaosCountCount() const {
    return CountIf(skillDataDictionary, [](const auto& entry) {
        if (!entry.second.isUnlocked) return false;
        return std::ranges::count(LootManager::ChaosSkillList(), entry.first) > 0;
    });
}

int GameData::GetUnlockedItemCount() const {
    return CountIf(itemDataDictionary, [](const auto& entry) { return entry.second.isUnlocked; });
}

int GameData::GetUnlockedOutfitCount() const {
    return CountIf(outfitDataDictionary, [](const auto& entry) { return entry.second; });
}

int GameData::TotalOverdriveCount() const {
    int total = 0;
    for (const auto& [id, skill] : skillDataDictionary) total = CappedSum(total, skill.overdriveCount);
    return total;
}

void GameData::PrintData() const {
    std::string text = "** Game Data **\n\nElement Use Data:";
    for (const auto& [element, count] : elementUsage) text += Format("\n  {} element spells used: {}", element, count);
    text += "\n\nSpells Unlocked:";
    for (const auto& [id, skill] : skillDataDictionary) {
        if (!skill.isUnlocked) continue;
        text += Format("\n  {} : {}", id, skill.useCount);
        // An arcana cast 12 times, 3 of them in overdrive, prints its id followed by "12 - 3".
        if (skill.overdriveCount > 0) text += Format(" - {}", skill.overdriveCount);
    }
    text += Format("\nTotal Overdrive Count: {}\n\nOther Stats:\n  Total Play Time: {}", TotalOverdriveCount(),
                   Globals::TimeToString(gameStats.totalPlayTime));
    // Sets the order and wording of the log. A new Stat is printed only if it gets a row here.
    constexpr std::pair<Stat, const char*> counters[] = {
        {Stat::Damage, "Damage Dealt"},
        {Stat::Death, "Deaths"},
        {Stat::Gold, "Gold Collected"},
        {Stat::Plat, "Plat Collected"},
        {Stat::Destructible, "Destructibles Destroyed"},
        {Stat::Painting, "Paintings Destroyed"},
        {Stat::Spike, "Spikes Stepped On"},
        {Stat::Fall, "Falls into Pits"},
    };
    for (const auto& [stat, label] : counters) text += Format("\n  Total {}: {}", label, GetIntStat(stat));
    text += "\n\n  Enemies Defeated Data:";
    for (const auto& [name, count] : gameStats.enemiesDefeatedDictionary) text += Format("\n    {} : {}", name, count);
    Log::Info("{}\n", text);
}
