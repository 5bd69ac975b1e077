#pragma once

#include "engine/base/ref.h"

class OverheadPrompt;
class Player;
class SceneObject;

// The pooled "take it" prompt over a drop or a stand. Two players on one device may stand there together: it shows the
// buttons of the one who came first until that one leaves, not each in turn.
class InteractPrompt {
public:
    void Show(SceneObject& over, Player& player, float height);
    // Hides it if it shows this player's buttons, for a partner who still stands there to take up.
    void Leave(const Player& player);
    void Hide();

    static bool IsPressedBy(Player& player);
    // Whether the player, standing or running, has just pressed the button. That stops the player.
    static bool IsAnsweredBy(Player& player);

private:
    Ref<OverheadPrompt> overHeadPrompt;
    Ref<Player> shownFor;
};
