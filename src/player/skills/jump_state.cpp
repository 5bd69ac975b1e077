/*
 * Carries the player through a leap with its own ThrownItem. OnEnter hands over the flight values,
 * throws, and takes the player off the ground; the item's landing event calls OnLanding, after
 * which Update restores the colliders and waits out the landing delay. OnExit undoes whatever is
 * left if the leap is cut short.
 */
#include "player/skills/jump_state.h"

#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "engine/base/event.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

Player::BaseJumpState::BaseJumpState(std::string newName, FSM* newFSM, Player* newEnt)
    : SkillState(std::move(newName), newFSM, newEnt), parentThrow(newEnt->throwScript) {
    isMovementSkill = true;
    isJumpSkill = true;
}

void Player::BaseJumpState::OnEnter() {
    // Skips SkillState::OnEnter, and with it the entry clip.
    BaseOnEnter();
    SkillState::ExecuteSkill();
    // With the flag off, a derived state must set inputVector before calling this.
    if (setInputVectorOnEnter) inputVector = GetInputVector();
    startPosition = parent->Position();
    parent->spriteRenderer->SetSortingLayer("UI");

    SetThrowValues();
    parentThrow->ThrowToTargetVector(SpaceQueries::GetSafeLinecastVector(startPosition, inputVector, jumpRange,
                                                                         ChaosCollisions::layerAllWallAndObst));
    landingStopwatch.SetDelay(landingDelay);
    Sounds::PlayAudioWithDistance("StandardJump", startPosition);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(50, 0.25f, -1, -1, startPosition);

    hasLanded = collidersEnabled = false;
    parentThrow->onLandingEventHandlers.Add(this, &BaseJumpState::OnLanding);
    ToggleObjects(false);
}

void Player::BaseJumpState::SetThrowValues() {
    parentThrow->useCalculatedValues = useCalcValues;
    parentThrow->moveSpeed = jumpSpeed;
    parentThrow->baseFlightTime = jumpTime;
    parentThrow->throwHeight = jumpHeight;
    parentThrow->isFallingThreshold = jumpBalance;
}

void Player::BaseJumpState::ToggleObjects(bool status) {
    // The airborne modifier is on exactly while the colliders are off, hence the negation.
    parent->airborneStat.Modify(airborneStatMod, !status);
    parent->hurtBoxObj->SetActive(status);
    parent->floorContact->SetActive(status);
    parent->TogglePreventFallCollider(status);
}

void Player::BaseJumpState::Update() {
    if (!hasLanded) return;
    // The exchange lets this run once, on the first Update after landing. With a landingDelay of
    // 0.2 the colliders are back then, though the cast cannot end until the 0.2 seconds are over.
    if (!std::exchange(collidersEnabled, true)) ToggleObjects(true);
    if (!landingStopwatch.IsRunning()) ExitToSkillOrRunOrIdle();
}

void Player::BaseJumpState::OnLanding() {
    hasLanded = true;
    landingStopwatch.SetIsRunning(true);
    parent->spriteRenderer->SetSortingLayer("Actor");
}

void Player::BaseJumpState::OnExit() {
    if (!hasLanded) OnLanding();
    SkillState::OnExit();
    // Repeated even after a normal landing, as the state may be left before Update has restored
    // the colliders.
    ToggleObjects(true);
    // The lob outlives this state, so a handler left behind would answer the landings of later
    // throws.
    parentThrow->onLandingEventHandlers.Remove(this, &BaseJumpState::OnLanding);
}
