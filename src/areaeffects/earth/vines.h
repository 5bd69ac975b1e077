#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class AttackGeneric;
class Entity;
class Fields;
class FollowTransform;
class SceneObject;
class Template;

// The vine lashed out ahead of a leap: it sweeps the ground, then pulls, and tells its caster where the last creature
// it caught stood, (0, 0) if none. Its "Spawn" clip calls SpawnComplete when the vine is fully out.
class VineJumpWhip : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void SpawnComplete();
    // Removes it, once.
    void EndAttack();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Event<Vec2> attackEndEventHandler;  // Once, as it starts to pull.
    Vec2 lastPosition;

private:
    void OnTargetHit(Entity* entity);

    int delayStopwatchID = noTimer;
    bool spawnCompleted = false, atkCompleted = false, destroyQueued = false;
};

// A pooled vine that shoots from its owner to a target, strikes it as it reaches it and again as it yanks it in. An
// empowered vine strikes twice more, harder each time. One that shoots at nothing is short and strikes nothing.
class VinePull : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // The vine follows `follow` at `followOffset`, reaching for `target` or, without one, for `targetPoint`. The pull
    // offset is kept for whoever asks.
    void Initialize(SceneObject* follow, SceneObject* target, Vec2 targetPoint, Vec2 followOffset, Vec2 pullOffset,
                    std::string_view category, std::string_view id, int level, bool empowered);
    // A spot behind `origin`, against the move: where an empty vine reaches.
    static Vec2 GetRandVineTargetPos(Vec2 origin, Vec2 moveVector);

    Ref<Animator> anim;
    Ref<FollowTransform> followTrans;
    Ref<SceneObject> targetTrans;
    Vec2 targetPos, pullOffset;
    bool initialized = false, pullAnimStarted = false, destroyQueued = false;
    bool lostTarget = false;
    bool isSmallVer = false;
    bool isEmpowered = false;
    bool resetAfterAtk = true;
    bool stopRotateOnPull = false;
    bool useScaledKnockback = true;
    std::string skillCat, skillID;
    int skillLevel = 0;

private:
    void FaceTarget();
    void Strike();
    void ResetVine();
    bool ClipDone() const;

    Ref<SceneObject> vine;  // The picture, stretched from the root to what it reaches for.
    Ref<AttackGeneric> curGenAtk;
};

// A bare hit box for a spinning lash of vines; its clip sets the level it strikes at.
class VineSpin : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;

    void SetAttackLevel(int level);

    Ref<Attack> attack;
};
