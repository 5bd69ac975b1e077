#pragma once

#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class SceneObject;
class Template;

// A small companion that forms beside its owner, follows it about and, when asked, goes to a spot and throws one
// projectile that forms in front of it, such as an ice ball. It dies with what it follows.
//
//     const auto wisp = Instantiate<ProjectileFamiliar>(ProjectileFamiliar::Template(), {.position = spot});
//     wisp->InitParams(owner, owner->hurtBoxTransform, wisp->projectileTemplate, owner->skillCategory, skillID);
//     wisp->QueueAttack(standHere, target->Position(), target);
class ProjectileFamiliar : public Entity {
public:
    class FormState;
    class FollowState;
    class AttackState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    void InitParams(Entity* givenParent, SceneObject* givenTransform, const ::Template* givenProjectile,
                    std::string_view skillCategory, std::string_view skillID);
    // Goes to the first point and throws at the object, or at the second point without one. Not while dead.
    void QueueAttack(Vec2 movePoint, Vec2 shootPoint, SceneObject* shootObject = nullptr);

    Ref<Entity> parentEntity;
    Ref<SceneObject> parentTransform;
    const ::Template* projectileTemplate = nullptr;
    std::string projSkillCategory, projSkillID;
    float followRadius = 2;

    Vec2 attackPositionVector, attackTargetVector;
    Ref<SceneObject> attackTargetTrans;  // Preferred to the point.

private:
    void InitFSM();

    bool attackQueued = false;  // Asked for before its first frame.
};
