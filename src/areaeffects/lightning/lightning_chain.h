#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class AudioSource;
class BoxCollider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A chain of lightning from one object to another that strikes all along its length and hums as it goes; it follows
// both ends every frame and lasts ten seconds at most.
//
//     const auto chain = Instantiate<LightningChain>(LightningChain::Template(), {.position = from});
//     chain->followTrans = holder;
//     chain->targetTrans = hand;
//     ...
//     chain->Reset();
class LightningChain : public Component {
public:
    static const ::Template* Template();
    static constexpr float startOffset = 0.75f;  // Left free of sparks at each end.

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Lays its hit box and sparks from here to `targetTrans`.
    void SetAttack();
    // Sparks at seven points along it.
    void EmitLineBurst(int count);
    // Once: it stops striking, bursts along its line and goes a second later.
    void Reset();

    Ref<ParticleSystem> emitter;
    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;
    Ref<SceneObject> followTrans, targetTrans;
    bool destroyQueued = false;
    float attackWidth = 0.8f;
    float attackDist = 0, halfDist = 0;
    Vec2 attackVector, localPos;

private:
    Stopwatch lifeStopwatch{10}, audioStopwatch{0.125f};
    Ref<AudioSource> loopAudio;
};
