#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "support/engine_fixture.h"

namespace {

class Actor : public Component {
public:
    std::string diary;
};

class Noting : public State<Actor> {
public:
    using State::State;
    void OnEnter() override { parent->diary += Format("+{} ", name); }
    void Update() override { parent->diary += Format("{} ", name); }
    void OnExit() override {
        parent->diary += Format("-{}>{} ", name, fsm->NextStateName());
        if (!detour.empty()) fsm->ChangeState(std::exchange(detour, {}));
    }
    std::string detour;
};

// Ends by itself: it takes its last step and asks to move on.
class Finishing : public State<Actor> {
public:
    using State::State;
    void Update() override {
        parent->diary += "done ";
        fsm->ChangeState("Run");
    }
};

class StateMachine : public testing::Test {
protected:
    StateMachine() {
        for (const char* name : {"Idle", "Run", "EnemyHurt"}) fsm.AddState<Noting>(name, actor.Get());
        fsm.ChangeState("Idle");
        Diary();
    }
    std::string Diary() { return std::exchange(actor->diary, {}); }

    Ref<Actor> actor = MakeObjectWith<Actor>();
    FSM fsm{"Idle"};
};

TEST_F(StateMachine, OnlyHurtAndFrozenStatesRestartUnasked) {
    fsm.ChangeState("Idle");
    fsm.ChangeState("Nowhere");
    EXPECT_EQ(Diary(), "");
    fsm.ChangeState("Idle", true);
    EXPECT_TRUE(fsm.currentState->WasReentered());
    fsm.ChangeState("EnemyHurt");
    fsm.ChangeState("EnemyHurt");
    EXPECT_EQ(Diary(), "-Idle>Idle +Idle -Idle>EnemyHurt +EnemyHurt -EnemyHurt>EnemyHurt +EnemyHurt ");
    EXPECT_EQ(fsm.NextStateName(), "");
}

TEST_F(StateMachine, TheLastQueuedChangeTakesThePlaceOfOneUpdate) {
    fsm.QueueChangeState("EnemyHurt");
    fsm.QueueChangeState("Run");
    fsm.Update();
    fsm.Update();
    EXPECT_EQ(Diary(), "-Idle>Run +Run Run ");
}

TEST_F(StateMachine, AChangeMadeWhileLeavingStands) {
    fsm.GetState<Noting>("Idle")->detour = "EnemyHurt";
    fsm.ChangeState("Run");
    EXPECT_EQ(fsm.CurrentStateName(), "EnemyHurt");
    EXPECT_EQ(fsm.PreviousStateName(), "Idle");
    EXPECT_FALSE(Contains(Diary(), "+Run"));
}

TEST_F(StateMachine, AGuestsEnemyFollowsOnlyTheHostAndSurvivesAnUnknownName) {
    fsm.isNetEnemy = true;
    fsm.ChangeState("Run");
    EXPECT_FALSE(fsm.ChangeNetState("Nowhere"));
    EXPECT_EQ(Diary(), "");
    EXPECT_TRUE(fsm.ChangeNetState("Run"));
    EXPECT_EQ(fsm.CurrentStateName(), "Run");
}

// A copy's state ran out on the copy's own clock, before the host's word, and took its last step again every frame.
TEST_F(StateMachine, AGuestsCopyEndsAStateOnceAndHoldsThereUntilTheHostsWord) {
    fsm.AddState<Finishing>("Swing", actor.Get());
    for (bool FSM::*copy : {&FSM::isNetEnemy, &FSM::awaitsHost}) {
        fsm.*copy = true;
        ASSERT_TRUE(fsm.ChangeNetState("Swing"));
        Diary();
        for (int frame = 0; frame < 4; ++frame) {
            fsm.Update();
            fsm.FixedUpdate();
            fsm.LateUpdate();
        }
        EXPECT_EQ(Diary(), "done ");
        EXPECT_EQ(fsm.CurrentStateName(), "Swing");

        // A change that another asks for does not make it hold.
        ASSERT_TRUE(fsm.ChangeNetState("Idle"));
        fsm.ChangeState("Run");
        fsm.Update();
        fsm.Update();
        EXPECT_EQ(Diary(), "+Idle Idle Idle ");
        fsm.*copy = false;
    }
}

TEST_F(StateMachine, AStateIsAddedOnceAndCanBeReplacedEvenWhileItRuns) {
    EXPECT_THROW(fsm.AddState<Noting>("Idle", actor.Get()), std::invalid_argument);
    EXPECT_THROW(fsm.ReplaceState<Noting>("Nowhere", actor.Get()), std::invalid_argument);
    fsm.ReplaceState<State<Actor>>("Idle", actor.Get());
    fsm.ChangeState("Run");
    fsm.ChangeState("Idle");
    EXPECT_EQ(Diary(), "-Idle>Run +Run -Run>Idle ");
}

// A state's timer and scratch values are its own: however it was left, on entry they are as new, and what its OnEnter
// sets stands.
class Winding : public State<Actor> {
public:
    using State::State;
    struct Run {
        int swings = 0;
        bool struck = false;
    };
    void OnEnter() override {
        EXPECT_TRUE(windup.Done());
        EXPECT_EQ(run->swings, 0);
        EXPECT_FALSE(run->struck);
        ++run->swings;
    }
    StateTimer windup{*this};
    Fresh<Run> run{*this};
};

TEST_F(StateMachine, AStatesOwnTimersAndScratchStartAfreshAtEachEntry) {
    TimerService::InitStopwatch();
    Winding& wind = fsm.AddState<Winding>("Wind", actor.Get());
    fsm.ChangeState("Wind");
    float clock = 0;
    for (const bool byWayOfIdle : {false, true}) {
        wind.windup.Begin(5);
        wind.run->struck = true;
        TimerService::Update(clock += 1);
        EXPECT_FLOAT_EQ(wind.windup.Share(), 0.2f);
        if (byWayOfIdle) fsm.ChangeState("Idle");
        fsm.ChangeState("Wind", true);
        EXPECT_EQ(wind.run->swings, 1);
    }
}

// A state built on another keeps its values beside the base's, and each entry puts both back; values made AsItBegins
// hold what the last run left while an entry turns the run down, and start afresh only where a run begins.
class Volley : public State<Actor> {
public:
    using State::State;
    struct Shot {
        int loosed = 0;
    };
    Fresh<Shot> shot{*this};
};

class PickyVolley : public Volley {
public:
    using Volley::Volley;
    struct Run {
        int aims = 0;
    };
    void OnEnter() override {
        if (!refuses) run.Begin();
    }
    Fresh<Run> run{*this, Fresh<Run>::AsItBegins{}};
    bool refuses = false;
};

TEST_F(StateMachine, ABaseAndItsKindEachStartAfreshAndARunTurnedDownKeepsTheLastOnesValues) {
    PickyVolley& volley = fsm.AddState<PickyVolley>("Volley", actor.Get());
    const auto reenterAfter = [&](int loosed, int aims, bool refuses) {
        volley.shot->loosed = loosed;
        volley.run->aims = aims;
        volley.refuses = refuses;
        fsm.ChangeState("Volley", true);
    };
    fsm.ChangeState("Volley");
    reenterAfter(3, 2, true);
    EXPECT_EQ(volley.shot->loosed, 0);
    EXPECT_EQ(volley.run->aims, 2);
    reenterAfter(1, 5, false);
    EXPECT_EQ(volley.shot->loosed, 0);
    EXPECT_EQ(volley.run->aims, 0);
}

// Notes each of the three steps, to be run by a kind that has none of its own.
class Stepping : public State<Actor> {
public:
    using State::State;
    void FixedUpdate() override { parent->diary += "fixed "; }
    void LateUpdate() override { parent->diary += "late "; }
};
class SteppingKind : public Stepping {
public:
    using Stepping::Stepping;
};
class Still : public State<Actor> {
public:
    using State::State;
};

// The machine passes over the steps that a state's class lacks, and must never pass over one that it has: of its own,
// from a base, or where the machine was given the state as a mere IState.
TEST_F(StateMachine, AStateTakesEveryStepThatItsClassOrABaseHas) {
    fsm.AddState<SteppingKind>("Kind", actor.Get());
    fsm.AddState(std::unique_ptr<IState>(std::make_unique<Stepping>("Unseen", &fsm, actor.Get())));
    fsm.AddState<Still>("Still", actor.Get());
    const auto steps = [&](std::string_view state) {
        fsm.ChangeState(state);
        Diary();
        fsm.Update();
        fsm.FixedUpdate();
        fsm.LateUpdate();
        return Diary();
    };
    EXPECT_EQ(steps("Kind"), "fixed late ");
    EXPECT_EQ(steps("Unseen"), "fixed late ");
    EXPECT_EQ(steps("Still"), "");
    EXPECT_EQ(steps("Run"), "Run ");
}

}  // namespace
