#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Entity;
class Light;
class SceneObject;
class Template;

// A light arrow of wind. Its glow flares up, then drifts on ahead of it, sinking and dimming, and once the glow has
// sunk low the arrow brakes harder and harder. At its end it breaks: stopped dead on a wall or on the foe that stops
// it, drifting on otherwise. A homing one turns once, at the end of its flight, on the nearest foe it has not struck.
class Arrow : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void HandleCollision(Collider& other) override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    void OnTargetHit(Entity* givenEntity);

    bool useHoming = false;

    bool waitingForReset = false;
    bool hitWall = false;
    bool collided = false;
    bool fullLight = false;
    bool startSpeedDecrement = false;
    float speedDecrement = 100;

private:
    static constexpr float fullRange = 4, homingRange = 8, homingSpeed = 32;

    // Turns on the nearest foe not yet struck; false if there is none.
    bool Rehome();

    float elapsedTime = 0;
    Ref<SceneObject> lightTrans;
    Vec3 lightPos;
    Ref<Light> light;
};
