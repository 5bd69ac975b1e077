#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A lash of fire that starts behind its caster and goes all the way round.
class FlameSwirl : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void EndFlameSwirl();

    Ref<Attack> attack;
    Ref<SceneObject> followTrans;
    int swirlCount = 1;
    float swirlTime = 0.5f;    // For one turn.
    bool isEmpowered = false;  // A longer lash.

private:
    Ref<SceneObject> lash;
    Ref<ParticleSystem> trailEmitter;
    Stopwatch swirlStopwatch;
    float startRotationValue = 0;
    int lastRotationCount = 0;
    bool destroyQueued = false;
};
