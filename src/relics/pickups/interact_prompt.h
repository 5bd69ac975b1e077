#pragma once

#include "engine/base/ref.h"

class OverheadPrompt;
class Player;
class SceneObject;

// The pooled "take it" prompt over a drop or a stand.
class InteractPrompt {
public:
    void Show(SceneObject& over, Player& player, float height);
    void Hide();

    static bool IsPressedBy(Player& player);
    // Whether the player, standing or running, has just pressed the button. That stops the player.
    static bool IsAnsweredBy(Player& player);

private:
    Ref<OverheadPrompt> overHeadPrompt;
};
