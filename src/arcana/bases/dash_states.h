#pragma once

#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// The base of the dash arcana: an eighth of a second through the air, over pits and through enemies, and then a slide.
// It can always be used. The cooldown only decides whether the element's effect comes with it, so an arcana calls this
// OnEnter and then looks at `cooldownReady`.
class Player::BaseDashState : public SkillState {
public:
    BaseDashState(std::string id, FSM* fsm, Player* player);

    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;
    bool IsReady() override;

    // Puts the player back on the ground.
    virtual void DashFinished();
    virtual void ExitTransition();

    float dashDuration = 0.125f;
    bool showEffects = true;  // The puff, dust and trails of a dash without its element.
    bool playSFX = true;
    BoolVarStat forceEvadeStat;  // Everything misses while it lasts.

    bool cooldownReady = false;
    bool prevCDWasReady = false;  // What a dash that is chained through the slide repeats.
    bool finishedDashing = false;

    NumVarStatMod dashDurationMod{"dashOverride", dashDuration, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod evadeMod{"DashEvade", 1, 10, VarStatModType::Override};
    BoolVarStatMod airborneMod{"", true};

private:
    void DecideEffect();
    void TakeOff();
    void ShowPlainDash() const;
};

// A dash that goes on to charge for as long as its button is held, and ends in a slam.
class Player::NegDashState : public BaseDashState {
public:
    NegDashState(std::string id, FSM* fsm, Player* player);

    void Update() override;
    void OnExit() override;
    std::string OnHoldAnimStr() override { return parent->GSlamAnimStr(); }
    void HandleHoldButton() override;
    void ExitTransition() override;

    // As the charge begins, as it is full, and then at the same pace.
    virtual void PlayChargeEffects() {}
    virtual void HandlePostStopwatch();
    virtual void ExecuteDash();

    float chargeTime = 0.25f;
    bool useCastBar = true;
    bool autoReleaseHold = false;  // A full charge goes off by itself.

    // Where the charge has got to, put back as each dash begins.
    struct Charge {
        bool chargeStarted = false, isCharged = false, dashExecuted = false;
    };
    Fresh<Charge> charge{*this};
    StateTimer chargeTimer{*this}, postTimer{*this};
};
