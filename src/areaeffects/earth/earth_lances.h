#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class CircleCollider;
class Fields;
class ParticleSystem;
class SpriteRenderer;
class Template;

// A lance of rock that erupts from the floor behind a short warning circle, strikes once and breaks.
class EarthLance : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Reset();

    Ref<Attack> attack;

private:
    Ref<Animator> anim;
    Ref<CircleCollider> attackCol;
    Ref<CastingCircle> castingCircle;
    Stopwatch castStopwatch{0.35f}, attackStopwatch{0.125f}, breakStopwatch{0.25f};
    bool castCompleted = false, attackCompleted = false, broken = false;
    Vec2 spawnPosition;
};

// A lance hurled high that comes down on a marked spot after `delayTime`, erupts there and leaves the ground shaking.
class TremorLance : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void SetSkillInfo(std::string_view category, std::string_view id);
    void SetPaletteIndex(int index);
    void Reset() { DestroyObject(); }

    float attackRadius = 1.5f;
    Vec2 targetPosition;
    float delayTime = 0.5f;
    float destroyDelay = 0.25f;
    std::string skillCategory, skillID;
    bool delayCompleted = false, hasLanded = false, landHitCompleted = false;

private:
    void OnLanding();

    static constexpr float phaseTime = 0.24f;

    Ref<Animator> anim;
    Ref<SpriteRenderer> lanceSprite;
    Ref<CastingCircle> currentCastingCircle;
    int delayStopwatchID = noTimer;
    int landHitCounter = 0;
};

// A cracked disc of ground that strikes a few times, a beat apart, tearing rifts round its rim each time.
class UnstableGround : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void CreateEffects(Vec2 point);

    Ref<Attack> attack;
    float attackRadius = 3;
    int hitCount = 5;
    float hitInterval = 0.25f;
    bool hitImmediate = true;  // The first tick strikes, rather than only showing.
    bool hitCompleted = false;

private:
    void DrawRift(Vec2 from, Vec2 to) const;

    Ref<CircleCollider> attackCol;
    Ref<ParticleSystem> dustPartSys;
    std::array<Vec2, 6> riftArray;
    int hitStopwatchID = noTimer;
};
