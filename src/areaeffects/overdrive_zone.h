#pragma once

#include <array>

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Collider;
class Fields;
class Player;

// A patch of floor that fills the signature meter of every player who stands in it, by `odIncAmount` a second, until
// the meter is full. A player who steps in with room left on the meter sees a flash of power, no more than once a
// second each.
class OverdriveRegenZone : public Component {
public:
    void Bind(Fields& f) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Whether the collider is a player's, whose meter is not full; that player becomes `currentPlayer`.
    bool PlayerCheck(const Collider& other);

    std::array<int, 2> flashTimers{noTimer, noTimer};  // By player id, paces the flash.
    float odIncAmount = 7;
    Ref<Player> currentPlayer;
};
