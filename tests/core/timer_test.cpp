#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"

namespace {

using Timers = TimerService;

class Timer : public testing::Test {
    void SetUp() override { Timers::InitStopwatch(); }
};

TEST_F(Timer, APlainTimerEndsAtTheFirstUpdateThatReachesItsEnd) {
    const int instant = Timers::Begin(0);
    const int second = Timers::Begin(1);
    EXPECT_FALSE(Timers::Check(instant));

    Timers::Update(0.25f);
    EXPECT_TRUE(Timers::Check(instant));
    EXPECT_EQ(Timers::GetRemainingTime(second), 0.75f);
    EXPECT_EQ(Timers::GetTimePercentage(second), 0.25f);

    Timers::Update(1);
    EXPECT_TRUE(Timers::Check(second));
    EXPECT_EQ(Timers::GetTimePercentage(second), 1);
}

// A watch over many timers tells from the clock alone when one ends, so the end must be exactly where Check turns.
TEST_F(Timer, APlainTimersEndIsTheFirstClockTimeAtWhichItHasEnded) {
    Timers::Update(0.1f);
    const int id = Timers::Begin(0.3f), paused = Timers::Begin(1), ticks = BeginTicks(2, 0.5f);
    Timers::Pause(paused);
    const float end = Timers::PlainEnd(id);
    EXPECT_EQ(Timers::PlainEnd(paused), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Timers::PlainEnd(ticks), std::numeric_limits<float>::infinity());
    for (const float now : {std::nextafter(end, 0.0f), end}) {
        Timers::Update(now);
        EXPECT_EQ(Timers::Check(id), !(end > Timers::Now())) << now;
    }
    EXPECT_TRUE(Timers::Check(id));

    // A timer that the table drops for another, or with all the rest, is counted as lost.
    const uint64_t lost = Timers::Lost();
    for (int i = 0; i <= 0xFFFF; ++i) Timers::Begin(5);
    EXPECT_GT(Timers::Lost(), lost);
    const uint64_t full = Timers::Lost();
    Timers::InitStopwatch();
    EXPECT_GT(Timers::Lost(), full);
}

TEST_F(Timer, AnIntervalTimerWithoutDelayTicksAtOnceAndCatchesUpOneTickPerUpdate) {
    const int id = Timers::Begin(0, true, 0.5f, 3);
    EXPECT_EQ(Timers::CheckInterval(id), StopwatchState::Ready);
    EXPECT_EQ(Timers::CheckInterval(id), StopwatchState::Running);

    Timers::Update(5);
    EXPECT_EQ(Timers::GetRemainingCharges(id), 1);
    Timers::Update(5);
    Timers::Update(5);
    EXPECT_EQ(Timers::CheckInterval(id, false), StopwatchState::Running);
    EXPECT_EQ(Timers::CheckInterval(id), StopwatchState::Ready);
    EXPECT_EQ(Timers::CheckInterval(id), StopwatchState::Ready);
    EXPECT_EQ(Timers::CheckInterval(id), StopwatchState::Done);
    Timers::Update(5);
    EXPECT_TRUE(Timers::Check(id));
}

TEST_F(Timer, ADelayedIntervalTimerShowsNoProgressUntilItsLastIntervalBeforeTheTick) {
    const int id = Timers::Begin(1, true, 0.5f, 3);
    Timers::Update(0.25f);
    EXPECT_EQ(Timers::GetTimePercentage(id), 0);
    Timers::Update(0.75f);
    EXPECT_EQ(Timers::GetTimePercentage(id), 0.5f);
    EXPECT_EQ(Timers::GetRemainingIntervals(id), 3);
}

TEST_F(Timer, APausedTimerKeepsItsTimeUntilItIsForgotten) {
    const int resumed = Timers::Begin(2);
    const int forgotten = Timers::Begin(2);
    Timers::Pause(resumed);
    Timers::Pause(forgotten);
    Timers::Update(10);
    Timers::Pause(resumed);
    Timers::Resume(resumed);
    Timers::Update(11);
    EXPECT_EQ(Timers::GetRemainingTime(resumed), 1);
    EXPECT_EQ(Timers::GetRemainingTime(forgotten), 2);
    Timers::Update(303);
    EXPECT_TRUE(Timers::Check(forgotten));
}

// The clock passes over a timer until it has work with it; a change from outside must be seen at the very next Update.
TEST_F(Timer, ATimerChangedWhileItWaitsIsSeenAtTheNextUpdate) {
    const int cut = Timers::Begin(10), resumed = Timers::Begin(1), lastTick = BeginTicks(1, 0.5f),
              untold = BeginTicks(3, 5, 5);
    Timers::Pause(resumed);
    Timers::Update(1);
    Timers::Update(2);
    for (const int id : {cut, resumed, lastTick, untold}) ASSERT_FALSE(Timers::Check(id)) << id;

    Timers::ReduceTimeRemaining(cut, 9);
    Timers::Resume(resumed);
    EXPECT_EQ(Timers::CheckInterval(lastTick), StopwatchState::Ready);
    Timers::RefreshIntervals(untold, 0);
    Timers::Update(2.5f);
    EXPECT_TRUE(Timers::Check(cut));
    EXPECT_TRUE(Timers::Check(lastTick));
    EXPECT_TRUE(Timers::Check(untold));
    EXPECT_FALSE(Timers::Check(resumed));
    Timers::Update(3);
    EXPECT_TRUE(Timers::Check(resumed));
}

TEST_F(Timer, TimersThatEndOrStopInAnyOrderLeaveTheOthersAsTheyWere) {
    struct Started {
        int id;
        float duration;
    };
    std::vector<Started> timers;
    for (int i = 0; i < 200; ++i) {
        const float duration = static_cast<float>((i * 37) % 50) / 10;
        timers.push_back({Timers::Begin(duration), duration});
    }
    for (size_t i = 0; i < timers.size(); i += 9) {
        Timers::Stop(timers[i].id);
        timers[i].duration = 0;
    }
    for (float now = 0.25f; now <= 5; now += 0.25f) {
        Timers::Update(now);
        for (const auto& [id, duration] : timers) {
            ASSERT_EQ(Timers::Check(id), duration <= now) << id << " at " << now;
            ASSERT_EQ(Timers::GetRemainingTime(id), duration <= now ? 0 : duration - now) << id << " at " << now;
        }
    }
}

TEST_F(Timer, IdsCountOnPastTheTableSoThatAStaleOwnerNeverReachesAnotherTimer) {
    const int ended = Timers::Begin(0.5f);
    const int longWait = Timers::Begin(600);
    Timers::Update(1);
    ASSERT_TRUE(Timers::Check(ended));

    // Far more timers than the table has places come and go, as a minute of a crowded fight makes them.
    // They stop where the next id falls in the place that the ended one had.
    int last = ended;
    for (int i = 0; i < 0x2FFFF || ((last + 1) & 0xFFFF) != (ended & 0xFFFF); ++i) {
        last = Timers::Begin(0.1f);
        ASSERT_NE(last, noTimer);
        ASSERT_NE(last, longWait);
        Timers::Stop(last);
    }
    const int fresh = Timers::Begin(5);
    ASSERT_EQ(fresh & 0xFFFF, ended & 0xFFFF) << "the new timer should take the place of the one that ended";
    EXPECT_FALSE(Timers::Check(longWait));
    EXPECT_FLOAT_EQ(Timers::GetRemainingTime(longWait), 599);

    // The owner of the timer that ended still reads it as ended, and stopping or refreshing it touches no other.
    EXPECT_TRUE(Timers::Check(ended));
    Timers::Stop(ended);
    EXPECT_FALSE(Timers::Check(fresh));
    int revived = ended;
    Timers::Refresh(revived, 2);
    EXPECT_FALSE(Timers::Check(revived));
    EXPECT_FLOAT_EQ(Timers::GetRemainingTime(fresh), 5);
    EXPECT_FLOAT_EQ(Timers::GetRemainingTime(longWait), 599);
}

TEST_F(Timer, AFullTableStillHandsOutIdsThatAreNeverNoTimer) {
    for (int i = 1; i <= 0xFFFF + 2; ++i) ASSERT_NE(Timers::Begin(1), noTimer);
}

TEST_F(Timer, RefreshingAStopwatchThatNeverRanDoesNotStartEveryoneElses) {
    Stopwatch refreshed(2), bystander;
    refreshed.Refresh();
    EXPECT_TRUE(refreshed.IsRunning());
    EXPECT_FALSE(bystander.IsRunning());

    const int id = refreshed.ID();
    Timers::Update(3);
    refreshed.Refresh();
    EXPECT_EQ(refreshed.ID(), id);
    EXPECT_EQ(Timers::GetRemainingTime(id), 2);
}

// A stopwatch that keeps its timer's end must answer exactly as one that reads the table, step by step: as it begins,
// runs, ends, is stopped and begun again, with a delay that ends as it begins, and after the table loses timers.
TEST_F(Timer, AKeptStopwatchAnswersAsAStopwatchDoes) {
    for (const float delay : {0.3f, 0.0f, 1e-9f}) {
        Timers::InitStopwatch();
        Timers::Update(0.1f);
        Stopwatch read(delay);
        KeptStopwatch kept(delay);
        const auto agree = [&](const char* when) {
            EXPECT_EQ(kept.IsRunning(), read.IsRunning()) << when << " after " << delay;
            const float share = kept.TimePercentage(), expected = read.TimePercentage();
            EXPECT_EQ(std::bit_cast<uint32_t>(share), std::bit_cast<uint32_t>(expected)) << when << ": " << share;
        };
        const auto both = [&](auto&& change) {
            change(read);
            change(kept);
        };
        agree("before it begins");
        both([](auto& watch) { watch.SetIsRunning(true); });
        agree("as it begins");
        const float end = Timers::PlainEnd(read.ID());
        for (const float now : {0.2f, std::nextafter(end, 0.0f), end, end + 1}) {
            if (!(now > Timers::Now())) continue;
            Timers::Update(now);
            agree("as the clock runs");
        }
        both([](auto& watch) { watch.SetDelay(0.5f, true, true); });
        Timers::Update(end + 1.25f);
        agree("begun again");
        both([](auto& watch) { watch.SetIsRunning(false); });
        agree("stopped");
        both([](auto& watch) { watch.SetIsRunning(true); });
        for (int i = 0; i <= 0xFFFF; ++i) Timers::Begin(5);
        agree("once the full table has handed its id on");
        Timers::InitStopwatch();
        agree("once every timer is dropped");
    }
}

}  // namespace
