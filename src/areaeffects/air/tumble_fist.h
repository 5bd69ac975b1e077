#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Collider;
class Fields;
class Light;
class ParticleEffect;
class Template;

// A spinning ball of wind that strikes whatever it touches once a tick, then bursts. Its spawner moves it and may stop
// it early; it removes itself half a second after its burst.
//
//     const auto fist = Spawning::MakeCopy<TumbleFist>(TumbleFist::Template(), nullptr, spot);
//     fist->attack->SetAttackInfo(skillCategory, skillID, 1);
//     fist->hitCount = 8;
class TumbleFist : public Component {
public:
    static const ::Template* Template();
    static inline const Vec2 runOffsetVector{0, -1};  // Its dust rings rise from the floor under it.

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // It bursts at its next physics step.
    void StopAttack();

    Ref<Light> light;
    Ref<Attack> attack;
    Ref<Collider> attackCollider;
    int hitCount = 5;
    float hitInterval = 0.1f;
    bool attackCompleted = false;

private:
    void Burst();

    int hitStopwatchID = noTimer;
    Ref<ParticleEffect> windBallEffect;
};
