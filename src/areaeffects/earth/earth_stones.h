#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Body;
class CircleCollider;
class Fields;
class SceneObject;
class SpriteRenderer;
class Template;

// A standing stone that rises out of the floor, shoving whoever it rises under, and waits to be kicked: then it
// shatters into a burst of earth that also ends the foes' shots. Unkicked, it crumbles after a while.
class ShatterStone : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Shatter();
    // Crumbles it without its burst.
    void BreakStone();

    Ref<Body> rigidbody2D;
    Ref<Attack> attack;
    int burstLevel = 2;
    float burstScale = 2.5f;
    float riseDelay = 0.125f;
    bool riseComplete = false;

private:
    Vec2 originPosition, risePosition, shatterPosition;
    Stopwatch lifeStopwatch{3}, riseStopwatch{0};
    bool broken = false;
};

// A slab of rock carried before a charging caster. It strikes what the charge runs into and bursts at its end.
//
//     shield = Instantiate<ShieldCharge>(ShieldCharge::Template(), {.position = hand + aim});
//     shield->atkVector = aim;
//     shield->followTrans = handObject;
//     shield->SetAttackVars(skillCategory, skillID);
class ShieldCharge : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Arms it at the second level of the skill.
    void SetAttackVars(std::string_view category, std::string_view id);
    void SetAttackStatus(bool on);
    void ExplodeShield(int level);
    void Reset(bool disableAttack);
    void CreateBurst(Vec2 position, int level, float scale) const;

    Ref<SpriteRenderer> spriteRenderer;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCol;
    std::string skillCat, skillID;
    Vec2 atkVector{0, 1};
    Ref<SceneObject> followTrans;
    Vec3 followOffset;
    bool resetQueued = false;

private:
    Vec2 currentPosition;
    Stopwatch lifeStopwatch{5};
};
