#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

using testing::ElementsAre;

namespace {

std::vector<std::string> calls;

// Writes down each callback that it gets.
class Recorder : public Component {
public:
    void Bind(Fields& f) override {
        f("number", number)("partner", partner)("hides", hides);
        f.Method("SetNumber", this, &Recorder::SetNumber);
    }
    void Awake() override {
        Note("Awake");
        if (hides) hides->SetActive(false);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override {
        Note("OnDisable");
        if (takesAlong) takesAlong->DestroyNow();
    }
    void OnDestroy() override { Note(partner ? "OnDestroy, partner alive" : "OnDestroy"); }
    void OnSceneLoaded(const std::string& scene) override { Note("loaded " + scene); }
    void SetNumber(int value) { number = value; }

    int number = 0;
    Ref<Recorder> partner;
    Ref<SceneObject> hides;
    Ref<SceneObject> takesAlong;  // Destroyed at once as this one is switched off.

private:
    void Note(std::string_view what) { calls.push_back(Format("{} {}", Name(), what)); }
};
REGISTER_COMPONENT(Recorder);

class StepCounter : public Component {
public:
    void FixedUpdate() override { ++steps; }
    void Update() override {
        ++frames;
        if (followed.InstanceId()) followed->Name();
    }

    int steps = 0, frames = 0;
    Ref<SceneObject> followed;
};

// Writes down its object's name at each update.
class Turn : public Component {
public:
    void Update() override { calls.push_back(Name()); }
};

std::string Node(std::string_view name, std::string_view fields = "{}", std::string_view children = "") {
    return Format(R"({{"name": "{}", "components": [{{"type": "Recorder", "fields": {}}}], "children": [{}]}})", name,
                  fields, children);
}

class SceneTest : public testing::Test {
protected:
    SceneTest() { calls.clear(); }

    static Ref<Recorder> Make(const std::string& tree, const Placement& placement = {}) {
        Assets::Provide("Templates/Sample.template", tree);
        Template::ReloadAll();
        return Instantiate<Recorder>("Sample", placement);
    }
    static std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
};

TEST_F(SceneTest, AnObjectWakesInsideInstantiateAndStartsLater) {
    const Ref<Recorder> made = Make(Node("A", R"({"number": 7})", Node("B")), {.position = Vec2(2, 3)});
    EXPECT_THAT(TakeCalls(), ElementsAre("A Awake", "B Awake", "A OnEnable", "B OnEnable"));
    EXPECT_EQ(made->number, 7);
    EXPECT_EQ(made->Find("B")->Position(), Vec2(2, 3));

    made->Get<Recorder>()->SetEnabled(false);
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("A OnDisable", "B Start"));
    made->SetEnabled(true);
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("A OnEnable", "A Start"));
}

TEST_F(SceneTest, WhatIsHiddenInAwakeStillWakesButIsNeverEnabled) {
    Make(Node("A", R"({"hides": "."})", Node("B")));
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A Awake", "B Awake"));
}

TEST_F(SceneTest, DestructionWaitsForTheFramesEndAndKeepsRefsAliveThroughItsHooks) {
    const Ref<Recorder> made = Make(Node("A", "{}", Node("B", R"({"partner": ".."})") + "," + Node("C")));
    const Ref<SceneObject> rescued = made->Find("C");
    RunFrames(1);
    TakeCalls();

    made->DestroyObject(5.0f);
    made->DestroyObject();
    rescued->SetParent(nullptr);
    EXPECT_TRUE(made);
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A OnDisable", "B OnDisable", "A OnDestroy", "B OnDestroy, partner alive"));
    EXPECT_FALSE(made);
    EXPECT_NE(made.InstanceId(), 0);
    EXPECT_TRUE(rescued);
}

// Each delayed destruction comes as its own time does, whatever waits beside it: one condemned while a later one waits,
// one whose object went otherwise meanwhile, a component's.
TEST_F(SceneTest, EachDelayedDestructionComesAsItsTimeDoes) {
    const Ref<SceneObject> late = SceneObject::Create("Late"), soon = SceneObject::Create("Soon");
    const Ref<SceneObject> goneBefore = SceneObject::Create("Gone before");
    const Ref<StepCounter> part = MakeObjectWith<StepCounter>();
    late->Destroy(1.0f);
    goneBefore->Destroy(0.5f);
    soon->Destroy(0.2f);
    part->DestroyComponent(0.55f);
    RunSeconds(0.1f);
    goneBefore->DestroyNow();
    EXPECT_TRUE(soon && late && part);

    RunSeconds(0.2f);
    EXPECT_FALSE(soon);
    EXPECT_TRUE(late && part);
    const Ref<SceneObject> early = SceneObject::Create("Early");
    early->Destroy(0.05f);
    RunSeconds(0.1f);
    EXPECT_FALSE(early);
    EXPECT_TRUE(late && part);

    RunSeconds(0.2f);
    EXPECT_FALSE(part);
    EXPECT_TRUE(late);
    RunSeconds(0.5f);
    EXPECT_FALSE(late);
}

// The roots are listed in the order in which they came, whether the gaps that the gone left have been closed up yet,
// and each that goes later leaves its own place.
TEST_F(SceneTest, TheRootsKeepTheirOrderAndPlacesThroughGapsAndTheirClosingUp) {
    std::vector<Ref<SceneObject>> made;
    const auto names = [] {
        std::string listed;
        for (const Ref<SceneObject>& root : Scenes::Roots()) {
            if (root->Name().size() == 1) listed += root->Name();
        }
        return listed;
    };
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) made.push_back(SceneObject::Create(name));
    const std::string before = names();
    const auto without = [&](std::string_view gone) {
        std::string kept = before;
        for (const char name : gone) kept.erase(kept.find(name), 1);
        return kept;
    };

    made[1]->Destroy();
    RunFrames(1);
    EXPECT_EQ(names(), without("b"));
    made[6]->SetParent(made[7]);
    made[0]->Destroy();
    made[3]->Destroy();
    RunFrames(1);
    EXPECT_EQ(names(), without("abdg"));
    made[6]->SetParent(nullptr);
    made[4]->Destroy();
    RunFrames(1);
    EXPECT_EQ(names(), without("abdeg") + "g");
    made[2]->Destroy();
    made[7]->Destroy();
    RunFrames(1);
    EXPECT_EQ(names(), without("abcdegh") + "g");
}

// A hook that destroys another tree at once does so in the middle of this one's destruction, which then goes on with
// the rest of its own.
TEST_F(SceneTest, ATreeDestroyedFromAnotherTreesHookLeavesTheOtherWhole) {
    const Ref<Recorder> other = Make(Node("X", "{}", Node("Y")));
    const Ref<Recorder> made = Make(Node("A", "{}", Node("B") + "," + Node("C")));
    made->takesAlong = &other->Object();
    RunFrames(1);
    TakeCalls();

    made->Object().DestroyNow();
    EXPECT_THAT(TakeCalls(), ElementsAre("A OnDisable", "X OnDisable", "Y OnDisable", "X OnDestroy", "Y OnDestroy",
                                         "B OnDisable", "C OnDisable", "A OnDestroy", "B OnDestroy", "C OnDestroy"));
    RunFrames(1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(other);
}

TEST_F(SceneTest, ADeadRefCostsOneCallback) {
    const Ref<StepCounter> careless = MakeObjectWith<StepCounter>(), other = MakeObjectWith<StepCounter>();
    careless->followed = SceneObject::Create("Doomed");
    careless->followed->DestroyNow();
    SceneObject::Create("Takes the freed slot");
    ExpectError("dead Ref<SceneObject>");
    RunFrames(1);
    EXPECT_EQ(other->frames, 1);
}

// The lists are swept at a frame's end of what stopped, many among a crowd: one switched off and on again in between
// keeps its place, one that stays off leaves and comes back last, and one destroyed is gone.
TEST_F(SceneTest, UpdatesKeepTheirOrderThroughWhatStopsAndStartsAgain) {
    std::vector<Ref<Turn>> turns;
    for (const char* name : {"A", "B", "C", "D", "E"}) turns.push_back(SceneObject::Create(name)->Add<Turn>());
    std::vector<Ref<Turn>> crowd;
    for (int i = 0; i < 300; ++i) crowd.push_back(SceneObject::Create("crowd")->Add<Turn>());
    const auto order = [] {
        calls.clear();
        RunFrames(1);
        std::erase(calls, "crowd");
        return TakeCalls();
    };
    EXPECT_THAT(order(), ElementsAre("A", "B", "C", "D", "E"));

    turns[1]->SetEnabled(false);
    turns[1]->SetEnabled(true);
    turns[2]->SetEnabled(false);
    turns[3]->Object().DestroyNow();
    for (int i = 0; i < 300; i += 2) crowd[i]->SetEnabled(false);
    EXPECT_THAT(order(), ElementsAre("A", "B", "E"));
    turns[2]->SetEnabled(true);
    EXPECT_THAT(order(), ElementsAre("A", "B", "E", "C"));
    for (int i = 0; i < 300; i += 2) crowd[i]->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "crowd"), 300);
}

// Writes down its object's name at each update and late update, and rests when told.
class Dozer : public Component {
public:
    void Update() override {
        calls.push_back(Name());
        if (dozes) RestUntilRoused();
    }
    void LateUpdate() override { calls.push_back(Name() + " late"); }

    bool dozes = false;
};

TEST_F(SceneTest, ARestingComponentLeavesTheWalksAtTheFramesEndAndARousedOneJoinsTheirEnds) {
    const Ref<Dozer> a = SceneObject::Create("A")->Add<Dozer>(), b = SceneObject::Create("B")->Add<Dozer>();
    SceneObject::Create("C")->Add<Dozer>();
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A", "B", "C", "A late", "B late", "C late"));

    b->dozes = true;
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A", "B", "C", "A late", "B late", "C late"))
        << "it rests from the frame's end";
    EXPECT_TRUE(b->IsResting());
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A", "C", "A late", "C late"));

    b->dozes = false;
    b->Rouse();
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A", "C", "B", "A late", "C late", "B late"));

    // Roused before the lists were swept, it keeps its places.
    a->RestUntilRoused();
    a->Rouse();
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A", "C", "B", "A late", "C late", "B late"));

    // Switched off while resting, it is not roused, and switched on again it is listed anew.
    a->RestUntilRoused();
    RunFrames(1);
    TakeCalls();
    a->SetEnabled(false);
    a->Rouse();
    EXPECT_FALSE(a->IsResting());
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("C", "B", "C late", "B late"));
    a->SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("C", "B", "A", "C late", "B late", "A late"));

    // Destroyed while resting, it is gone for good.
    b->RestUntilRoused();
    RunFrames(1);
    TakeCalls();
    b->Object().DestroyNow();
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("C", "A", "C late", "A late"));
}

// Updates whose classes say that they do nothing while a switch is off.
bool firstSwitch = false, secondSwitch = false;
bool FirstSwitch() { return firstSwitch; }
bool SecondSwitch() { return secondSwitch; }
class FirstGated : public Component {
public:
    using updateGate = UpdateGate<FirstGated, &FirstSwitch>;
    void Update() override { calls.push_back(Name()); }
};
class SecondGated : public Component {
public:
    using updateGate = UpdateGate<SecondGated, &SecondSwitch>;
    void Update() override { calls.push_back(Name()); }
};
class KeptGate : public FirstGated {};
// Its own update does something whatever the switch says.
class OwnUpdate : public FirstGated {
public:
    void Update() override { calls.push_back(Name() + "!"); }
};
// Turns the first switch on as the walk reaches it.
class Opener : public Component {
public:
    void Update() override { firstSwitch = true; }
};

TEST_F(SceneTest, AnUpdateIsPassedByWhileItsClassesSwitchIsOffAndAskedAsTheWalkComesToIt) {
    firstSwitch = secondSwitch = false;
    SceneObject::Create("A")->Add<FirstGated>();
    SceneObject::Create("B")->Add<SecondGated>();
    SceneObject::Create("C")->Add<KeptGate>();
    SceneObject::Create("D")->Add<OwnUpdate>();
    const Ref<Opener> opener = SceneObject::Create("opener")->Add<Opener>();
    SceneObject::Create("E")->Add<FirstGated>();
    SceneObject::Create("F")->Add<Turn>();
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("D!", "E", "F"));
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A", "C", "D!", "E", "F"));
    opener->SetEnabled(false);
    firstSwitch = false, secondSwitch = true;
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("B", "D!", "F"));
}

TEST_F(SceneTest, ACloneHasTheCurrentValuesAndItsOwnInnerReferences) {
    const Ref<Recorder> original = Make(Node("A", R"({"partner": "B"})", Node("B")));
    const Ref<Recorder> outsider = MakeObjectWith<Recorder>();
    original->partner->partner = outsider;
    EXPECT_TRUE(original->Object().Call("SetNumber", 4));

    const Ref<Recorder> copy = Clone(original->Object())->Get<Recorder>();
    EXPECT_EQ(copy->number, 4);
    EXPECT_EQ(copy->partner, copy->Find<Recorder>("B"));
    EXPECT_EQ(copy->partner->partner, outsider);

    Template::Require("Sample").Get<Recorder>()->number = 9;
    EXPECT_EQ(Instantiate<Recorder>("Sample")->number, 9);
}

// Keeps its level in a block of its own, outside its bytes.
class Holder : public Component {
public:
    struct Held {
        int level = 0;
    };
    void Bind(Fields& f) override { f("level", held->level); }

    std::unique_ptr<Held> held = std::make_unique<Held>();
};
REGISTER_COMPONENT(Holder);

// Each copy of a template, the first and the later ones, takes its values as they are then: a field kept outside its
// component is written in the copy's own place, and a component added to the template after a copy is copied too.
TEST_F(SceneTest, EachCopyOfATemplateTakesItsValuesWhereverTheyLie) {
    Make(R"({"name": "A", "components": [{"type": "Recorder", "fields": {"number": 3}},
                                         {"type": "Holder", "fields": {"level": 5}}]})");
    SceneObject& source = Template::Require("Sample").Root();
    for (const int level : {6, 7}) {
        source.Get<Holder>()->held->level = level;
        const Ref<SceneObject> copy = Instantiate("Sample");
        EXPECT_EQ(copy->Get<Recorder>()->number, 3);
        EXPECT_EQ(copy->Get<Holder>()->held->level, level);
    }
    source.Add<Recorder>()->number = 8;
    const std::vector<Ref<Recorder>> copied = Instantiate("Sample")->GetAll<Recorder>();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0]->number, 3);
    EXPECT_EQ(copied[1]->number, 8);
    EXPECT_EQ(source.Get<Holder>()->held->level, 7);
}

// Fields that lie side by side are copied together, in whatever order they are bound, and nothing that lies between
// two fields but is not one of them.
class Packed : public Component {
public:
    void Bind(Fields& f) override { f("last", last)("second", second)("name", name)("first", first); }

    float first = 0, second = 0;
    int between = 0;
    float last = 0;
    std::string name;
};
REGISTER_COMPONENT(Packed);

TEST_F(SceneTest, ACopyTakesItsClassesFieldsAndNothingBetweenThem) {
    Make(R"({"name": "A", "components": [{"type": "Packed",
             "fields": {"first": 1, "second": 2, "last": 4, "name": "a name that takes room of its own"}}]})");
    Template::Require("Sample").Root().Get<Packed>()->between = 3;
    for ([[maybe_unused]] const int copy : {1, 2}) {
        const Ref<Packed> packed = Instantiate("Sample")->Get<Packed>();
        EXPECT_EQ(packed->first, 1);
        EXPECT_EQ(packed->second, 2);
        EXPECT_EQ(packed->between, 0);
        EXPECT_EQ(packed->last, 4);
        EXPECT_EQ(packed->name, "a name that takes room of its own");
    }
}

// A template's file is read once while its bytes stay the same: what is written into the template lasts until the
// templates are reloaded, as the engine resets, unless it is written as an amendment of what the file has.
TEST_F(SceneTest, ATemplateIsReadOnceAndForgetsWhatWasWrittenIntoItAsItReloads) {
    Make(Node("A", R"({"number": 3})"));
    const Template& sample = Template::Require("Sample");
    const SceneObject* read = &sample.Original();
    Template::ReloadAll();
    EXPECT_EQ(Instantiate<Recorder>("Sample")->number, 3);
    EXPECT_EQ(&sample.Original(), read) << "not read again";

    sample.Get<Recorder>()->number = 9;
    EXPECT_EQ(Instantiate<Recorder>("Sample")->number, 9);
    Template::ReloadAll();
    EXPECT_EQ(Instantiate<Recorder>("Sample")->number, 3);

    sample.Amend([](SceneObject& root) { root.Get<Recorder>()->number = 5; });
    Template::ReloadAll();
    EXPECT_EQ(Instantiate<Recorder>("Sample")->number, 5);

    Assets::Provide("Templates/Sample.template", Node("A", R"({"number": 4})"));
    EXPECT_EQ(Instantiate<Recorder>("Sample")->number, 4) << "new bytes are read anew";
}

// A field is found in each component of its class, the first time and later, within it or kept outside it.
TEST_F(SceneTest, AFieldIsFoundInEachComponentOfItsClassWhereverItLies) {
    const Ref<Recorder> first = MakeObjectWith<Recorder>(), second = MakeObjectWith<Recorder>();
    const Ref<Holder> one = MakeObjectWith<Holder>(), other = MakeObjectWith<Holder>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first->FindField("number").As<int>(), &first->number);
        EXPECT_EQ(second->FindField("number").As<int>(), &second->number);
        EXPECT_EQ(one->FindField("level").As<int>(), &one->held->level);
        EXPECT_EQ(other->FindField("level").As<int>(), &other->held->level);
        EXPECT_FALSE(first->FindField("level"));
    }
}

TEST_F(SceneTest, ValidationNamesEachFault) {
    const Data tree = *Data::Parse(Node("A", R"({"number": "x", "partner": "Nobody", "typo": 1})"));
    EXPECT_THAT(Template::Validate(tree), ElementsAre("A: Recorder.number: expected a whole number",
                                                      "A: Recorder.partner: there is no child \"Nobody\"",
                                                      "A: Recorder.typo: there is no such field"));
}

TEST_F(SceneTest, ALoadReplacesAllButSurvivorsAndTellsThemBeforeStart) {
    Make(Node("Old"));
    const Ref<Recorder> survivor = Make(Node("Survivor"));
    survivor->Object().SurviveLoads();
    RunFrames(1);
    survivor->Object().SetActive(false);
    TakeCalls();

    Assets::Provide("Scenes/Next.scene", Format(R"({{"children": [{}]}})", Node("New")));
    Scenes::Load("Next");
    EXPECT_TRUE(Scenes::IsLoading());
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("Old OnDisable", "Old OnDestroy", "New Awake", "New OnEnable",
                                         "Survivor loaded Next", "New Start"));
    EXPECT_EQ(Scenes::Active(), "Next");
    EXPECT_TRUE(Scenes::Find("New"));
    EXPECT_FALSE(Scenes::Find("Survivor"));
}

// Notes that its fields were read, as its scene was built, and that it woke.
class BuildWatcher : public Component {
public:
    void OnFieldsSet() override { built = true; }
    void Awake() override { woken = true; }
    static inline bool built = false, woken = false;
};
REGISTER_COMPONENT(BuildWatcher);

// Asks for a scene in its first update.
class SceneAsker : public Component {
public:
    void Update() override {
        if (!std::exchange(asked, true)) Scenes::Load("Next");
    }
    bool asked = false;
};
REGISTER_COMPONENT(SceneAsker);

// A large scene would make one frame both build and wake it: the frame that asks builds it as it ends, and the next
// puts it into the world.
TEST_F(SceneTest, ASceneAskedForInAFrameIsBuiltAsItEndsAndWokenInTheNext) {
    Assets::Provide("Scenes/Next.scene",
                    R"({"children": [{"name": "New", "components": [{"type": "BuildWatcher"}]}]})");
    MakeObjectWith<SceneAsker>();
    BuildWatcher::built = BuildWatcher::woken = false;
    RunFrames(1);
    EXPECT_TRUE(BuildWatcher::built);
    EXPECT_FALSE(BuildWatcher::woken);
    EXPECT_FALSE(Scenes::Find("New"));
    EXPECT_TRUE(Scenes::IsLoading());
    RunFrames(1);
    EXPECT_TRUE(BuildWatcher::woken);
    EXPECT_TRUE(Scenes::Find("New"));
    EXPECT_FALSE(Scenes::IsLoading());
}

TEST_F(SceneTest, AMirroredParentMirrorsItsChildrenAndReparentingKeepsThePose) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent"), child = SceneObject::Create("Child", parent);
    parent->SetPosition(Vec2(10, 0));
    parent->SetLocalScale(Vec2(-2, 2));
    child->SetLocalPosition(Vec2(1, 1));
    child->SetLocalAngle(30);
    EXPECT_EQ(child->Position(), Vec2(8, 2));
    EXPECT_NEAR(child->Angle(), 330, 1e-3f);

    const Vec2 tip = child->ToWorld({1, 0});
    child->SetParent(nullptr);
    EXPECT_NEAR_VEC2(child->ToWorld({1, 0}), tip, 1e-4f);
    child->SetParent(parent);
    EXPECT_NEAR_VEC2(child->LocalPosition(), Vec2(1, 1), 1e-4f);
    EXPECT_NEAR(child->LocalAngle(), 30, 1e-3f);
}

// An object's matrix is its own pose's, times its parent's if it has one, to the bit: a turn of no angle whose parts
// are negative zeros gives axes with negative zeros, which a lone object shows as they are.
TEST_F(SceneTest, AnObjectsMatrixIsItsPosesTimesItsParentsToTheBit) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent"), child = SceneObject::Create("Child", parent);
    const Ref<SceneObject> lone = SceneObject::Create("Lone");
    parent->SetPosition(Vec2(3.7f, -1.3f));
    parent->SetLocalAngle(37);
    parent->SetLocalScale(Vec2(1.5f, -0.5f));
    const struct {
        const char* pose;
        Quat rotation;
        Vec3 scale;
    } poses[] = {
        {"plain", Quat::Identity, Vec3::One},
        {"turned", Quat::FromAngle(20), Vec3::One},
        {"a turn of no angle with negative zeros", {-0.0f, 0.0f, -0.0f, 1.0f}, Vec3::One},
        {"turned again", Quat::FromAngle(-20), Vec3::One},
        {"plain again", Quat::Identity, Vec3::One},
        {"scaled", Quat::Identity, {1.0f, 2.0f, 1.0f}},
    };
    const auto bits = [](Vec3 v) {
        return std::array{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
    };
    for (const auto& [pose, rotation, scale] : poses) {
        for (SceneObject* object : {child.Get(), lone.Get()}) {
            object->SetLocalPosition(Vec3(0.3f, 0.1f, -0.7f));
            object->SetLocalRotation(rotation);
            object->SetLocalScale(scale);
            Affine expected = Affine::From(object->LocalPosition3(), object->LocalRotation(), scale);
            if (object->Parent()) expected = parent->WorldMatrix() * expected;
            const Affine& found = object->WorldMatrix();
            EXPECT_EQ(bits(found.xAxis), bits(expected.xAxis)) << pose << " " << object->Name();
            EXPECT_EQ(bits(found.yAxis), bits(expected.yAxis)) << pose << " " << object->Name();
            EXPECT_EQ(bits(found.zAxis), bits(expected.zAxis)) << pose << " " << object->Name();
            EXPECT_EQ(bits(found.origin), bits(expected.origin)) << pose << " " << object->Name();
        }
    }
}

// An object under parents that neither turn nor scale, as a body under its room, takes a place in the world into its
// own with the sums that its turns would make, to the bit: a -0 among them, which the turns may make either zero, too.
TEST_F(SceneTest, APlaceTakenUnderParentsThatNeitherTurnNorScaleIsTheirTurnsSumsToTheBit) {
    const Ref<SceneObject> room = SceneObject::Create("Room"), shelf = SceneObject::Create("Shelf", room);
    const Ref<SceneObject> dove = SceneObject::Create("Dove", shelf);
    room->SetLocalPosition(Vec3(330.0f, -208.0f, 0.0f));
    const auto bits = [](Vec3 v) {
        return std::array{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
    };
    const auto turnsSums = [](const SceneObject& object, Vec3 point) {
        std::vector<const SceneObject*> chain;
        for (const SceneObject* above = &object; above; above = above->Parent().Get()) chain.push_back(above);
        for (auto each = chain.rbegin(); each != chain.rend(); ++each)
            point = (*each)->LocalRotation().Inverse() * (point - (*each)->LocalPosition3());
        return point;
    };
    const Vec3 points[] = {{341.25f, -230.5f, 0.0f},
                           {330.0f, -208.0f, -0.0f},
                           {-0.0f, 5.0f, -1.0f},
                           {1e-40f, -0.0f, 0.0f},
                           {3e38f, -3e38f, 1.0f}};
    for (const Vec3 point : points) {
        for (const SceneObject* object : {room.Get(), shelf.Get(), dove.Get()}) {
            EXPECT_EQ(bits(object->ToLocal(point)), bits(turnsSums(*object, point)))
                << object->Name() << " " << point.x << " " << point.y << " " << point.z;
        }
    }
}

// A move that leaves an object's axes as they were places only its origin: whatever turns, scales or takes a new
// parent above an object, its matrix, read after each change, is still its poses' product to the bit. So is the one
// read without keeping it, read first and from the bottom up, as an emitter reads its own below a parent that moved.
TEST_F(SceneTest, AMatrixAndScaleReadAfterEachChangeAboveThemAreThePosesProductsToTheBit) {
    const Ref<SceneObject> top = SceneObject::Create("Top"), middle = SceneObject::Create("Middle", top),
                           bottom = SceneObject::Create("Bottom", middle), other = SceneObject::Create("Other");
    bottom->SetLocalPosition(Vec3(0.3f, 0.1f, -0.7f));
    middle->SetLocalPosition(Vec2(1.1f, 0.0f));
    other->SetLocalAngle(-65);
    const auto expected = [](const auto& self, const SceneObject& object) -> Affine {
        const Affine own = Affine::From(object.LocalPosition3(), object.LocalRotation(), object.LocalScale3());
        return object.Parent() ? self(self, *object.Parent()) * own : own;
    };
    const auto expectedScale = [](const auto& self, const SceneObject& object) -> Vec3 {
        return object.Parent() ? self(self, *object.Parent()) * object.LocalScale3() : object.LocalScale3();
    };
    const auto scaleBits = [](Vec3 v) {
        return std::array{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
    };
    const auto bits = [](const Affine& m) {
        std::array<uint32_t, 12> all;
        const Vec3 parts[] = {m.xAxis, m.yAxis, m.zAxis, m.origin};
        for (size_t i = 0; i < 4; ++i) {
            all[i * 3] = std::bit_cast<uint32_t>(parts[i].x);
            all[i * 3 + 1] = std::bit_cast<uint32_t>(parts[i].y);
            all[i * 3 + 2] = std::bit_cast<uint32_t>(parts[i].z);
        }
        return all;
    };
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"the top moves", [&] { top->SetPosition(Vec2(3.7f, -1.3f)); }},
        {"the top turns", [&] { top->SetLocalAngle(37); }},
        {"the top moves again", [&] { top->Translate(Vec2(0.25f, 0.5f)); }},
        {"the middle is mirrored", [&] { middle->SetLocalScale(Vec2(1.5f, -0.5f)); }},
        {"the bottom moves", [&] { bottom->SetLocalPosition(Vec2(-0.4f, 0.9f)); }},
        {"the top is shrunk", [&] { top->SetLocalScale(Vec2(0.3f, 0.7f)); }},
        {"the middle is unscaled", [&] { middle->SetLocalScale(Vec2::One); }},
        {"the bottom is scaled", [&] { bottom->SetLocalScale(Vec2(-1.0f, 3.0f)); }},
        {"the top turns back", [&] { top->SetLocalAngle(0); }},
        {"the middle goes under a turned object", [&] { middle->SetParent(other.Get(), Keep::LocalPose); }},
        {"the other moves", [&] { other->SetPosition(Vec2(-2.0f, 5.0f)); }},
        {"the middle comes back", [&] { middle->SetParent(top.Get(), Keep::LocalPose); }},
        {"the bottom becomes a root", [&] { bottom->SetParent(nullptr, Keep::LocalPose); }},
        {"the bottom goes under the turned object", [&] { bottom->SetParent(other.Get(), Keep::LocalPose); }},
    };
    for (const auto& [change, make] : changes) {
        make();
        for (const SceneObject* object : {bottom.Get(), middle.Get(), top.Get(), other.Get()}) {
            EXPECT_EQ(bits(object->MatrixWithoutKeeping()), bits(expected(expected, *object)))
                << change << ", not kept: " << object->Name();
        }
        for (const SceneObject* object : {top.Get(), middle.Get(), bottom.Get(), other.Get()}) {
            EXPECT_EQ(bits(object->WorldMatrix()), bits(expected(expected, *object)))
                << change << ": " << object->Name();
            EXPECT_EQ(scaleBits(object->WorldScale()), scaleBits(expectedScale(expectedScale, *object)))
                << change << ": " << object->Name();
        }
    }
}

// Asks to hear of moves when it wakes, and writes each down.
class MoveWatcher : public Component {
public:
    void Awake() override { WatchObject(); }
    void OnMoved() override { calls.push_back(Format("{} {} moved", Name(), label)); }

    std::string label;
};

// Kin of a watcher, that a search for either class finds.
class KinWatcher : public MoveWatcher {};

TEST_F(SceneTest, MovesReachTheWatchersInTheirOrderAndNoneThatHasGone) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent"), child = SceneObject::Create("Child", parent);
    parent->Add<Recorder>();
    const Ref<MoveWatcher> first = parent->Add<MoveWatcher>();
    parent->Add<StepCounter>();
    const Ref<MoveWatcher> second = parent->Add<KinWatcher>();
    child->Add<MoveWatcher>()->label = "below";
    first->label = "first";
    second->label = "second";
    TakeCalls();
    // A move is told to those whose pose has been worked out since the last, those below first.
    const auto moved = [&](float x) {
        child->Position();
        parent->SetPosition(Vec2(x, 0));
        return TakeCalls();
    };
    EXPECT_THAT(moved(1), ElementsAre("Child below moved", "Parent first moved", "Parent second moved"));

    first->DestroyComponentNow();
    parent->Add<MoveWatcher>()->label = "third";
    EXPECT_THAT(moved(2), ElementsAre("Child below moved", "Parent second moved", "Parent third moved"));
}

// An object's note that its tree was looked at holds until a component or an object comes or goes anywhere below it,
// as its stamp changes; a move, or a change beside it, leaves it.
TEST_F(SceneTest, AnObjectsNoteOfItsTreeHoldsUntilAComponentOrAnObjectComesOrGoesBelowIt) {
    const Ref<SceneObject> root = SceneObject::Create("Root"), child = SceneObject::Create("Child", root);
    const Ref<SceneObject> grandchild = SceneObject::Create("Grandchild", child), aside = SceneObject::Create("Aside");
    const Ref<Recorder> kept = child->Add<Recorder>();
    const struct {
        const char* what;
        std::function<void()> change;
        bool ends;
    } cases[] = {
        {"a move below it", [&] { grandchild->SetPosition(Vec2(2, 0)); }, false},
        {"a component beside it", [&] { aside->Add<Recorder>(); }, false},
        {"a component come below it", [&] { grandchild->Add<Recorder>(); }, true},
        {"a component gone from below it", [&] { kept->DestroyComponentNow(); }, true},
        {"an object come below it", [&] { aside->SetParent(grandchild); }, true},
        {"an object gone from below it", [&] { grandchild->SetParent(nullptr); }, true},
    };
    for (const auto& c : cases) {
        root->NoteTree();
        c.change();
        EXPECT_EQ(root->TreeStandsAsNoted(), !c.ends) << c.what;
    }
}

// A move tells only the children whose pose was worked out since the last, and finds them by their places among the
// children: each change to those places must be seen, in a family of a few and in one of more than a move can number.
TEST_F(SceneTest, AMoveReachesEachChildWorkedOutSinceTheLastWhateverCameWentOrChangedPlaces) {
    for (const int family : {3, 40}) {
        const Ref<SceneObject> parent = SceneObject::Create("Parent");
        std::vector<Ref<SceneObject>> kids;
        const auto adopt = [&](const std::string& name) {
            kids.push_back(SceneObject::Create(name, parent));
            kids.back()->Add<MoveWatcher>()->label = name;
        };
        for (int i = 0; i < family; ++i) adopt(Format("kid{}", i));
        float x = 0;
        const auto moved = [&](std::initializer_list<std::string_view> workedOut) {
            for (std::string_view name : workedOut) parent->Find(name)->Position();
            parent->SetPosition(Vec2(++x, 0));
            return TakeCalls();
        };
        const std::string last = Format("kid{}", family - 1);
        moved({});
        EXPECT_THAT(moved({"kid0", last}), ElementsAre("kid0 kid0 moved", Format("{0} {0} moved", last))) << family;
        // Told once: a second move before anything is worked out again passes over them.
        EXPECT_THAT(moved({}), ElementsAre()) << family;
        kids[1]->SetParent(nullptr);
        TakeCalls();
        EXPECT_THAT(moved({last}), ElementsAre(Format("{0} {0} moved", last))) << family;
        parent->Find(last)->SetSiblingIndex(0);
        TakeCalls();
        EXPECT_THAT(moved({"kid0", last}), ElementsAre(Format("{0} {0} moved", last), "kid0 kid0 moved")) << family;
        adopt("newcomer");
        TakeCalls();
        EXPECT_THAT(moved({"newcomer"}), ElementsAre("newcomer newcomer moved")) << family;
        // A grandchild worked out freshens its parent on the way, and both hear the next move.
        const Ref<SceneObject> grandchild = SceneObject::Create("grandchild", kids[0]);
        grandchild->Add<MoveWatcher>()->label = "grandchild";
        TakeCalls();
        EXPECT_THAT(moved({"kid0/grandchild"}), ElementsAre("grandchild grandchild moved", "kid0 kid0 moved"))
            << family;
        parent->Destroy();
        kids[1]->Destroy();
    }
}

// A parent tells the moves of its few plain children itself, and keeps whether each is fresh: every change that
// makes a child its own again (a move of its own, a second watcher, a child, leaving) must keep its matrix right and
// its watchers told once for each move.
TEST_F(SceneTest, AChildWhoseMovesItsParentTellsReadsItsMatrixAndHearsEachMoveOnce) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent"), kid = SceneObject::Create("Kid", parent);
    const Ref<SceneObject> plain = SceneObject::Create("Plain", parent);
    kid->SetLocalPosition(Vec2(0, 1));
    kid->Add<MoveWatcher>()->label = "one";
    float x = 0;
    const auto moved = [&] {
        parent->SetPosition(Vec2(++x, 0));
        return TakeCalls();
    };
    const auto kidAt = [&](Vec2 expected) { EXPECT_NEAR_VEC2(kid->Position(), expected, 1e-6f) << x; };
    moved();
    kidAt(Vec2(1, 1));
    EXPECT_THAT(moved(), ElementsAre("Kid one moved"));
    kidAt(Vec2(2, 1));
    EXPECT_EQ(plain->Position(), Vec2(2, 0));
    // Its own move tells it, and its parent's next passes over it until it is worked out again.
    kid->SetLocalPosition(Vec2(0, 2));
    EXPECT_THAT(TakeCalls(), ElementsAre("Kid one moved"));
    EXPECT_THAT(moved(), ElementsAre());
    kidAt(Vec2(3, 2));
    // A newcomer worked out before the next move takes a place that the kid held, and must not freshen it.
    EXPECT_THAT(moved(), ElementsAre("Kid one moved"));
    const Ref<SceneObject> newcomer = SceneObject::Create("Newcomer", parent);
    newcomer->SetSiblingIndex(0);
    newcomer->Position();
    plain->SetSiblingIndex(0);
    plain->Position();
    kidAt(Vec2(4, 2));
    moved();
    kidAt(Vec2(5, 2));
    // A second watcher, and then a child, make it one that its parent's moves must reach.
    kid->Add<MoveWatcher>()->label = "two";
    EXPECT_THAT(moved(), ElementsAre("Kid one moved", "Kid two moved"));
    kid->GetAll<MoveWatcher>().back()->DestroyComponentNow();
    plain->SetSiblingIndex(2);
    kid->Position();
    EXPECT_THAT(moved(), ElementsAre("Kid one moved"));
    kidAt(Vec2(7, 2));
    const Ref<SceneObject> grandchild = SceneObject::Create("Grandchild", kid);
    grandchild->Add<MoveWatcher>()->label = "below";
    grandchild->Position();
    EXPECT_THAT(moved(), ElementsAre("Grandchild below moved", "Kid one moved"));
    EXPECT_EQ(grandchild->Position(), Vec2(8, 2));
    parent->Destroy();
}

// A template's turn and scale are read into the object, and so into its matrix and those below it.
TEST_F(SceneTest, ATemplatesTurnAndScaleReachTheMatricesBelowIt) {
    const Ref<Recorder> root = Make(
        Node("Root", "{}",
             R"({"name": "Arm", "rotation": 90, "scale": [2, 2], "children": [{"name": "Tip", "position": [1, 0]}]})"));
    EXPECT_NEAR_VEC2(root->Object().Find("Arm/Tip")->Position(), Vec2(0, 2), 1e-5f);
}

TEST_F(SceneTest, ASearchFindsAClassAndItsKinWhicheverWasSoughtBefore) {
    const Ref<SceneObject> plain = SceneObject::Create("Plain"), kin = SceneObject::Create("Kin", plain);
    plain->Add<Recorder>();
    plain->Add<MoveWatcher>();
    kin->Add<StepCounter>();
    kin->Add<KinWatcher>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plain->Get<KinWatcher>(), nullptr);
        EXPECT_EQ(plain->GetInChildren<KinWatcher>(), kin->Get<KinWatcher>());
        EXPECT_EQ(kin->Get<MoveWatcher>(), kin->Get<KinWatcher>());
        EXPECT_EQ(kin->GetInParents<Recorder>(), plain->Get<Recorder>());
        EXPECT_EQ(plain->Get<StepCounter>(), nullptr);
        EXPECT_EQ(plain->GetAllInChildren<MoveWatcher>().size(), 2u);
        EXPECT_EQ(kin->Get<Component>().Get(), kin->AllComponents().front());
    }
}

// One of many classes, kin of a watcher when odd.
template <int N>
class Numbered : public std::conditional_t<N % 2 == 1, MoveWatcher, Component> {};

// More classes than one word of answers holds, each told apart from the others by every search, in either order.
TEST_F(SceneTest, ASearchTellsEachOfManyClassesApart) {
    constexpr int classes = 100;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        const Ref<SceneObject> forward = SceneObject::Create("Forward"), backward = SceneObject::Create("Backward");
        const std::vector<Component*> made{forward->Add<Numbered<N>>().Get()...};
        (backward->Add<Numbered<classes - 1 - N>>(), ...);
        const auto& reversed = backward->AllComponents();
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ((std::vector<Component*>{forward->Get<Numbered<N>>().Get()...}), made);
            EXPECT_EQ((std::vector<Component*>{backward->Get<Numbered<N>>().Get()...}),
                      (std::vector<Component*>{reversed[classes - 1 - N]...}));
            EXPECT_EQ(forward->Get<MoveWatcher>().Get(), made[1]);
            EXPECT_EQ(backward->Get<MoveWatcher>().Get(), reversed[0]);
            EXPECT_EQ(forward->GetAll<MoveWatcher>().size(), size_t{classes / 2});
        }
    }(std::make_integer_sequence<int, classes>());
}

class Drifter : public Component {
public:
    void FixedUpdate() override { Object().Translate(Vec2(6, 0) * Time::Delta()); }
};

TEST_F(SceneTest, WhatStepsMoveIsDrawnMovingEvenly) {
    const Ref<SceneObject> child = SceneObject::Create("Child", &MakeObjectWith<Drifter>()->Object());
    const auto drawnAt = [&] { return RunFrames(1), (child->Position() + child->DrawOffset()).x; };
    float last = drawnAt();
    for (int frame = 0; frame < 6; ++frame) {
        const float before = std::exchange(last, drawnAt());
        EXPECT_NEAR(last - before, 0.1f, 1e-3f);
    }
}

TEST_F(SceneTest, AHundredStepsPassEachRealSecondInSlowMotionAndNoneInAPause) {
    const Ref<StepCounter> counter = MakeObjectWith<StepCounter>();
    for (const auto& [scale, steps] : {std::pair{1.0f, 100}, {0.1f, 100}, {0.0f, 0}}) {
        Time::SetScale(scale);
        Time::SetStepLength(scale * 0.01f);
        counter->steps = counter->frames = 0;
        RunSeconds(1);
        EXPECT_EQ(counter->steps, steps) << scale;
        EXPECT_EQ(counter->frames, 60);
    }
}

}  // namespace
