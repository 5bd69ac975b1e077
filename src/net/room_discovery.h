#pragma once

#include <set>

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/discovery.h"
#include "engine/net/wire.h"
#include "net/records.h"

// Advertises the host's room on the local network, and finds others' for a guest.
class DiscoveryHelper : public NetDiscovery {
public:
    static Ref<DiscoveryHelper> Instance() { return instance; }

    void Awake() override { instance = this; }

    std::optional<ServerInfoRequest> GetRequest() const { return std::nullopt; }
    // The room as strangers may see it.
    ServerInfoResponse ProcessRequest() const;
    void ProcessResponse(ServerInfoResponse answer, const std::string& source);

    // The room that this device hosts, or has joined.
    ServerInfoResponse response;
    Event<const ServerInfoResponse&> OnServerFound;

protected:
    void WriteRequest(NetWriter& request) override { request(GetRequest()); }
    bool Answer(NetReader& request, NetWriter& answer) override;
    void ReadAnswer(NetReader& answer, const std::string& source) override;

private:
    static inline Ref<DiscoveryHelper> instance;
    // The addresses that have answered, each written to the log once: a room answers every second.
    std::set<std::string> heardFrom;
};

// A room: the host's own, or an entry of the guest's list.
struct CreateRoomInfo {
    int64_t roomId = 0;
    Model_Type model_Type = Model_Type::pvp;
    std::string name;
    AutomaticAim automatic = AutomaticAim::close;
    Encrypt isEncrypt = Encrypt::open;
    // The latest ping, in milliseconds.
    int pingMs = 0;
    std::string roomAddress;
    // The seconds left until the entry leaves the list.
    float autoDeleteIn = 0.0f;
    std::shared_ptr<NetPing> ping;
    bool hasPassword = false;
    std::string password;

    void StartPing() { ping = std::make_shared<NetPing>(*DiscoveryHelper::Instance(), roomAddress); }
    void StopPing() { ping.reset(); }
};
