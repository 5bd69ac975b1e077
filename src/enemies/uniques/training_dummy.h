#pragma once

#include "bosses/stagger_combo.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"

struct AttackInfo;
class FSM;
class Fields;

// A straw target for practice. It never moves or strikes, and never dies: a while after the last blow it goes back to
// its post, shows over its head the damage that the series of blows dealt, and is whole again.
class TrainingDummy : public Enemy {
public:
    class IdleState;
    class TrainingDummyHurtState;
    class TrainingDummyFallState;

    static constexpr int startingHealth = 99999;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    // Back to its post with full health; with visuals, through portals and with the damage shown.
    virtual void Reset(bool showVisuals);

    bool addToAllies = false;
    float resetToOriginTime = 2.5f;
    int startingHealthValue = startingHealth;
    int resetStopwatchID = noTimer;
    bool hasReset = false;
    bool shakeCameraOnReset = true;

protected:
    // Its own states, made once it exists. The framework's InitFSM stays empty for dummies.
    virtual void InitDummyFSM();
};

class TrainingDummy::IdleState : public State<TrainingDummy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override { parent->hasReset = false; }
};

// A jolt without a clip, that restarts the wait before it goes home.
class TrainingDummy::TrainingDummyHurtState : public State<TrainingDummy, Entity::HurtState> {
public:
    TrainingDummyHurtState(std::string stateName, FSM* parentFSM, TrainingDummy* owner);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    StateTimer hurtTimer{*this};
};

// It climbs back out at its post.
class TrainingDummy::TrainingDummyFallState : public State<TrainingDummy, Entity::FallState> {
public:
    using State::State;

    void Update() override;
    void OnExit() override;
};

// The dummy for boss combos: staggered like a boss, with stars, a quarter of the push, and its combos announced.
class BossDummy : public TrainingDummy {
public:
    class BossDummyHurtState;

    void Start() override;

protected:
    void InitDummyFSM() override;
};

class BossDummy::BossDummyHurtState : public State<BossDummy, Entity::HurtState> {
public:
    BossDummyHurtState(std::string stateName, FSM* parentFSM, BossDummy* owner);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    int HitCount() const { return combo.hitCounter; }
    float RemainingTime() const { return combo.RemainingTime(); }

protected:
    virtual void Reset(bool playStunRecoveryFX);
    virtual void HandleDurationIncrease(bool first);
    virtual void HandleStunEffect();

    static constexpr float baseHurtDuration = 0.9f, maxHurtDuration = 1.8f, stunOverrideValue = 2;
    StaggerCombo combo{baseHurtDuration, maxHurtDuration};
    Shared<AttackInfo> lastAtkInfo;
};
