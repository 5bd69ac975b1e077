#pragma once

#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/shared_state.h"
#include "engine/base/vector.h"

class FSM;
struct SkillRules;
class ThrownItem;

// What a leap needs of its owner: the thrower that carries it through the air.
class Leaper {
public:
    virtual ThrownItem& LeapCarrier() = 0;

protected:
    ~Leaper() = default;
};

// A leap, for any owner that is a Leaper: a wind-up on the ground, a flight to `landing` out of anyone's reach, and a
// pause once it has come down. A kind sets `landing` as it enters, and adds to the take-off and the landing. A
// guest's copy still in the air as the host's word moves it on comes down where it is, which is where the host's
// enemy landed.
class LeapState : public SharedState<Leaper, Enemy::SkillState> {
public:
    LeapState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    bool IsReady() override { return parent->MovementEnabled() && SkillState::IsReady(); }
    // Winds up for a quarter longer than the standard.
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    std::string jumpClip = "Jump";
    float landingPause = 0.5f;  // From the landing to the exit.
    bool emitFloorCrater = true;

protected:
    struct Flight {
        bool jumped = false;
        bool landed = false;
    };

    virtual void TakeOff();
    // Each frame from the take-off on.
    virtual void Airborne() {}
    virtual void OnLanding();
    // Off, it is in the air: nothing hits it, and it touches neither floor nor pit.
    void ToggleObjects(bool status);

    Vec2 landing;  // Where it is to come down, and, once down, where it did.
    Fresh<Flight> flight{*this};

private:
    StateTimer landingTimer{*this};
    BoolVarStatMod airborneStatMod{skillID, true, 3};
};
