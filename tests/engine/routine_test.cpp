/*
 * Drives coroutines and delayed calls on a small component by stepping frames, and reads from its
 * counter how far each has got. A routine counts once before its wait and once after, so 1 means
 * it is still waiting and 2 that it has resumed. Handles test true while their routine is still
 * going.
 */
#include "engine/scene/routine.h"
#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

class Runner : public Component {
public:
    Routine CountAround(Wait wait) {
        ++count;
        co_await wait;
        ++count;
        insideStep = Time::InPhysicsStep();
    }
    Routine Nest() {
        co_await CountAround(NextFrame());
        co_await StartRoutine(CountAround(Seconds(0.5f)));
        count += 10;
    }
    Routine StopSelf() {
        // Lets StartRoutine return first, so that the test has stored the handle by the time it is
        // used here.
        co_await NextFrame();
        handle.Stop();
        co_await CountAround(NextFrame());
    }
    // The routine keeps its own share of the pointer, so the use count tells whether its state has
    // been freed.
    Routine Hold(std::shared_ptr<int> held) {
        co_await Seconds(100);
        ++*held;
    }
    Routine Stumble() {
        co_await NextFrame();
        Find("Nobody")->Destroy();
    }

    int count = 0;
    bool insideStep = false;
    RoutineHandle handle;
};

TEST(Routine, RunsToItsFirstWaitAtOnceAndResumesWhenThatIsOver) {
    // Frames are a sixtieth of a second here: half a second takes 30 of them, a quarter 15.
    const std::pair<Wait, int> framesByWait[] = {
        {NextFrame(), 1}, {EndOfFrame(), 1}, {PhysicsStep(), 1}, {Seconds(0.5f), 30}, {RealSeconds(0.25f), 15}};
    for (const auto& [wait, frames] : framesByWait) {
        const Ref<Runner> runner = MakeObjectWith<Runner>();
        runner->StartRoutine(runner->CountAround(wait));
        // For waits of one frame this runs none, so the count of 1 comes from StartRoutine itself.
        RunFrames(frames - 1);
        EXPECT_EQ(runner->count, 1);
        RunFrames(1);
        EXPECT_EQ(runner->count, 2);
        EXPECT_EQ(runner->insideStep, wait.kind == Wait::Kind::PhysicsStep);
    }
}

TEST(Routine, OnlyRealTimeGoesOnInAPause) {
    const Ref<Runner> runner = MakeObjectWith<Runner>();
    Time::SetScale(0);
    const RoutineHandle game = runner->StartRoutine(runner->CountAround(Seconds(0.1f)));
    const RoutineHandle real = runner->StartRoutine(runner->CountAround(RealSeconds(0.1f)));
    RunSeconds(1);
    EXPECT_TRUE(game);
    EXPECT_FALSE(real);
}

TEST(Routine, AwaitsOthers) {
    const Ref<Runner> runner = MakeObjectWith<Runner>();
    runner->StartRoutine(runner->Nest());
    RunFrames(1);
    // One count at the start, then in a single frame the second of the first routine and the first
    // of the next.
    EXPECT_EQ(runner->count, 3);
    RunFrames(32);
    // The half second ends within 30 of these frames, giving 4, and Nest then adds its 10.
    EXPECT_EQ(runner->count, 14);
}

TEST(Routine, OutlivesDisablingButNotDeactivation) {
    const Ref<Runner> runner = MakeObjectWith<Runner>();
    const auto held = std::make_shared<int>();
    const RoutineHandle routine = runner->StartRoutine(runner->Hold(held));
    runner->SetEnabled(false);
    EXPECT_TRUE(routine);
    runner->Object().SetActive(false);
    runner->Object().SetActive(true);
    EXPECT_FALSE(routine);
    RunFrames(1);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(Routine, CanStopItselfAndEndsOnAnException) {
    const Ref<Runner> runner = MakeObjectWith<Runner>();
    runner->handle = runner->StartRoutine(runner->StopSelf());
    const RoutineHandle stumbling = runner->StartRoutine(runner->Stumble());
    ExpectError("a routine of Runner");
    RunFrames(3);
    // CountAround counts as soon as it starts, so 0 shows that StopSelf never got into it.
    EXPECT_EQ(runner->count, 0);
    EXPECT_FALSE(stumbling);
}

TEST(DelayedCall, GoesOnWhileInactiveAndCanBeCancelled) {
    const Ref<Runner> kept = MakeObjectWith<Runner>(), cancelled = MakeObjectWith<Runner>();
    for (const Ref<Runner>& runner : {kept, cancelled}) runner->CallLater(0.5f, [runner] { ++runner->count; });
    kept->Object().SetActive(false);
    cancelled->CancelCalls();
    // Well past the delay, so a count of 1 also shows that the call is not repeated.
    RunSeconds(2);
    EXPECT_EQ(kept->count, 1);
    EXPECT_EQ(cancelled->count, 0);
}

}  // namespace
