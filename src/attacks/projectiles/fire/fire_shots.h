#pragma once

#include <cstdint>

#include "attacks/attack_tools.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class Fields;
class FlakField;
class ParticleSystem;
class SceneObject;
class Template;

// The flame archer's arrow.
class FireArrow : public Projectile {
public:
    static const ::Template* Template();

    void ResetProjectile() override;
};

// The burning star of the Fire boss and the flame rogues.
class FireShuriken : public Shuriken {
public:
    static const ::Template* Template();

    void Start() override;
    void ResetProjectile() override;
};

// The fire minion's spit, which fizzles out where it stops.
class FireMinionProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    bool destroyQueued = false;

private:
    SmokeTrail smokeEmitter;
};

// A shell that leaves a field of flak where it ends.
class FlakFieldProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetProjectile() override;
    void CreateFlakField();

    bool isEmpowered = false;
    Ref<FlakField> curField;

private:
    Ref<ParticleSystem> trailEmitter;
    SmokeTrail smokeEmitter;
};

// A crescent of fire, whose flames drift on after it has ended.
class FlameSlash : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetProjectile() override;

private:
    void FlingFlames();

    Ref<SceneObject> partSysTrans;
    std::vector<Ref<ParticleSystem>> firePartSystems;
    bool partSysReset = false;
};

// The flame mages' slow, roaring orb. With `lerpMoveSpeed` it starts from rest.
class IgnitionOrb : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    // Keeps up, or stops, the roar that all orbs share.
    void HandleAudio(bool status) const;

    bool lerpMoveSpeed = false;
    float lerpTime = 2;

private:
    static inline SoundLoop burnAudio{"IgnitionOrbLoop"};

    // How far its speed has come up, as its stopwatch tells it, read from the stopwatch's end and the clock alone.
    float LerpShare() const;

    Ref<ParticleSystem> firePartSys;
    int lerpStopwatchID = noTimer;
    float baseMoveSpeed = 0;
    float lerpEnd = 0;
    // The timers' losses when the stopwatch began: one more, and it may be gone.
    uint64_t timersLost = 0;
};
