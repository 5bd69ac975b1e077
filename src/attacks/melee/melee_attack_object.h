#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Fields;
class NegateProjectiles;
class SpriteRenderer;
class Template;

// A swing: it plays a slash, stab or burst in front of its owner while its hit box is live, and then removes itself.
// Its creator arms `attack`, sets `attackVec` and turns the object's up axis along that.
class MeleeAttackObject : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void EndAttack();
    // For each hit, just before its damage.
    virtual void CheckCollision(Collider& other);
    void ChangeAttackLevel(int newLevel) const;
    void IncrementAttackLevel() const;

    // It ends by its clip or by its timer; with neither, only when it is told to.
    bool useAnimTime = false;
    float endAnimTime = 1;
    bool useLifeTime = false;
    float lifeTime = 1;
    std::string audioID;
    Vec2 attackVec;

    Ref<Animator> anim;
    Ref<SpriteRenderer> sprite;
    // These three are on the child "AttackBox", which a swing may lack.
    Ref<Attack> attack;
    Ref<Collider> attackCol;
    Ref<NegateProjectiles> negateScript;

    int lifeStopwatchID = noTimer;
    bool collisionOccurred = false;
};

// One cut of a flurry of wind.
class SlicingBarrage : public MeleeAttackObject {
public:
    static const ::Template* Template();
};

// The first external air signature's cut: the same, with its own look.
class SlicingBarrage_Test : public SlicingBarrage {
public:
    static const ::Template* Template();
};
