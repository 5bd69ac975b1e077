/*
 * Moves the player between casts: resting, running, sprinting, sliding and recoiling from a parry.
 * Rest and run offer the frame to the skills first and look at the stick only if none took it. A
 * sprint that stops passes its direction through the movement's `dashVector` to the slide, and the
 * recoil reads its direction from there as well. The slide and the recoil both end in
 * RegainControl, which picks the next state. Speed changes are stat mods that the state's OnExit
 * takes out again.
 */
#include "player/states/movement_states.h"

#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

namespace {

void PlayFacing(const Player& player, std::string_view baseName) {
    PlayDirectional(player.anim, player.AnimStr(baseName));
}

// Into any arcana whose button is held, except the dash, which would repeat for ever; otherwise into a run or to rest.
void RegainControl(Player& player) {
    const Ref<Player::SkillState> dash = player.GetDashSkill();
    if (player.HandleSkills(true, dash ? std::string_view(dash->skillID) : "")) return;
    player.fsm->ChangeState(player.MovementEnabled() && player.WantsToMove() ? "Run" : player.fsm->defaultStateName);
}

}  // namespace

void Player::IdleState::OnEnter() { PlayFacing(*parent, "Idle"); }

void Player::IdleState::Update() {
    // The skills are asked first: once one has taken the frame, the test stops there and no change
    // to the run follows.
    if (!parent->HandleSkills() && parent->WantsToMove() && parent->MovementEnabled()) {
        fsm->ChangeState("Run");
        // The first step is taken in the frame of the push.
        fsm->currentState->Update();
    }
}

void Player::PausedState::OnEnter() {
    parent->movement->EndMovement();
    PlayFacing(*parent, "Idle");
}

// -- Run

void Player::RunState::OnEnter() {
    PlayFacing(*parent, "Run");
    speedup.Begin(parent->runSpeedupStat.CurrentValue());
    if (parent->parryAvailStat.CurrentValue()) OpenParryWindow();
}

void Player::RunState::Update() {
    if (parent->HandleSkills()) return;
    const FacingDirection inputDir = GetInputDirection(*parent->inputDevice);
    if (inputDir == FacingDirection::Neutral) return Stop();
    // The clip is started again only when the direction differs from the one stored; otherwise it
    // would restart in every frame.
    if (std::exchange(parent->facingDirection, inputDir) != inputDir) PlayFacing(*parent, "Run");

    parent->movement->MoveOnInput(parent->inputDevice->GetMoveVector());
    // Shifts the pair by one step: the old current step becomes the last, and the step just taken
    // becomes the current. FixedUpdate measures the angle between the two.
    lastMoveVec = std::exchange(currMoveVec, parent->movement->moveVector);
    // The flag lets the sprint begin once a run, so its mod and its burst come once. Without a
    // dash arcana the run stays a run.
    if (!run->sprinting && speedup.Done() && parent->GetDashSkill()) BeginSprint();
    if (animPace.Done()) MatchAnimToSpeed();
}

void Player::RunState::Stop() const {
    if (!run->sprinting) return fsm->ChangeState(fsm->defaultStateName);
    // Copied before the change of state, because OnExit ends the movement while the slide still
    // needs the direction.
    parent->movement->dashVector = parent->movement->moveVector;
    fsm->ChangeState(SlideState::staticID);
}

void Player::RunState::BeginSprint() {
    run->sprinting = true;
    parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
    DashAirBurst::Spawn(parent->AttackOrigin(), currMoveVec);
    Sounds::PlayAt("RunSpeed", parent->Position());
}

void Player::RunState::MatchAnimToSpeed() {
    const SyncedNumVarStat& speed = parent->movement->moveSpeedStat;
    animPace.Begin(animRetune);
    // The clip keeps pace with the feet: a speed of 7 on a base of 5 gives the mod 1.4.
    animSpeedMod->modValue = speed.CurrentValue() / speed.BaseValue();
    parent->animSpeedHandler->Modify(animSpeedMod, true);
}

void Player::RunState::OpenParryWindow() {
    parent->parryActive = true;
    parryWindow.Begin(parent->parryActiveTime);
}

void Player::RunState::FixedUpdate() {
    constexpr float aboutTurn = 100;
    if (!parent->parryAvailStat.CurrentValue()) return;
    if (parent->parryActive) {
        // An open window only runs down here; a further about-turn does not lengthen it. Once it
        // is closed, a turn of 135 degrees opens it again, while one of 90 does not exceed the
        // limit of 100.
        parent->parryActive = parryWindow.Running();
    } else if (AngleBetween(currMoveVec, lastMoveVec) > aboutTurn) {
        OpenParryWindow();
    }
}

void Player::RunState::OnExit() {
    parent->movement->EndMovement();
    // This also runs after a run that never became a sprint, for which the mod was not added.
    parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod);
    parent->animSpeedHandler->Modify(animSpeedMod, false);
    parent->parryActive = false;
}

// -- Slide

void Player::SlideState::OnEnter() {
    PlayFacing(*parent, slideAnimStr);
    Movement& movement = *parent->movement;
    movement.moveVector = movement.dashVector;
    parent->dashSlideIgnored = false;
    // With a limit of 2, the slides entered at counts 0 and 1 may be cut short by a dash, and the
    // one entered at 2 must run its course.
    ignoreSlide = parent->ignoreDashSlide.CurrentValue() && currentIgnoreCount < maxIgnoreCount;
    if (ignoreSlide) {
        parent->airborneStat.AddMod(airborneMod);
        parent->TogglePreventFallCollider(false);
    }
    dashSkill = parent->GetDashSkill();
    dustAngle = Geometry::GetRotationAngle(movement.dashVector);
    skid.Begin(slideTime);
}

void Player::SlideState::FixedUpdate() {
    // The last step sets the flag and still moves; the state is then left from Update, and fixed
    // steps before that do nothing.
    if (*finished) return;
    *finished = skid.Done();
    slideMoveSpeedMod->modValue = Math::Lerp(slideSpeed / 2, slideSpeed, skid.Share());
    parent->movement->moveSpeedStat.AddMod(slideMoveSpeedMod);
    parent->movement->MoveToMoveVector();
    parent->dustEmitter->EmitDirBurst(1, -dustAngle, 10, -1, 0.75f);
}

void Player::SlideState::Update() {
    if (*finished) return RegainControl(*parent);
    if (!ignoreSlide || !dashSkill) return;
    // The button is asked only of a local player. For another device's player the dash starts
    // without it.
    if (!parent->IsLocal() || dashSkill->IsButtonHeld()) {
        parent->dashSlideIgnored = true;
        parent->TransitionToSkill(dashSkill->skillSlot, true);
    }
}

void Player::SlideState::OnExit() {
    // The chain grows only if the slide is left for the dash itself; leaving for anything else
    // sets it back to 0.
    currentIgnoreCount = dashSkill && fsm->nextState == dashSkill ? currentIgnoreCount + 1 : 0;
    parent->airborneStat.RemoveMod(airborneMod);
    parent->TogglePreventFallCollider(true);
    parent->movement->moveSpeedStat.RemoveMod(slideMoveSpeedMod);
    parent->movement->EndMovement();
}

// -- Parry

void Player::ParryState::OnEnter() {
    constexpr float swingTime = 0.27f;
    Movement& movement = *parent->movement;
    // Faces against the recoil: at (3, 0) with a `dashVector` of (1, 0) the target is (2, 0), so
    // the player looks left while sliding right.
    parent->FaceTarget(parent->Position() - movement.dashVector);
    PlayDirectional(parent->anim, parent->BackhandAnimStr(), swingTime);
    movement.moveVector = movement.dashVector;
    movement.moveSpeedStat.AddMod(parryMoveSpeedMod);
    // Called once, unlike in the slide, so the direction and the speed mod have to be in place
    // before it.
    movement.MoveToMoveVector();
    recoil.Begin(recoilTime);
}

void Player::ParryState::FixedUpdate() {
    if (recoil.Done()) RegainControl(*parent);
}

void Player::ParryState::OnExit() {
    parent->movement->moveSpeedStat.RemoveMod(parryMoveSpeedMod);
    parent->movement->EndMovement();
}
