#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class FollowTransform;
class ParticleSystem;
class Template;

// A relic's ring of fire, which follows its player and strikes whoever stands in it.
class FireAura : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    // It stops striking, and is gone when its flames are.
    void Disable();

    Ref<Attack> attack;
    Ref<FollowTransform> followScript;
    float hitInterval = 0.5f;
    bool enabled = true;  // Whether it strikes; not the component's own switch.

private:
    Ref<ParticleSystem> pSys0, pSys1, pSys2;
    Stopwatch hitTimer;
};
