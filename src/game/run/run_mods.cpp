/*
 * Puts the run modifiers into effect by writing to settings, counters and level statics that other
 * code reads. Easy, hard and rush switch on and off through one status function each, while the
 * random run waits for a game scene to load. The scene hooks clear their own flags once their work
 * is done, so each does it once per modifier object.
 */
#include "game/run/run_mods.h"

#include "core/combat/health.h"
#include "decoration/decorator.h"
#include "enemies/global_stats.h"
#include "engine/scene/routine.h"
#include "game/level_route.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run/run_modifier.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/wallet.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"

namespace {

void ScaleEnemiesByDifficulty() { EnemyGlobalStatManager::useDiffScaling = true; }

}  // namespace

void EasyRunMod::SetEasyModeStatus(bool status) {
    GameDataManager::gameSettings.SetEasyMode();
    if (status) ScaleEnemiesByDifficulty();
}

void HardRunMod::SetHardModeStatus(bool status) {
    // Equals maxBaseTierCount, so with no bosses beaten CurrentDifficulty gives 0 + 3 * 0 + 3 = 3,
    // the same as a normal run one loop in.
    constexpr int hardDifficulty = 3;
    GameDataManager::gameSettings.isHardMode = status;
    RunCounters::startingDifficulty = status ? hardDifficulty : 0;
    if (status) ScaleEnemiesByDifficulty();
}

RandRunMod::RandRunMod() : RunMod(staticID) {
    useOnLevelWasLoaded = useOnLoadComplete = true;
    // AddMod then only stores it; the first game scene to load calls Activate through
    // OnLevelWasLoaded.
    activateImmediately = false;
}

void RandRunMod::OnLevelWasLoaded() {
    Activate();
    useOnLevelWasLoaded = false;
}

void RandRunMod::Activate() {
    for (Player* player : Roster::LivePlayers()) {
        player->RandomizeBuild(player->outfitID != "Pride", true, true);
    }
    // The run's record starts from the new builds.
    RunData::Reset();
    // InitRun returns at once while runStarted is set, so without the Reset before it the record
    // would keep the builds from before the shuffle.
    RunData::InitRun();
    LootManager::Reset();
}

void RandRunMod::OnLoadComplete() {
    // A RunMod is no component, so the routine runs on the holder, which survives scene loads.
    RunModifier::Instance()->StartRoutine(AnnounceRandItems());
    useOnLoadComplete = false;
}

Routine RandRunMod::AnnounceRandItems() {
    co_await Seconds(0.25f);
    for (Player* player : Roster::LivePlayers()) {
        const std::vector<std::string> relics = player->inventory->GetItemIDList();
        if (relics.empty() || !player->newItemNoticeUI) continue;
        player->newItemNoticeUI->Display(TextManager::GetItemName(relics[0]), IconManager::GetItemIcon(relics[0]),
                                         nullptr, false, false, false, true);
    }
}

void RushRunMod::SetRushStatus(bool status) {
    Level::isBossRushMode = Level::removeAllPits = status;
    if (status) ScaleEnemiesByDifficulty();
    Decorator::SetPitsAllowed(!status);
}

void RushRunMod::OnLevelWasLoaded() {
    // Returning here leaves the flag set, so the hook stays armed until a level is entered from
    // the hub.
    if (LevelRoute::prevLevelName != "Hub") return;
    // The wallet is one static shared by the players, so it is emptied once, outside the loop.
    if (Player::goldWallet) Player::goldWallet->balance = 0;
    for (Player* player : Roster::LivePlayers()) {
        for (const std::string& id : player->inventory->GetItemIDList()) {
            const auto* item = player->inventory->itemDict.Find(id);
            if (item && (*item)->isCursed) player->inventory->RemoveItem(id, true, false);
        }
        player->health->RestoreHealth(0, false, false, true, false);
    }
    useOnLevelWasLoaded = false;
}
