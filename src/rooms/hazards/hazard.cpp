/*
 * Drives traps through rest, windup and strike, and lets a room start and stop them together. In
 * FixedUpdate a timed trap carries out a queued state change or else looks at its timer, which may
 * queue the next one; virtual hooks let derived kinds add their looks and attacks. Traps on a
 * shared timer read the cycles that HandleGlobalTime moves on, so they depend on that call being
 * made regularly. A HazardTrigger reports to its HazardRoom, which toggles the traps below it.
 */
#include "rooms/hazards/hazard.h"

#include <span>

#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Hazard);
REGISTER_COMPONENT(HazardRoom);
REGISTER_COMPONENT(HazardTrigger);

namespace {

using enum Hazard::ActivationState;

struct Phase {
    Hazard::ActivationState primary, secondary;
    float length;
};

constexpr Phase standardPhases[] = {{Windup, Windup, Hazard::globalWindupTime},
                                    {Activated, Activated, Hazard::globalActivatedTime},
                                    {Deactivated, Deactivated, Hazard::globalDeactivatedTime}};
// The second half repeats the first with the groups swapped: each group winds up for 0.75, strikes
// for 2 and rests for 2.75 while the other takes its turn, a round of 5.5.
constexpr Phase alternatingPhases[] = {{Windup, Deactivated, Hazard::globalAltOpen},
                                       {Activated, Deactivated, Hazard::globalAltClosed},
                                       {Deactivated, Windup, Hazard::globalAltOpen},
                                       {Deactivated, Activated, Hazard::globalAltClosed}};
constexpr Phase rapidPhases[] = {{Windup, Activated, Hazard::gRapidTime}, {Activated, Windup, Hazard::gRapidTime}};

struct SharedCycle {
    std::span<const Phase> phases;
    Hazard::ActivationState joinState;  // Traps join in this state, so that none strikes without warning.
    Phase current{Deactivated, Deactivated, 0};
    size_t next = 0;
    int stopwatchID = noTimer;
};

// In the order of TimerType, from Global.
SharedCycle cycles[] = {{standardPhases, Deactivated}, {alternatingPhases, Deactivated}, {rapidPhases, Windup}};

// Local has no cycle and would give an index of -1, so callers rule it out first; Global finds
// entry 0.
const SharedCycle& CycleOf(Hazard::TimerType type) { return cycles[static_cast<int>(type) - 1]; }

}  // namespace

void Hazard::HandleGlobalTime() {
    for (SharedCycle& cycle : cycles) {
        // A cycle starts out with noTimer and counts on Check passing for it, or its first phase
        // would never begin.
        if (!TimerService::Check(cycle.stopwatchID)) continue;
        cycle.current = cycle.phases[cycle.next];
        cycle.next = (cycle.next + 1) % cycle.phases.size();
        cycle.stopwatchID = TimerService::Begin(cycle.current.length);
    }
}

void Hazard::Bind(Fields& f) {
    f("activationType", activationType)("timerType", timerType)("isGlobalAltPrimary", isGlobalAltPrimary);
    f("skillID", skillID)("windupTime", windupTime)("activatedTime", activatedTime)("deactivatedTime", deactivatedTime);
}

void Hazard::Awake() {
    activationCollider = Get<Collider>();
    attack = Find<Attack>("Attack");
    atkCollider = Find<Collider>("Attack");
}

void Hazard::Initialize() {
    if (attack) attack->SetAttackInfo(hazardSkillCategory, skillID);
    switch (activationType) {
        case ActivationType::Always:
            SetActivationColEnabled(false);
            SetAtkColEnabled(true);
            currentState = Activated;
            return OnActivated();
        case ActivationType::Timer:
            if (timerType == TimerType::Local) {
                currentState = Deactivated;
                instStopwatchID = TimerService::Begin(deactivatedTime);
            }
            return OnDeactivated();
        case ActivationType::Trigger:
            timerType = TimerType::Local;
            hazardTriggered = false;
            SetActivationColEnabled(true);
            SetAtkColEnabled(false);
            return OnDeactivated();
        case ActivationType::Disabled: return Disable();
    }
}

void Hazard::Disable() {
    currentState = Deactivated;
    activationType = ActivationType::Disabled;
    SetAtkColEnabled(false);
    SetActivationColEnabled(false);
    OnDeactivated();
}

void Hazard::FixedUpdate() {
    if (activationType == ActivationType::Disabled) return;
    if (activationType == ActivationType::Always) return Pulse();
    // A change queued in one step is carried out in the next, before the timer is looked at again.
    // Otherwise HandleTimer could meet the same spent timer twice and skip a state.
    if (std::exchange(queueStateChange, false)) return HandleStateChange(currentState);
    if (activationType == ActivationType::Timer || hazardTriggered) HandleTimer();
}

// Off for a single step, so that it strikes again whoever stays in it.
void Hazard::Pulse() {
    // The first call finds no pulse running, switches the collider on and starts a timer of 1.
    // When that ends, one call switches it off and the next starts over.
    if (atkTimerStarted && !TimerService::Check(atkStopwatch)) return;
    atkTimerStarted = !atkTimerStarted;
    if (atkTimerStarted) atkStopwatch = TimerService::Begin(pulseTime);
    SetAtkColEnabled(atkTimerStarted);
}

void Hazard::HandleTimer() {
    if (timerType == TimerType::Local) {
        if (TimerService::Check(instStopwatchID))
            QueueState(currentState == Deactivated ? Windup : currentState == Windup ? Activated : Deactivated);
        return;
    }
    const SharedCycle& cycle = CycleOf(timerType);
    const ActivationState shared = isGlobalAltPrimary ? cycle.current.primary : cycle.current.secondary;
    // A trap that starts while Global strikes stays at rest until the shared Deactivated phase
    // sets stateCleared, then follows into the next Windup. Without the wait it would jump
    // straight into the strike.
    if (shared == cycle.joinState) stateCleared = true;
    if (stateCleared && shared != currentState) QueueState(shared);
}

void Hazard::QueueState(ActivationState state) {
    currentState = state;
    queueStateChange = true;
}

void Hazard::HandleStateChange(ActivationState state) {
    state == Activated ? OnActivated() : state == Windup ? OnWindup() : OnDeactivated();
    SetAtkColEnabled(state == Activated);
    if (timerType == TimerType::Local) {
        const float length = state == Activated ? activatedTime : state == Windup ? windupTime : deactivatedTime;
        instStopwatchID = TimerService::Begin(length);
    }
    if (state != Deactivated) return;
    // From here a trap that was stepped on can be set off again at once; deactivatedTime does not
    // hold it back.
    hazardTriggered = false;
    SetActivationColEnabled(activationType == ActivationType::Trigger);
}

void Hazard::OnTriggerEnter(Collider& other) {
    if (activationType != ActivationType::Trigger || hazardTriggered || !Contains(other.Name(), "FloorContact")) return;
    hazardTriggered = true;
    QueueState(Windup);
    SetActivationColEnabled(false);
}

float Hazard::WindupLength() const {
    const bool local = timerType == TimerType::Local || activationType == ActivationType::Trigger;
    // The first entry serves both groups, because each table opens with a windup and the other
    // group's windup is as long: 1 for Global, 0.75 for the other two.
    return local ? windupTime : CycleOf(timerType).phases.front().length;
}

void Hazard::SetAtkColEnabled(bool enabled) const {
    if (atkCollider) atkCollider->SetEnabled(enabled);
}

void Hazard::SetActivationColEnabled(bool enabled) const {
    if (activationCollider) activationCollider->SetEnabled(enabled);
}

void HazardRoom::Start() {
    for (const Ref<Hazard>& hazard : GetAllInChildren<Hazard>()) {
        // The type is saved before Disable overwrites it. If the trap's own Start comes later, its
        // Initialize meets Disabled and leaves it dormant.
        hazards.emplace_back(hazard, hazard->activationType);
        hazard->Disable();
    }
}

void HazardRoom::AddTrigger(HazardTrigger* trigger) { triggerList.push_back(trigger); }

void HazardRoom::HazardTriggered(bool overrideShutdown) {
    if (shutdown && !overrideShutdown) return;
    isActivated = !isActivated;
    for (const auto& [hazard, type] : hazards) {
        if (!hazard) continue;
        hazard->activationType = type;
        isActivated ? hazard->Initialize() : hazard->Disable();
    }
    if (isActivated) return;
    shutdown = true;
    for (const Ref<HazardTrigger>& trigger : triggerList) {
        if (trigger) trigger->Disable();
    }
}

void HazardRoom::ForceShutdown() {
    // With this set, the toggle lands on the shutdown branch whether or not the traps were
    // running; the override gets past an earlier shutdown.
    isActivated = true;
    HazardTriggered(true);
}

void HazardTrigger::Awake() {
    // A room's tripwires lie in its group of interactables, under the room that holds the traps.
    parentHR = GetInParents<HazardRoom>(Inactive::Include);
    if (parentHR) parentHR->AddTrigger(this);
}

void HazardTrigger::Start() {
    if (!parentHR) Disable();
}

void HazardTrigger::OnTriggerEnter(Collider& other) {
    if (triggered || !parentHR || other.Name() != GameNumbers::allyFCStr || other.Tag() != "Player") return;
    // Set before the call, so that a second contact cannot toggle the room again, which would shut
    // it down for good.
    triggered = true;
    parentHR->HazardTriggered();
    Disable();
}
