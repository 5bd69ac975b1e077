#pragma once

#include "core/stats/stat_mod.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"

class Fields;
class SortSpriteLayer;

// A coffin that stands still until a target comes near, and then leaps onto it.
class Coffin : public Enemy {
public:
    class CoffinAttackState;

    void Bind(Fields& f) override;
    void InitComponents() override;
    void Start() override;

    // Called by its leap's clip: 1 at take-off, 0 at touch-down.
    void ToggleIsJumping(int status);
    // Called by its leap's clip as it strikes the floor.
    void Land();

    bool isJumping = false;
    Ref<SortSpriteLayer> spriteSorter;
    // It crosses pits in the air.
    BoolVarStatMod isJumpingMod{"CoffinJump", true, 10};

protected:
    void InitFSM() override;
    void InitAudio() override;
};
