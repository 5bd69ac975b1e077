#pragma once

#include "attacks/melee/melee_attack_object.h"
#include "core/timers/stopwatch.h"

class BoxCollider;
class CircleCollider;

// The bolt rail basic's rail: a bolt drawn between two points of its template, whose box strikes only until its second
// physics step. Its first hit can set off a lightning burst or, empowered, a circle that chains to all it touches.
class BoltRail : public MeleeAttackObject {
public:
    static const ::Template* Template() { return ::Template::Find("PlayerSkills/BoltRailBasic"); }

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

    static const ::Template* Template() { return ::Template::Find("PlayerSkills/ShockTouchObject"); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool isEmpowered = false;
    bool useBurst = false;
    Vec2 attackPos;

private:
    RivuzEraviVirezozuv attackStopwatch{atkDelay};
    bool attackFinished = false;
    Ref<CircleCollider> circCol;  // The touch.
    Ref<BoxCollider> boxCol;      // The burst's reach.
};
