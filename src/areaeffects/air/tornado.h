#pragma once

#include "attacks/attack_tools.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Body;
class Fields;
class Template;

// A small tornado that stands where it was raised and strikes everything in it once a tick. Its last tick may strike
// harder; then it dissipates, and its clip removes it.
//
//     const auto tornado = Spawning::MakeCopy<Tornado>(Tornado::Template(), nullptr, spot);
//     tornado->attackBox->SetAttackInfo(skillCategory, skillID);
//     tornado->maxHitCount = 3;
class Tornado : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override { tornadoAudio.Stop(); }

    bool AttackComplete() const { return hitCompleted; }
    // Sets it hitting again for that many ticks, the first at once.
    void RefreshTornado(int count);
    // It dissipates at the next physics step.
    void StopTornado();

    int maxHitCount = 5;
    bool specialLastHit = true;
    float hitDelay = 0.125f;
    bool useCamShake = true;

    Ref<Body> rigidbody2D;
    Ref<Animator> anim;
    Ref<Attack> attackBox;

private:
    static constexpr float startShake = 0.5f, lastHitShake = 0.25f;

    void Strike();
    void Dissipate();
    void SetHitBoxEnabled(bool enabled) const;

    int hitStopwatchID = noTimer;
    bool hitCompleted = false;
    bool isUltimate = false;
    SoundLoop tornadoAudio{"TornadoLoop"};
};
