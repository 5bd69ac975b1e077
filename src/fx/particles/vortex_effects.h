#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class Fields;
class ParticleSystem;

// An arm of flame that winds inward, again and again until it is stopped or its owner is gone.
class VortexParticleEffect : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    // It stays where the owner is now.
    void Play(SceneObject* givenTrans, float delayTime = 0);
    void Stop();

    float startRadius = 3;
    float endRadius = 0.5f;
    float rotationTime = 1;
    Vec2 startAngleRange;  // Each cycle begins at an angle between x and y.

private:
    void Arm(float seconds);
    void BeginCycle();

    std::vector<Ref<ParticleSystem>> pSysArray;
    Ref<SceneObject> parentTrans;
    int vortexStopwatchID = noTimer;
    bool isPlaying = false;
};

// Motes of light that circle an object.
class LightVortexEffect : public Component {
public:
    void LateUpdate() override;

    void SetFollow(SceneObject* target) { followTrans = target; }
    void Play();
    void Stop();
    void End();

private:
    Ref<SceneObject> followTrans;
};
