#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/scene/template.h"

class Fields;
class Sprite;

// The rock throw basic's rock, small or, on the last throw of a combo, large.
class RockThrowProjectile : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/RockThrowProjectile"); }

    void Bind(Fields& f) override;
    void ResetProjectile() override;

    // 0 the small rock, 1 the large one.
    void SetSprite(int index);

    bool isLarge = false;
    std::vector<const Sprite*> spriteVars;

private:
    bool crumbled = false;
};
