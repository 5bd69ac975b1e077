#pragma once

#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;
class ThrownItem;

// The base of the arcana that leap to a point. The player's own lob carries it there, over pits and out of harm's way.
// The cast counts as executed on entry; the landing attack belongs in OnLanding.
class Player::BaseJumpState : public SkillState {
public:
    BaseJumpState(std::string newName, FSM* newFSM, Player* newEnt);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // Also run when the jump is cut short in the air. Overrides call this one.
    virtual void OnLanding();
    // False puts the player in the air, true back on the ground.
    virtual void ToggleObjects(bool status);
    // Hands the numbers below to the lob.
    virtual void SetThrowValues();

    Ref<ThrownItem> parentThrow;
    bool useCalcValues = false;  // The lob works out time and height from the distance.
    float jumpRange = 5.5f, jumpSpeed = 32, jumpTime = 0.5f, jumpHeight = 1;
    float jumpBalance = 0.5f;  // The share of the flight after which it falls.
    float landingDelay = 0;    // How long it must stay down before the cast may end.
    bool setInputVectorOnEnter = true;

    Vec2 startPosition;
    bool hasLanded = false, collidersEnabled = false;
    Stopwatch landingStopwatch;
    BoolVarStatMod airborneStatMod{skillID, true, 3};
};
