/*
 * Drives the boss between patterns: idle waits out its timer with staggering allowed, then ready
 * poses, picks a pattern and starts it. The hurt state is entered anew for a further blow during a
 * stagger, and gives way to ready, not to idle. The states share the pattern indexes, `ultUsed`
 * and the permission to be staggered, all kept on the boss. Death tells its listeners, then
 * destroys the objects that the boss spawned.
 */
#include "bosses/boss_states.h"

#include "attacks/attack_tools.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/stagger_combo.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/status/stun_effect.h"
#include "game/camera/camera_shake.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run_counters.h"
#include "game/time/time_scale_controller.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"

void Boss::BossIntroState::OnEnter() { parent->healthBar->FadeIn(); }

void Boss::BossIntroState::OnExit() {
    // The cooldown starts with the fight, so that the ultimate is not ready at once. A boss may
    // have no such state.
    if (parent->bossUltimateState) parent->bossUltimateState->SetUltIsReady(false);
}

void Boss::BossIdleState::OnEnter() {
    IdleState::OnEnter();
    const float wait =
        Math::Lerp(maxTime, minTime, parent->DifficultyValue()) * SkillState::CooldownMultiStat().CurrentValue();
    // A higher difficulty moves the wait from maxTime towards minTime, but it never falls below
    // 0.5 s: a product of 0.3 still gives 0.5.
    idleTimer.Begin(std::max(wait, 0.5f));
    parent->AllowHurtState(true);
}

void Boss::BossIdleState::Update() {
    // Without a target the boss stays idle, can still be staggered, and draws again at the next
    // update.
    if (idleTimer.Running() || !parent->UpdateTargetInfo().entity) return;
    parent->AllowHurtState(false);
    fsm->ChangeState(parent->bossReadyState->name);
}

Boss::BossReadyState::BossReadyState(std::string stateName, FSM* parentFSM, Boss* owner)
    : BossSkillState(std::move(stateName), parentFSM, owner) {
    castingAnimName = "Ready";
    disablePowerUpEffect = true;
}

void Boss::BossReadyState::OnEnter() {
    BossSkillState::OnEnter();
    PlayCastingAnim();
    // The base OnEnter must have run, as the exit time depends on the difficulty value stored
    // there. At value 0 with multipliers of 1, the total is 2 * 0.5 = 1 s: 0.33 s of wind-up and
    // 0.67 s of exit.
    const float total = 2 * StdExitTime();
    WindUpFor(0.33f * total);
    exitTime = total - windupTime;
}

void Boss::BossReadyState::Update() {
    if (progress->windupComplete) {
        const float share = exitTimer.Share();
        // The share stays past its mark in later frames, so the flags keep each clip from starting
        // over.
        if (share > idleNormalizedTime && !std::exchange(flair->idlePlayed, true)) Play(idleAnimName);
        if (share >= endFlairNormalizedTime && !std::exchange(flair->endPlayed, true)) PlayEndFlair();
    }
    BossSkillState::Update();
}

void Boss::BossReadyState::ExecuteSkill() {
    BossSkillState::ExecuteSkill();
    PlayFlair();
}

void Boss::BossReadyState::PlayFlair() {
    PlayCastingAnim(0.5f);
    ShakeCamera();
    EmitDustCircle(70, 0.5f, parent->Position());
}

// A guest's copy takes the host's pattern with the host's word; it draws none of its own.
void Boss::BossReadyState::StartAttackPattern() {
    if (!fsm->FollowsHost()) {
        parent->attackPatternIndex = GetAttackPatternIndex();
        parent->attackIndex = -1;
    }
    parent->TransitionToNextState();
}

int Boss::BossReadyState::GetAttackPatternIndex() {
    if (const Ref<BossUltimateState> ultimate = parent->bossUltimateState) {
        // With the default threshold, below 60% health the first ultimate skips what is left of
        // its cooldown. BossUltimateState sets `ultUsed` as it begins one, and from then on the
        // cooldown alone decides.
        if (!parent->ultUsed && parent->health->HealthPercentage() < parent->forceUltHealthPercentage)
            ultimate->SetUltIsReady(true);
        if (ultimate->UltIsReady()) return bossUltimateAttackPatternIndex;
    }
    const int attackPatternCount = static_cast<int>(parent->attackPatternList.size());
    // Steps on from the last pattern by a drawn offset and wraps round: with 4 patterns, index 3
    // and an offset of 2 give 5 % 4 = 1. The list must hold at least one pattern, as its size is
    // the divisor.
    return (parent->attackPatternIndex + parent->Draws().Range(1, attackPatternCount)) % attackPatternCount;
}

void Boss::BossHurtState::OnEnter() {
    if (!std::exchange(varsSet, true)) SetHurtVars();
    if (!animName.empty()) PlayDirectional(parent->anim, animName);
    PlayHurtAudio();
    lastAttackInfo = parent->health->lastAttack;

    const float healthLeft = parent->health->HealthPercentage();
    // Coming from another state, this is the first blow of a stagger, which fixes the health at
    // which it breaks off. With 0.8 left and a maxHealthDiff of 0.1, a later blow that leaves less
    // than 0.7 ends it.
    if (fsm->PreviousStateName() != name) {
        HandleDurationIncrease(true);
        recoveryHealthPercentage = healthLeft - maxHealthDiff;
    } else if (healthLeft < recoveryHealthPercentage) {
        // On the host the next Update finds the timer done and leaves. This blow is not added to
        // the count.
        hurtTimer.Stop();
        parent->OverdriveBurst(200);
    } else {
        HandleDurationIncrease(false);
    }
    // Comes after the timer is settled, since the effect is given the timer's Id.
    HandleStunEffect();
    parent->ApplyLastKnockback();
    if (hitCounter >= minComboCount && !RunCounters::IsBossRush())
        GameUI::BroadcastNoticeMessage(StaggerCombo::CountText(hitCounter), 3);
}

void Boss::BossHurtState::SetHurtVars() {
    // At difficulty value 0 and a multiplier of 1 this is 0.9 s, and the longest stagger 1.8 s.
    baseHurtDuration =
        std::max(0.5f, Math::Lerp(0.9f, 0.7f, parent->DifficultyValue()) * BaseHurtDurationMultiplier().CurrentValue());
    maxHurtDuration = 2 * baseHurtDuration;
}

void Boss::BossHurtState::HandleDurationIncrease(bool first) {
    float duration = baseHurtDuration;
    if (first) {
        hitCounter = 1;
    } else {
        if (StaggerCombo::Counts(lastAttackInfo.get(), fsm->isNetEnemy)) ++hitCounter;
        // Each counted blow adds less. With a base of 0.9, a multiplier of 1 and 0.5 s remaining,
        // the second gives 0.9 / 2 + 0.5 = 0.95 s. RemainingTime must be read before Begin
        // restarts the timer. A blow that does not count still lengthens the stagger.
        duration =
            std::min(maxHurtDuration,
                     durationIncreaseMultiplier * baseHurtDuration / static_cast<float>(hitCounter) + RemainingTime());
    }
    hurtTimer.Begin(duration);
}

void Boss::BossHurtState::HandleStunEffect() {
    if (stunEffect) return stunEffect->Readjust(-1, hurtTimer.Id());
    stunEffect = PoolManager::GetPoolItem<StunEffect>();
    stunEffect->fullStunOverride = stunOverrideValue;
    stunEffect->Play(hurtTimer.Id(), &parent->Object(), {0, 3.25f});
}

// A guest's copy is staggered until the host's word, and tells of the combo as that comes: its own timer, begun later
// and lengthened by hits that may come bunched, could run out first, and the combo was then told every frame.
void Boss::BossHurtState::Update() {
    stagger->exitHurtState = !fsm->isNetEnemy && hurtTimer.Done();
    if (!stagger->exitHurtState) return;
    // Told before leaving, because Reset sets the count to zero.
    TellOfCombo();
    ExitTransition();
}

void Boss::BossHurtState::TellOfCombo() {
    if (hitCounter >= minComboCount) {
        StaggerCombo::Announce(hitCounter);
        bossComboEventHandlers(parent, hitCounter);
    }
    if (hitCounter >= AchievementManager::ComboCountReq)
        AchievementManager::UnlockAchievement(Achievement::HitSpellCombo, true);
}

void Boss::BossHurtState::ExitTransition() { fsm->ChangeState(parent->bossReadyState->name, true); }

void Boss::BossHurtState::OnExit() {
    // A further blow enters this state again, so the count, the effect and the health limit must
    // outlast the exit.
    if (Contains(fsm->NextStateName(), "Hurt")) return;
    const bool recovers = parent->bossReadyState && fsm->NextStateName() == parent->bossReadyState->name;
    // The host has told of the combo in Update, so only a copy does it here, and not when the boss
    // leaves for another state, such as death.
    if (fsm->isNetEnemy && recovers) TellOfCombo();
    Reset();
}

void Boss::BossHurtState::Reset() {
    // A boss who falls while staggered takes the count of its blows down with her, where it would hang over the
    // players through her parting words.
    if (Contains(fsm->NextStateName(), "Dead")) GameUI::EndNotice(StaggerCombo::CountText(hitCounter));
    // Cleared only now, since the notice above is found by a text made from the count.
    hitCounter = 0;
    parent->AllowHurtState(false);
    const bool recovers = !Contains(fsm->NextStateName(), "Dead") && !Contains(fsm->NextStateName(), "Fall");
    if (const Ref<StunEffect> stars = std::exchange(stunEffect, nullptr)) stars->Stop(recovers);
}

void Boss::BossDeadState::OnEnter() {
    // Entering again must not announce the death or freeze the time a second time.
    if (isDead) return;
    lootSpawnLocation = parent->myOrigin + Vec2(0, -4);
    EnemyDeadState::OnEnter();
    parent->SetOutlineColor(Color::Clear, Color::Clear);
    parent->movement->EndMovement();
    // The listeners are called while the boss's objects still stand; those are destroyed last.
    bossDeadEventHandlers(parent);
    TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    parent->bossObjects->Destroy();
}
