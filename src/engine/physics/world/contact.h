#pragma once

#include <compare>
#include <cstdint>

#include "engine/base/vector.h"

// Names one spell of a collider being switched on. Switching it off and on gives it a new ticket, which is how its old
// pairs are forgotten and new ones raised.
struct Ticket {
    auto operator<=>(const Ticket&) const = default;

    uint32_t serial = 0;  // Counts up from 1.
    int slot = -1;
};

// Two colliders, the one switched on earlier first. Contacts are sent in the order of their pairs.
struct TicketPair {
    static TicketPair Of(Ticket a, Ticket b) { return a < b ? TicketPair{a, b} : TicketPair{b, a}; }
    auto operator<=>(const TicketPair&) const = default;

    Ticket first, second;
};

// Something to tell a pair of colliders at the end of a step.
struct Contact {
    enum class Phase { Enter, Stay, Exit };

    TicketPair pair;
    Phase phase = Phase::Enter;
    bool solid = false;
    // Of solid contacts only. The normal points from the first collider to the second.
    Vec2 point{}, normal{};
};
