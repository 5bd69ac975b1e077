#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class LightningBurst;
class ParticleSystem;
class Template;

// A bolt that falls on its spot after a delay and bursts there. Its warning light crackles over the circle it will
// strike.
//
//     const auto blast = Instantiate<ThunderBlast>(ThunderBlast::Template(), {.position = spot});
//     blast->SetSkillData(skillCategory, skillID);
//     blast->delayTime = 0.8f;
class ThunderBlast : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    // The record of the burst.
    void SetSkillData(std::string_view category, std::string_view id, int level = 1, bool ultimate = false);

    float delayTime = 1;
    float destroyDelay = 0.25f;
    float atkRadius = 4;
    Vec3 knockbackOverwriteVector;
    float knockbackMultiplierOverride = 0;  // Unless 0, the burst's push.
    Ref<ParticleSystem> lightPartSys;       // May be missing.

    std::string skillCat, skillID;
    int skillLevel = 1;
    bool isUlt = false;

    Vec2 atkPosition;
    Ref<LightningBurst> curBurst;
    bool destroyQueued = false;

private:
    void Strike();

    int delayStopwatchID = -1;
};
