#include "engine/animation/animator.h"

#include <map>

#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

constexpr std::string_view fencerClips = R"({"default": "Idle", "clips": {
    "Idle": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "call": "Note", "arg": "breath"}]},
    "Swing": {"length": 1,
        "tracks": [{"path": "Blade", "property": "active", "keys": [[0, false], [0.4, true], [0.6, false]]},
                   {"path": "Blade", "property": "CircleCollider.radius", "keys": [[0, 1], [1, 3]]},
                   {"path": "Blade", "property": "position.y", "ease": "in", "keys": [[0, 0], [1, 4]]},
                   {"property": "alpha", "keys": [[0, 1], [1, 0]]},
                   {"path": "Cape", "property": "active", "keys": [[0, true]]}],
        "events": [{"time": 0, "call": "Note", "arg": "start"}, {"time": 0.5, "call": "Note", "arg": "cut"},
                   {"time": 1, "call": "Note", "arg": "end"}]},
    "SwingUp": {"length": 1, "events": [{"time": 0.5, "call": "Note", "arg": "cut"}]},
    "Hover": {"length": 1, "loop": true,
        "tracks": [{"path": "Blade", "property": "position.y", "keys": [[0, 2], [0.5, 2], [0.8, 6]]},
                   {"path": "Blade", "property": "active", "keys": [[0, false], [0.25, true]]}]},
    "Feint": {"length": 0.1, "events": [{"time": 0.02, "call": "Play", "arg": "Bow"}, {"time": 0.03, "destroy": true}]},
    "Bow": {"length": 0.1, "next": "Idle"},
    "Die": {"length": 0.1, "events": [{"time": 0.1, "destroy": true}]}},
    "transitions": [{"from": "Idle", "to": "Swing", "when": "angry"}]})";

class Fencer : public Component {
public:
    void Bind(Fields& f) override { f("color", color).Method("Note", this, &Fencer::Note); }
    void Note(std::string note) { notes.push_back(std::move(note)); }

    Color color;
    std::vector<std::string> notes;
};

// Notes its object's name in a list that all share, so that the order in which animators take their turns shows.
class Herald : public Component {
public:
    void Bind(Fields& f) override { f.Method("Note", this, &Herald::Note); }
    void Note(std::string) { heard.push_back(Object().Name()); }

    static inline std::vector<std::string> heard;
};

class Animators : public testing::Test {
protected:
    using Notes = std::vector<std::string>;

    Animators() {
        Assets::Provide("Clips/Test/Fencer.clips", std::string(fencerClips));
        blade->SetActive(false);
        blade->SetLocalPosition(Vec2(7, 0));
        animator->SetClips(ClipSet::Find("Test/Fencer"));
        animator->EnsureStarted();
    }

    // One animator of a set whose clips hold their poses between keys, and its twin, whose set has a rule that never
    // holds and so takes every step: the two must show and reach the same in every frame.
    struct Twin {
        Ref<Animator> animator;
        Ref<SceneObject> blade;
    };
    static Twin MakeTwin(std::string_view set) {
        const Ref<Fencer> owner = MakeObjectWith<Fencer>();
        const Twin made{owner->Object().Add<Animator>(), SceneObject::Create("Blade", &owner->Object())};
        made.animator->SetClips(ClipSet::Find(set));
        made.animator->EnsureStarted();
        return made;
    }
    static void ProvideResters() {
        const std::string clips = R"({"default": "Rest", "clips": {
            "Rest": {"length": 1, "next": "Wave",
                "tracks": [{"path": "Blade", "property": "position.y", "keys": [[0, 2], [0.5, 2], [0.75, 5]]}]},
            "Wave": {"length": 0.5, "loop": true,
                "tracks": [{"path": "Blade", "property": "active", "keys": [[0, true], [0.25, false]]}]}})";
        Assets::Provide("Clips/Test/Rester.clips", clips + "}");
        Assets::Provide("Clips/Test/WatchedRester.clips",
                        clips + R"(, "transitions": [{"to": "Rest", "when": "never"}]})");
    }

    Ref<Fencer> fencer = MakeObjectWith<Fencer>();
    Ref<SceneObject> blade = SceneObject::Create("Blade", &fencer->Object());
    Ref<CircleCollider> edge = blade->Add<CircleCollider>();
    Ref<Animator> animator = fencer->Object().Add<Animator>();
};

}  // namespace

TEST_F(Animators, TimeKeepsGrowingPastOneWhetherOrNotTheClipLoops) {
    RunFrames(60);
    EXPECT_NEAR(animator->NormalizedTime(), 2, 0.001f);
    EXPECT_EQ(fencer->notes, (Notes{"breath", "breath"}));

    animator->Play("Swing");
    animator->SetSpeed(4);
    RunFrames(120);
    EXPECT_NEAR(animator->NormalizedTime(), 8, 0.001f);
    EXPECT_EQ(fencer->notes, (Notes{"breath", "breath", "start", "cut", "end"}));
    EXPECT_EQ(edge->Radius(), 3);
}

TEST_F(Animators, PlayRestartsOnlyWhenGivenATimeAndIgnoresUnknownNames) {
    animator->Play("Swing", 0.25f);
    EXPECT_EQ(animator->NormalizedTime(), 0.25f);
    RunFrames(15);
    animator->Play("Swing");
    animator->Play("Pirouette", 0);
    EXPECT_TRUE(animator->IsPlaying("Swing"));
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.001f);
    animator->Play("Swing", 0);
    EXPECT_EQ(animator->NormalizedTime(), 0);
}

TEST_F(Animators, PlayingEveryFrameHoldsThePoseExactlyAndRepeatsNoEvent) {
    for (int frame = 0; frame < 5; ++frame) {
        animator->Play("Swing", 0.5f);
        RunFrames(1);
        EXPECT_TRUE(blade->IsActive());
        EXPECT_EQ(edge->Radius(), 2);
        EXPECT_EQ(blade->LocalPosition(), Vec2(7, 1));
        EXPECT_EQ(fencer->color, Color::White.WithAlpha(0.5f));
    }
    EXPECT_EQ(fencer->notes, Notes{"cut"});
}

// Frames of a sixtieth: the blade holds its height until half a second, comes out at a quarter, climbs until 0.8 and
// holds again until the loop comes round.
TEST_F(Animators, HeldValuesMoveOnPastTheirKeysAndALoopComesRoundToItsFirst) {
    struct Shown {
        int frames;
        float height, within;
        bool out;
    };
    animator->Play("Hover");
    for (const auto& [frames, height, within, out] :
         {Shown{10, 2, 0, false}, Shown{10, 2, 0, true}, Shown{20, 4.1f, 0.2f, true}, Shown{15, 6, 0, true},
          Shown{12, 2, 0, false}, Shown{13, 2, 0, true}}) {
        RunFrames(frames);
        EXPECT_NEAR(blade->LocalPosition().y, height, within) << animator->NormalizedTime();
        EXPECT_EQ(blade->IsActive(), out) << animator->NormalizedTime();
    }
}

TEST_F(Animators, CarryingTheTimeFromClipToClipNeitherStallsNorLosesEvents) {
    animator->Play("SwingUp", 0.01f);
    for (int frame = 0; frame < 45; ++frame) {
        animator->Play(frame % 2 ? "Swing" : "SwingUp", animator->NormalizedTime());
        RunFrames(1);
    }
    EXPECT_NEAR(animator->NormalizedTime(), 0.76f, 0.001f);
    EXPECT_EQ(fencer->notes, Notes{"cut"});
}

TEST_F(Animators, AnInterruptedClipGivesBackWhatItDrove) {
    animator->Play("Swing", 0.5f);
    animator->Play("Idle");
    EXPECT_FALSE(blade->IsActive());
    EXPECT_EQ(edge->Radius(), 0.5f);
    EXPECT_EQ(fencer->color, Color::White);
}

TEST_F(Animators, EventsFireInOrderWhenAFrameJumpsOverThemUntilOneChangesTheClip) {
    animator->SetSpeed(9999);
    animator->Play("Swing");
    RunFrames(3);
    EXPECT_EQ(fencer->notes, (Notes{"start", "cut", "end"}));

    animator->Play("Feint");
    RunFrames(2);
    ASSERT_TRUE(fencer);
    EXPECT_TRUE(animator->IsPlaying("Bow"));
    animator->Play("Die");
    RunFrames(2);
    EXPECT_FALSE(fencer);
}

TEST_F(Animators, ClipsFollowOnAndParametersSwitchThem) {
    animator->Play("Bow");
    animator->SetBool("angry", true);
    RunFrames(5);
    EXPECT_TRUE(animator->IsPlaying("Bow"));
    RunFrames(5);
    EXPECT_TRUE(animator->IsPlaying("Swing"));
}

TEST_F(Animators, OnlyRealTimeGoesOnWhileTheGameIsPaused) {
    Time::SetScale(0);
    RunFrames(15);
    EXPECT_EQ(animator->NormalizedTime(), 0);
    animator->SetRealTime(true);
    RunFrames(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.001f);
}

TEST_F(Animators, DisablingPausesAndDeactivatingRewinds) {
    animator->Play("Swing", 0.5f);
    animator->SetEnabled(false);
    RunFrames(5);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->NormalizedTime(), 0.5f);

    fencer->Object().SetActive(false);
    fencer->Object().SetActive(true);
    EXPECT_FALSE(blade->IsActive());
    RunFrames(30);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    EXPECT_NEAR(animator->NormalizedTime(), 1, 0.001f);
}

TEST_F(Animators, ListWhatTheirClipsNameInVain) {
    EXPECT_EQ(animator->LooseEnds(), Notes{"there is no active at \"Cape\""});
}

// An animator whose pose holds between keys only moves its time on, while one whose set has a rule to heed goes through
// every step: frame by frame both show and reach the same, through held stretches, a blend, a next clip and the rounds
// of a loop.
TEST_F(Animators, AHeldPoseMovesOnExactlyAsOneSampledEveryFrame) {
    ProvideResters();
    const Twin quiet = MakeTwin("Test/Rester"), watched = MakeTwin("Test/WatchedRester");

    int turns = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        const bool wasOut = quiet.blade->IsActive();
        RunFrames(1);
        ASSERT_EQ(quiet.animator->NormalizedTime(), watched.animator->NormalizedTime()) << frame;
        ASSERT_EQ(quiet.blade->LocalPosition().y, watched.blade->LocalPosition().y) << frame;
        ASSERT_EQ(quiet.blade->IsActive(), watched.blade->IsActive()) << frame;
        ASSERT_EQ(quiet.animator->IsPlaying("Wave"), watched.animator->IsPlaying("Wave")) << frame;
        turns += quiet.blade->IsActive() != wasOut;
        if (frame == 20) EXPECT_EQ(quiet.blade->LocalPosition().y, 2);
        if (frame == 40) EXPECT_GT(quiet.blade->LocalPosition().y, 2);
        if (frame == 55) EXPECT_EQ(quiet.blade->LocalPosition().y, 5);
    }
    EXPECT_TRUE(quiet.animator->IsPlaying("Wave"));
    EXPECT_GE(turns, 5);
}

// An animator whose pose holds waits on the frame's list with its time, and must answer and heed whatever it is asked
// and told there as one that steps, while others that leave the list around it close their gaps.
TEST_F(Animators, OneWaitingOnItsPoseAnswersAndHeedsAsOneThatSteps) {
    ProvideResters();
    const Twin quiet = MakeTwin("Test/Rester"), watched = MakeTwin("Test/WatchedRester");
    std::vector<Ref<Animator>> crowd;
    for (int i = 0; i < 60; ++i) crowd.push_back(MakeTwin("Test/Rester").animator);

    using Act = void (*)(Animator&);
    const std::map<int, Act> acts = {
        {5, [](Animator& a) { a.SetSpeed(0.5f); }},
        {12, [](Animator& a) { a.Play("Rest", 0.1f); }},
        {20, [](Animator& a) { a.SetEnabled(false); }},
        {26, [](Animator& a) { a.SetEnabled(true); }},
        {34, [](Animator& a) { a.SetRealTime(true); }},
        {40, [](Animator& a) { a.Object().SetActive(false); }},
        {41, [](Animator& a) { a.Object().SetActive(true); }},
        {48, [](Animator& a) { a.SetSpeed(3); }},
        {60, [](Animator& a) { a.Play("Wave", 0.3f); }},
    };
    for (int frame = 1; frame <= 120; ++frame) {
        if (const auto act = acts.find(frame); act != acts.end()) {
            act->second(*quiet.animator);
            act->second(*watched.animator);
        }
        // Most of the crowd leaves, which closes the list's gaps and so moves the entries of those that wait.
        if (frame == 30) {
            for (size_t i = 0; i + 10 < crowd.size(); ++i) crowd[i]->DestroyObject();
        }
        RunFrames(1);
        ASSERT_EQ(quiet.animator->NormalizedTime(), watched.animator->NormalizedTime()) << frame;
        ASSERT_EQ(quiet.blade->LocalPosition().y, watched.blade->LocalPosition().y) << frame;
        ASSERT_EQ(quiet.blade->IsActive(), watched.blade->IsActive()) << frame;
        ASSERT_EQ(quiet.animator->IsPlaying("Wave"), watched.animator->IsPlaying("Wave")) << frame;
    }
    for (size_t i = crowd.size() - 10; i < crowd.size(); ++i) {
        ASSERT_TRUE(crowd[i]);
        EXPECT_EQ(crowd[i]->NormalizedTime(), crowd.back()->NormalizedTime());
    }
    EXPECT_GT(crowd.back()->NormalizedTime(), 1);
}

// Animators take their turns in the order in which they started; one gone or stopped by the frame's turn leaves that
// order, and comes in at its end when it starts again, while one stopped and started between two turns keeps its place.
TEST_F(Animators, TakeTheirTurnsInTheOrderInWhichTheyStarted) {
    std::vector<Ref<Animator>> heralds;
    for (const std::string name : {"first", "second", "third", "fourth"}) {
        const Ref<Herald> herald = MakeObjectWith<Herald>();
        herald->Object().SetName(name);
        heralds.push_back(herald->Object().Add<Animator>());
        heralds.back()->SetClips(ClipSet::Find("Test/Fencer"));
        heralds.back()->EnsureStarted();
    }
    const auto everyoneSwings = [&] {
        Herald::heard.clear();
        for (const Ref<Animator>& herald : heralds) {
            if (herald) herald->Play("Swing", 0.0f);
        }
        RunFrames(1);
        return Herald::heard;
    };
    EXPECT_EQ(everyoneSwings(), (Notes{"first", "second", "third", "fourth"}));

    heralds[1]->DestroyObject();
    heralds[0]->SetEnabled(false);
    RunFrames(1);
    heralds[0]->SetEnabled(true);
    heralds[2]->SetEnabled(false);
    heralds[2]->SetEnabled(true);
    EXPECT_EQ(everyoneSwings(), (Notes{"third", "fourth", "first"}));
}

// A key of one number stands for x and y (for a rotation, the angle about z), so a blend into or out of a key that
// names each axis moves them all: a pop that ends flattened squashes on its way there.
TEST_F(Animators, AOneNumberKeyBlendsWithAFullerOneOnEveryAxis) {
    Assets::Provide("Clips/Test/Squasher.clips", R"({"default": "Squash", "clips": {
        "Squash": {"length": 1, "tracks": [{"path": "Blade", "property": "scale", "keys": [[0, 1], [1, [2, 0]]]}]},
        "Swell": {"length": 1, "tracks": [{"path": "Blade", "property": "scale", "keys": [[0, [2, 0]], [1, 1]]}]},
        "Turn": {"length": 1,
            "tracks": [{"path": "Blade", "property": "rotation", "keys": [[0, 90], [1, [0, 0, 180]]]}]}}})");
    const Ref<Fencer> owner = MakeObjectWith<Fencer>();
    const Ref<SceneObject> part = SceneObject::Create("Blade", &owner->Object());
    const Ref<Animator> squasher = owner->Object().Add<Animator>();
    squasher->SetClips(ClipSet::Find("Test/Squasher"));
    squasher->EnsureStarted();
    const struct {
        const char* clip;
        float at;
        Vec3 scale, angles;
    } poses[] = {{"Squash", 0.5f, {1.5f, 0.5f, 1}, {}},
                 {"Squash", 0.25f, {1.25f, 0.75f, 1}, {}},
                 {"Swell", 0.5f, {1.5f, 0.5f, 1}, {}},
                 {"Swell", 0.75f, {1.25f, 0.75f, 1}, {}},
                 {"Turn", 0.5f, {1, 1, 1}, {0, 0, 135}}};
    for (const auto& pose : poses) {
        part->SetLocalScale(Vec3::One);
        part->SetLocalRotation(Quat::Euler(Vec3::Zero));
        squasher->Play(pose.clip, pose.at);
        RunFrames(1);
        const Vec3 scale = part->LocalScale3(), angles = part->LocalRotation().EulerAngles();
        EXPECT_LT((scale - pose.scale).Length(), 1e-4f)
            << pose.clip << " at " << pose.at << ": " << scale.x << ", " << scale.y << ", " << scale.z;
        EXPECT_LT((angles - pose.angles).Length(), 1e-2f) << pose.clip << " at " << pose.at << ": " << angles.z;
    }
}
