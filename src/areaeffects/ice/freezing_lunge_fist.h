#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CircleCollider;
class Collider;
class Entity;
class Fields;
class IcicleFormEffect;
class SceneObject;
class Template;

// A fist of ice that forms behind its caster and is thrust a lance's length ahead as the caster lunges, striking each
// foe once. Empowered, it breaks into three flying ice daggers.
class FreezingLungeFist : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetSkillInfo(std::string_view category, std::string_view id, int level, bool ultimate);
    void Execute();
    void StopEffects();
    void Reset();

    Ref<SceneObject> parentObject;
    Ref<Entity> parentEntity;
    Ref<SceneObject> followTrans;
    Vec2 followOffset, attackVec;
    bool isEmpowered = false;
    int iceShardAttackLevel = 2;
    int iceShardCount = 3;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCol;
    bool resetQueued = false, attackInitiated = false;

private:
    void TargetHit(Collider& other);
    void SpawnIceShards();

    Stopwatch lifeStopwatch{3}, followStopwatch{0.0625f};
    std::string skillCategory, skillID;
    int skillLevel = 1;
    bool skillIsUltimate = false;
    Ref<IcicleFormEffect> formEffect;
};
