// Health that comes back by itself after a while unhurt, and health that drains away. Relics and outfits switch both.

#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/pickups/orbs.h"

void Player::OnRegenStatChanged() {
    regenEnabled = healthRegenStat.CurrentValue();
    // Switched off, both flags read as done; switched on, both are cleared so that a new wait can
    // begin.
    regenStarted = regenCompleted = !regenEnabled;
    health->takeDamageEventHandlers.Set(regenEnabled, this, &Player::StopRegenEvent);
    regenEnabled ? StopRegenEvent() : health->shieldStat.SetCurrentValue(0);
}

// Any damage reported while regeneration is on lands here. It clears the progress and the timer,
// so the next HandleHealthRegen starts over with the full delay.
void Player::StopRegenEvent() {
    regenStarted = regenCompleted = regenEffectPlayed = false;
    TimerService::Stop(regenStopwatchID);
    StopRegenEffect();
}

void Player::StopRegenEffect() {
    // The reference is emptied before the effect is stopped, so repeated calls do nothing more.
    if (const Ref<ParticleEffect> effect = std::exchange(regenEffect, nullptr)) effect->Stop();
}

void Player::HandleHealthRegen() {
    if (!regenEnabled || regenCompleted || IsDead()) return StopRegenEffect();
    const int missing = Math::ToInt(health->healthStat.ModifiedValue()) - health->CurrentHealthValue();
    if (missing <= 0) return StopRegenEffect();
    if (!std::exchange(regenStarted, true)) {
        // Begun once per stretch; the number of points missing is fixed at this moment.
        regenStopwatchID = TimerService::Begin(regenDelay, true, regenInterval, missing);
        regenAudioInterval = 0;
    }
    switch (TimerService::CheckInterval(regenStopwatchID)) {
        case StopwatchState::Done: return OnRegenCompleted();
        case StopwatchState::Running: return;
        case StopwatchState::Ready: RegenOnePoint();
    }
    // missing was measured before the point was added, so 1 means health is now full: 99 of 100
    // has become 100. Without this, the next call would return at missing <= 0 and skip the
    // completion sound and effect.
    if (missing == 1) OnRegenCompleted();
}

void Player::RegenOnePoint() {
    constexpr int pointsPerSound = 5;
    health->SetCurrentHealthValue(health->CurrentHealthValue() + 1);
    // Sounds on the 5th, 10th, 15th point and so on.
    if (++regenAudioInterval % pointsPerSound == 0) Sounds::PlayAudio("HealRegen");
    // The rest belongs to the first point of a stretch; StopRegenEvent clears the flag.
    if (std::exchange(regenEffectPlayed, true)) return;
    Sounds::PlayAudio("Heal");
    ShowHealEffect();
    regenEffect = PlayEffect("RegenEffect", {.emissionRate = 40, .followTransform = Object()});
}

void Player::OnRegenCompleted() {
    StopRegenEffect();
    regenCompleted = true;
    Sounds::PlayAudio("FullHealth");
    ShowHealEffect();
}

void Player::ShowHealEffect() {
    Instantiate(HealthPowerup::EffectTemplate(), {.position = Position(), .parent = &Object()});
}

void Player::HandleHealthDegen() {
    if (!degenHealth.CurrentValue() || RunCounters::pauseTimer || degenStopwatch.IsRunning()) return;
    // The stopwatch paces the drain and restarts even when no damage follows.
    degenStopwatch.SetIsRunning(true);
    // At 1 health the drain deals no more damage.
    if (health->CurrentHealthValue() > 1) health->TakeDamage(*degenAtkInfo);
}
