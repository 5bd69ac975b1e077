#pragma once

#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/vector.h"

class FSM;
class Routine;
struct SkillRules;
class Template;

// Ready-made skills that move their enemy.

// What a skill puts on its enemy for the length of a timed dash.
class DashOverride {
public:
    DashOverride(Enemy& enemy, std::string_view modID, std::string_view skillID);

    // Sets the dash that each Movement::DashToTarget then steps, and lets the enemy leave firm ground.
    void Begin(Vec2 direction, float speed, float duration);
    void SetAirborne(bool status);
    // Stops the enemy and gives back all that was changed, its floor contact included.
    void End();
    // The sound, puff and dust of setting off that way.
    void PlayEffects(Vec2 direction) const;

    NumVarStatMod dashSpeedMod, dashDurationMod;
    BoolVarStatMod airborneStatMod;

private:
    Enemy& enemy;
};

// A straight dash at the target or away from it. From its difficulty on, the enemy sees across pits.
class Enemy::DashState : public SkillState {
public:
    DashState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    // Also plans the dash. With nowhere to go, it waits a moment before it looks again.
    bool IsReady() override;
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

    virtual Vec2 GetRandomVector();
    virtual Vec2 GetDashVector(Vec2 targetPoint);
    virtual Vec2 GetDestinationVector(Vec2 start, Vec2 targetPoint);
    // Steps the dash; false when it is over.
    virtual bool IsDashing();
    virtual void PlayDashEffects() { dash.PlayEffects(dashVector); }

    float dashSpeed = 30;
    float dashRange = 6;
    bool trackTarget = true;  // Stops at a target that is within its range.
    bool dashAway = false;
    bool dashRandom = false;  // Tosses a coin for `dashAway` each time.
    float randomOffSet = 0;   // Scatters the direction.
    // With all three it dashes only to cross a pit.
    bool dashOverPits = false, onlyDashOverPits = false, allowReset = false;
    bool disableFloorContact = true;
    bool playDashEffects = true;

    Vec2 dashVector, destinationPosition;
    float dashDuration = 0;
    bool isDashing = false;
    DashOverride dash{*parent, "dashOverride", skillID};

private:
    // False if it would end over a pit.
    bool PlanDash();
    bool PitLiesAhead() const;
};

// Two dashes in a zigzag, to a spot beside the target.
class Enemy::DiagonalDashState : public SkillState {
public:
    DiagonalDashState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    bool IsReady() override { return parent->CanMove() && SkillState::IsReady(); }
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

    float dashSpeed = 30;
    bool singleDash = false;
    float dashDelay = 0;     // Between the two.
    float repeatChance = 0;  // Of starting over after the first.

    Vec2 targetLocation, primaryDashVector, secondaryDashVector;
    float dashDuration = 0;
    bool isDashing = false, dashComplete = false;
    DashOverride dash{*parent, "dashOverride", skillID};

private:
    void TurnTo(Vec2 direction);

    // Of one run, which begins once there is a spot to dash to.
    struct Legs {
        bool firstDashComplete = false;
        bool repeatChecked = false;
    };
    Fresh<Legs> legs{*this, Fresh<Legs>::AsItBegins{}};

    StateTimer delayTimer{*this};
    bool dashEffectPlayed = false;  // Of the leg under way.
};

// Charges up, and then goes on chasing much faster. The rush outlasts the state.
class Enemy::RushState : public SkillState {
public:
    using SkillState::SkillState;

    bool IsReady() override { return SkillState::IsReady() && parent->CanMove(); }
    void OnEnter() override;
    void Update() override;
    void OnExit() override {}

    // The flames that the rush leaves, unless a kind names others.
    static const Template* StandardTrail();

    float maxRushTime = 2;
    float rushSpeedIncrease = 1.75f;  // What full difficulty adds to the speed; at the lowest it is 1.
    const Template* rushTrailTemplate = StandardTrail();
    NumVarStatMod animSpeedMod{skillID, 2, 10, VarStatModType::Multiplicative};
    NumVarStatMod rushSpeedMod{skillID, 1, 10, VarStatModType::Multiplicative};
    Fresh<bool> chargedUp{*this};

private:
    Routine Rushing();
    bool ShouldRushOn();
    void ToggleSpeed(bool status);
};

// Winds up, and leaps along its aim with the attack clip playing.
class Enemy::LungeState : public SkillState {
public:
    using SkillState::SkillState;

    void OnEnter() override;
    void FixedUpdate() override;
    void OnExit() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;
    virtual void OnLungeComplete();

    std::string attackSkillID;  // What the enemy's hit box strikes with meanwhile.
    std::string attackAnimName = "Attack";
    float attackAnimActiveTime = 0;  // Where in that clip the leap begins.
    bool appendFacingDirectionToAtkAnim = true;
    bool rotationalAttackAnim = false;  // Turns the hit box along the aim instead.
    float dashSpeed = 20;
    float dashDuration = 0.15f;

    struct Lunge {
        bool started = false;
        bool completed = false;
    };
    Fresh<Lunge> lunge{*this};
    DashOverride dash{*parent, skillID, skillID};

private:
    std::string DirectionalAttackAnim() const;
    void Leap();
};
