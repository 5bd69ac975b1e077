#include "core/timers/timer_service.h"

#include "core/timers/timer_census.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The table has a place for each value of an id's low bits.
constexpr int idMask = 0xFFFF;
// How long past its end a paused timer, or one whose ticks nobody takes, is kept.
constexpr float maxIdleTime = 300.0f;

// One entry of the timer table. The switches come last, so that an entry with its id takes half a cache line, and the
// clock's sweep over the live timers reads fewer lines.
struct ChaosTimeValues {
    float pauseTime = 0;  // the time that was left when it was paused
    float endTime = 0;    // of the whole timer, or of the current interval
    float timeVal = 0;
    float intervalTime = 0;
    int intervalsRemaining = 0;
    int charges = 0;
    bool paused = false;
    bool useInterval = false;

    float Remaining(float now) const { return paused ? pauseTime : endTime - now; }

    // The clock time before which Advance would neither change it nor drop it: a plain timer ends, an interval ticks
    // or one paused or out of ticks is given up. Charges are taken and ends moved only from outside, which wakes it.
    float Wake() const {
        const bool idles = paused || (useInterval && intervalsRemaining <= 0);
        return idles ? endTime + maxIdleTime : endTime;
    }

    // False once the entry is of no more use.
    bool Advance(float now) {
        const bool abandoned = now > endTime + maxIdleTime;
        if (paused) return !abandoned;
        if (!useInterval) return endTime > now;
        if (intervalsRemaining <= 0) return charges > 0 && !abandoned;
        if (endTime <= now) {
            endTime += intervalTime;
            --intervalsRemaining;
            ++charges;
        }
        return true;
    }
};

// Releases a backlog of time in steps no larger than a few times the recent average.
class StepSmoother {
public:
    float Release(float elapsed) {
        backlog += elapsed;
        const float step = std::min(threshold > backlog ? backlog : threshold * maxSpeed, backlog);
        backlog -= step;
        average = step * 0.1f + average * 0.9f;
        threshold = std::max(average * 3, minThreshold);
        return step;
    }

private:
    static constexpr float minThreshold = 0.05f;
    static constexpr float maxSpeed = 1.15f;

    float backlog = 0;
    float threshold = minThreshold;
    float average = minThreshold;
};

// The live timers lie side by side, in no particular order, so that the clock's pass over them is one sweep through
// memory; `places` finds one by the low bits of its id. A place holds the id of the timer there as well as where it
// lies, so that asking whether a timer still runs, as every shot does of its two in every step, reads the place alone:
// the live timers are moved about as others end, and with thousands of them the entry would be a line of its own far
// from the cache. Timers begun together have neighbouring ids, and so neighbouring places.
//
// Beside each live timer lies the time at which the clock's pass next has work with it, so that the pass reads four
// bytes of each timer that waits, where it read the whole entry. Any change to a timer from outside has it visited at
// the next pass, which works out that time again.
//
// Ids count on past the table's size, so that an owner still holding the id of a timer that ended long ago never
// reaches the one that took its place: with some twenty timers begun a frame the low bits come round within a
// minute, and a long wait (a paused timer is kept five minutes) would be overwritten, or stopped by a stale owner.
struct TimerTable {
    struct Live {
        int id;
        ChaosTimeValues timer;
    };

    // The timer that holds a place, and where it lies among the live.
    struct Place {
        int id = noTimer;
        int slot = 0;
    };

    TimerTable() : places(idMask + 1) {}

    static bool IsId(int id) { return id >= 0; }

    bool Holds(int id) const { return IsId(id) && places[id & idMask].id == id; }

    const ChaosTimeValues* Look(int id) const { return Holds(id) ? &live[places[id & idMask].slot].timer : nullptr; }

    // For a change, which the next pass works out again.
    ChaosTimeValues* Change(int id) {
        if (!Holds(id)) return nullptr;
        const int slot = places[id & idMask].slot;
        wakes[slot] = -std::numeric_limits<float>::infinity();
        return &live[slot].timer;
    }

    // False when another timer holds the place of this id.
    bool Put(int id, const ChaosTimeValues& timer) {
        Place& place = places[id & idMask];
        if (place.id == id) {
            live[place.slot].timer = timer;
            wakes[place.slot] = -std::numeric_limits<float>::infinity();
            return true;
        }
        if (place.id != noTimer) return false;
        place = {id, static_cast<int>(live.size())};
        live.push_back({id, timer});
        wakes.push_back(-std::numeric_limits<float>::infinity());
        return true;
    }

    // The next id whose place no live timer holds. Only a full table hands out one that is held, and that timer
    // is lost, as it always was.
    int NextId() {
        for (int tries = 0; tries <= idMask; ++tries) {
            currentIndex = currentIndex == std::numeric_limits<int>::max() ? 0 : currentIndex + 1;
            if (places[currentIndex & idMask].id == noTimer) break;
        }
        return currentIndex;
    }

    void Erase(int id) {
        if (Holds(id)) EraseAt(places[id & idMask].slot);
    }

    // Frees the place of this id, whoever holds it.
    void EvictFrom(int id) {
        if (places[id & idMask].id != noTimer) EraseAt(places[id & idMask].slot);
    }

    // The last timer takes the place of the one erased.
    void EraseAt(int slot) {
        places[live[slot].id & idMask].id = noTimer;
        if (slot != static_cast<int>(live.size()) - 1) {
            live[slot] = live.back();
            wakes[slot] = wakes.back();
            places[live[slot].id & idMask].slot = slot;
        }
        live.pop_back();
        wakes.pop_back();
    }

    std::vector<Live> live;
    std::vector<float> wakes;  // of each live timer, where it lies
    std::vector<Place> places;
    float currentTime = 0;
    int currentIndex = 0;
    uint64_t lost = 0;  // Times that timers were dropped before their end, other than by their owners.
    StepSmoother smoother;
};

TimerTable& Table() {
    static TimerTable table;
    return table;
}

float Now() { return Table().currentTime; }

const ChaosTimeValues* Find(int id) { return Table().Look(id); }

ChaosTimeValues* Change(int id) { return Table().Change(id); }

ChaosTimeValues* ChangeInterval(int id) {
    ChaosTimeValues* timer = Change(id);
    return timer && timer->useInterval ? timer : nullptr;
}

ChaosTimeValues PlainTimer(float duration) { return {.endTime = Now() + duration, .timeVal = duration}; }

// An entry under `noTimer` would look like a running timer to everyone who has none, and one under an id whose place
// another timer has taken now would end that one: such a holder gets a fresh id.
void Revive(int& id, float duration) {
    if (!TimerTable::IsId(id) || !Table().Put(id, PlainTimer(duration))) id = TimerService::Begin(duration);
}

}  // namespace

void TimerService::InitStopwatch() {
    // Every timer is dropped, and so lost to its owner.
    const uint64_t lost = Table().lost + 1;
    Table() = {};
    Table().lost = lost;
}

void TimerService::Update(float curTime) {
    TimerTable& table = Table();
    table.currentTime = curTime;
    // Each timer advances on its own, so the order in which they are visited changes nothing. One whose wake is still
    // ahead would come out as it was. Most only wait: their wakes are read a block at a time, which the compiler
    // compares all at once, and only a block with one due is visited timer by timer. A timer erased has the last take
    // its place, which is visited there in turn.
    constexpr size_t block = 8;
    for (size_t from = 0; from < table.live.size(); from += block) {
        if (from + block <= table.live.size()) {
            const float* const wakes = &table.wakes[from];
            int due = 0;
            for (size_t i = 0; i < block; ++i) due |= static_cast<int>(!(wakes[i] > curTime));
            if (due == 0) continue;
        }
        for (size_t slot = from; slot < std::min(from + block, table.live.size());) {
            if (table.wakes[slot] > curTime) {
                ++slot;
            } else if (ChaosTimeValues& timer = table.live[slot].timer; timer.Advance(curTime)) {
                table.wakes[slot] = timer.Wake();
                ++slot;
            } else {
                table.EraseAt(static_cast<int>(slot));
            }
        }
    }
}

int TimerService::Begin(float timeValue, bool useInterval, float intervalTime, int totalIntervals,
                        int startingCharges) {
    ChaosTimeValues timer = PlainTimer(timeValue);
    if (useInterval) {
        timer.useInterval = true;
        timer.intervalTime = intervalTime;
        timer.intervalsRemaining = totalIntervals;
        timer.charges = startingCharges;
        if (timeValue <= 0) {
            timer.endTime = Now() + intervalTime;
            --timer.intervalsRemaining;
            ++timer.charges;
        }
    }
    TimerTable& table = Table();
    const int id = table.NextId();
    if (table.places[id & idMask].id != noTimer) ++table.lost;
    table.EvictFrom(id);
    table.Put(id, timer);
    return id;
}

void TimerService::Stop(int id) { Table().Erase(id); }

void TimerService::Pause(int id) {
    ChaosTimeValues* timer = Change(id);
    if (!timer || timer->paused) return;
    timer->pauseTime = timer->endTime - Now();
    timer->paused = true;
}

void TimerService::Resume(int id) {
    ChaosTimeValues* timer = Change(id);
    if (!timer || !timer->paused) return;
    timer->endTime = Now() + timer->pauseTime;
    timer->paused = false;
}

bool TimerService::Check(int id) { return !Table().Holds(id); }

float TimerService::PlainEnd(int id) {
    const ChaosTimeValues* timer = Find(id);
    if (!timer || timer->paused || timer->useInterval) return std::numeric_limits<float>::infinity();
    return timer->endTime;
}

float TimerService::Now() { return ::Now(); }

uint64_t TimerService::Lost() { return Table().lost; }

float TimerService::NowUnlessLostSince(uint32_t lostAtStart) {
    const TimerTable& table = Table();
    return static_cast<uint32_t>(table.lost) == lostAtStart ? table.currentTime
                                                            : std::numeric_limits<float>::quiet_NaN();
}

float TimerService::GetRemainingTime(int id) {
    const ChaosTimeValues* timer = Find(id);
    return timer ? timer->Remaining(Now()) : 0;
}

float TimerService::GetTimePercentage(int id) {
    const ChaosTimeValues* timer = Find(id);
    if (!timer) return 1;
    const float span = timer->useInterval ? timer->intervalTime : timer->timeVal;
    if (span <= 0) return 1;
    const float remaining = timer->Remaining(Now());
    if (timer->useInterval && remaining > span) return 0;
    return 1 - remaining / span;
}

StopwatchState TimerService::CheckInterval(int id, bool getCharge) {
    const ChaosTimeValues* timer = Find(id);
    if (timer && getCharge && timer->charges > 0) {
        --Change(id)->charges;
        return StopwatchState::Ready;
    }
    return IntervalIsActive(id) ? StopwatchState::Running : StopwatchState::Done;
}

bool TimerService::IntervalIsActive(int id) {
    const ChaosTimeValues* timer = Find(id);
    return timer && (timer->charges > 0 || timer->intervalsRemaining > 0);
}

int TimerService::GetRemainingCharges(int id) {
    const ChaosTimeValues* timer = Find(id);
    return timer ? timer->charges : 0;
}

int TimerService::GetRemainingIntervals(int id) {
    const ChaosTimeValues* timer = Find(id);
    return timer ? timer->charges + timer->intervalsRemaining : 0;
}

void TimerService::Refresh(int& id, float timeValue) {
    if (ChaosTimeValues* timer = Change(id)) {
        timer->endTime = Now() + timeValue + timer->intervalTime;
    } else {
        Revive(id, timeValue);
    }
}

void TimerService::ReduceTimeRemaining(int id, float timeReduction) {
    if (ChaosTimeValues* timer = Change(id)) timer->endTime -= timeReduction;
}

void TimerService::RefreshIntervals(int id, int newIntervalsRemaining) {
    if (ChaosTimeValues* timer = ChangeInterval(id)) timer->intervalsRemaining = newIntervalsRemaining - timer->charges;
}

void TimerService::IncrementRemainingIntervals(int id, int incrementCount) {
    if (ChaosTimeValues* timer = ChangeInterval(id)) timer->intervalsRemaining += std::max(incrementCount, 1);
}

void TimerService::SetIntervalTime(int id, float newIntervalTime) {
    if (ChaosTimeValues* timer = ChangeInterval(id)) timer->intervalTime = newIntervalTime;
}

float TimerService::GetSimDeltaTime(float curTime) { return Table().smoother.Release(curTime - Now()); }

int TimerCensus::Live() { return static_cast<int>(Table().live.size()); }
