/*
 * Carries an entity through death, freezing and hit-stun, with each OnEnter applying the last
 * knockback. The frozen and hurt states turn the prevent-fall collider off as they enter and on
 * again as they leave, and ask for the machine's default state when their time is over. A new hit
 * can enter the hurt state again while it runs: BeginStun then carries over what is left of the
 * old stun.
 */
#include "core/entity/entity_states.h"
#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/feedback.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/util/shared.h"
#include "engine/animation/clip.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"

namespace {

// A stun this long is a skill holding its target, which shows no stars.
constexpr float holdingStunModifier = 10;

std::string HurtClipName(const Entity& actor) {
    return actor.multiAnimHurt ? "Hurt" + EnumName(actor.facingDirection) : "Hurt";
}

}  // namespace

void Entity::DeadState::OnEnter() {
    PlayDirectional(parent->anim, name);
    death.Begin();
    parent->ApplyLastKnockback();
}

void Entity::DeadState::Update() {
    // The first Update after entry just clears the flag, so the clip is first asked about one
    // Update later. Once true, animPlayed stays true for the rest of this death.
    if (std::exchange(death->firstFrame, false)) return;
    death->animPlayed = death->animPlayed || AnimPlayed(parent->anim);
}

void Entity::FrozenState::OnEnter() {
    const Ref<Health> health = parent->health;
    if (!health || !health->IgnoreHurtState()) PlayDirectional(parent->anim, HurtClipName(*parent));
    if (CombatHooks::encaseInIce) currentFrozenOverlay = CombatHooks::encaseInIce(parent->Object());
    parent->ApplyLastKnockback();
    // Without a last attack the duration is 1, which the default multiplier makes 1.5; a hit with
    // a duration of 2 gives 3.
    freezeDuration = health && health->lastAttack ? health->lastAttack->freezeDuration : 1;
    freezeTimer.Begin(freezeDuration * durationMultiplier);
    parent->TogglePreventFallCollider(false);
    if (WasReentered()) return;
    parent->AnnounceStatusEffectEvent(ElementType::Water, true);
    Feedback::PlaySoundFromAfar("IceSolidify", parent->Position());
}

void Entity::FrozenState::Update() {
    if (freezeTimer.Done()) fsm->ChangeState(fsm->defaultStateName);
}

void Entity::FrozenState::OnExit() {
    // NextStateName is filled while OnExit runs, so the ice can be told here whether a frozen
    // state, perhaps this one again, follows.
    if (currentFrozenOverlay) CombatHooks::letIceGo(*currentFrozenOverlay, Contains(fsm->NextStateName(), "Frozen"));
    parent->TogglePreventFallCollider(true);
    parent->AnnounceStatusEffectEvent(ElementType::Water, false);
}

void Entity::HurtState::OnEnter() {
    parent->ApplyLastKnockback();
    if (playHurtAnim) BeginStun();
    // Cleared after BeginStun has read it, so that it counts for one hit.
    parent->ignorePrevHitStunDuration = false;
    // So that the hit can knock it into a pit.
    parent->TogglePreventFallCollider(false);
}

void Entity::HurtState::BeginStun() {
    float& plays = parent->hitStunDurationModifier;
    if (WasReentered() && !parent->ignorePrevHitStunDuration) {
        // With 3 plays noted and 1.2 already played, 1.8 are left: a new hit of 1 is raised to
        // 1.8, while one of 2 stays. The time must be read before PlayDirectional starts the clip
        // again. `plays` refers to the entity's own field, so Update waits for the raised number
        // too.
        plays = std::max(plays, prevHitStunDuration - GetAnimTime(parent->anim));
    }
    prevHitStunDuration = plays;

    const std::string clipName = HurtClipName(*parent);
    // Looked up until a clip gives a length, then kept: a later stun that faces another way still
    // reckons with the first clip's length.
    if (const Clip* clip = animLength == 0 ? GetAnimClip(parent->anim, clipName) : nullptr) animLength = clip->length;
    hurtAnimDuration = animLength * plays;
    ShowStars();
    if (parent->animSpeedHandler) parent->animSpeedHandler->Modify(animSpeedMod, true);
    PlayDirectional(parent->anim, clipName);
}

void Entity::HurtState::ShowStars() {
    // Stars that already circle are stretched whatever the new length is. A repeated hit without
    // stars takes the same tests as a first one, so it can still start them.
    if (WasReentered() && IsStunned()) {
        CombatHooks::restretchStars(*stunEffect, hurtAnimDuration);
    } else if (parent->hitStunDurationModifier < holdingStunModifier &&
               hurtAnimDuration >= GameNumbers::stunThreshold && CombatHooks::showStars) {
        stunEffect = CombatHooks::showStars(parent->Object(), hurtAnimDuration, Vec2(0, 2.5f));
    }
}

void Entity::HurtState::Update() {
    if (std::exchange(stagger->firstFrame, false)) return;
    stagger->exitHurtState = !playHurtAnim || AnimPlayed(parent->anim, parent->hitStunDurationModifier);
    if (stagger->exitHurtState) ExitTransition();
}

void Entity::HurtState::ExitTransition() { fsm->ChangeState(fsm->defaultStateName); }

void Entity::HurtState::OnExit() {
    // When the same state follows, the stars and the speed modifier stay for the stun that
    // continues.
    if (fsm->nextState != this) {
        if (IsStunned()) {
            const std::string& next = fsm->NextStateName();
            CombatHooks::hideStars(*stunEffect,
                                   useStunRecoveryFX && !Contains(next, "Dead") && !Contains(next, "Fall"));
        }
        stunEffect = nullptr;
        if (parent->animSpeedHandler) parent->animSpeedHandler->Modify(animSpeedMod, false);
    }
    // Runs for a repeated hit too; OnEnter then turns the collider off again.
    parent->TogglePreventFallCollider(true);
}
