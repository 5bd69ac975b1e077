#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/element_type.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "game/run/achievement.h"
#include "game/save/saved_class.h"
#include "relics/wallet_type.h"

struct PlayerBuild;
class RecordMembers;

// The build with which one player leaves home.
struct PlayerData {
    static constexpr SavedClass savedClass{"PlayerData"};
    // The name of a player who has never been given one; talks show it in the chosen language.
    static constexpr std::string_view unnamed = "Lamplighter";  // as stored

    PlayerData() { Reset(); }
    void Reset();
    void ResetSkills();
    // Keeps the four arcana in their slots; a missing kind gets its default in the first free one.
    void Store(const PlayerBuild& build);
    void Describe(RecordMembers& m);

    std::string name;
    std::array<std::string, 6> skills;  // "" for an empty slot
    int signatureSkillIndex = 0;
    std::string outfitName;
    std::string designatedItemName;
};

// A Wallet as it is saved: without its listeners.
struct SavedWallet {
    static constexpr SavedClass savedClass{"Wallet"};

    void Describe(RecordMembers& m);

    int balance = 0;
    int maxBalance = 999;
    WalletType type = WalletType::gold;
};

// The player's lasting progress. The live game keeps its own arcana, outfits and wallet: Push copies from them into the
// record, and Pull back. A record is constructed blank, and ResetData gives it what a new player starts with.
struct GameData {
    static constexpr SavedClass savedClass{"GameData"};
    static constexpr int maxStatValue = 99999999;

    NESTED_ENUM(Stat, Death = 0, Gold = 1, Spike = 2, Fall = 3, Damage = 5, Destructible = 6, Plat = 7, Painting = 8);

    struct AchievementData {
        static constexpr SavedClass savedClass{"GameData+AchievementData", true};
        void Describe(RecordMembers& m);

        std::string date;
        bool isUnlock = false;
    };

    struct StoredSkillData {
        static constexpr SavedClass savedClass{"GameData+StoredSkillData"};
        void Describe(RecordMembers& m);

        bool isUnlocked = false;
        bool signatureUnlocked = false;
        int useCount = 0;
        int overdriveCount = 0;
    };

    struct StoredItemData {
        static constexpr SavedClass savedClass{"GameData+StoredItemData"};
        void Describe(RecordMembers& m);

        bool isUnlocked = false;
    };

    // Lifetime statistics.
    struct GameStats {
        static constexpr SavedClass savedClass{"GameData+GameStats"};

        // Also turns the settings' easy mode off.
        void Reset();
        void InitEnemiesDefeatedDictionary();
        void InitIntStatsDictionary();
        // -1 for a counter that is not kept.
        int GetIntStatValue(Stat stat) const;
        // Counts only on element floors and boss levels.
        void UpdateIntStatValue(Stat stat, int amount);
        void EnemyDefeated(const std::string& name);
        int GetEnemyDefeatedCount(std::string_view name) const;
        void UpdatePlayTime();
        void Describe(RecordMembers& m);

        float totalPlayTime = 0;
        // The counter that changed last and its value before. Nothing reads them, but they are part of the format.
        int tempStatVal = 0;
        int tempValue = 0;
        OrderedMap<int, int> intStatsDictionary;
        OrderedMap<std::string, int> enemiesDefeatedDictionary;
        bool isComplete = true;  // not saved; see IsValid
    };

    // The share of another device's progress that ReceiveGameData takes over.
    struct SendData {
        OrderedMap<std::string, bool> outfitDataDictionary;
        OrderedMap<std::string, bool> npcDataDictionary;
        OrderedMap<std::string, StoredSkillData> skillDataDictionary;
        OrderedMap<std::string, StoredItemData> itemDataDictionary;
        OrderedMap<std::string, int> enemiesDefeatedDictionary;
        int platinumWallet = 0;
    };

    // False for a record read from a stream that lacked one of the essential members.
    bool IsValid() const { return isComplete && gameStats.isComplete; }

    void ResetData();
    void ResetPlayerData();
    void ResetOutfitData();
    void ResetNPCData();
    void ResetSkillData();
    void ResetItemData();
    void ResetPlatinumBalance();
    void ResetAchievementData();

    PlayerData& GetPlayerData(int playerID) { return playerData.at(static_cast<size_t>(playerID)); }
    AchievementData& GetAchievementData(Achievement which) { return achievementData.at(static_cast<size_t>(which)); }
    int GetPlatinumBalance() const { return platinumWallet.balance; }

    // The Check functions store an unknown id as locked.
    bool CheckNPCStatus(const std::string& name) { return npcDataDictionary[name]; }
    void SetNPCStatus(const std::string& name, bool status) { npcDataDictionary[name] = status; }
    bool CheckSkillDataEntry(const std::string& id, bool signature = false);
    // Counts casts, except at home, in the hub and in versus play.
    void UpdateSkillDataEntry(const std::string& skillID, ElementType element, int useCountIncrement, bool overdrive);
    OrderedMap<std::string, StoredItemData>& ItemDataDict() { return itemDataDictionary; }
    bool CheckItemDataEntry(const std::string& id) { return itemDataDictionary[id].isUnlocked; }
    void UpdateItemDataEntry(const std::string& id, bool status) { itemDataDictionary[id].isUnlocked = status; }
    int GetIntStat(Stat stat) const { return gameStats.GetIntStatValue(stat); }
    void UpdateIntStat(Stat stat, int amount = 1) { gameStats.UpdateIntStatValue(stat, amount); }

    int GetUnlockedSkillCount(bool signaturesOnly = false) const;
    // Unlocked chaos arcana.
    int GetUnlockedChaosCountCount() const;
    int GetUnlockedItemCount() const;
    int GetUnlockedOutfitCount() const;
    int TotalOverdriveCount() const;
    // Logs a summary for the developer menu.
    void PrintData() const;

    // Takes over the play time and does all three pushes.
    void UpdateData();
    void PushSkillData();
    void PushOutfitData();
    void PushPlatinumBalance();
    void PullSkillData();
    void PullOutfitData();
    // As the pull, but it locks no outfit that the catalogue holds unlocked: for a record taken back while the
    // catalogue still holds another's, whose save must keep both.
    void MergeOutfitData();
    void SavePlayerData();
    // The host hands its saved file to the guest.
    void SendGameData(const std::function<void()>& callback);
    void ReceiveGameData(SendData sendData);

    void Describe(RecordMembers& m);

    bool tutorialCleared = false;
    bool chaosSpellsAvailable = false;
    std::array<AchievementData, achievementCount> achievementData;
    GameStats gameStats;
    std::array<PlayerData, 2> playerData;
    OrderedMap<ElementType, int> elementUsage;
    OrderedMap<std::string, StoredSkillData> skillDataDictionary;
    OrderedMap<std::string, bool> outfitDataDictionary;
    OrderedMap<std::string, bool> npcDataDictionary;
    SavedWallet platinumWallet;
    OrderedMap<std::string, StoredItemData> itemDataDictionary;
    bool hitSpellComboIsShow = false;  // that achievement's notice has been shown
    bool difficultyNpcSelectDialogueIsOpen = false;
    bool difficultyNpcAlertDialogueIsOver = false;

private:
    bool isComplete = true;
};
