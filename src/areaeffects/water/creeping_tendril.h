#pragma once

#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class BoxCollider;
class Collider;
class Entity;
class Fields;
class Health;
class SceneObject;
class Template;
class WaterDropEmitter;

// A tendril of water that lashes out, latches onto the first foe it strikes and hops on from foe to foe: each strike
// makes a new tendril on the foe struck, which wraps it, spins, soaks it and may strike the next. A chain never
// strikes one foe twice.
class CreepingTendril : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Initialize(Vec2 direction, FacingDirection facing);
    void EndAttack(float delay);
    // Clips that open or close the tendril last `expandDuration`.
    void PlayAnim(std::string_view animName, float normalizedTime = 0);

    bool isEmpowered = false;
    Ref<Animator> anim;
    Ref<SceneObject> attackTrans, spriteTrans;
    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;
    float maxTendrilLen = 4;
    float expandDuration = 1, attackDuration = 1;
    bool initialAttackMode = false;
    float rotationsPerSecond = 1.2f;
    bool useRotation = true, rotateClockwise = true;
    Ref<SceneObject> followTrans;
    Vec2 followOffset;
    Ref<SceneObject> parentObj;
    Ref<Health> parentHealth;
    Ref<SceneObject> waterEmitTrans;

private:
    void OnTargetColHit(Collider& struck);
    void OnTargetEntHit(Entity* entity);
    void Hop(Collider& struck);
    void StopDrips();

    AttackInfo attackInfo;
    FacingDirection parentFacingDir = FacingDirection::Neutral;
    float distToTarget = 0, lockOnNormalizedTime = 0;
    Vec2 targetPos;
    Stopwatch expandStopwatch, attackStopwatch;
    bool attackComplete = false, isFullyExtended = false, queueEndAttack = false;
    Vec3 rotationVector;
    Ref<WaterDropEmitter> waterDropEffect;
};
