#pragma once

#include <map>

#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"

class CastBar;
class Collider;
class Fields;
class HealthBar;
class SceneObject;
class ThrownItem;
struct Vec2;

// The base of the small creatures that are thrown out in a group, trail their leader until something comes within
// reach, hunt it, and die on their first hit or when their time is up. Those of one cluster pick different targets.
class Seeker : public Entity {
public:
    class SeekerIdleState;
    class SeekerFallState;
    class SeekerDeadState;

    // Marks an enemy's.
    static constexpr Color outlineColor{0, 1, 1, 0.6f};
    // What each cluster has claimed, or must leave alone.
    static inline std::map<std::string, ObjectList> targetDict;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    const std::string& ClusterID() const { return clusterID; }
    void SetClusterID(std::string id);
    // Starts its life; without this it dies as it lands.
    void SetDuration(float seconds) { durationStopwatch.SetDelay(seconds, true, true); }
    // Its owner, what it trails, and what its cluster must not hunt. Set the cluster first.
    virtual void SetTransforms(SceneObject* parent, SceneObject* follow, const ObjectList* excludeList = nullptr);
    virtual void SetThrowPosition(Vec2 point);
    Ref<SceneObject> FollowTransform() const;

    // Its attack has struck.
    virtual void HandleCollision(Entity* entity);
    // Back to trailing, for kinds that survive a hit.
    virtual void Reset();
    virtual void OnDead();
    virtual void PlaySeekerAudio() {}

    float followDistance = 3;
    float homingRadius = 10;
    int startingHealth = 5;
    bool splitTargets = true;
    bool isEmpowered = false;
    bool isEnemy = false;

    Ref<ThrownItem> thrownItem;
    Ref<SceneObject> parentObject, parentTrans, followTrans;
    const ObjectList* targetList = nullptr;
    Stopwatch durationStopwatch{1};
    Ref<HealthBar> healthBar;
    Ref<CastBar> durationBar;

    Event<Seeker&> onDeadEventHandlers;

protected:
    virtual void InitFSM();

    Ref<Collider> atkCollider;
    bool atkColActivated = false;  // It has found something to hunt.
    bool atkColEnabled = false;
    Stopwatch atkStopwatch{0.25f};

private:
    void JoinSide();
    void SetAttackCollider(bool enabled);
    ObjectList& ClaimedTargets() const { return targetDict[clusterID]; }

    std::string clusterID;
};

// All of a seeker's life: flying, trailing and hunting.
class Seeker::SeekerIdleState : public State<Seeker> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    TargetInfo targetInfo;
    bool homing = false;

protected:
    virtual void MoveToward(const SceneObject& destination);

    NumVarStatMod followMod{"Follow", 10, 10, VarStatModType::Override};
    NumVarStatMod animSpeedMod{"Follow", 3, 10, VarStatModType::Multiplicative};
    FacingDirection currentDirection = FacingDirection::Neutral;
    bool collidersEnabled = false;

private:
    void LookForTarget();
    void Trail();
};

class Seeker::SeekerFallState : public State<Seeker, Entity::FallState> {
public:
    using State<Seeker, Entity::FallState>::State;

    void Update() override;
};

class Seeker::SeekerDeadState : public State<Seeker> {
public:
    using State::State;

    void OnEnter() override { parent->OnDead(); }
};
