#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// Overrides for the pool "LightningAuraEffect" and its kin.
struct LightningAuraEffect {
    static constexpr ParticleSystemOverride SmallAuraOverride{.radius = 0.01f, .startLifetime = 0.1f},
        SmallFGAuraOverride{.radius = 0.01f, .sortingLayer = "Effect", .sortingOrder = 1, .startLifetime = 0.1f},
        SmallMedAuraOverride{.radius = 0.01f, .startLifetime = 0.2f},
        SmallLongAuraOverride{.startSpeed = 0, .radius = 0.01f, .startLifetime = 0.3f},
        EffectBGOverride{.sortingLayer = "Effect", .sortingOrder = -1};
};

// A fan of bolts along its up axis, gone in half a second.
class LightningBlastEffect : public Component {
public:
    void Update() override;
    void Play(Vec2 position, Vec3 localEulerAngles);

private:
    Stopwatch disableStopwatch{0.5f};
};

// The bat that the lightning boss tosses into the air; it bursts and calls down a strike.
class LightningBossBat : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Throw(Vec2 startPos, bool flipX = false);
    void Break();

private:
    Ref<SceneObject> spriteTrans;
};

// A line of ions along which lightning is about to strike.
class LightningWarning : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Update() override;

    void Init(Vec2 givenStart, Vec2 givenEnd, float givenDuration);
    // Hides a pooled one and destroys any other.
    void Reset();

    bool isPoolItem = false;

private:
    Ref<ParticleSystem> ionPartSys;
    int lifeStopwatchID = noTimer;
    Stopwatch resetStopwatch{1};
    bool resetQueued = false;
};
