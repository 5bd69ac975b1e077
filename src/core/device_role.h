#pragma once

#include "engine/base/named_enum.h"

// This device's role. NONE is play on one device; the HOST owns the shared state, and the CLIENT follows it.
NAMED_ENUM(NETWORKSTATE, NONE, HOST, CLIENT);

// The role that the rules read. The network layer sets it as a link opens and ends (net/battle_server_manager.h).
class DeviceRole {
public:
    static inline NETWORKSTATE state = NETWORKSTATE::NONE;

    static bool IsNetworked() { return state != NETWORKSTATE::NONE; }
    static bool IsHost() { return state == NETWORKSTATE::HOST; }
    static bool IsClient() { return state == NETWORKSTATE::CLIENT; }
    // Whether that player is steered from this device: the host has player 0 and the guest player 1.
    static bool IsLocalPlayer(int playerID) { return !IsNetworked() || playerID == (IsHost() ? 0 : 1); }
};
