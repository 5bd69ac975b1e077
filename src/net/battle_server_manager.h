#pragma once

#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/net/net_manager.h"

class DiscoveryHelper;
class TramsportObject;

// This device's role. NONE is play on one device; the HOST owns the shared state, and the CLIENT follows it.
NAMED_ENUM(NETWORKSTATE, NONE, HOST, CLIENT);

// The device's one network manager for two-device play. The game reads its role from State, and reaches the other
// device through the two players' synchronisation objects (net/player_sync.h).
class BattleServerManager : public NetManager {
public:
    static Ref<BattleServerManager> Instance() { return instance; }

    static bool IsNetworked() { return State != NETWORKSTATE::NONE; }
    static bool IsHost() { return State == NETWORKSTATE::HOST; }
    static bool IsClient() { return State == NETWORKSTATE::CLIENT; }
    // Whether that player is steered from this device: the host has player 0 and the guest player 1.
    static bool IsLocalPlayer(int playerID) { return !IsNetworked() || playerID == (IsHost() ? 0 : 1); }

    // Short for the objects on Instance(). Each is empty on one device, and from the moment the connection ends.
    static Ref<TramsportObject> Self() { return instance ? instance->SelfObject : nullptr; }
    static Ref<TramsportObject> Server() { return instance ? instance->ServerObject : nullptr; }
    static Ref<TramsportObject> Client() { return instance ? instance->ClientObject : nullptr; }
    static Ref<TramsportObject> Partner() { return IsHost() ? Client() : Server(); }
    static Ref<TramsportObject> ObjectOf(int playerID) { return playerID == 0 ? Server() : Client(); }

    void Bind(Fields& f) override;
    void Awake() override;

    std::string GetSelfName();
    // Shows the notice of a lost connection, except on the title screen.
    void OpenDisconnectPanel();

    static inline NETWORKSTATE State = NETWORKSTATE::NONE;

    // The host's player object, the guest's, and whichever of the two is this device's own.
    Ref<TramsportObject> ServerObject, ClientObject, SelfObject;
    Ref<DiscoveryHelper> networkDiscovery;
    // Raised when the other device is lost.
    Event<> onClicentDisconnect;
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
