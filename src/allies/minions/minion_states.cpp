/*
 * The shared states of a minion: stand by the owner, walk back to it, chase, strike, flinch and
 * die. Idle hands over to FollowParent when the owner is too far off and to MoveToEnemy when a
 * target can be approached. The chase ends in Attack or back in FollowParent, and a finished
 * attack returns to the chase. Idle and the chase refresh the minion's target record, and the
 * attack turns by it.
 */
#include "allies/minions/basic_minion.h"
#include "core/animation/animation_tools.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"
#include "ui/hud/world_bars.h"

// -- Idle

void BasicMinion::MinionIdleState::OnEnter() {
    parent->isIdle = true;
    if (!animName.empty()) PlayDirectional(parent->anim, animName);
}

void BasicMinion::MinionIdleState::Update() {
    if (!parent->parentTrans) return;
    // Distance comes before targets, so a minion left behind catches up first, even with a foe in
    // reach.
    if (parent->DistanceToParent() > parent->idleDistToParent) return OnFollow();
    const TargetInfo target = parent->UpdateTargetInfo();
    if (target && parent->CanApproachTarget(parent->parentTrans->Position(), target.position, parent->Leash()))
        OnChase();
}

void BasicMinion::MinionIdleState::OnFollow() { fsm->ChangeState("FollowParent"); }

void BasicMinion::MinionIdleState::OnChase() {
    // Lowered for a chase but not for a plain follow, so FollowParent can tell the two apart when
    // it picks its stopping distance.
    parent->isIdle = false;
    fsm->ChangeState("MoveToEnemy");
}

// -- Following

void BasicMinion::FollowParentState::OnEnter() {
    if (!animName.empty()) PlayDirectional(parent->anim, animName);
    parent->PlayMoveAudio();
}

void BasicMinion::FollowParentState::Update() {
    if (!parent->parentTrans) return fsm->ChangeState(fsm->defaultStateName);
    const Vec2 owner = parent->parentTrans->Position();
    if (parent->HandleTeleportToPlayer(owner)) return;

    const Vec2 place =
        SpaceQueries::GetLinecastVector(owner, owner + parent->followOffset, parent->lineOfSightLayerMask);
    // Back from a chase it stops farther out.
    const float endRange = 0.75f * (parent->isIdle ? parent->idleDistToParent : parent->maxDistToParent);
    // With an idleDistToParent of 4, a plain follow stops within 3 of its place; the quarter left
    // over gives slack before Idle would send it off again.
    if (!parent->MoveToTargetOrFollowPath(parent->Position(), place, parent->teleportToPlayerRange, endRange, animName))
        return;
    parent->movement->MoveToTarget(owner, 0, 0, false, false);
    fsm->ChangeState(fsm->defaultStateName);
}

// -- Chasing

void BasicMinion::MoveToEnemyState::OnEnter() {
    if (!animName.empty()) PlayDirectional(parent->anim, animName);
    parent->PlayMoveAudio();
}

void BasicMinion::MoveToEnemyState::Update() {
    if (!parent->parentTrans) return fsm->ChangeState(fsm->defaultStateName);
    // The leash is tested first, and past it the target search is skipped.
    if (parent->DistanceToParent() > parent->Leash() || !parent->UpdateTargetInfo())
        return fsm->ChangeState("FollowParent");

    const Vec2 position = parent->Position(), target = parent->closestTargetInfo.position;
    // Closing to nine tenths of the radius leaves a margin for a target that steps back: with a
    // radius of 5 it stops at 4.5.
    const float closeRange = 0.9f * parent->attackRadius;
    if (!parent->MoveToTargetOrFollowPath(position, target, parent->Leash(), closeRange, animName)) return;
    // Arriving does not prove a clear line, so sight is tested apart, and a blocked minion turns
    // back to its owner instead of striking.
    const bool attacks = HasLineOfSight(position, target, parent->attackRadius, parent->lineOfSightLayerMask);
    fsm->ChangeState(attacks ? "Attack" : "FollowParent");
    // Uses the positions copied before the change of state. With a radius of 5, an attacker 4.2
    // away takes no further step, while one at 4.8 does, and so does one without a clear line.
    if (moveOnTransition && !(attacks && Distance(position, target) <= closeRange))
        parent->movement->MoveToTarget(target, 0, 0, false, false);
}

// -- Attacking

void BasicMinion::MinionAttackState::OnEnter() {
    const FacingDirection facing = parent->FaceTarget(parent->closestTargetInfo.hurtBoxPosition);
    useDirectionalAnim ? PlayDirectional(parent->anim, animName, facing) : PlayDirectional(parent->anim, animName);
}

void BasicMinion::MinionAttackState::Update() {
    // Lets one update pass, so the clip is first judged an update after OnEnter began it.
    if (std::exchange(swing->firstFrame, false)) return;
    // Two stages over one clip: the blow falls once atkAnimExecTime is reached, then later updates
    // wait for the clip to end. The flag goes up before the blow, so a swing strikes once.
    if (swing->attackCompleted) {
        if (AnimPlayed(parent->anim)) fsm->ChangeState("MoveToEnemy");
    } else if (AnimPlayed(parent->anim, atkAnimExecTime)) {
        swing->attackCompleted = true;
        ExecuteAttack();
        if (playAudio) Sounds::PlayAudioWithDistance(attackAudioID, parent->Position());
    }
}

// -- Hurt and dead

void BasicMinion::MinionHurtState::OnEnter() {
    if (!parent->isEnemy) return;
    parent->ApplyLastKnockback();
    // A quarter of a second scaled by the modifier: 2 gives half a second.
    hurtTimer.Begin(0.25f * parent->hitStunDurationModifier);
}

void BasicMinion::MinionHurtState::Update() {
    if (hurtTimer.Done()) fsm->ChangeState(fsm->defaultStateName);
}

void BasicMinion::MinionDeadState::OnEnter() {
    PlayDirectional(parent->anim, animName);
    const Ref<SceneObject> self = parent->Object();
    // It leaves the lists on entering, not when the body goes, so a dying minion is no longer
    // found in them while its clip plays.
    std::erase(parent->GroupList(), self);
    if (ObjectList* summons = parent->ParentSummonList()) std::erase(*summons, self);
    if (parent->durationBar) parent->durationBar->DestroyObject();
    if (parent->healthBar) parent->healthBar->DestroyObject();
}

void BasicMinion::MinionDeadState::Update() {
    // Without destroyOnDeath the body stays in this state, and the death sound is not played here
    // either.
    if (!parent->destroyOnDeath || !AnimPlayed(parent->anim)) return;
    if (!deadAudioID.empty()) Sounds::PlayAt(deadAudioID, parent->Position());
    parent->DestroyObject();
}
