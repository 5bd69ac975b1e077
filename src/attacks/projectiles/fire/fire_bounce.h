#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CircleCollider;
class Collider;
class Fall;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;
class ThrownItem;

// A ball of fire that skips along the floor in hops of `bounceRange`, scorching the floor at each landing, until its
// hops are spent, it strikes a foe or a wall, or it comes down over a pit. Its hit box is a circle of its own that
// follows "AttackTrans", and its flight is the ThrownItem on the same object. Empowered, it bursts at every foe it
// strikes and hops on.
class FireBounce : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    // Lobs it to the next spot along its move vector; at a landing it first scorches the floor and counts the hop.
    void ThrowToNextPosition();
    Vec2 GetNextBouncePosition() const { return Position() + moveVector * bounceRange; }
    void CreateFireEffect() const;
    void CreateBurnEffect() const;
    void OnTargetHit(Collider& other);

    float bounceRange = 4;
    int bounceCount = 4;  // Landings until it ends.
    bool isEmpowered = false;

    Ref<ParticleSystem> bouncePartSys;
    Ref<Fall> fall;
    Ref<ThrownItem> throwScript;
    Ref<SceneObject> attackTrans;
    Ref<CircleCollider> attackCol;
    bool attackStarted = false;

private:
    static constexpr float attackRadius = 0.8f;
    static constexpr float firstHopHeight = 1;
    static constexpr float landedHeight = 0.35f;

    Vec2 SpritePosition() const;
};
