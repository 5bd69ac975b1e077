#pragma once

#include <string>
#include <string_view>

#include "core/device_role.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/net_manager.h"

class DiscoveryHelper;
class Fields;
class Template;
class TransportObject;

// The device's one network manager for two-device play. The game reads its role from State, and reaches the other
// device through the two players' synchronisation objects (net/player_sync.h).
class BattleServerManager : public NetManager {
public:
    static Ref<BattleServerManager> Instance() { return instance; }

    static bool IsNetworked() { return DeviceRole::IsNetworked(); }
    static bool IsHost() { return DeviceRole::IsHost(); }
    static bool IsClient() { return DeviceRole::IsClient(); }
    static bool IsLocalPlayer(int playerID) { return DeviceRole::IsLocalPlayer(playerID); }

    // Short for the objects on Instance(). Each is empty on one device, and from the moment the connection ends.
    static Ref<TransportObject> Self() { return instance ? instance->SelfObject : nullptr; }
    static Ref<TransportObject> Server() { return instance ? instance->ServerObject : nullptr; }
    static Ref<TransportObject> Client() { return instance ? instance->ClientObject : nullptr; }
    static Ref<TransportObject> Partner() { return IsHost() ? Client() : Server(); }
    static Ref<TransportObject> ObjectOf(int playerID) { return playerID == 0 ? Server() : Client(); }

    void Bind(Fields& f) override;
    void Awake() override;

    // This device's player's name, as ShownName gives it.
    std::string GetSelfName();
    // A player's name as the room screens show it, whichever device it comes from: one line of at most longestName
    // characters, a longer one cut, with a blank for each control character. The screens draw it as plain text.
    static std::string ShownName(std::string_view name);
    // The names that the game makes fit it in every language, with a letter to spare, and the narrowest label that
    // shows one, a room's in the guest's list, holds that many of the widest characters at its smallest size.
    static constexpr size_t longestName = 20;
    // Shows the notice of a lost connection, except on the title screen.
    void OpenDisconnectPanel();
    // Ends network play on this device as its player leaves the game for the title: the partner hears the link close
    // at once and says so, and this device, whose player chose to go, shows no notice of its own.
    static void LeaveGame();

    // The device's role, which the foundation reads as DeviceRole.
    static inline NETWORKSTATE& State = DeviceRole::state;

    // The host's player object, the guest's, and whichever of the two is this device's own.
    Ref<TransportObject> ServerObject, ClientObject, SelfObject;
    Ref<DiscoveryHelper> networkDiscovery;
    // Raised when the other device is lost.
    Event<> onClientDisconnect;
    const Template* enemyCtrl = nullptr;
    const Template* cur_playerTemplate = nullptr;
    std::string localIP = "localhost";
    std::string userName;
    // On the host, what a guest must give (none for an open room); on the guest, what it gives.
    std::optional<std::string> password;

protected:
    std::string Credentials() const override { return password.value_or(""); }
    bool Accepts(const std::string& given) const override { return !password || given == *password; }

    void OnStartHost() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopHost() override;
    void OnStopServer() override;
    void OnStopClient() override;
    void OnClientConnect() override;
    void OnClientDisconnect() override;
    void OnServerDisconnect() override;
    void OnClientError(const std::string& message) override;
    void OnServerError(const std::string& message) override;

private:
    void RegisterTemplates();
    void DropRole();

    static inline Ref<BattleServerManager> instance;
};
