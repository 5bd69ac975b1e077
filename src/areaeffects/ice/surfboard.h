#pragma once

#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class FollowTransform;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;

// A board of ice that rides under its caster, striking what it passes over `hitDelay` apart: a few times while it
// forms under a leap, and then `maxHitCount` times while it surfs, after which it breaks.
class Surfboard : public Component {
public:
    static const ::Template* Template();
    static constexpr ParticleSystemOverride IceEffectOverride{.sortingLayer = "Shadow", .startLifetime = 0.66f};

    // Faces along the attack vector and rides on `follow`. A spawn delay of 0 or less skips the forming.
    static Ref<Surfboard> Create(Vec2 spawnPosition, std::string_view skillCategory, std::string_view skillID,
                                 int skillLevel, float hitDelay, float spawnDelay, int spawnHitCount, int surfHitCount,
                                 Vec2 attackVector, SceneObject* follow);

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void DestroySurfboard();

    Ref<Attack> attack;
    Ref<Animator> anim;
    Ref<SpriteRenderer> spriteRenderer, shadowRenderer;
    Ref<ParticleSystem> frostEmitter0, frostEmitter1;
    Ref<FollowTransform> followScript;
    Vec2 atkVec;  // Where it faces, and pushes; its rider may turn it.
    float hitDelay = 1;
    int maxHitCount = 1, spawnMaxHitCount = 1;
    float spawnDelay = 0;
    bool surfStarted = false;
    bool destroyQueued = false;

private:
    void BeginSurfing();

    int hitStopwatchID = -1;
    Stopwatch spawnTimer{0};
};
