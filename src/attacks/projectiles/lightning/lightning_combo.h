#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/directions.h"
#include "engine/base/ref.h"

class Entity;
class Fields;
class LightningShadow;
class Sprite;
class Template;

// A fist of lightning that sticks in the first foe it meets and sends a ring of the caster's shadows through it, one
// after another. It faces as its caster did when it was thrown.
class LightningComboProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void ResetProjectile() override;

    void OnTargetHit(Entity* entity);
    void SetSprite();
    void CreateShadow();

    std::vector<const Sprite*> sprites;  // Up, right (left is it mirrored), down.
    Ref<Entity> targetEntity;
    bool targetHit = false;
    int maxHitCount = 5, curHitCount = 0;
    bool isEmpowered = false;
    Ref<LightningShadow> currentShadow;
    FacingDirection facingDir = FacingDirection::Down;
};
