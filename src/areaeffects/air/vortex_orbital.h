#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Fields;
class Movement;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;

// A small whirlwind that circles its caster striking once a tick for three seconds, then breaks away along the way it
// was going and strikes harder for two and a half more before it disperses. Stopping it early breaks it away at once.
class VortexOrbital : public Component {
public:
    static const ::Template* Template();
    static constexpr float atkInterval = 0.25f;
    static constexpr std::string_view audioStr = "WindCircle";

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // While it orbits, it breaks away at its next step; afterwards nothing.
    void Stop();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Collider> attackCol, floorCol;
    Ref<Movement> movement;
    Ref<SpriteRenderer> shadow;
    Ref<ParticleSystem> windSys, worldSys, dustSys;
    Ref<SceneObject> orbitTrans;
    Vec2 orbitInitVec{0, 1};
    bool useOrbit = true;
    bool atkCompleted = false;

private:
    void BreakAway();
    void Disperse();

    int atkStopwatchID = noTimer;
    bool spinRandomized = false;
};
