#pragma once

#include "attacks/projectiles/projectile.h"

class Fields;
class Sprite;
class Template;

// The rock throw basic's rock, small or, on the last throw of a combo, large.
class RockThrowProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void ResetProjectile() override;

    // 0 the small rock, 1 the large one.
    void SetSprite(int index);

    bool isLarge = false;
    std::vector<const Sprite*> spriteVars;

private:
    bool crumbled = false;
};
