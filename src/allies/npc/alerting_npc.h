#pragma once

#include <initializer_list>

#include "allies/npc/npc.h"
#include "engine/base/vector.h"

class Routine;

// A character of the player's room or of the museum that pops an alert bubble over itself once a second, for as long
// as nobody has talked to it.
class AlertingNpc : public Npc {
public:
    // Starts the bubbles if the dialog id is one of those that want the player's attention.
    void InitAlertEffect(std::initializer_list<std::string_view> alertingIDs);

    bool AlertCanOpen = false;

protected:
    Routine WaitAlert();

    static constexpr float alertInterval = 1;

    float waited = 0;
    // Where the bubble shows, over the character's head.
    Vec3 alertOffset{0.7f, 2.2f, 0};
};
