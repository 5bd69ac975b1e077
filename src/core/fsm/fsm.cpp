/*
 * Keeps states by name and moves between them. ChangeState and ChangeNetState both end in
 * SwitchTo, which leaves the old state, resets what the new one owns and enters it. Steps run
 * through RunOwnStep, which notes whose code is running; on a machine that follows a host,
 * ChangeState uses that to hold the state instead of switching.
 */
#include "core/fsm/fsm.h"

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

const std::string& FSM::NameOf(const IState* state) {
    static const std::string none;
    return state ? state->name : none;
}

IState* FSM::Find(std::string_view stateName) const {
    IState* const* state = states.Find(stateName);
    return state ? *state : nullptr;
}

IState& FSM::Keep(std::unique_ptr<IState> state) {
    // The pointer is read before the move empties `state`. A replaced state loses its name here
    // but stays in ownedStates, so `current` may still point to it.
    states[state->name] = state.get();
    return *ownedStates.emplace_back(std::move(state));
}

IState& FSM::Add(std::unique_ptr<IState> newState) {
    if (HasState(newState->name)) throw std::invalid_argument("The FSM already has a state named " + newState->name);
    return Keep(std::move(newState));
}

IState& FSM::Replace(std::unique_ptr<IState> newState) {
    const IState& state = *newState;
    if (!HasState(state.name)) {
        throw std::invalid_argument("Attempt to replace state that is not alreadypresent in the FSM: " +
                                    ClassNameOf(typeid(state)));
    }
    return Keep(std::move(newState));
}

// False when the old state's OnExit made a change of its own, which then stands.
bool FSM::SwitchTo(IState& target) {
    // Set before OnExit, which may read it to see what follows. A change made inside OnExit runs a
    // whole switch of its own and leaves this null, which is the test below.
    nextState = target;
    if (current) current->OnExit();
    if (!nextState) return false;
    previousState = currentState;
    currentState = std::exchange(nextState, nullptr);
    current = currentState.Get();
    if (watched) ++watchedChanges;
    currentSteps = currentState->steps;
    // Reset before OnEnter, so that what OnEnter begins is not wiped.
    StateOwned::ResetAllOf(*currentState);
    RunOwnStep(&IState::OnEnter);
    return true;
}

void FSM::RunOwnStep(void (IState::*step)()) {
    IState& state = *current;
    // The outer value is put back because steps nest: if an Update changes state, the new OnEnter
    // runs inside it. Afterwards `running` is the old state again and no longer equals `current`.
    const IState* const outer = std::exchange(running, &state);
    (state.*step)();
    running = outer;
}

void FSM::ChangeState(std::string_view targetStateName, bool allowSelfTransition) {
    const bool restarts =
        allowSelfTransition || Contains(targetStateName, "Hurt") || Contains(targetStateName, "Frozen");
    if (current && current->name == targetStateName && !restarts) return;

    IState* target = Find(targetStateName);
    if (!target) return Log::Warning("{} not found!", targetStateName);
    if (FollowsHost()) {
        // Only a change that the state itself asks for makes it hold; a stray one from elsewhere leaves it be.
        if (running && running == current) holdsForHost = true;
        return;
    }
    target->OnNetEnter();
    // A change that the new state made as it began has told of itself.
    if (SwitchTo(*target) && current == target) current->OnNetStart();
}

bool FSM::ChangeNetState(std::string_view targetStateName) {
    IState* target = Find(targetStateName);
    if (!target) return false;
    // Cleared only for a known name. There is no test for the current state, so the host's word
    // restarts it.
    holdsForHost = false;
    SwitchTo(*target);
    return true;
}

void FSM::QueueChangeState(std::string_view targetStateName, bool allowSelfTransition) {
    queuedState = targetStateName;
    changeQueued = !queuedState.empty();
    if (watched) ++watchedChanges;
    queuedAllowSelfTransition = allowSelfTransition;
}

bool FSM::AnyStateUpdate() {
    if (!changeQueued) return false;
    // Copied, since a state that queues during the change would rewrite the text that ChangeState
    // is still viewing.
    ChangeState(std::string(queuedState), queuedAllowSelfTransition);
    // Cleared afterwards, which drops whatever the change itself has queued.
    QueueChangeState({});
    return true;
}

void FSM::Update() {
    // A queued change takes this frame's Update even if its name is unknown, and it is tried while
    // the state holds for the host.
    if (!AnyStateUpdate() && currentSteps & IState::UpdateStep && current && !holdsForHost) RunOwnStep(&IState::Update);
}

void FSM::FixedUpdate() {
    if (currentSteps & IState::FixedUpdateStep && current && !holdsForHost) RunOwnStep(&IState::FixedUpdate);
}

void FSM::LateUpdate() {
    if (currentSteps & IState::LateUpdateStep && current && !holdsForHost) RunOwnStep(&IState::LateUpdate);
}

void FSM::PrintAllStates() const {
    for (const auto& [name, state] : states) {
        Log::Info("** FSM.STATE: [{}] ** STATE.TYPE: [{}] **", name, ClassNameOf(typeid(*state)));
    }
}
