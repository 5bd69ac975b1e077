/*
 * Takes the run from one scene to the next by way of an exit's trigger. A local player in the
 * trigger becomes its owner, and each frame the owner is either let go or offered the interaction,
 * which gathers the party and hands over to the exit portal, or loads directly where there is
 * none. The next scene follows from the route and the counts of stages and tiers. Off the network
 * a device loads its own choice; on it the choice is only sent, and the load waits for the record
 * that appears on the server's object.
 */
#include "game/flow/next_level_loader.h"

#include <algorithm>

#include "core/element_table.h"
#include "core/element_type.h"
#include "core/pools/pool_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/flow/party.h"
#include "game/flow/scene_names.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "input/player_input.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "rooms/portals/exit_portal.h"
#include "rooms/versus/pvp_controller.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/menus/level_summary.h"
#include "ui/options/pause_menu.h"

NET_SENDS(TransportObject, SendChangeScene, (const DataInfo& change));
NET_SENDS(TransportObject, SetGoHome, ());
NET_SENDS(TransportObject, SetPvPEnter, (const std::string& exitName));

REGISTER_COMPONENT(NextLevelLoader);
REGISTER_COMPONENT(PvpStageLoader);

namespace {

bool InBossLevel() { return Contains(Scenes::Active(), "BossLevel"); }

// The tier count goes up inside the log call's argument, so that line cannot be dropped without
// stopping the run from advancing.
void FinishTier() {
    RunCounters::stageCount = 0;
    Log::Info("++++++++++++++++++++ GameController.tierCount{}", ++RunCounters::tierCount);
}

// Where the count of beaten bosses leads.
std::string SceneAfterBosses() {
    // Were the maximum 4, a count of 4 would give the final boss and 5 the ending; a lower count
    // is negative here and falls through to the tier's own scene.
    const int beyondTiers = RunCounters::tierCount - RunCounters::MaxTierCount();
    if (beyondTiers == 0) return "FinalBossLevel";
    if (beyondTiers == 1) return RunCounters::IsBossRush() ? "TitleScreen" : "Ending";
    return NextLevelLoader::GetCurrentTierScene();
}

// The comparison is strict: with 3 stages to a tier, the boss is not due at a count of 3 but at 4.
bool IsBossDue() {
    return RunCounters::stageCount >
           (RunCounters::IsBossRush() ? RunCounters::stagesPerRush : RunCounters::stagesPerTier);
}

}  // namespace

std::string NextLevelLoader::GetCurrentTierScene(int tierCount) {
    const std::vector<std::string>& order = LevelRoute::levelNameList;
    // The size becomes an int before 1 is taken off, so the sum cannot wrap. With 5 names and a
    // maximum of 4, a tier count of 6 still reads index 4. The route must hold at least one name,
    // since clamp needs an upper bound no lower than 0.
    const int last = std::min(RunCounters::MaxTierCount(), static_cast<int>(order.size()) - 1);
    return order[static_cast<size_t>(std::clamp(tierCount == -1 ? RunCounters::tierCount : tierCount, 0, last))];
}

bool NextLevelLoader::InTierScene(std::string_view levelName) {
    return std::ranges::count(LevelRoute::levelNameList, levelName.empty() ? Scenes::Active() : levelName) > 0;
}

bool NextLevelLoader::InBossScene(std::string_view levelName) {
    if (levelName.empty()) levelName = Scenes::Active();
    return levelName.ends_with("BossLevel") && SceneNames::IsKnown(levelName);
}

void NextLevelLoader::SetLevelInfo(std::string_view nextLevelName) {
    struct Theme {
        std::string_view scene, tileSet;
        ElementType element;
    };
    // The scenes that have a look of their own without being an element's tier.
    constexpr Theme otherThemes[] = {
        {"Forest", "ForestTileSet", ElementType::Earth},
        {"PlayerRoom", "HomeTileSet", ElementType::Neutral},
    };
    const ElementRow* tier = ElementTable::OfTier(nextLevelName);
    const auto other = std::ranges::find(otherThemes, nextLevelName, &Theme::scene);
    const ElementRow& neutral = ElementTable::Of(ElementType::Neutral);
    // A row in the element table wins over the fixed list, and a scene in neither gets the neutral
    // element with that row's tile set.
    const Theme theme = tier                             ? Theme{tier->tier, tier->tileSet, tier->element}
                        : other != std::end(otherThemes) ? *other
                                                         : Theme{"", neutral.tileSet, ElementType::Neutral};
    Level::tileSetName = theme.tileSet;
    Level::element = theme.element;
}

std::string NextLevelLoader::ChooseNextScene() {
    // Two devices each stamp the stage as its change of scene comes back to them, whichever of them chose it.
    if (RunCounters::IsBossRush() && !BattleServerManager::IsNetworked()) RunData::AddTimeStamp();
    if (Scenes::IsLoaded("Excessive")) {
        const std::string scene = SceneAfterBosses();
        // The tier test comes first because results such as "Ending" are not tiers and have no
        // boss to look up.
        return InTierScene(scene) && IsBossDue() ? LevelRoute::bossLevelNameDict.at(scene) : scene;
    }
    // From here the order decides: a tier scene with its boss due leads to the boss, any other
    // scene outside a boss level to the current tier, and only a beaten boss goes on to the lines
    // below.
    if (InTierScene() && IsBossDue()) return LevelRoute::bossLevelNameDict.at(Scenes::Active());
    if (!InBossLevel()) return GetCurrentTierScene();
    // Two devices each do this when the choice comes back to them.
    if (!BattleServerManager::IsNetworked()) FinishTier();
    // Off the network this reads the tier count that FinishTier has just raised. On it the count
    // is still the old one, so the name that is sent is provisional, and FollowSceneRecord works
    // it out again.
    return SceneAfterBosses();
}

void NextLevelLoader::Bind(Fields& f) {
    f("nextLevelName", nextLevelName)("showLevelSummary", showLevelSummary);
    f("forceTriggerExit", forceTriggerExit)("overheadPromptHeight", overheadPromptHeight);
    f.Method("LoadNextLevel", this, &NextLevelLoader::LoadNextLevel);
}

// Stays null for a loader without a portal above it, so each later use checks it first.
void NextLevelLoader::Awake() { exitPortal = Find<ExitPortal>(".."); }

void NextLevelLoader::OnEnable() { ClearOfHud::MarkWay(*this, true); }

void NextLevelLoader::OnDisable() { ClearOfHud::MarkWay(*this, false); }

void NextLevelLoader::Update() {
    // The record is looked for first, so that a device follows it even if nobody owns this exit or
    // the portal was already entered. The check for departure comes last because it reads through
    // `player`.
    if (ReceiveLoad() || !player || portalEntered || ReleaseDepartedPlayer()) return;
    LoadNextLev();
}

void NextLevelLoader::LoadNextLevel() {
    // A name that is already set is kept, so a second call does not choose again and finish the
    // tier twice.
    if (nextLevelName.empty()) nextLevelName = ChooseNextScene();
    if (!BattleServerManager::IsNetworked()) return LoadLev();
    DataInfo change;
    change.info = nextLevelName;
    if (const auto self = BattleServerManager::Self()) Net::SendChangeScene(self, change);
}

void NextLevelLoader::LoadLev() {
    if (showLevelSummary) return GameScreens::levelSummary->Activate(nextLevelName);
    LoadLevel(nextLevelName);
}

bool NextLevelLoader::ReceiveLoad() {
    if (!BattleServerManager::IsNetworked() || Scenes::IsLoaded("TitleScreen")) return false;
    const Ref<TransportObject> server = BattleServerManager::Server();
    if (!server || !server->SceneDataInfo) return false;
    // Taken out as they are read, so that they apply once, and before the record is followed,
    // because that may start the load.
    if (const auto times = std::exchange(server->sceneTimes, std::nullopt)) {
        RunCounters::levelTime = times->first;
        RunCounters::totalTime = times->second;
    }
    // Emptying the record first means that it is followed only once, even if its scene turns out
    // to be unknown. The old record lives on as a temporary until the call returns, which keeps
    // the view passed in valid.
    return FollowSceneRecord(std::exchange(server->SceneDataInfo, {})->info);
}

bool NextLevelLoader::FollowSceneRecord(std::string_view info) {
    const std::optional<std::string_view> scene = SceneNames::SceneOfChange(info);
    if (!scene) {
        Log::Warning("The other device named a scene that the game does not have");
        return false;
    }
    // The versus arena's change names its room after the scene; the arena shows its default room for a name that it
    // lacks.
    if (*scene != info) PvpController::selectedRoomName = Replace(info, "PvPArena,", "");
    nextLevelName = *scene;
    if (RunCounters::IsBossRush()) RunData::AddTimeStamp();
    // Each device finishes the tier here, not when choosing, and then replaces the name it was
    // sent with one that fits the raised count.
    if (InBossLevel()) {
        Party::MoveTo(Vec2::Zero);
        FinishTier();
        nextLevelName = SceneAfterBosses();
    }
    LoadLev();
    portalEntered = true;
    return true;
}

// Covers what OnTriggerExit passes over: an owner that is not available as it leaves would
// otherwise keep the exit, and OnTriggerStay would turn everyone else away. Death releases at any
// distance, and a living owner at exactly 2 units still holds on.
bool NextLevelLoader::ReleaseDepartedPlayer() {
    if (!player->IsLocal()) return false;
    constexpr float reach = 2;
    if (!player->IsDead() && Distance(player->Position(), Position()) <= reach) return false;
    Release();
    return true;
}

void NextLevelLoader::LoadNextLev() {
    if (!player->IsLocal() || !player->IsAvailable()) return;
    player->OfferInteraction();
    if (!player->inputDevice || PauseMenuUI::HoldsInput() || !player->inputDevice->GetButtonDown("Interact")) return;
    // Set before anything else, so that Update and OnTriggerStay offer the exit to nobody from now
    // on.
    portalEntered = true;
    HidePrompt();
    Party::MoveTo(Position());
    // Keeps the gathered players from falling or being hit while they wait for the load. Neither
    // setting is undone in this class.
    Party::SetHoldsAtExit(true);
    Party::SetHurtBoxesActive(false);
    if (!exitPortal) return LoadNextLevel();

    const std::string& portalName = Object().Parent()->Name();
    if (BattleServerManager::IsNetworked() && Contains(Scenes::Active(), "PvP")) {
        if (const auto self = BattleServerManager::Self()) Net::SetPvPEnter(self, portalName);
    } else if (BattleServerManager::IsNetworked() && Contains(portalName, "EndingAltar")) {
        if (const auto self = BattleServerManager::Self()) Net::SetGoHome(self);
    } else {
        exitPortal->Deactivate();
        exitPortal->Close();
    }
}

void NextLevelLoader::OnTriggerStay(Collider& other) {
    if (forceTriggerExit || portalEntered || player) return;
    const Ref<Player> visitor = Player::CheckForPlayer(other);
    // One who cannot use the exit yet must not keep it from whoever can.
    if (!visitor || !visitor->IsLocal() || !visitor->IsAvailable()) return;
    player = visitor;
    CurrentOverheadPrompt()->Initialize(&Object(), player->inputDevice, overheadPromptHeight);
    CurrentOverheadPrompt()->DisplayPrompt("Interact");
    if (exitPortal) exitPortal->Prepare();
}

// The owner is let go whichever player stepped out; if it still stands inside, the next
// OnTriggerStay can claim the exit for it again.
void NextLevelLoader::OnTriggerExit(Collider& other) {
    if (!Player::CheckForPlayer(other)) return;
    forceTriggerExit = false;
    if (player && player->IsAvailable()) Release();
}

void NextLevelLoader::Release() {
    player = nullptr;
    HidePrompt();
    if (exitPortal) exitPortal->Deactivate();
}

// Takes a prompt from the pool on first use and returns the same one until HidePrompt drops it.
Ref<OverheadPrompt> NextLevelLoader::CurrentOverheadPrompt() {
    if (!overHeadPrompt) overHeadPrompt = PoolManager::GetPoolItem<OverheadPrompt>();
    return overHeadPrompt;
}

void NextLevelLoader::HidePrompt() {
    if (overHeadPrompt) overHeadPrompt->HidePrompt();
    overHeadPrompt = nullptr;
}

void PvpStageLoader::Bind(Fields& f) {
    NextLevelLoader::Bind(f);
    f("pvpRoomName", pvpRoomName);
}

// Until both have joined, the base Update does not run at all, so no record is followed here
// either. The trigger callbacks go by the value from the latest Update.
void PvpStageLoader::Update() {
    portalIsReady = Roster::coopOn && Roster::p1Joined && Roster::p2Joined;
    if (portalIsReady) NextLevelLoader::Update();
}

void PvpStageLoader::OnTriggerStay(Collider& other) {
    if (portalIsReady) NextLevelLoader::OnTriggerStay(other);
}

void PvpStageLoader::OnTriggerExit(Collider& other) {
    if (portalIsReady) NextLevelLoader::OnTriggerExit(other);
}

// Skips the choice of scene, the summary and the message to the server. The room is set before the
// load starts, so that the arena can find it.
void PvpStageLoader::LoadNextLevel() {
    Log::Info("loadPvPArena:{}", pvpRoomName);
    PvpController::selectedRoomName = pvpRoomName;
    LoadLevel("PvPArena");
}
