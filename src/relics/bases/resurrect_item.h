#pragma once

#include "engine/base/ref.h"
#include "relics/item.h"

class Player;

// A relic that brings its dead player back. It waits to be asked by the player's dead state.
class ResurrectItem : public Item {
public:
    using Item::Item;

    virtual bool IsAvailable() { return true; }
    virtual void ResurrectPlayer();
    virtual void FindOtherPlayer();
    virtual void TeleportToOtherPlayer();
    virtual void HandleReset();

    Ref<Player> otherPlayer;
    float resHealthValue = 0.25f;  // The share of health that it gives back.
    int priority = 0;              // The lowest is used first.
};
