#pragma once

#include "engine/base/named_enum.h"

// This device's role. NONE is play on one device; the HOST owns the shared state, and the CLIENT follows it.
NAMED_ENUM(NETWORKSTATE, NONE, HOST, CLIENT);

// The device's one network manager for two-device play.
class BattleServerManager {
public:
    static bool IsNetworked() { return State != NETWORKSTATE::NONE; }
    static bool IsHost() { return State == NETWORKSTATE::HOST; }
    static bool IsClient() { return State == NETWORKSTATE::CLIENT; }
    // Whether that player is steered from this device: the host has player 0 and the guest player 1.
    static bool IsLocalPlayer(int playerID) { return !IsNetworked() || playerID == (IsHost() ? 0 : 1); }

    static inline NETWORKSTATE State = NETWORKSTATE::NONE;
};
