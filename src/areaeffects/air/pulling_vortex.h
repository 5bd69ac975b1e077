#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class CircleCollider;
class Fields;
class FollowTransform;
class GravityEffector;
class ParticleSystem;
class SceneObject;
class Template;

// A pulling vortex of wind: it draws in whoever stands near and, once its first delay is over, opens and shuts its hit
// box in quick turns. It never ends by itself; its creator writes its fields before its first frame and destroys it.
// Without a skill its hit box strikes nothing, and without its effector or its emitters it only spins.
//
//     const auto vortex = MakeOwnHazard<AirBossVortex>(AirBossVortex::Template(), AttackOrigin());
//     vortex->initialGravityForce = 2.5f;
//     vortex->skillCategory = parent->skillCategory;
//     vortex->skillID = skillID;
class AirBossVortex : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // -- Written by the creator before the first frame

    float atkRadius = 2;
    std::string skillCategory, skillID;
    int skillLevel = 1;
    float atkInterval = 0.125f;
    float atkInitialDelay = 0.625f;
    bool useGravityEffector = true;
    float initialGravityForce = 1;
    bool useParticleEffects = true;

    // -- From the template

    Ref<FollowTransform> followTrans;
    Ref<Attack> attack;
    Ref<SceneObject> attackObj;
    Ref<CircleCollider> attackCollider;
    Ref<GravityEffector> gravityEffector;
    Ref<CircleCollider> gravityCollider;
    Ref<ParticleSystem> dustEmitter, debrisEmitter, lightStreakEmitter;

    bool initDelayCompleted = false;

private:
    Stopwatch atkStopwatch{1};
};
