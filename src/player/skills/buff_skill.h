#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;
class Routine;

// The base of the arcana that put a timed effect on their caster. The buff outlives the short cast, and the cooldown
// starts only when it ends.
class Player::UseBuffSkill : public SkillState {
public:
    UseBuffSkill(std::string newName, FSM* newFSM, Player* newEnt);

    void OnEnter() override;
    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }
    bool IsReady() override { return !buffIsActive && SkillState::IsReady(); }
    void ExecuteSkill() override;

    // By default the row's "duration".
    virtual void SetBuffDuration();
    // Overrides apply their modifiers here, or take them back, and call this one.
    virtual void SetBuffStatus(bool givenStatus);
    // Four times a second.
    virtual void WhileBuffActive() { ApplyStopElement(); }

    bool buffIsActive = false;
    float buffDuration = 0;
    Stopwatch durationStopwatch, whileStopwatch{0.25f};
    // The player's feet and attack origin when the buff last began or ended.
    Vec2 currentPosition, attackPosition;

private:
    Routine ActivateBuff();
};
