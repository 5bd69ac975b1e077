#pragma once

#include "attacks/melee/melee_attack_object.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class BoxCollider;
class CircleCollider;
class Collider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// The bolt rail basic's rail: a bolt drawn between two points of its template, whose box strikes only until its second
// physics step. Its first hit can set off a lightning burst or, empowered, a circle that chains to all it touches.
class BoltRail : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void CheckCollision(Collider& other) override;

    bool isEmpowered = false;
    bool addLightningBurst = false;
    std::string category, burstSkillID;
    Ref<SceneObject> start, end;  // The rail's two ends.
    Vec2 collisionLocation;

private:
    void CreateChain(Collider& other);

    bool firstFrame = true;
    bool colliderActive = true;
};

// The shock touch basic's touch: a spark that strikes for a moment where the hand reaches and may follow up with a
// burst along the aim, which strikes under a second skill.
class ShockTouchObject : public MeleeAttackObject {
public:
    static constexpr std::string_view burstSkillID = "LightningBurstBasic";
    static constexpr float atkDelay = 0.15f;  // Each phase; half as long empowered.

    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool isEmpowered = false;
    bool useBurst = false;
    Vec2 attackPos;

private:
    Stopwatch attackStopwatch{atkDelay};
    bool attackFinished = false;
    Ref<CircleCollider> circCol;  // The touch.
    Ref<BoxCollider> boxCol;      // The burst's reach.
};

// The lightning fist basic's punch of lightning, placed ahead of the caster. A charged punch ends in a burst that
// strikes several times where it landed; at level 3 it strikes more often, and larger.
class LightningFistBasic : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void EndAttack() override;

    void Initialize(int level, bool burst);
    void PlayEffects() const;

    Ref<ParticleSystem> burstEffect;
    int emitCount = 8;
    bool useBurst = false;
    int hitCount = 3;
    float hitInterval = 0.15f;

private:
    bool burstStarted = false, destroyQueued = false;
    int hitStopwatchID = noTimer;
};
