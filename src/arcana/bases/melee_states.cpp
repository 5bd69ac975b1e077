/*
 * Runs a melee combo in which each entry into the state is one hit. OnEnter picks the hit's level,
 * speed, lunge and animation; Update waits for animExecTime, strikes once, and from then on looks
 * for a way out. OnExit moves comboCounter on, and the next OnEnter keeps that number only if the
 * state was entered again from itself. NegMeleeState puts a hold before the strike and falls back
 * to the plain path for hits where useBaseMAS is set.
 */
#include "arcana/bases/melee_states.h"
#include "attacks/melee/melee_attack_object.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// -- MeleeAttackState

class FSM;

Player::MeleeAttackState::MeleeAttackState(std::string id, FSM* fsm, Player* player)
    : SkillState(std::move(id), fsm, player) {
    allowSelfTransition = true;
}

void Player::MeleeAttackState::OnEnter() {
    BaseOnEnter();
    parent->movement->EndMovement();
    // OnExit has already counted up to the next hit, so only an entry from another state has to
    // start over. This comes before the calls below, which all work from the number.
    if (!WasReentered()) comboCounter = 1;
    if (updateSkillLevel) SetSkillLevel(comboCounter);
    HandleRepeatLock(!autoHoldStat.CurrentValue(), comboCounter);
    SetMoveSpeedAndCancelThreshold(comboCounter);
    GetAttackAndMoveVectors(comboCounter);

    inputVector = GetInputVector();
    parent->FaceTarget(parent->Position() + inputVector);
    PlayAnimation(comboCounter);
}

void Player::MeleeAttackState::SetMoveSpeedAndCancelThreshold(int hit) {
    // With maxComboCount 3, hits 1, 2 and 3 leave 2, 1 and 0. With repeatFinalHit they leave 1, 0
    // and 0, so hit 2 gets the final speed and threshold as well.
    calcComboCounter = HitsAfter(hit);
    const bool isFinal = calcComboCounter == 0;
    cancelThreshold = isFinal ? finalCancelThreshold : baseCancelThreshold;
    parent->movement->moveSpeedStat.AddMod(isFinal ? finalAttackMoveSpeedMod : attackMoveSpeedMod);
}

void Player::MeleeAttackState::GetAttackAndMoveVectors(int hit) {
    if (hit < 2 || allowDirectionChange) {
        if (MovementCheck()) Surge(movementVector);
    } else if (continueMovement && movementApplied) {
        parent->movement->MoveToMoveVector();
    }
}

bool Player::MeleeAttackState::MovementCheck() {
    PlayerInput& input = *parent->inputDevice;
    const bool opensCombo = !WasReentered();
    const Vec2 aim = input.GetAimVector();
    // Here one aim vector steers both the swing and the lunge. With a locked controller aim, the
    // branch below takes the swing from the aim and the lunge from the move input.
    if (!PlayerInput::lockControllerAim || input.IsMouseAim()) {
        movementApplied = aim != Vec2::Zero;
        // A later hit without any aim keeps the direction of the hit before it; an opening hit has
        // none to keep and falls back to the facing direction below.
        if (movementApplied || opensCombo) inputVector = aim;
        movementVector = aim;
    } else {
        inputVector = aim;
        movementVector = input.GetMoveVector();
        movementApplied = movementVector != Vec2::Zero || opensCombo;
    }
    if (!movementApplied && opensCombo) inputVector = DirectionVector(parent->facingDirection);

    if (forceMovement) {
        movementVector = inputVector;
        return movementApplied = true;
    }
    return movementApplied && !(input.IsMouseAim() && input.GetMouseDist() < minDistForMove);
}

void Player::MeleeAttackState::PlayAnimation(int hit) {
    calcScaleVector = scaleVector;
    // Odd hits are forehand when alwaysStartForehand is set. With only alwaysStartBackhand, hit 1
    // compares true with false and is a backhand, and hit 2 a forehand. With neither, the player's
    // own alternation is left alone.
    if (alwaysStartForehand || alwaysStartBackhand) parent->playForehandAnim = (hit % 2 == 1) == alwaysStartForehand;
    PlayAnim(parent->NextHandAnimStr(), animStartTime);
    if (flipObjectForBackhand && !parent->forehandAnimPlayed) calcScaleVector.x *= -1;
}

void Player::MeleeAttackState::Update() {
    UpdateRepeatLock();
    if (blow->attackExecuted) {
        ExitToSkillOrRunOrIdle();
    } else if (AnimTime() >= animExecTime) {
        // Set before the strike, so it happens once; leaving is first considered on the next
        // Update.
        blow->attackExecuted = true;
        inputVector = GetInputVector();
        ExecuteAttack();
    }
}

void Player::MeleeAttackState::ExecuteAttack() {
    if (!skipAtkObjSpawn) {
        currentAttackObject = MakeCopy<MeleeAttackObject>(attackTemplate, parent->AttackOrigin() + spawnOffset, {},
                                                          setParent ? parent->attackOriginTrans.Get() : nullptr);
    }
    // Needs the swing object to exist, since it plays the clip on it, and has to precede
    // PoseSwing, which uses the scaleValue chosen here.
    HandleComboCount(comboCounter);
    HandleSelfTransition(comboCounter);
    if (!skipAtkObjSpawn) ArmSwing();

    // Under a player who faces left, everything is mirrored.
    rotationVector = inputVector;
    // Only the local copy is mirrored: an aim of (-1, 0) becomes (1, 0) under the flipped parent.
    // inputVector keeps the world direction, which ReleaseSwing needs later.
    if (setParent && !parent->isFacingRight) rotationVector.x *= -1;
    if (!skipAtkObjSpawn) PoseSwing(rotationVector);
    AnnounceSkillExecuteEvent();
}

void Player::MeleeAttackState::ArmSwing() {
    inputVector = GetInputVector();
    currentAttackObject->attackVec = inputVector;
    if (currentAttackObject->attack) Arm(currentAttackObject->attack, currentLevel, isUltimate);
}

void Player::MeleeAttackState::PoseSwing(Vec2 direction) const {
    SceneObject& swing = currentAttackObject->Object();
    swing.SetLocalAngle(Geometry::GetRotationAngle(direction));
    swing.SetLocalScale(calcScaleVector * scaleValue);
}

void Player::MeleeAttackState::HandleComboCount(int hit) {
    allowSelfTransition = true;
    calcComboCounter = HitsAfter(hit);
    const size_t left = calcComboCounter;
    scaleValue = left == 0 ? finalAttackScale : left == 1 ? penultimateAttackScale : baseAttackScale;
    // A list may be shorter than the combo: with one name, only hits that leave 0 make a sound.
    if (left < sfxNames.size()) Sounds::PlayAt(sfxNames[left], parent->Position());
    if (left < animNames.size() && currentAttackObject) currentAttackObject->anim->Play(animNames[left], 0);
}

void Player::MeleeAttackState::HandleSelfTransition(int hit) {
    // Compares the hit itself, not HitsAfter. With repeatFinalHit and 3 hits, hit 2 is scaled as a
    // final one but still lets hit 3 follow.
    const bool isLast = hit >= maxComboCount;
    allowSelfTransition = !isLast || fullAutoStat.CurrentValue();
    runThreshold = isLast ? finalRunThreshold : baseRunThreshold;
    exitThreshold = isLast ? finalExitThreshold : baseExitThreshold;
}

void Player::MeleeAttackState::AnnounceSkillExecuteEvent() {
    if (!blow->skipAttackEvent) SkillState::AnnounceSkillExecuteEvent();
}

void Player::MeleeAttackState::OnExit() {
    SkillState::OnExit();
    UpdateRepeatLock();
    // Both speed mods carry this name, so it removes whichever one the hit added.
    parent->movement->moveSpeedStat.RemoveMod(atkMoveModStr);
    comboCounter = comboCounter < maxComboCount ? comboCounter + 1 : 1;
    if (!currentAttackObject) return;
    if (destroyAttackObjectOnExit) {
        currentAttackObject->DestroyObject();
    } else if (setParent && currentAttackObject->Object().IsUnder(parent->Object())) {
        ReleaseSwing();
    }
}

void Player::MeleeAttackState::ReleaseSwing() {
    // Off the player, the swing no longer inherits his mirroring. The x scale is flipped by hand
    // and the angle taken from the unmirrored inputVector, so that it keeps its look.
    currentAttackObject->Object().SetParent(parent->Object().Parent());
    if (!parent->isFacingRight) calcScaleVector.x *= -1;
    PoseSwing(inputVector);
}

// -- NegMeleeState

void Player::NegMeleeState::NegPreCheck() {
    // Repeats the reset of the base OnEnter because HitsRemaining is needed before that runs. With
    // auto-hold and 3 hits, 2, 1 and 0 remain, so hits 1 and 2 are plain and hit 3 charges.
    if (!WasReentered()) comboCounter = 1;
    useBaseMAS = !allowCharge || (autoHoldStat.CurrentValue() && HitsRemaining() > 0);
}

void Player::NegMeleeState::OnEnter() {
    // Must come first: the base OnEnter calls MovementCheck and PlayAnimation, and both overrides
    // read useBaseMAS.
    NegPreCheck();
    MeleeAttackState::OnEnter();
    if (useBaseMAS) return;
    chargeTimer.Begin(chargeTimeStat.CurrentValue());
    if (useCastBar) StartCastBar(chargeTimer.Id(), true);
}

bool Player::NegMeleeState::MovementCheck() {
    const bool lunges = MeleeAttackState::MovementCheck();
    if (useBaseMAS) return lunges;
    // The lunge waits for the hit.
    parent->movement->moveVector = lunges ? inputVector : Vec2::Zero;
    // Saying no keeps the base from surging now; the direction stored above is used by
    // ExecuteAttack.
    return false;
}

void Player::NegMeleeState::PlayAnimation(int hit) {
    if (useBaseMAS || !cast->holdReleased) MeleeAttackState::PlayAnimation(hit);
}

void Player::NegMeleeState::Update() {
    if (useBaseMAS) return MeleeAttackState::Update();
    if (!cast->holdReleased) {
        HandleHoldButton();
        if (!cast->holdReleased) return;
        EndCastBar();
    }
    if (blow->attackExecuted) {
        ExitToSkillOrRunOrIdle();
    } else if (AnimTime() >= animExecTime) {
        blow->attackExecuted = true;
        ExecuteAttack();
        SetRepeatLock(false);
    }
}

void Player::NegMeleeState::HandleHoldButton() {
    // The timer sets isCharged on one Update and this branch runs on the next, so a full charge
    // tells its handlers once and then lets go by itself.
    if (charge->isCharged) {
        OnCharged();
        chargeEventHandlers(parent, this);
        cast->holdReleased = true;
    } else {
        charge->isCharged = chargeTimer.Done();
        cast->holdReleased = cast->holdReleased || !IsButtonHeld();
    }
    PlayAnim(OnHoldAnimStr(), cast->holdReleased ? animStartTime : animHoldTime);
}

void Player::NegMeleeState::ExecuteAttack() {
    if (!useBaseMAS) {
        // A full charge lunges along the aim even if MovementCheck stored a zero vector.
        if (charge->isCharged) parent->movement->moveVector = movementVector = inputVector;
        parent->movement->MoveToMoveVector(charge->isCharged ? chargeAtkMoveSpeed : 0);
        EndCastBar();
        // Update has set these already; a call from elsewhere needs them to end the hold and to
        // prevent a second strike.
        cast->holdReleased = blow->attackExecuted = true;
    }
    MeleeAttackState::ExecuteAttack();
}

void Player::NegMeleeState::OnExit() {
    MeleeAttackState::OnExit();
    if (!useBaseMAS && useCastBar) EndCastBar();
}
