/*
 * Runs the basic attack as one play of a clip: entering turns the enemy, starts the clip and arms
 * the attack, updates measure the clip's progress for the sound and the end, and leaving gives
 * back a surround place. Both states share BeginSwing, which builds the clip's name from the
 * facing, so the turn must come before it.
 */
#include "enemies/states/attack_states.h"
#include "core/animation/animation_tools.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/motion/movement.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"

class FSM;

void Enemy::AttackState::OnEnter() {
    parent->FaceCurrentTarget(4);
    BeginSwing();
}

void Enemy::AttackState::BeginSwing() {
    const std::string clip = multiAnimAttack ? "Attack" + EnumName(parent->facingDirection) : "Attack";
    PlayDirectional(parent->anim, clip, atkAnimStartTime);
    if (!ignoreEndMovement && parent->movement) parent->movement->EndMovement();
    parent->ArmAttack(parent->attackSkillID);
    // The flag outlives a run, so without this reset a second attack would be silent.
    soundPlayed = false;
}

void Enemy::AttackState::Update() {
    PlayAttackAudio();
    // The sound is tried first, so one due at the very end of the clip still plays before the
    // state changes.
    if (AnimPlayed(parent->anim)) ExitTransition();
}

void Enemy::AttackState::PlayAttackAudio() {
    if (soundPlayed || parent->attackAudioID.empty()) return;
    soundPlayed = AnimPlayed(parent->anim, parent->attackAnimAudioPlayTime);
    if (soundPlayed) parent->PlayOwnAudio(parent->attackAudioID);
}

void Enemy::AttackState::OnExit() {
    if (!ignoreEndMovement && parent->movement) parent->movement->EndMovement();
    if (parent->surroundTarget) parent->ReleaseSurroundPoint();
}

Enemy::AttackStateRotational::AttackStateRotational(std::string stateName, FSM* parentFSM, Enemy* owner)
    : AttackState(std::move(stateName), parentFSM, owner) {
    multiAnimAttack = false;
}

void Enemy::AttackStateRotational::OnEnter() {
    if (!parent->attack) return Log::Error("{} has no attack point to swing from", parent->Name());
    parent->FaceCurrentTarget(multiAnimAttack ? 4 : parent->animFacingDirections);
    BeginSwing();
    if (ignoreRotation) return;
    // With no target known, the box points the way the enemy faces.
    parent->TurnAttackBox(parent->closestTargetInfo() ? parent->AimAtTarget()
                                                      : DirectionVector(parent->facingDirection));
}
