// The messages that set up a two-device game: names, readiness, the host's save and difficulty, and the players.

#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "rooms/home/epilogue.h"
#include "rooms/home/museum_tutorial.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/menus/character_select.h"
#include "ui/menus/credits.h"

NET_SENDS(TransportObject, OnGameLevelSet, (int level, int cost));
NET_SENDS(TransportObject, OnGameLevelSet2, (bool isEasyMode, bool difficultySet, bool goldTraded));
NET_SENDS(TransportObject, OnSpawnPlayers, (Ref<SceneObject> player, bool isP1));
NET_SENDS(TransportObject, OnSetNextDialog, ());
NET_SENDS(TransportObject, OnNetOnWakeup, ());
NET_SENDS(TransportObject, OnSkipCredits, ());
NET_SENDS(TransportObject, GetMuseumExit, ());

// A name is the other device's to give, and is cut to the length that the room screens show.
NET_COMMAND(TransportObject, SetSdkName, (const std::string& name)) {
    self.sdkName = BattleServerManager::ShownName(name);
}
NET_COMMAND(TransportObject, SetRoomId, (int64_t id)) { self.roomID = id; }
NET_COMMAND(TransportObject, SetLoadedState, (bool loaded)) { self.isLoadedScene = loaded; }
NET_COMMAND(TransportObject, SetPVPState, (bool over)) { self.isPVPOver = over; }
NET_COMMAND(TransportObject, Ready, ()) { self.IsReady = true; }
NET_COMMAND(TransportObject, SendSkillOrder, ()) {}

NET_COMMAND(TransportObject, SetPVPCreated, (bool created)) { self.isPVPCreated = created; }

NET_COMMAND(TransportObject, SpawnPlayer, (bool isHost)) {
    // A device asks only for its own player, and only while that player does not exist.
    if (isHost == self.IsClient) return;
    // A refusal, which the message layer says a few times a second however often a guest asks.
    if (self.selfPlayer)
        throw WireError(isHost ? "the host's player exists already" : "the guest's player exists already");
    const Ref<SceneObject> player = self.Manager()->Spawn(Player::PlayerTemplate());
    // Taken at once, so that a second request in the same packet finds it.
    self.selfPlayer = player->Get<Player>();
    Net::OnSpawnPlayers(&self, player, isHost);
}

NET_REMOTE_CALL(TransportObject, OnSpawnPlayers, (Ref<SceneObject> player, bool isP1)) {
    const Ref<CharacterSelectUI> screen = CharacterSelectUI::Instance();
    if (!screen || !player || !player->Get<Player>()) return;
    if (!screen->canvas->Enabled()) screen->Activate();
    self.selfPlayer = player->Get<Player>();
    const auto panel = isP1 ? CharacterSelectUI::P1CharacterSelectUI : CharacterSelectUI::P2CharacterSelectUI;
    panel->Activate(!isP1, self.selfPlayer.Get());
}

NET_REMOTE_CALL(TransportObject, SendHostData, (const NetBytes& data)) {
    if (self.IsClient && self.IsLocalPlayer()) {
        GameDataManager::LoadOtherData(data);
        self.willGameStart();
    }
    self.willGameStart.Clear();
}

NET_RELAY(TransportObject, SetPvPResult, GetPvPResult, (int choice)) {
    // Play again (0) or leave (1); the prompt would take any other number for a rematch.
    if (choice != 0 && choice != 1) throw WireError("it is no answer to the rematch question");
    TransportObject::HostObject().pvpSelectIndex = choice;
}
// The host passes on only what the party has paid for.
NET_COMMAND(TransportObject, GameLevelSet, (int level, int cost)) {
    if (&self == BattleServerManager::Client().Get()) DifficultyNpc::ChargeGuest(level, cost);
    DifficultyNpc::MarkSold(level);
    Net::OnGameLevelSet(&self, level, cost);
}

NET_REMOTE_CALL(TransportObject, OnGameLevelSet, (int level, [[maybe_unused]] int cost)) {
    DifficultyNpc::ApplyLevelSet(level);
}

NET_COMMAND(TransportObject, GameLevelSet2, ()) {
    if (!BattleServerManager::IsHost()) return;
    Net::OnGameLevelSet2(&self, GameDataManager::gameSettings.isEasyMode, DifficultyNpc::difficultySet,
                         JewelerNpc::goldTraded);
}

NET_REMOTE_CALL(TransportObject, OnGameLevelSet2, (bool isEasyMode, bool difficultySet, bool goldTraded)) {
    DifficultyNpc::ApplyHostLevelSet(isEasyMode, difficultySet, goldTraded);
}
// A dialog of two devices moves on at the host's click, and the epilogue wakes at the host's word: a guest's is
// refused.
NET_COMMAND(TransportObject, SetNextDialog, ()) {
    if (self.IsPartner()) throw WireError("only the host moves a dialog on");
    Net::OnSetNextDialog(&self);
}
NET_REMOTE_CALL(TransportObject, OnSetNextDialog, ()) { DialogManager::OnSetNextDialog(); }
// The last guide sends both players home as its talk ends: a guest's word only where the host's copy of its player
// stands by the guide. The talk ends on both devices, each sending its word, and the way home begins once.
NET_COMMAND(TransportObject, SetMuseumExit, ()) {
    if (const Player* player = self.SendingPartner(); player && !MuseumTutorial::ByLastGuide(*player, reachOfACopy))
        throw WireError("no guide here sends the player home");
    if (!MuseumTutorial::AdventureBegun()) Net::GetMuseumExit(&self);
}
NET_REMOTE_CALL(TransportObject, GetMuseumExit, ()) { MuseumTutorial::BeginAdventure(); }
// A skip of the credits, which each device's credits take as it comes back. One that the host's credits do not take
// (none run, or one was taken) would wait and skip the next credits as they began.
NET_COMMAND(TransportObject, SkipCredits, ()) {
    const Ref<Credits> credits = Scenes::FindComponent<Credits>();
    if (!credits || !credits->PassesSkip()) {
        if (self.IsPartner()) throw WireError("no credits of the host's run to be skipped");
        return;
    }
    Net::OnSkipCredits(&self);
}
NET_REMOTE_CALL(TransportObject, OnSkipCredits, ()) { TransportObject::OwnObject().isNetSkipCredits = true; }
NET_COMMAND(TransportObject, NetOnWakeup, ()) {
    if (self.IsPartner()) throw WireError("only the host wakes the epilogue");
    Net::OnNetOnWakeup(&self);
}
NET_REMOTE_CALL(TransportObject, OnNetOnWakeup, ()) {
    if (const auto museum = Scenes::FindComponent<Epilogue>()) museum->NetOnWakeup();
}
