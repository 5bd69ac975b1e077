#pragma once

#include "bosses/boss.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class FSM;
class Template;

// The base of every boss skill. Patterns choose it, so it has no cooldown, and it ends in the pattern's next skill.
class Boss::BossSkillState : public State<Boss, Enemy::SkillState> {
public:
    BossSkillState(std::string stateName, FSM* parentFSM, Boss* owner);

    // Draws a target, faces it and glows. It starts no wind-up.
    void OnEnter() override;
    void OnExit() override;
    void ExitTransition() override { parent->TransitionToNextState(); }
    float StdWindupTime() const override { return StdTime() * WindupMultiStat().CurrentValue(); }
    float StdExitTime() const override { return StdTime() * ExitMultiStat().CurrentValue(); }
    // From the attack origin, or from the feet.
    Vec2 UpdateTargetVector(bool updateInfo = false, bool useTransform = false) override;

    // A hazard of this skill's, among the boss's objects.
    template <class T = SceneObject>
    Ref<T> MakeOwnHazard(const Template* source, std::optional<Vec2> position = {}, Quat rotation = {}) const {
        return SkillState::MakeOwnHazard<T>(source, position, rotation, parent->bossObjects);
    }

protected:
    // Sets `windupTime` and waits for it.
    void WindUpFor(float seconds) { BeginWindup(windupTime = seconds); }
    // Until the skill is left, the boss passes through all actors.
    void PassThroughActors();
    // Until the skill is left, its dashes have this speed and length.
    void SetDashStats(float speed, float duration);
    void BeginDash(Vec2 direction) const;
    void FaceAlong(Vec2 direction, int validAxisCount = 4) const;
    // The clip of that name, or the one for the way that the boss faces.
    void Play(std::string_view clip, float normalizedTime = 0) const;
    void PlayFacing(std::string_view clip, float normalizedTime = 0) const;
    void PlaySound(std::string_view audioID) const;
    Vec2 AttackOrigin() const { return parent->attackOriginTrans->Position(); }

private:
    float StdTime() const { return Math::Lerp(0.5f, 0.375f, currentDiffValue); }

    NumVarStatMod dashSpeedMod{name, 0, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod dashDurationMod{name, 0, 10, VarStatModType::OverrideWithMods};
    bool passesThrough = false, setsDashStats = false;
};

// A skill with a greater form. That comes only when it is queued, and then has a cooldown.
class Boss::BossUltimateState : public BossSkillState {
public:
    using BossSkillState::BossSkillState;

    void OnEnter() override;
    void OnExit() override;

    virtual float UltCDTime() const { return Math::Lerp(30, 20, parent->DifficultyValue()); }
    virtual bool UltIsReady() const { return ultCooldownTimer.Done(); }
    // False starts the cooldown.
    virtual void SetUltIsReady(bool ready);

    bool queueUltimate = false;
    bool isUltimate = false;

private:
    StateTimer ultCooldownTimer{*this, StateTimer::AcrossRuns{}};
};

// A skill of one or more dashes along `dashVector`, with a pause after each.
class Boss::BossDashSkillState : public BossSkillState {
public:
    using BossSkillState::BossSkillState;

    void OnEnter() override;
    void FixedUpdate() override;
    void ExecuteSkill() override;

    bool AllDashesCompleted() const { return dashes->counter >= maxDashCount; }

protected:
    // Each says whether its step is done; if not, it is called again in the next frame.
    virtual bool StartDash();
    virtual bool EndDash();
    virtual void ResetReadyVars() { isDashing = dashStarted = dashCompleted = false; }
    virtual void UpdateMovementVars() { BeginDash(dashVector); }

    float dashSpeed = 40, dashDuration = 0.15f, dashInterval = 0.5f;
    float endDashSpeed = 0;  // Above 0, it glides on after each dash.
    int maxDashCount = 1;
    bool useRetargeting = true;
    Vec2 dashVector;

    // Each dash's own steps, which ResetReadyVars puts back between dashes.
    bool dashStarted = false, dashCompleted = false, isDashing = false;
    // Of the whole run: the dashes begun.
    struct Dashes {
        int counter = 0;
    };
    Fresh<Dashes> dashes{*this};
};
