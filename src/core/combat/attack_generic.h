#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
struct AttackInfo;
class BoxCollider;
class CircleCollider;
class Collider;
class FollowTransform;
class Routine;

// A player's arcana state, as far as arming an attack goes.
template <class Skill>
concept CastSkill = requires(const Skill& skill) {
    skill.skillID;
    skill.isUltimate;
    skill.parent;
};

// A pooled hit box that strikes a circle or a rectangle for some seconds or, given 0, for one physics step.
//
//     PoolManager::GetPoolItem<AttackGeneric>()->CircleAttack(position, skillCategory, "Stomp", 1, false, 2.5f);
class AttackGeneric : public Component {
public:
    struct Rectangle {
        Vec2 size;
        Vec2 offset;  // From the position, before turning.
        float angle = 0;
    };

    void Awake() override;
    void Start() override;

    // With the record that `attack` already has.
    void CircleAttack(Vec2 position, float radius, float seconds = 0);
    void CircleAttack(Vec2 position, std::string_view category, std::string_view skillID, int level, bool ultimate,
                      float radius, float seconds = 0);
    void CircleAttack(Vec2 position, const AttackInfo& record, float radius, float seconds = 0);
    template <CastSkill Skill>
    void CircleAttack(Vec2 position, const Skill& skill, float radius, float seconds = 0) {
        CircleAttack(position, skill.parent->skillCategory, skill.skillID, skill.currentLevel, skill.isUltimate, radius,
                     seconds);
    }

    void RectAttack(Vec2 position, const Rectangle& shape, float seconds = 0);
    // Here the skill comes before the category.
    void RectAttack(Vec2 position, std::string_view skillID, std::string_view category, int level, bool ultimate,
                    const Rectangle& shape, float seconds = 0);
    template <CastSkill Skill>
    void RectAttack(Vec2 position, const Skill& skill, const Rectangle& shape, float seconds = 0) {
        RectAttack(position, skill.skillID, skill.parent->skillCategory, skill.currentLevel, skill.isUltimate, shape,
                   seconds);
    }

    // Ends the strike and puts the object away.
    void Reset();

    Ref<Attack> attack;
    Ref<CircleCollider> circleCollider;
    Ref<BoxCollider> boxCollider;
    Ref<FollowTransform> followScript;

private:
    bool WarnIfBusy() const;
    void Strike(Collider& shape, Vec2 position, float seconds);
    Routine EnableForSeconds(Ref<Collider> shape, float seconds);

    bool initReset = true;
};
