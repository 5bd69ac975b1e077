#pragma once

#include "enemies/enemy.h"

// The swordsman: it surrounds its target and swings, and at higher difficulties dashes in.
class Knight : public Enemy {
protected:
    void InitFSM() override;
    void InitAudio() override;
    // All but its skills.
    void AddKnightStates();
};
