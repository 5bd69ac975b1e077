#pragma once

#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"

class Entity;
class Fields;
class ParticleSystem;
class Renderer;
class Routine;
class Template;

class WaterDropEmitter : public ParticleEffect {
public:
    static constexpr ParticleSystemOverride MedWaterExplosionOverride{.startSpeed = 40},
        MedWaterExplosionLightOverride{.startColor = Color::FromBytes(255, 255, 255, 191), .startSpeed = 40},
        LargeWaterExplosionOverride{.startSpeed = 80, .startLifetime = 0.5f};

    // Drops from evenly spaced points on a circle.
    static void EmitCircle(Vec2 position, int particleCount = 2, int circlePointCount = 18, float radius = 2,
                           const ParticleSystemOverride& overrides = {}, float delayTime = 0);
};

// A splash that sprays the way of the hit, given as the rotation.
class WaterHitEffect : public ParticleEffect {
public:
    void EmitSingle(EmitOptions options = {});
};

// A streak that rushes up a beam of water, and hides when it reaches the target.
class WaterStreakEffect : public Component {
public:
    static const ::Template* Template();

    void Update() override;
    void Initialize(SceneObject* target = nullptr);
    void Disable();

    bool active = false;
    float moveSpeed = 32;

private:
    Ref<SceneObject> targetTrans;
};

// Crystals that gather on something icy while it forms. A speed, life or radius of -1 is the template's.
class IcicleFormEffect : public Component {
public:
    void Awake() override;
    void LateUpdate() override;

    void Play(int emitRate = 10, float startSpeed = -1, float startLife = -1, float startRadius = -1,
              SceneObject* givenTrans = nullptr);
    void Stop();

private:
    static constexpr float maxDuration = 10;

    Ref<SceneObject> parentTrans;
    Ref<ParticleSystem> partSys;
    ParticleSystemSnapshot original;
    int durationStopwatchID = noTimer;
};

// One icicle of a blizzard: it flashes into being, falls and shatters.
class BlizzardIcicle : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;

    // It lands at the position, from as high as the distance says.
    void Emit(Vec2 position, float distance, bool playFlashEffect = true);
    void PlayBreakEffect();
    void DisableSceneObject() { Object().SetActive(false); }

private:
    Routine FlashThenFall(float fallSpeed);

    bool emitted = false;
};

// Wings of ice on a dashing entity, before or behind it by its facing.
class FrostWing : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Initialize(Entity* parentEnt, SceneObject* followTrans);
    void EndAnim();

private:
    Ref<Renderer> leftSprite, rightSprite;
};
