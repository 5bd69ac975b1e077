#pragma once

#include "core/collisions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "enemies/enemy.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"

// The states in which an enemy waits, or is on its way somewhere.

// Stands, and looks for a target now and then.
class Enemy::IdleState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    // Whether there is a target that it has noticed and can get to.
    virtual bool HandleTargetAcquisition();

    bool multiAnimIdle = false;  // Plays "IdleDown" in place of "Idle".
    bool resetAlert = false;
    // It looks no oftener than this, also across its runs: one that comes back soon waits out the last.
    float lookInterval = parent->Draws().Range(0.5f, 0.75f);
    StateTimer lookTimer{*this, StateTimer::AcrossRuns{}};
};

// Until it is alerted it notices nobody, and goes to "Roam" after a while.
class Enemy::IdleRoamState : public IdleState {
public:
    using IdleState::IdleState;

    void OnEnter() override;
    void Update() override;

    float roamDelay = 1;
    float randomRoamDelay = 1;  // Up to this much is added.
    StateTimer roamTimer{*this};
};

// Walks back to where it began.
class Enemy::GoBackState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;

    bool forceGoBack = false;  // Ignores targets on the way.
};

class Enemy::ChaseState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    // Whether the target is in reach and in sight. If it is not in reach, the enemy takes a step towards it.
    bool IsAtTarget();

    float chaseRadius = 0;
    float goBackRadius = 0;
};

// Walks to a random spot nearby.
class Enemy::RoamState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    virtual Vec2 GetNewPosition();
    virtual void ExitTransition() { fsm->ChangeState(fsm->defaultStateName); }

    float roamDistance = 6;
    int maxRetries = 3;
    float maxTime = 2;
    float approachRadius = 0.5f;
    float castRadius = 0.125f;
    LayerMask losLayerMask = ChaosCollisions::layerAll;
    std::string animName = "Run";
    bool updateFacingDirection = true;

    Vec2 newPosition;
    Fresh<bool> roaming{*this};  // It has found somewhere to go.
    StateTimer giveUpTimer{*this};

protected:
    // As far that way as it would roam, or to the first thing in the way.
    Vec2 SpotAlong(Vec2 direction) const;
};

// A caster's step after a cast: towards the target and to one side.
class Enemy::RepositionState : public RoamState {
public:
    RepositionState(std::string stateName, FSM* parentFSM, Enemy* owner);

    void OnEnter() override;
    void OnExit() override { parent->FaceCurrentTarget(); }
    Vec2 GetNewPosition() override;

    Vec2 moveVec, perpendVec;
};

// Runs from the target, faster than it walks.
class Enemy::FleeState : public RoamState {
public:
    FleeState(std::string stateName, FSM* parentFSM, Enemy* owner);

    void OnEnter() override;
    void OnExit() override;
    Vec2 GetNewPosition() override;

    float moveSpeedIncrease = 0.5f;
    NumVarStatMod moveSpeedMod{name + "FleeMoveSpeedMod", moveSpeedIncrease, 10, VarStatModType::Multiplicative};
    Vec2 fleeVector;
};

class Enemy::WaitState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override { waitTimer.Begin(waitTime); }
    void Update() override;
    virtual void ExitTransition() { fsm->ChangeState(fsm->defaultStateName); }

    float waitTime = 1;
    StateTimer waitTimer{*this};
};

// Takes a place of its own around the target and attacks from there. With none free, it waits its turn.
class Enemy::SurroundState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

private:
    void CloseIn();
};
