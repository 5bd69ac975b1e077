#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class ParticleEffect;
class Template;
class ThunderBlast;

// A field of sparks that calls thunder blasts down on its own spot: the first at once, then one every
// `burstInterval`, `burstCount` in all, and goes a moment after the last.
//
//     const auto beacon = Instantiate<ThunderBeacon>(ThunderBeacon::Template(), {.position = spot});
//     beacon->Initialize(skillCategory, skillID, 3, 0.75f, 3);
class ThunderBeacon : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    void Initialize(std::string_view category, std::string_view id, int count, float interval, float radius);

    std::string skillCategory, skillID;
    int burstCount = 1;
    float burstInterval = 1;
    float burstRadius = 3;
    bool destroyQueued = false;
    Ref<ThunderBlast> currentThunderBlast;
    Ref<ParticleEffect> currentLightningField;

private:
    void CreateBlast();

    int burstStopwatchID = noTimer;
};
