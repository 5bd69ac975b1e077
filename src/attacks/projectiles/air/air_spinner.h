#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AudioSource;
class Movement;
class ParticleSystem;
class SceneObject;
class Template;

// The spinning basic's blade of wind. An ordinary one orbits the caster's attack origin until its time is up; the final
// one of a combo does not orbit but bursts once round the caster, in a wide circle.
class AirSpinner : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    Ref<SceneObject> parentTrans;  // What it orbits.
    float orbitRange = 2;
    bool isFinal = false;
    Vec2 initVector;  // Where on its orbit it starts.

private:
    Ref<Movement> movement;
    Ref<ParticleSystem> windEmitter, blastEmitter;
    bool resetCalled = false;
    // One spinning sound serves every spinner.
    static inline Ref<AudioSource> spinAudio;
};
