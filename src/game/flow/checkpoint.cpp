// Taking the run's checkpoint, and going on from it.

#include "core/combat/health.h"
#include "core/util/shared.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/game_controller.h"
#include "game/level_route.h"
#include "game/records/game_level_data.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "game/run/run_modifier.h"
#include "game/run/run_mods.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/wallet.h"

void GameController::SetGameLevelData() {
    GameLevelData& checkpoint = GameDataManager::gameLevelData;
    checkpoint.hasGameLevelData = true;
    checkpoint.levelNameList = LevelRoute::levelNameList;
    checkpoint.stageCount = RunCounters::stageCount;
    checkpoint.tierCount = RunCounters::tierCount;
    checkpoint.loopCount = RunCounters::loopCount;
    checkpoint.hardRun = RunModifier::RunHasMod(HardRunMod::staticID);

    Player* player = Roster::ActivePlayer(0);
    if (!player) return;
    const PlayerBuild build = PlayerBuild::Of(*player);
    checkpoint.itemList = build.relicIDs;
    checkpoint.skillList = build.SlotIDs();
    checkpoint.stockSkill = build.stock.id.empty() ? std::nullopt : std::optional(build.stock.id);
    checkpoint.currentHealthValue = player->health->CurrentHealthValue();
    if (Player::goldWallet) checkpoint.goldWallet = Player::goldWallet->balance;
}

std::vector<std::string> GameController::GetPlayerSkillIdList() {
    Player* player = Roster::ActivePlayer(0);
    return player ? PlayerBuild::Of(*player).SlotIDs() : std::vector<std::string>();
}

void GameController::GetGameLevelData() {
    const GameLevelData& checkpoint = GameDataManager::gameLevelData;
    if (!checkpoint.levelNameList) return;
    LevelRoute::levelNameList = *checkpoint.levelNameList;
    RunCounters::stageCount = checkpoint.stageCount;
    RunCounters::tierCount = checkpoint.tierCount;
    RunCounters::loopCount = checkpoint.loopCount;
}

void GameController::GetGameLevelPlayerData() {
    const GameLevelData& checkpoint = GameDataManager::gameLevelData;
    Player* player = Roster::ActivePlayer(0);
    if (!checkpoint.levelNameList || !player) return;
    player->inventory->ClearInventory();
    const auto leaveOut = [](std::string_view what, const std::string& id) {
        Log::Warning("The checkpoint's {} '{}' is none of the game's, and is left out", what, id);
    };
    for (const std::string& id : checkpoint.itemList.value_or(std::vector<std::string>())) {
        if (Item::IsCursedItem(id)) {
            // A curse held is a curse kept: the designated relic's rule would swap it for the starting one.
            player->inventory->AddItem(id);
        } else if (LootManager::completeItemDict().contains(id)) {
            player->GiveDesignatedItem(id);
        } else {
            leaveOut("relic", id);
        }
    }
    player->health->SetCurrentHealthValue(checkpoint.currentHealthValue);
    const std::vector<std::string> skills = checkpoint.skillList.value_or(std::vector<std::string>());
    // The slots are as they were at the checkpoint, an empty one included: the build that the player came in with
    // would otherwise leave its arcana there, beside the same arcana in the slot or the reserve that it was moved to.
    for (size_t slot = 0; slot < std::min(skills.size(), player->assignedSkills.size()); ++slot) {
        if (skills[slot].empty() || player->GetSkill(skills[slot])) {
            player->AssignSkillSlot(static_cast<int>(slot), skills[slot]);
        } else {
            leaveOut("arcana", skills[slot]);
        }
    }
    if (auto* skill = player->skillsDict.Find(checkpoint.stockSkill.value_or(""))) {
        player->stockSkill = *skill;
        // As a slot's arcana does: a relic that reads the whole build, the reserve with it, looks at it again.
        player->skillChangedEventHandlers(*skill);
    } else if (checkpoint.stockSkill) {
        leaveOut("arcana", *checkpoint.stockSkill);
    }
    Player::goldWallet->balance = checkpoint.goldWallet;
    player->RefreshCooldownEntries();
}
