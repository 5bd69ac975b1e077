#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AudioSource;
class Collider;
class Movement;
class ParticleEffect;
class SceneObject;
class Template;

// A sword of ice that circles its caster, point outward, and shatters after seven hits or when its life ends. The
// empowered sword is flung outward instead, and shatters after its short flight.
class SwordStorm : public Projectile {
public:
    static const ::Template* Template();
    static constexpr int maxHitCount = 7;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    Ref<Movement> movement;
    Ref<SceneObject> trackTrans;  // What it circles.
    int hitCount = 0;
    Vec2 pointingVector;
    bool isEmpowered = false;
    bool isReleased = false;

private:
    // All the swords hum as one.
    static inline Ref<AudioSource> swordAudioSource;

    void IncrementHitCounter(Collider&);
    void StopSnow();

    Ref<ParticleEffect> snowEffect;
};
