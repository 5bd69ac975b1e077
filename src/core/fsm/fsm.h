#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "core/fsm/state.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"

// A state machine that is driven by names. The names are also how the rest of the game reads an actor: it looks for
// "Dead", "Hurt", "Fall", "Frozen" or "Paused" in the current one.
//
//     fsm = Shared<FSM>::Make("Idle");
//     fsm->AddState<IdleState>("Idle", this);
//     fsm->AddState<Entity::HurtState>("Hurt", this).playHurtAnim = false;
//     fsm->ChangeState(fsm->defaultStateName);
//
// A crowd's machines are stepped in every frame, each one cold: a machine starts on a cache line of its own, which
// holds all that a step reads.
class alignas(64) FSM : public Referable {
public:
    explicit FSM(std::string_view defaultState = {}) : defaultStateName(defaultState) {}

    // Makes an S from (name, machine, owner, args...). A name that is taken throws std::invalid_argument.
    template <class S, class Owner, class... Args>
    S& AddState(std::string_view stateName, Owner* owner, Args&&... args) {
        return AddState(std::make_unique<S>(std::string(stateName), this, owner, std::forward<Args>(args)...));
    }
    template <class S>
    S& AddState(std::unique_ptr<S> newState) {
        KnowSteps(*newState);
        return static_cast<S&>(Add(std::move(newState)));
    }
    // The same, in place of the state of that name; it throws if there is none. The old state stays in memory.
    template <class S, class Owner, class... Args>
    S& ReplaceState(std::string_view stateName, Owner* owner, Args&&... args) {
        return ReplaceState(std::make_unique<S>(std::string(stateName), this, owner, std::forward<Args>(args)...));
    }
    template <class S>
    S& ReplaceState(std::unique_ptr<S> newState) {
        KnowSteps(*newState);
        return static_cast<S&>(Replace(std::move(newState)));
    }

    bool HasState(std::string_view stateName) const { return states.contains(stateName); }
    // Empty if there is no such state, or if it is not an S.
    template <class S = IState>
    Ref<S> GetState(std::string_view stateName) const {
        return dynamic_cast<S*>(Find(stateName));
    }
    const OrderedMap<std::string, IState*>& States() const { return states; }

    // Changes at once. Changing to the current state does nothing unless it is allowed or the name contains "Hurt" or
    // "Frozen".
    void ChangeState(std::string_view targetStateName, bool allowSelfTransition = false);
    // Changes at the owner's next frame, in place of that frame's Update. A later request replaces an earlier one.
    void QueueChangeState(std::string_view targetStateName, bool allowSelfTransition = false);
    // The host's word for a guest's copy of an enemy. False, with no change, for a name that the machine lacks.
    [[nodiscard]] bool ChangeNetState(std::string_view targetStateName);

    // Makes the queued change, if there is one, and says so.
    bool AnyStateUpdate();
    // For the owner's callbacks. Update is AnyStateUpdate or else the current state's Update.
    void Update();
    void FixedUpdate();
    void LateUpdate();

    // The current state, or none before the first change.
    IState* Current() const { return current; }
    // Each is "" when there is no such state.
    const std::string& CurrentStateName() const { return NameOf(current); }
    const std::string& PreviousStateName() const { return NameOf(previousState); }
    const std::string& NextStateName() const { return NameOf(nextState); }
    // Whether the current state's name contains the text.
    bool IsIn(std::string_view part) const { return current && Contains(current->name, part); }

    void PrintAllStates() const;

    // The first line: what each step reads, the queue's test among it. The rest is read as states change.
    Ref<IState> currentState;

private:
    // The same state for the machine's own reads. A machine's states live as long as it does, so these need not ask
    // the table of the living whether it still is, which in a crowd is a cold line of its own for each machine.
    IState* current = nullptr;
    const IState* running = nullptr;
    // The steps of the current state, kept here so that a step it lacks is passed over without reading the state.
    uint8_t currentSteps = 0;
    // Whether a change waits in `queuedState`, whose length lies on the next line.
    bool changeQueued = false;
    bool watched = false;
    inline static uint64_t watchedChanges = 0;

public:
    bool queuedAllowSelfTransition = false;
    // This is a guest's copy of the host's enemy: only ChangeNetState changes it.
    bool isNetEnemy = false;
    // A guest's copy that no proxy has bound yet: it keeps the state that it was made in, choosing nothing for itself,
    // until the host's word comes. Unlike a bound copy it is not removed for want of a proxy, unless it was summoned.
    bool awaitsHost = false;
    // A copy whose own state has asked to move on holds there, running none of that state's steps, until the host's
    // word: its timers run out and its conditions come true on its own clock, and it would otherwise do again every
    // frame what the state does on its way out (a sound, a shot, a choice of what comes next).
    bool holdsForHost = false;

    // The change that waits for the owner's next frame, if any.
    const std::string& QueuedStateName() const { return queuedState; }
    // Whether there is one, read from the first line alone.
    bool ChangeQueued() const { return changeQueued; }
    Ref<IState> previousState;
    Ref<IState> nextState;  // Only set while the old state's OnExit runs.
    // Where the actor returns to after being hurt, frozen and the like.
    std::string defaultStateName;

    bool FollowsHost() const { return isNetEnemy || awaitsHost; }

    // A watch over machines that stand still, which so need not read each of them while none has changed: while a
    // machine is watched, each change of its state and each change queued or cleared counts among WatchedChanges.
    void SetWatched(bool on) { watched = on; }
    static uint64_t WatchedChanges() { return watchedChanges; }

private:
    static const std::string& NameOf(const IState* state);

    // Only a state that is an S and nothing more has just the steps of an S.
    template <class S>
    static void KnowSteps(S& state) {
        if (typeid(state) == typeid(S)) state.steps = IState::StepsOf<S>();
    }

    std::string queuedState;

    IState* Find(std::string_view stateName) const;
    IState& Add(std::unique_ptr<IState> newState);
    IState& Replace(std::unique_ptr<IState> newState);
    IState& Keep(std::unique_ptr<IState> state);
    bool SwitchTo(IState& target);
    // Runs one of the current state's own steps, so that a change that the state asks for can be told from others'.
    void RunOwnStep(void (IState::*step)());

    OrderedMap<std::string, IState*> states;
    std::vector<std::unique_ptr<IState>> ownedStates;
};
