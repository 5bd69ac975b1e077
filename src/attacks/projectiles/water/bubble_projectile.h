#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"

class Collider;
struct Collision;
class Fields;
class SceneObject;
class Template;
struct Vec2;

// A water bubble that physics moves: it bounces off walls, slows by drag until it glides at `minVelocity`, and pops in
// a spray of drops as its flight ends. A large one is bigger and pops more slowly. Its template gives it a dynamic body
// with a bouncing collider and leaves `updateVelocity` off.
class BubbleProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void HandleWallCollision(Collider&) override {}
    bool OnReflect(Vec2 reflectedMoveVector, float damageModifier) override;
    void ResetProjectile() override;

    float minVelocity = 1.5f;
    bool isLarge = false;  // Set by its creator.
    bool isMinVelocity = false;
    bool markedForDestroy = false;

private:
    Ref<SceneObject> attack;
};
