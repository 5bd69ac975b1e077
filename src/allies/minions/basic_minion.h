#pragma once

#include "allies/ally_draws.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class CastBar;
class Fields;
class HealthBar;

// The base of the summoned fighters, a player's or an enemy's. It stays near its owner, attacks the nearest hostile
// within the owner's reach, and is dismissed when its time is up. Its creator sets it up before its first frame.
class BasicMinion : public Entity {
public:
    class MinionIdleState;
    class FollowParentState;
    class MoveToEnemyState;
    class MinionAttackState;
    class MinionHurtState;
    class MinionDeadState;

    // Marks an enemy's.
    static constexpr Color outlineColor{0, 1, 1, 0.5f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override { fsm->FixedUpdate(); }

    virtual void SetSkillInfo(std::string_view category, std::string_view id, int level, bool ultimate = false);
    virtual void PlaySpawnEffect(Vec2 position);
    // Comes to the point if it has been left far behind, and says whether it did.
    virtual bool HandleTeleportToPlayer(Vec2 position, bool forceMove = false);
    virtual TargetInfo UpdateTargetInfo();
    // Dismisses it.
    virtual void DestroyMinion();

    // One frame's walk. True when it is over, by arrival or for want of a way.
    bool MoveToTargetOrFollowPath(Vec2 start, Vec2 target, float losRange, float moveToRadius,
                                  std::string_view moveAnimName);
    bool CanApproachTarget(Vec2 start, Vec2 target, float maxDist) const;
    void PlayMoveAudio();
    // How far from its owner it will fight.
    float Leash() const { return maxDistToParent + attackRadius; }
    float DistanceToParent() const { return Distance(Position(), parentTrans->Position()); }

    // -- Set by the creator

    Ref<SceneObject> parentTrans;
    std::string skillID;
    int skillLevel = 1;
    bool isUltimate = false, isEmpowered = false, isEnemy = false;
    bool useSummonDuration = true;
    float summonDuration = 10;
    int startingHealth = 50;
    AllyDraws draws;  // A player's minion is seeded by the cast that made it.

    // -- Set by the template

    float attackRadius = 1;
    float followRange = 2;
    float idleDistToParent = 5, maxDistToParent = 12;
    float teleportToPlayerRange = 14, teleportDiff = 3;
    bool destroyOnDeath = true;
    int animFacingDirections = 2;
    std::string moveAudioID;

    // -- State

    TargetInfo closestTargetInfo;
    Vec2 followOffset;  // Its own place beside its owner.
    bool isIdle = true;
    int durationStopwatchID = noTimer;
    Ref<HealthBar> healthBar;
    Ref<CastBar> durationBar;

protected:
    // A kind calls this one and replaces the states that it does otherwise; "Idle" is entered afterwards.
    virtual void InitFSM();
    virtual void SetAffiliation();

    // What it never attacks: a player's own summons. None for an enemy's.
    ObjectList* ParentSummonList() const;
    ObjectList& TargetList() const;
    ObjectList& GroupList() const;

private:
    static constexpr float minNodeDist = 0.25f;

    void BecomeHostile();

    Stopwatch moveAudioStopwatch{0.75f}, requestPathStopwatch;
    bool followingPath = false;
};

class BasicMinion::MinionIdleState : public State<BasicMinion> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    virtual void OnFollow();
    virtual void OnChase();

    std::string animName = "Idle";
};

class BasicMinion::FollowParentState : public State<BasicMinion> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;

    std::string animName = "Run";
};

class BasicMinion::MoveToEnemyState : public State<BasicMinion> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;

    std::string animName = "Run";
    bool moveOnTransition = true;  // It takes a last step towards a target that is not yet close.
};

// A blow whose clip arms the hit box.
class BasicMinion::MinionAttackState : public State<BasicMinion> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    virtual void ExecuteAttack() {}

    std::string animName = "Attack", attackAudioID = "StandardHeavySwing";
    bool useDirectionalAnim = true, playAudio = true;
    float atkAnimExecTime = 0.25f;

private:
    // Of one blow.
    struct Swing {
        bool firstFrame = true, attackCompleted = false;
    };
    Fresh<Swing> swing{*this};
};

// Only an enemy's minion is stunned.
class BasicMinion::MinionHurtState : public State<BasicMinion, Entity::HurtState> {
public:
    using State<BasicMinion, Entity::HurtState>::State;

    void OnEnter() override;
    void Update() override;

private:
    StateTimer hurtTimer{*this};
};

class BasicMinion::MinionDeadState : public State<BasicMinion> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;

    std::string animName = "Dead", deadAudioID;
};
