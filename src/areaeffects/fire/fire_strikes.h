#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;
class VortexParticleEffect;

// The blast with which a leap lands, whose flames wash on along `atkVector`.
class FlameLeap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    Ref<Attack> attack;
    Vec2 atkVector;
    bool isPrimary = false;  // Only scorches, without the great explosion.

private:
    Ref<ParticleSystem> flamePartSys;
    Stopwatch atkStopwatch{0.125f};
    bool atkCompleted = false;
};

// One blow of a burning fist. Its creator removes it.
class FlamePunch : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    // Gives it that radius.
    void SetScale(float multiplier) const;

    Ref<Attack> attack;
    bool isFinalHit = false;

private:
    Ref<ParticleSystem> pSys, pSys2;
};

// The jaws of fire that go with a pounce; only a sight.
class FlameWolfEffect : public Component {
public:
    static const ::Template* Template();

    void Start() override;

    bool playHitEffect = false;  // The small snap of the pounce itself.
};

// Pooled streams of flame that spiral in on an object, in two groups that take turns.
class FireVortices {
public:
    void Play(SceneObject& center, int countPerGroup, float radius, float rotationTime);
    void Stop();

private:
    std::vector<Ref<VortexParticleEffect>> vortices;
};
