// The overdrive meter. Hits fill it and time drains it; while it is full the signature arcana is cast as the ultimate.

#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/clock.h"
#include "fx/cards/card.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/sprite_trail.h"
#include "fx/status/auras.h"
#include "game/camera/camera_shake.h"
#include "game/level_loading.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class NumVarStatMod;

namespace {

constexpr float readyLightIntensity = 4;
constexpr Vec2 cardOffset{0, 2.125f};

}  // namespace

// A value above the present one counts as a gain: it can be refused by ignoreODValMod, and it
// starts the pause that holds back the drain. This holds even at a full meter, where the clamp
// then discards the rise. Losses skip both steps.
void Player::SetOverdriveProgress(float value) {
    if (value > overdriveValue) {
        if (ignoreODValMod.CurrentValue()) return;
        odPauseStopwatch.SetIsRunning(true);
    }
    overdriveValue = Math::Clamp(value, overdriveMinValue, overdriveMaxValue);
}

// The stopwatch holds its own delay, so it is given the new value after every change of the stat.
void Player::SetODPauseValue(const NumVarStatMod& givenStatMod, bool givenStatus) {
    odPauseValStat.Modify(givenStatMod, givenStatus);
    odPauseStopwatch.SetDelay(odPauseValStat.CurrentValue());
}

void Player::ToggleOverdriveEffects(bool status) {
    playerLight->color = status ? capeColor : Color::White;
    playerLight->intensity = currentLightIntensity = status ? readyLightIntensity : initLightIntensity;
    overdriveEffects->ToggleAura(status);
    spriteTrail->Toggle(status);
}

void Player::SetOutlines(Color inner, Color outer) const {
    SpriteMaterial().outlineColor = inner;
    SpriteMaterial().outlineColor2 = outer;
}

// Runs the meter in a fixed order: release a finished ultimate, begin or end the full state, try
// to cast, then drain. Beginning and ending return at once, so casting and draining wait for the
// next call.
void Player::HandleOverdrive() {
    WatchUltimate();
    if (!overdriveReady && overdriveValue >= overdriveMaxValue) return BeginOverdrive();
    // This also finishes a cast that emptied the meter, since CastUltimate sets the value and
    // leaves overdriveReady alone.
    if (overdriveReady && overdriveValue <= overdriveMinValue) {
        EndOverdrive();
        if (!IsChangingScene() && Time::Scale() >= 1) Sounds::PlayAudio("PlayerOverdriveExpire");
        return;
    }
    if (overdriveReady) {
        // An ultimate that is under way stays the one to watch, whatever happens to the slots.
        if (!overdriveSkillRef) overdriveSkillRef = GetSignatureSkill();
        // The press test comes first because it rejects an empty overdriveSkillRef, which
        // CanCastUltimate dereferences without a check.
        if (UltimateIsPressed() && CanCastUltimate()) {
            // The flag stands for the partner's button, so it is cleared before the cast; left
            // set, it would read as pressed again.
            if (const auto own = BattleServerManager::ObjectOf(playerID)) own->isMaxSkill = false;
            if (overdriveResetsCD.CurrentValue()) ResetPlayerCooldowns(true);
            if (overdriveForceInstead.CurrentValue()) return SpendOverdriveWithoutCast();
            CastUltimate();
        }
    }
    // Nothing drains during the pause after a gain or once the meter is at its minimum.
    if (odPauseStopwatch.IsRunning() || overdriveValue <= overdriveMinValue) return;
    const SyncedNumVarStat& decayRate = overdriveReady ? overdriveActiveDecayRate : overdriveBuildDecayRate;
    // The rate is per second: at a rate of 10, a step of 0.02 s takes 0.2 off the meter. The value
    // falls, so SetOverdriveProgress does not take it for a gain.
    SetOverdriveProgress(overdriveValue - Time::Delta() * decayRate.CurrentValue());
}

// Lets go of the watched skill as soon as it is not the current state. HandleOverdrive then
// fetches the signature skill afresh while the meter is ready, so a change of slots is picked up
// between casts.
void Player::WatchUltimate() {
    if (!overdriveSkillRef) return;
    if (overdriveSkillRef->IsCurrent()) {
        if (overdriveCard) overdriveCard->SetPosition(Position() + cardOffset);
        return;
    }
    // Clears the reference and the ultimate mark together, so that a later ordinary cast of the
    // same skill does not count as an ultimate.
    std::exchange(overdriveSkillRef, nullptr)->isUltimate = false;
    if (overdriveCard) overdriveCard->ForceFadeOut();
}

void Player::BeginOverdrive() {
    overdriveReady = true;
    overdriveEventHandlers(true, false);
    ToggleOverdriveEffects(true);
    overdriveEffects->Burst(10, true, false);
    SetOutlines(OutlineColor, OutlineColor2);
    if (const Ref<SkillState> signature = GetSignatureSkill()) signature->cooldownRef->Reset();
    // Each new fill allows the second use again.
    overdriveDoubleUsed = false;
}

// The handlers learn whether the meter ran out by itself. Code that spends it sets
// overdriveTimedOut to false beforehand, and the flag goes back to true here for the next time.
void Player::EndOverdrive() {
    overdriveReady = false;
    overdriveEventHandlers(false, overdriveTimedOut);
    ToggleOverdriveEffects(false);
    SetOutlines(OutlineColorDisabled, OutlineColor2Disabled);
    overdriveTimedOut = true;
}

// Ends the state at once instead of waiting for HandleOverdrive. As overdriveReady is then false,
// the expiry branch there does not run and play the sound a second time.
void Player::ForceOverdriveExpire() {
    overdriveValue = overdriveMinValue;
    overdriveTimedOut = false;
    EndOverdrive();
    Sounds::PlayAudio("PlayerOverdriveExpire");
}

// The local player needs the skill in a slot and its button held. For a partner, the flag on that
// player's transport object takes the place of the button.
bool Player::UltimateIsPressed() {
    if (!overdriveSkillRef) return false;
    if (IsLocal()) return overdriveSkillRef->SetSkillSlot() >= 0 && overdriveSkillRef->IsButtonHeld();
    const Ref<TransportObject> partner = BattleServerManager::ObjectOf(playerID);
    return partner && partner->isMaxSkill;
}

bool Player::CanCastUltimate() const {
    return !airborneStat.CurrentValue() && overdriveSkillRef->IsOverdriveReady() && !overdriveSkillRef->IsCurrent() &&
           IsAvailable() && !InInterruptState() && health->CurrentHealthValue() > 0;
}

// Whether a relic keeps the meter full for one more use.
bool Player::UseSecondOverdrive() {
    // The stat is tested first, so without it overdriveDoubleUsed stays untouched. With it, the
    // first call marks the use and returns true, and later calls return false until BeginOverdrive
    // clears the mark.
    if (!overdriveDoubleStat.CurrentValue() || std::exchange(overdriveDoubleUsed, true)) return false;
    odPauseStopwatch.SetIsRunning(true);
    return true;
}

// Announces and spends the meter as a cast would, but starts no skill. The healing follows even
// when the second use keeps the meter full.
void Player::SpendOverdriveWithoutCast() {
    SendMaxSkill();
    if (!UseSecondOverdrive()) ForceOverdriveExpire();
    if (!overdriveHealsInstead.CurrentValue()) return;
    health->RestoreHealth(overdriveHealValue);
    Sounds::PlayAudio("Powerup");
    ShowHealEffect();
}

void Player::CastUltimate() {
    // What the ultimate draws, both devices draw alike: the caster's device draws its seed and sends it, and the other
    // device's copy took it as the word came.
    if (BattleServerManager::IsNetworked() && IsLocal()) overdriveSkillRef->SeedCastDraws(OwnDraws().Next());
    SendMaxSkill();
    TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    health->SetInvulnerabilityDuration(overdriveInvincibleTime, false);
    overdriveEffects->Burst();
    dustEmitter->EmitCircle(80, 1.5f, 22);
    // Marked before the state change is queued, so the skill already counts as an ultimate when it
    // is entered.
    overdriveSkillRef->isUltimate = true;
    fsm->QueueChangeState(overdriveSkillRef->name);
    ShakeCamera();

    if (UseSecondOverdrive()) return;
    // Drawn from the cast's seeded draws, so that both devices agree on whether the meter is kept.
    // With a raffle stat of 0.25, a draw of 0.1 keeps it and a draw of 0.4 empties it.
    if (overdriveMultiStat.CurrentValue() &&
        overdriveRaffleStat.CurrentValue() > overdriveSkillRef->CastDraws().Value()) {
        odPauseStopwatch.SetIsRunning(true);
    } else {
        // Written directly; the next HandleOverdrive sees the empty meter and ends the state, with
        // overdriveTimedOut telling the handlers that it was spent.
        overdriveValue = overdriveMinValue;
        overdriveTimedOut = false;
    }
}
