/*
 * Runs a spike trap through three states, Disabled, Primed and Activated. State changes go through
 * Enter, which records the state, starts its timer and plays its clip; Update polls that timer and
 * picks the next state. The mode decides where the loop halts: Trigger waits in Disabled for a
 * matching collider, Static stays in Activated once there, and Auto keeps going round.
 */
#include "rooms/hazards/floor_spike.h"

#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(FloorSpike);

void FloorSpike::Bind(Fields& f) {
    f("currentState", currentState)("mode", mode)("startTime", startTime);
    f("disabledDuration", disabledDuration)("primeDuration", primeDuration)("activeDuration", activeDuration);
}

void FloorSpike::Start() {
    Find<Attack>("AttackBox")
        ->SetAttackInfo(Enemy::globalEnemySkillCategory,
                        mode == FloorSpikeMode::Static ? "FloorSpikeStatic" : "FloorSpike");
    switch (currentState) {
        // Only this first rest gets startTime. With the default durations and a startTime of 1, an
        // Auto spike first rests for 2 + 1 = 3 and then for 2 each time, so neighbours can run out
        // of step.
        case FloorSpikeState::Disabled: return Disable(startTime);
        case FloorSpikeState::Primed: return Prime();
        case FloorSpikeState::Activated: return Activate();
    }
}

void FloorSpike::Update() {
    if (!TimerService::Check(stopwatchID)) return;
    if (currentState == FloorSpikeState::Primed) {
        Activate();
    } else if (currentState == FloorSpikeState::Disabled) {
        // In Trigger mode the end of the rest changes nothing; OnTriggerEnter primes the spike
        // without looking at the timer.
        if (mode == FloorSpikeMode::Auto) Prime();
    } else if (mode != FloorSpikeMode::Static) {
        Disable();
    }
}

void FloorSpike::OnTriggerEnter(Collider& other) {
    if (mode != FloorSpikeMode::Trigger || currentState != FloorSpikeState::Disabled) return;
    if (other.Name() == GameNumbers::allyFCStr || other.Name() == GameNumbers::enemyFCStr) Prime();
}

void FloorSpike::Disable(float additionalTime) {
    Enter(FloorSpikeState::Disabled, disabledDuration + additionalTime, "Idle");
}

void FloorSpike::Prime() {
    Enter(FloorSpikeState::Primed, primeDuration, "Activating");
    Sounds::PlayAudioWithDistance("Switch", Position(), nullptr, earshot);
}

void FloorSpike::Activate() {
    Enter(FloorSpikeState::Activated, activeDuration, "Activated");
    Sounds::PlayAudioWithDistance("FloorSpike", Position(), nullptr, earshot);
}

void FloorSpike::Enter(FloorSpikeState state, float duration, std::string_view clip) {
    currentState = state;
    stopwatchID = TimerService::Begin(duration);
    Get<SortSpriteLayer>()->SetEnabled(state == FloorSpikeState::Activated);
    Get<Animator>()->Play(clip, 0);
}
