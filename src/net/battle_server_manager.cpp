/*
 * Runs the link between two devices from NetManager's callbacks: it sets this device's role,
 * advertises the room, registers what can be spawned and reports a lost partner. Starting a host
 * or connecting as a guest sets State, and stopping puts it back to NONE. A loss on either end is
 * raised as the same event, onClientDisconnect.
 */
#include "net/battle_server_manager.h"

#include "core/device_role.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_manager.h"
#include "engine/net/transport.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/game_screens.h"
#include "net/room_discovery.h"
#include "net/shared_digest.h"
#include "player/player.h"
#include "services/manager/sdk_manager.h"
#include "ui/menus/notices.h"

REGISTER_COMPONENT(BattleServerManager);

namespace {

// Long enough for a phone that was put away for a moment.
constexpr int peerTimeoutMs = 300000;

}  // namespace

void BattleServerManager::Bind(Fields& f) {
    NetManager::Bind(f);
    f("enemyCtrl", enemyCtrl);
}

void BattleServerManager::Awake() {
    cur_playerTemplate = playerTemplate;
    NetManager::Awake();
    instance = this;
    networkDiscovery = Get<DiscoveryHelper>();
    timeoutMs = peerTimeoutMs;
    // Without a network address both become "localhost". localIP is kept apart so that DropRole
    // can restore networkAddress.
    networkAddress = localIP = LocalNetworkAddress().value_or("localhost");
}

std::string BattleServerManager::GetSelfName() {
    // With no service, or nobody logged in, the name is "PLAYER".
    const Ref<SDKManager> services = SDKManager::Instance();
    userName = ShownName(services && services->isLogin ? services->GetUsername() : "PLAYER");
    return userName;
}

// Counts code points, not bytes, so the cut cannot split a UTF-8 sequence. A name of 25 letters
// keeps its first 20, and a tab becomes a blank.
std::string BattleServerManager::ShownName(std::string_view name) {
    std::u32string shown;
    for (size_t offset = 0; offset < name.size() && shown.size() < longestName;) {
        const char32_t c = NextCodePoint(name, offset);
        shown += c < U' ' || c == U'\x7F' ? U' ' : c;
    }
    return EncodeUtf8(shown);
}

void BattleServerManager::OpenDisconnectPanel() {
    if (Scenes::Active() == "TitleScreen") return;
    if (GameScreens::disconnectUI) GameScreens::disconnectUI->ShowDisconnect();
}

void BattleServerManager::LeaveGame() {
    if (!instance) return;
    // Listeners go before the shutdown, so that closing the link cannot call them. They must
    // subscribe again for another game.
    instance->onClientDisconnect.Clear();
    instance->Shutdown();
}

void BattleServerManager::RegisterTemplates() {
    // Clearing first lets a repeated start replace the list and not add to it.
    ClearTemplates();
    RegisterTemplate(cur_playerTemplate);
    RegisterTemplate(Player::PlayerTemplate());
    RegisterTemplate(enemyCtrl);
}

// State refers to DeviceRole::state, so this ends the role for all code that reads it there.
void BattleServerManager::DropRole() {
    State = NETWORKSTATE::NONE;
    networkAddress = localIP;
}

void BattleServerManager::OnStartHost() { State = NETWORKSTATE::HOST; }

void BattleServerManager::OnStartServer() {
    networkDiscovery->AdvertiseServer();
    RegisterTemplates();
}

void BattleServerManager::OnStartClient() { RegisterTemplates(); }
void BattleServerManager::OnStopHost() { DropRole(); }
// The role is not dropped here; OnStopHost and OnStopClient do that.
void BattleServerManager::OnStopServer() { networkDiscovery->StopDiscovery(); }

void BattleServerManager::OnStopClient() {
    Log::Info("the connection is closed");
    DropRole();
}

void BattleServerManager::OnClientConnect() {
    // A host has its role from OnStartHost and keeps it. Only a device without one becomes the
    // guest and starts with an empty digest record.
    if (State != NETWORKSTATE::NONE) return;
    State = NETWORKSTATE::CLIENT;
    DigestRecord::OfThisGame() = {};
}

void BattleServerManager::OnClientDisconnect() {
    Log::Info("the connection to the host is lost");
    onClientDisconnect();
}

void BattleServerManager::OnServerDisconnect() {
    Log::Info("the connection to the guest is lost");
    onClientDisconnect();
}

void BattleServerManager::OnClientError(const std::string& message) {
    Log::Warning("the room cannot be joined: {}", message);
}
void BattleServerManager::OnServerError(const std::string& message) {
    Log::Warning("the room cannot open: {}", message);
}
