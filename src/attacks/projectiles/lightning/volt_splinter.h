#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AudioSource;
class Collider;
class Fields;
class Movement;
class SceneObject;
class Template;

// A splinter of lightning that circles its caster until it strikes a foe, then leaps from foe to foe in reach and,
// with none left, flies home to circle again, until its leaps or its time are spent.
class VoltSplinterProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void HandleCollision(Collider& other) override;
    void ResetProjectile() override;

    // One crackle serves all the splinters that circle.
    void PlaySpinAudio();

    Ref<SceneObject> followTrans;  // What it circles and flies home to.
    bool clockwiseOrbit = true;
    bool isOrbiting = false, targetHit = false;
    Ref<Movement> movement;
    Ref<SceneObject> trailTrans;

private:
    static inline Ref<AudioSource> spinAudio;

    float orbitRadiusSquared = 0;
    Vec2 distanceVector;
};
