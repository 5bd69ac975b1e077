#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;

// The red border that flashes round the screen when a player is hurt. Two players have half of it each.
class CameraHurtEffect : public Component {
public:
    void Awake() override;

    // The earlier in the flash it starts, the stronger and longer it shows.
    void FlashRed(int playerID, float normalizedTime);

private:
    Ref<Animator> singlePlayerAnim, P1HurtAnim, P2HurtAnim;
};
