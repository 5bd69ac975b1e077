// The traffic between the game data and the live game: arcana, outfits, platinum, builds, and the other device.

#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run/player_build.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"

NET_SENDS(TransportObject, SendHostData, (const NetBytes& data));

void GameData::UpdateData() {
    gameStats.UpdatePlayTime();
    PushSkillData();
    PushOutfitData();
    PushPlatinumBalance();
}

void GameData::PushSkillData() {
    for (Player* player : Roster::LivePlayers()) {
        for (const auto& [id, skill] : player->skillsDict) {
            StoredSkillData& stored = skillDataDictionary[id];
            // Or-ing only adds: if one of two players has the arcana unlocked, it is stored as
            // unlocked, whichever comes first. Use counts are not touched, as UpdateSkillDataEntry
            // writes them straight to the record.
            stored.isUnlocked |= skill->isUnlocked;
            stored.signatureUnlocked |= skill->signatureUnlocked;
        }
    }
}

void GameData::PullSkillData() {
    for (Player* player : Roster::LivePlayers()) {
        for (const auto& [id, skill] : player->skillsDict) {
            const StoredSkillData* stored = skillDataDictionary.Find(id);
            // An arcana that the record does not know keeps its live state.
            if (!stored) continue;
            skill->isUnlocked = stored->isUnlocked;
            skill->signatureUnlocked = stored->signatureUnlocked;
        }
    }
}

void GameData::ResetOutfitData() {
    outfitDataDictionary.clear();
    // PullOutfits walks the record and not the catalogue, so each outfit needs an entry with false
    // here, or it would stay unlocked in the live game.
    for (const auto& [id, outfit] : Outfit::OutfitDict()) outfitDataDictionary[id] = false;
    outfitDataDictionary["Hope"] = true;
    outfitDataDictionary["Patience"] = true;
    PullOutfitData();
}

// The catalogue must have been pulled since the record was loaded, or this would lock the saved outfits again.
void GameData::PushOutfitData() {
    for (const auto& [id, outfit] : Outfit::OutfitDict()) outfitDataDictionary[id] = outfit && outfit->unlocked;
}

namespace {

void PullOutfits(const OrderedMap<std::string, bool>& stored, bool keepUnlocked) {
    for (const auto& [id, unlocked] : stored) {
        if (Outfit::OutfitExists(id)) {
            bool& live = Outfit::OutfitDict().at(id)->unlocked;
            // Stored false and live true gives false for a pull and true for a merge.
            live = unlocked || (keepUnlocked && live);
        } else if (id == Outfit::normalID && unlocked) {
            // Reached only when normalID is not in the catalogue; a stored false for it changes
            // nothing.
            Outfit::SetNormal();
        }
    }
}

}  // namespace

void GameData::PullOutfitData() { PullOutfits(outfitDataDictionary, false); }
void GameData::MergeOutfitData() { PullOutfits(outfitDataDictionary, true); }

void GameData::ResetPlatinumBalance() {
    platinumWallet = {};
    // The live wallet is replaced as well, or the next PushPlatinumBalance would copy the old
    // balance back.
    Player::platWallet = Shared<PlatWallet>::Make(platinumWallet.balance);
}

void GameData::PushPlatinumBalance() {
    // Without a live wallet the stored balance stands.
    if (Player::platWallet) platinumWallet.balance = Player::platWallet->balance;
    AchievementManager::UnlockAchievement(Achievement::MaxGems);
}

void GameData::SavePlayerData() {
    const auto& players = Roster::activePlayers;
    for (size_t i = 0; i < std::min(players.size(), playerData.size()); ++i) {
        // An empty place in the roster leaves that player's stored build as it was.
        if (players[i]) playerData[i].Store(PlayerBuild::Of(*players[i]));
    }
}

void GameData::SendGameData(const std::function<void()>& callback) {
    if (const auto guest = BattleServerManager::Client()) Net::SendHostData(guest, GameDataManager::GetLocalData());
    // Runs also without a guest, when nothing has been sent.
    if (callback) callback();
}

// Nothing is pulled into the live game here. Until that is done, PushOutfitData would overwrite
// the received outfits with the catalogue's state, and PushPlatinumBalance the received platinum
// with a live wallet's balance. Achievements, play time and element counts stay this record's own.
void GameData::ReceiveGameData(SendData sendData) {
    GameDataManager::SetIsSelfData(false);
    outfitDataDictionary = std::move(sendData.outfitDataDictionary);
    npcDataDictionary = std::move(sendData.npcDataDictionary);
    skillDataDictionary = std::move(sendData.skillDataDictionary);
    itemDataDictionary = std::move(sendData.itemDataDictionary);
    gameStats.enemiesDefeatedDictionary = std::move(sendData.enemiesDefeatedDictionary);
    platinumWallet.balance = sendData.platinumWallet;
    ResetPlayerData();
}
