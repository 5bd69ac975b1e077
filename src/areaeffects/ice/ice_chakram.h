#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class AudioSource;
class Fields;
class Movement;
class ParticleEffect;
class SceneObject;
class Template;

// A ring blade of ice that circles `parentTrans` on a widening orbit. At `maxRadius` it shatters, or, with
// `returnToCenter`, it closes in again and shatters `resetDelay` after it is back at `minReturnRadius`. It is no
// projectile: nothing stops it but its orbit.
class IceChakram : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void PlayAudio();
    void StopAudio();
    void ResetChakram();

    Ref<Movement> movement;
    Ref<Attack> attack;
    Ref<SceneObject> parentTrans;  // Without it, it only spins.
    float rotationsPerSecond = 1;
    float maxRadius = 6;
    float expandRate = 1.25f;  // Units a second.
    float orbitSpeed = 6;
    bool increaseMoveSpeed = true;  // Faster on a wider orbit.
    bool returnToCenter = false;
    float minReturnRadius = 3;
    float resetDelay = 0;
    bool reverse = false;  // Closing in.

private:
    // All of them share one whirring loop.
    static inline Ref<AudioSource> spinAudio;

    void StopSnow();

    float spinDelay = 0.2f;  // It spins slowly at first.
    int spinDelayStopwatchID = -1, resetStopwatchID = -1;
    bool spinLerpDone = false, resetQueued = false, ended = false;
    float spin = 0;  // Degrees a second.
    Ref<ParticleEffect> snowEmitter;
};
