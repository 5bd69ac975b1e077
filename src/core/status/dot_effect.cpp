/*
 * Runs a status effect from its first application to its end. InitDotVars turns the skill entry
 * into an attack record and a stopwatch, Update polls that stopwatch once a frame, and Tick deals
 * the record's damage to the target. When the ticks run out, the target dies or there is no
 * record, Update cleans up and reports the effect as over. TimedDotEffect keeps the stopwatch but
 * has no record, and so brings its own Update.
 */
#include "core/status/dot_effect.h"

#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/feedback.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/spawning.h"
#include "core/status/status_look.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

DoTEffect::DoTEffect(std::string_view skillCat, std::string_view skillID, int newSkillLevel, Entity* hurtEntity,
                     Entity* attackerEntity, bool instant)
    : ID(skillID),
      category(skillCat),
      skillLevel(newSkillLevel),
      parentEntity(hurtEntity),
      attackEntity(attackerEntity),
      statData(StatManager::GetSkillData(skillCat, skillID)),
      applyInstantly(instant) {}

void DoTEffect::InitDotVars() {
    // Without an entry there is no attack record either, and the first Update ends the effect.
    if (!statData) return;
    skillLevel = std::clamp(skillLevel, 1, SkillStats::maxSkillLevel);
    atkInfo = AttackInfo::GetInfoFromData(attackEntity, statData, skillLevel);
    firstHit = true;
    // Kept apart because Tick overwrites the flag in the record.
    baseShowDamageEffect = atkInfo->showDamageEffect;
    // A duration of 3 with an interval of 0.5 makes 6 ticks.
    damageInterval = statData->GetValue<float>(StatData::intervalStr, skillLevel);
    // An entry with no interval ticks once.
    hitCount =
        damageInterval > 0 ? Math::ToInt(statData->GetValue<float>(StatData::durStr, skillLevel) / damageInterval) : 1;
    BeginTicks(applyInstantly ? 0 : damageInterval, hitCount);
}

void DoTEffect::BeginTicks(float delay, int count) {
    // Lets derived effects call this again with another delay or count without leaving the earlier
    // stopwatch running.
    TimerService::Stop(damageStopwatchID);
    damageStopwatchID = TimerService::Begin(delay, useInterval, damageInterval, count);
}

void DoTEffect::Refresh(int hits, float time) {
    if (!useInterval) return TimerService::Refresh(damageStopwatchID, time == 0 ? damageInterval : time);
    if (hits == 0) hits = hitCount;
    // Only ever raises the count: asked for 5, an effect with 2 ticks left gets 5, and one with 6
    // left keeps them.
    if (TimerService::GetRemainingIntervals(damageStopwatchID) < hits)
        TimerService::RefreshIntervals(damageStopwatchID, hits);
}

bool DoTEffect::Update() {
    const StopwatchState state =
        atkInfo && TargetIsAlive() ? TimerService::CheckInterval(damageStopwatchID) : StopwatchState::Done;
    // If this tick kills the target, the effect still returns false here and ends at the next
    // Update.
    if (state == StopwatchState::Ready) Tick();
    if (state == StopwatchState::Done) CleanUp();
    return state == StopwatchState::Done;
}

namespace {

// Each device ticks at moments of its own, the guest its copies' too: on two devices the side that a tick comes from
// is drawn apart from the rules' streams, which both devices keep in step. Alone, it is the combat's.
Rng& TickDraws() {
    // Static, so that the sequence carries on from tick to tick; a generator made anew for each
    // call would repeat its first direction.
    static Rng own(0xd07);
    return DeviceRole::IsNetworked() ? own : Random::Of(Purpose::Combat);
}

}  // namespace

void DoTEffect::Tick() {
    // Held here, as the tick may apply this effect again and so replace the record.
    const Shared<AttackInfo> hit = atkInfo;
    // An instant first tick comes together with the hit that caused it, which has shown an impact already.
    hit->showDamageEffect = baseShowDamageEffect && !(firstHit && applyInstantly);
    // Cleared before the damage is dealt: if that applies the effect again, InitDotVars sets it to
    // true, and clearing it afterwards would undo this.
    firstHit = false;
    hit->attackerPosition = parentEntity->HurtBoxPosition();
    if (randomFacingDir) {
        const Vec2 from = TickDraws().InsideUnitCircle();
        hit->attackerPosition += from;
        // Pushes away from the drawn point: with (0.6, 0) and a multiplier of 2 the knockback is
        // (-1.2, 0). Points nearer the centre push less.
        hit->knockbackVector = -from * hit->knockbackMultiplier;
    }
    parentEntity->health->TakeDamage(*hit, attackEntity);
    if (!sfxName.empty()) PlayAtTarget(sfxName);
    OnDamageTick();
}

void DoTEffect::CleanUp() { EndVisual(visual); }

bool DoTEffect::TargetIsAlive() const {
    return parentEntity && parentEntity->health && parentEntity->health->CurrentHealthValue() > 0;
}

bool DoTEffect::IsVersusAgainstPlayer() const {
    return CombatHooks::isVersus && CombatHooks::isVersus() && parentEntity && parentEntity->health &&
           parentEntity->health->playerEntity;
}

void DoTEffect::PlayAtTarget(std::string_view audioID, bool varyPitch) const {
    if (!parentEntity) return;
    const Vec2 position = parentEntity->Position();
    varyPitch ? Feedback::PlaySoundAt(audioID, position) : Feedback::PlaySoundFromAfar(audioID, position);
}

Ref<BaseEffect> DoTEffect::SpawnVisual(std::string_view templateId, Anchor anchor) const {
    if (!parentEntity) return nullptr;
    // The target's parent, not the target itself, so the visual becomes its sibling.
    SceneObject* holder = anchor == Anchor::HurtBox ? parentEntity->Object().Parent().Get() : nullptr;
    const Vec2 position = anchor == Anchor::Feet ? parentEntity->Position() : parentEntity->HurtBoxPosition();
    const auto shown = Spawning::MakeCopy<BaseEffect>(templateId, holder, position);
    // The template must carry a BaseEffect, since the result is used unchecked. Callers get an
    // empty visual only when there is no target.
    shown->entity = parentEntity;
    return shown;
}

void DoTEffect::EndVisual(Ref<BaseEffect>& shown) {
    if (shown) shown->Disable();
    shown = nullptr;
}

// The time starts to run at construction, not in Init. As InitDotVars does nothing here, applying
// the effect again restarts the clock only through Refresh.
TimedDotEffect::TimedDotEffect(std::string_view id, Entity* target, float duration, std::string_view skillCat,
                               int level, Entity* attacker)
    : DoTEffect(skillCat, id, level, target, attacker) {
    useInterval = false;
    damageInterval = duration;
    damageStopwatchID = TimerService::Begin(duration);
}

bool TimedDotEffect::Update() {
    const bool over = IsOver();
    if (over) CleanUp();
    return over;
}

// Leaves the visual in place; the next Update finds the stopwatch done and cleans up.
void DoTEffect::Stop() { TimerService::Stop(damageStopwatchID); }
bool TimedDotEffect::IsOver() const { return !TargetIsAlive() || TimerService::Check(damageStopwatchID); }
