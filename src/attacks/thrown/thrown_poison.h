#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/combat/effect_kinds.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class Attack;
class AudioSource;
class CastingCircle;
class CircleCollider;
class PoisonCircle;
class PoisonEffect;
class SceneObject;
class Template;

// A lobbed bomb of poison. Where it lands it waits `explosionDelay`, fuming at the end, then opens into a pool of gas
// whose hit box strikes whoever stands in it, again every `atkStopwatch`, for `poisonDuration`.
class PoisonBomb : public ThrownItem {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override { StopPoison(); }

    Ref<Attack> attackBox;
    PoisonType poisonType = PoisonType::Green;
    bool useCastingCircle = true;
    float explosionDelay = 1;
    float poisonDuration = 3;
    float attackRadius = 2;
    bool poisonStarted = false, poisonComplete = false;

protected:
    void OnLanding() override;
    void HandleRotateSprite() override;

private:
    void StartPoison();
    void StopPoison();

    Ref<CircleCollider> atkCollider;
    Ref<SceneObject> shadowTrans;
    Ref<CastingCircle> castingCircle;
    bool castingCircleReset = false, openAnimPlayed = false;
    int delayStopwatchID = noTimer, durationStopwatchID = noTimer;
    Stopwatch atkStopwatch{5};
    Ref<PoisonCircle> poisonCircle;
    Ref<PoisonEffect> poisonEffect;
    Ref<AudioSource> gasAudioSource;
};
