/*
 * Ties timers and scratch values to their states through one shared registry, keyed by the state's
 * address. An object joins its state's list when it is built and leaves it when it is destroyed,
 * and ResetAllOf walks that list in the order of building. The timer methods pass the id they hold
 * on to TimerService.
 */
#include "core/fsm/state_owned.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/timers/timer_service.h"

class IState;

namespace {

// By state, what it owns. It outlives every state, whenever those go.
std::unordered_map<const IState*, std::vector<StateOwned*>>& Owned() {
    static auto& owned = *new std::unordered_map<const IState*, std::vector<StateOwned*>>;
    return owned;
}

}  // namespace

StateOwned::StateOwned(const IState& state) : state(state) { Owned()[&state].push_back(this); }

StateOwned::~StateOwned() {
    const auto found = Owned().find(&state);
    if (found == Owned().end()) return;
    std::erase(found->second, this);
    if (found->second.empty()) Owned().erase(found);
}

void StateOwned::ResetAllOf(const IState& state) {
    const auto found = Owned().find(&state);
    if (found == Owned().end()) return;
    // Reset must not make or destroy anything owned by the same state, since that would change the
    // list under this loop.
    for (StateOwned* owned : found->second) owned->Reset();
}

void StateTimer::Begin(float seconds) {
    // Otherwise the id of a running timer would be overwritten, and this object could no longer
    // stop it.
    Stop();
    id = TimerService::Begin(seconds);
}

void StateTimer::BeginTicks(int count, float interval, float firstDelay) {
    Stop();
    id = TimerService::Begin(firstDelay, true, interval, count);
}

StopwatchState StateTimer::Tick() const { return TimerService::CheckInterval(id); }
void StateTimer::Refresh(float seconds) { TimerService::Refresh(id, seconds); }
void StateTimer::Shorten(float seconds) const { TimerService::ReduceTimeRemaining(id, seconds); }
// The id is cleared before the service is called, so a second Stop passes noTimer.
void StateTimer::Stop() { TimerService::Stop(std::exchange(id, noTimer)); }
void StateTimer::Pause() const { TimerService::Pause(id); }
void StateTimer::Resume() const { TimerService::Resume(id); }
bool StateTimer::Done() const { return TimerService::Check(id); }
float StateTimer::Share() const { return TimerService::GetTimePercentage(id); }
float StateTimer::Remaining() const { return TimerService::GetRemainingTime(id); }
