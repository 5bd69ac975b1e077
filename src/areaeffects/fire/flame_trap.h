#pragma once

#include "attacks/attack_tools.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Fields;
class ParticleSystem;
class Template;

// A coal that waits on the floor. Stepped on, it bursts, and then burns `hitCount` times more.
class FlameTrap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void SetInfo(std::string_view category, std::string_view id);
    // Puts it out.
    void Reset();

    float lifeTime = 8;
    int hitCount = 6;
    float hitInterval = 0.15f;

private:
    void OnTargetHit(Collider&);
    void Pop() const;

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<ParticleSystem> idlePartSys, activePartSys;
    std::string skillCategory, skillID;
    int lifeStopwatchID = noTimer, hitStopwatchID = noTimer;
    bool targetHit = false, destroyQueued = false;
    SoundLoop idleAudio{"FlameTrapIdle"};
};
