#pragma once

#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/states/reaction_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/states/travel_states.h"    // IWYU pragma: keep (a base of the states, through State<>)

struct AttackInfo;

// Waits for the room to begin the fight.
class Boss::BossIntroState : public State<Boss> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
};

// The pause between two patterns: the players' opening.
class Boss::BossIdleState : public State<Boss, Enemy::IdleState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    // The elapsed share of the wait.
    float IdleShare() const { return idleTimer.Share(); }

    float minTime = 1.45f, maxTime = 2;

private:
    StateTimer idleTimer{*this};
};

// The flourish that announces a pattern, and the choice of it.
class Boss::BossReadyState : public BossSkillState {
public:
    BossReadyState(std::string stateName, FSM* parentFSM, Boss* owner);

    void OnEnter() override;
    void Update() override;
    void WindupUpdate() override { PlayCastingAnim(); }
    void ExecuteSkill() override;
    void ExitTransition() override { StartAttackPattern(); }

    virtual void StartAttackPattern();
    // The ultimate's if that is due, and otherwise any but the last one played.
    virtual int GetAttackPatternIndex();

protected:
    virtual void PlayFlair();
    virtual void PlayEndFlair() {}

    // Shares of the time after the flair.
    float idleNormalizedTime = 0.33f, endFlairNormalizedTime = 0.85f;
    std::string idleAnimName = fsm->defaultStateName;

private:
    struct Flair {
        bool idlePlayed = false;
        bool endPlayed = false;
    };
    Fresh<Flair> flair{*this};
};

// A stagger. Each further hit lengthens it a little less, until the boss has lost enough health to break free.
class Boss::BossHurtState : public State<Boss, Enemy::EnemyHurtState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    void ExitTransition() override;

    float RemainingTime() const { return hurtTimer.Remaining(); }

    std::string animName = "Hurt";
    float durationIncreaseMultiplier = 1;
    int hitCounter = 0;

protected:
    virtual void SetHurtVars();
    virtual void Reset();
    virtual void HandleDurationIncrease(bool first);
    virtual void HandleStunEffect();

    float baseHurtDuration = 0, maxHurtDuration = 0;

private:
    static constexpr int minComboCount = 5;
    static constexpr float maxHealthDiff = 0.3f, stunOverrideValue = 2;

    // The combo's banner, its event and its achievement, as the stagger ends.
    void TellOfCombo();

    Shared<AttackInfo> lastAttackInfo;
    // A further blow lengthens the stagger that it finds.
    StateTimer hurtTimer{*this, StateTimer::AcrossRuns{}};
    float recoveryHealthPercentage = 0;
    bool varsSet = false;
};

// The body stays, for the room to go on from.
class Boss::BossDeadState : public State<Boss, Enemy::EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override {}
};
