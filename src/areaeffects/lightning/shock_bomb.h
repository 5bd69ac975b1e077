#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class CastingCircle;
class ParticleEffect;
class Template;

// A charge laid on a spot: sparks gather there, spreading with its fuse, and it bursts in lightning.
//
//     bomb->Init(skillCategory, skillID, true, 2, 3);
class ShockBomb : public Component {
public:
    static const ::Template* Template();
    static constexpr float burstRadius = 2.25f;

    void Start() override;
    void Update() override;
    void OnDestroy() override { CleanUp(); }

    // A radius of 0 or less keeps the default.
    void Init(std::string_view category, std::string_view id, bool audio, float delay, float radiusOverride);

    float curBurstRadius = burstRadius;
    float delayTime = 0.625f;
    std::string skillCat, skillID;
    bool playAudio = false;
    bool useCastingCircle = false;
    bool destroyQueued = false;

private:
    void Detonate();
    void CleanUp();

    int delayStopwatchID = -1;
    float lerpThreshold = 0.1f;
    Vec2 currentPosition;
    Ref<ParticleEffect> currentLightningField;
    ParticleSystemOverride lfOverride;
    Ref<CastingCircle> currentCastingCircle;
};
