// The messages that set up a two-device game: names, readiness, the host's save and difficulty, and the players.

#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "game/save/game_data_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "rooms/home/museum_tutorial.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/menus/character_select.h"

void TramsportObject::RunSetSdkName(const std::string& name) { sdkName = name; }
void TramsportObject::RunSetRoomId(int64_t id) { roomID = id; }
void TramsportObject::RunSetLoadedState(bool loaded) { isLoadedScene = loaded; }
void TramsportObject::RunSetPVPState(bool over) { isPVPOver = over; }
void TramsportObject::RunReady() { IsReady = true; }
void TramsportObject::RunSendSkillOrder() {}

void TramsportObject::RunSetPVPCreat(bool created) {
    Log::Info("{}{}", IsClient ? "副创" : "主创", created ? "True" : "False");
    isPVPCreat = created;
}

void TramsportObject::RunSpawnPlayer(bool isHost) {
    // A device asks only for its own player, and only while that player does not exist.
    if (isHost == IsClient) return;
    if (selfPlayer) return Log::Warning("the {}'s player exists already", isHost ? "host" : "guest");
    const Ref<SceneObject> player = Manager()->Spawn(Player::PlayerTemplate());
    // Taken at once, so that a second request in the same packet finds it.
    selfPlayer = player->Get<Player>();
    OnSpawnPlayers(player, isHost);
    Log::Info("创建 用户  {}", isHost ? "True" : "False");
}

void TramsportObject::RunOnSpawnPlayers(Ref<SceneObject> player, bool isP1) {
    const Ref<CharacterSelectUI> screen = CharacterSelectUI::Instance();
    if (!screen || !player || !player->Get<Player>()) return;
    if (!screen->canvas->Enabled()) screen->Activate();
    selfPlayer = player->Get<Player>();
    const auto panel = isP1 ? CharacterSelectUI::P1CharacterSelectUI : CharacterSelectUI::P2CharacterSelectUI;
    panel->Activate(!isP1, selfPlayer.Get());
    Log::Info("{}", isP1 ? "创建完主用户" : "创建完副用户");
}

void TramsportObject::RunSendHostData(const NetBytes& data) {
    if (IsClient && IsLocalPlayer()) {
        GameDataManager::LoadOtherData(data);
        Log::Info("同步完成");
        willGameStart();
    }
    willGameStart.Clear();
}

void TramsportObject::RunGetPvPResust(int choice) { HostObject().pvpselectIndex = choice; }
void TramsportObject::RunOnGameLevelSet(int level, int cost) {
    DifficultyNpc::ApplyLevelSet(level, cost, this == BattleServerManager::Client().Get());
}

void TramsportObject::RunGameLevelSet2() {
    if (!BattleServerManager::IsHost()) return;
    OnGameLevelSet2(GameDataManager::gameSettings.isEasyMode, DifficultyNpc::difficultySet, JewelerNpc::goldTraded);
}

void TramsportObject::RunOnGameLevelSet2(bool isEasyMode, bool difficultySet, bool goldTraded) {
    DifficultyNpc::ApplyHostLevelSet(isEasyMode, difficultySet, goldTraded);
}
void TramsportObject::RunOnSetNextDialog() { DialogManager::OnSetNextDialog(); }
void TramsportObject::RunGetMuseumExit() { MuseumTutorial::BeginAdventure(); }
void TramsportObject::RunOnSkipCredits() { OwnObject().isNetSkipCredits = true; }
void TramsportObject::RunOnNetOnWakeup() { NotBuiltYet("Epilogue"); }
