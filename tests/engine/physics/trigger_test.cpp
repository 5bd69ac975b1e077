#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/scene/scene_object.h"
#include "physics_fixture.h"
#include "support/engine_fixture.h"

using Names = std::vector<std::string>;

TEST(Triggers, EnterOnceStayEveryStepAndExitOnPartingWithNoBodyAnywhere) {
    const auto zone = MakeTrigger<BoxCollider>("Zone", {});
    const auto visitor = MakeTrigger("Visitor", {0.9f, 0});
    RunSteps(3);
    EXPECT_EQ(LogOf(zone).entered, Names{"Visitor"});
    EXPECT_EQ(LogOf(visitor).entered, Names{"Zone"});
    EXPECT_EQ(LogOf(zone).stays, 3);

    visitor->SetRadius(3);
    visitor->Object().SetLocalScale(Vec2(-2, 2));
    visitor->SetPosition({5, 0});
    RunSteps(1);
    EXPECT_EQ(LogOf(zone).entered.size(), 1u);
    EXPECT_EQ(LogOf(zone).exits, 0);

    visitor->SetPosition({50, 0});
    RunSteps(2);
    EXPECT_EQ(LogOf(zone).exits, 1);
    EXPECT_EQ(LogOf(zone).stays, 4);
}

TEST(Triggers, SwitchingOffForgetsWithoutAnExitAndSwitchingOnEntersAfresh) {
    const auto blade = MakeTrigger("Blade", {});
    const auto target = MakeSolid("Target", {});
    RunSteps(1);
    blade->Rearm();
    RunSteps(1);
    blade->Object().SetActive(false);
    blade->Object().SetActive(true);
    RunSteps(1);
    blade->SetEnabled(false);
    RunSteps(2);
    blade->SetEnabled(true);
    RunSteps(1);
    blade->Object().DestroyNow();
    RunSteps(1);
    EXPECT_EQ(LogOf(target).entered.size(), 4u);
    EXPECT_EQ(LogOf(target).exits, 0);
}

TEST(Triggers, ChildCollidersReportToTheirBodyAndNeverTouchEachOther) {
    const auto root = MakeSolid("Root", {});
    const auto body = root->Object().Add<Body>();
    const auto hand = MakeTrigger("Hand", {0.8f, 0}, {}, &root->Object());
    MakeTrigger("Coin", {1.5f, 0});
    LogOf(root).SetEnabled(false);
    RunSteps(1);
    EXPECT_EQ(LogOf(hand).entered, Names{"Coin"});
    EXPECT_EQ(LogOf(root).entered, Names{"Coin"});

    hand->Object().Add<Body>();
    RunSteps(1);
    EXPECT_EQ(LogOf(hand).entered, (Names{"Coin", "Root"}));
    hand->Get<Body>()->DestroyComponentNow();
    RunSteps(1);
    EXPECT_EQ(hand->AttachedBody(), body);
    EXPECT_EQ(LogOf(hand).exits, 1);
}

TEST(Triggers, FollowAMirroredAndTurnedParent) {
    const auto actor = SceneObject::Create("Actor");
    const auto lance = MakeTrigger<BoxCollider>("Lance", {}, {}, actor);
    lance->SetSize({4, 0.2f});
    lance->SetOffset({2, 0});
    lance->Object().SetLocalAngle(45);
    MakeTrigger<BoxCollider>("UpLeft", {-2, 2});
    MakeTrigger<BoxCollider>("Left", {-2, 0});
    RunSteps(1);
    actor->SetLocalScale(Vec2(-1, 1));
    RunSteps(1);
    EXPECT_EQ(LogOf(lance).entered, Names{"UpLeft"});

    actor->SetLocalScale(Vec2::Zero);
    RunSteps(1);
    EXPECT_EQ(LogOf(lance).exits, 1);
}

TEST(Triggers, AGrandchildFollowsEveryMoveOfItsAncestorsHoweverOftenItIsReadBetween) {
    const auto actor = SceneObject::Create("Actor");
    const auto arm = SceneObject::Create("Arm", actor);
    const auto hand = MakeTrigger("Hand", {}, {}, arm);
    hand->SetRadius(0.1f);
    const std::string posts[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) MakeTrigger(posts[i], {static_cast<float>(10 * (i + 1)), 0})->SetRadius(0.1f);
    RunSteps(1);

    actor->Translate({5, 0});
    arm->Translate({5, 0});
    RunSteps(1);
    actor->Translate({10, 0});
    EXPECT_EQ(hand->Position(), Vec2(20, 0));
    actor->Translate({5, 0});
    arm->Translate({5, 0});
    EXPECT_EQ(hand->Position(), Vec2(30, 0));
    RunSteps(1);
    EXPECT_EQ(LogOf(hand).entered, (Names{"A", "C"}));
}

TEST(Triggers, ChangingLayerKeepsThePairsThatStillMeet) {
    const auto feet = MakeSolid("Feet", {}, "AllyFloorContact");
    const auto door = MakeTrigger("Door", {}, "PlayerDetector");
    const auto foe = MakeTrigger("Foe", {}, "EnemyFloorContact");
    MakeTrigger("Map", {}, "Minimap");
    RunSteps(1);
    feet->Object().SetLayer("IgnoreEnemyAllyFloorContact");
    RunSteps(1);
    feet->Object().SetLayer("AllyFloorContact");
    RunSteps(1);
    EXPECT_EQ(LogOf(feet).entered, (Names{"Door", "Foe", "Foe"}));
    EXPECT_EQ(LogOf(door).exits, 0);
    EXPECT_EQ(LogOf(foe).exits, 1);
}

TEST(Triggers, AShotThatDisarmsItselfHitsOneTargetWhichStillFeelsIt) {
    const auto shot = MakeTrigger("Shot", {}, "Attack");
    const auto first = MakeTrigger("First", {}, "Enemy"), second = MakeTrigger("Second", {}, "Enemy");
    LogOf(shot).onEnter = [&](Collider&) {
        shot->SetEnabled(false);
        MakeTrigger("Blast", {}, "Attack");
    };
    LogOf(second).onEnter = [&](Collider& other) { other.Object().DestroyNow(); };
    RunSteps(1);
    EXPECT_EQ(LogOf(first).entered, Names{"Shot"});
    EXPECT_EQ(LogOf(second).entered, Names{});
    RunSteps(2);
    EXPECT_EQ(LogOf(second).entered, Names{"Blast"});
}

// Overrides none of the callbacks itself.
class InheritedLog : public ContactLog {};

TEST(Triggers, AComponentHearsTheCallbacksThatItsBaseClassOverrides) {
    const Ref<SceneObject> heir = SceneObject::Create("Heir");
    const Ref<InheritedLog> log = heir->Add<InheritedLog>();
    heir->Add<CircleCollider>()->SetTrigger(true);
    const auto rock = MakeSolid("Rock", {0.5f, 0});
    RunSteps(2);
    rock->SetPosition({5, 0});
    RunSteps(1);
    EXPECT_EQ(log->entered, Names{"Rock"});
    EXPECT_EQ(log->stays, 2);
    EXPECT_EQ(log->exits, 1);
}

TEST(Triggers, HandlersAddedAndRemovedAtRunTimeAreToldFromTheNextStep) {
    const Ref<SceneObject> plain = SceneObject::Create("Plain");
    plain->Add<CircleCollider>()->SetTrigger(true);
    MakeSolid("Rock", {0.5f, 0});
    RunSteps(1);
    const Ref<ContactLog> first = plain->Add<ContactLog>();
    RunSteps(2);
    EXPECT_EQ(first->stays, 2);

    const Ref<ContactLog> second = plain->Add<ContactLog>();
    first->DestroyComponentNow();
    RunSteps(1);
    EXPECT_EQ(second->stays, 1);
}

// A contact that no one hears is dropped at once; a listener that comes later, on either side or on the body above
// one, must still be told.
TEST(Triggers, ASilentContactIsHeardOnceAListenerJoinsEitherSideOrTheBodyAboveIt) {
    const Ref<SceneObject> mover = SceneObject::Create("Mover");
    mover->Add<Body>();
    SceneObject::Create("Hand", mover.Get())->Add<CircleCollider>()->SetTrigger(true);
    const Ref<SceneObject> post = SceneObject::Create("Post");
    post->Add<CircleCollider>();
    RunSteps(2);

    const Ref<ContactLog> onBody = mover->Add<ContactLog>();
    RunSteps(1);
    EXPECT_EQ(onBody->stays, 1);
    const Ref<ContactLog> onPost = post->Add<ContactLog>();
    RunSteps(1);
    EXPECT_EQ(onPost->stays, 1);
    EXPECT_EQ(onBody->stays, 2);
}

TEST(Triggers, AHandlerThatThrowsCostsOnlyItself) {
    const auto faulty = MakeTrigger("Faulty", {}), sound = MakeTrigger("Sound", {});
    LogOf(faulty).onEnter = [](Collider&) { Ref<Body>()->SetMass(1); };
    ExpectError("Faulty, touching Sound");
    RunSteps(1);
    EXPECT_EQ(LogOf(sound).entered, Names{"Faulty"});
}

TEST(Triggers, ACrowdHasExactlyTheContactsThatTestingEveryPairFinds) {
    std::vector<Ref<Collider>> crowd;
    std::vector<Vec2> strides;
    for (int i = 0; i < 40; ++i) {
        const Vec2 place = Random::Looks().InsideUnitCircle() * 5;
        crowd.push_back(i % 2 ? Ref<Collider>(MakeTrigger("Disc", place))
                              : Ref<Collider>(MakeTrigger<BoxCollider>("Box", place)));
        strides.push_back(i % 5 ? Random::Looks().InsideUnitCircle() * 0.3f : Vec2::Zero);
    }
    for (int step = 0; step < 200; ++step) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            if (crowd[i]->Position().Length() > 6) strides[i] = -strides[i];
            crowd[i]->Object().Translate(strides[i]);
            crowd[i]->Object().Rotate(strides[i].x * 20);
            LogOf(crowd[i]).stays = 0;
        }
        RunSteps(1);
        for (Collider* one : crowd) {
            const auto touches = [&](Collider* other) { return other != one && one->Overlaps(*other); };
            ASSERT_EQ(LogOf(one).stays, std::count_if(crowd.begin(), crowd.end(), touches));
            ASSERT_EQ(std::ssize(LogOf(one).entered) - LogOf(one).exits, LogOf(one).stays);
        }
    }
}

TEST(Triggers, ShotsAmongAFigureOfManyPiecesTouchItExactlyWhenTheyOverlapIt) {
    // Pillars, the inner ones grown, and one block over them all: each within the bounds of the first.
    std::vector<Outline> pillars, grown;
    for (float x = -4; x <= 4; x += 2) {
        for (float y = -4; y <= 4; y += 2) {
            pillars.push_back(Square({x, y}, {x + 0.5f, y + 0.5f}));
            const float reach = std::abs(x) < 4 && std::abs(y) < 4 ? 1.2f : 0.5f;
            grown.push_back(Square({x, y}, {x + reach, y + reach}));
        }
    }
    const std::vector<std::vector<Outline>> shapes = {pillars, grown, {Square({-4, -4}, {4.5f, 4.5f})}};
    const auto hall = MakeSolid<PolygonCollider>("Hall", {}, "Player");
    hall->SetPaths(pillars);
    std::vector<Ref<CircleCollider>> shots;
    std::vector<Vec2> strides;
    for (int i = 0; i < 20; ++i) {
        shots.push_back(MakeTrigger("Shot", Random::Looks().InsideUnitCircle() * 5, "PlayerDetector"));
        shots.back()->SetRadius(0.2f);
        strides.push_back(Random::Looks().InsideUnitCircle() * 0.08f);
    }
    for (int step = 0; step < 300; ++step) {
        // The hall moves now and then, between the shots' steps, and changes its shape where it stands between.
        if (step % 60 == 59) hall->Object().Translate({0.3f, 0.2f});
        if (step % 20 == 9) hall->SetPaths(shapes[step / 20 % shapes.size()]);
        for (size_t i = 0; i < shots.size(); ++i) {
            if (shots[i]->Position().Length() > 6) strides[i] = -strides[i];
            shots[i]->Object().Translate(strides[i]);
            LogOf(shots[i]).stays = 0;
        }
        RunSteps(1);
        for (const Ref<CircleCollider>& shot : shots) {
            ASSERT_EQ(LogOf(shot).stays, shot->Overlaps(*hall) ? 1 : 0) << "at step " << step;
        }
    }
}

// Triggers in one group are never told of each other, and a change of group begins and ends no contact: a pair that it
// brings back is told of an enter only if their overlap began at this very step.
TEST(Triggers, AGroupHidesItsOwnPairsAndAChangeOfGroupCarriesOnWhereTheyStood) {
    std::vector<Ref<Collider>> crowd;
    std::vector<Vec2> strides;
    for (int i = 0; i < 30; ++i) {
        const Vec2 place = Random::Looks().InsideUnitCircle() * 3;
        crowd.push_back(i % 3 ? Ref<Collider>(MakeTrigger("Disc", place))
                              : Ref<Collider>(MakeTrigger<BoxCollider>("Box", place)));
        strides.push_back(Random::Looks().InsideUnitCircle() * 0.25f);
    }
    const size_t count = crowd.size();
    const auto overlaps = [&] {
        std::vector<bool> now(count * count);
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = 0; j < count; ++j) now[i * count + j] = i != j && crowd[i]->Overlaps(*crowd[j]);
        }
        return now;
    };
    const auto together = [&](size_t i, size_t j) {
        return crowd[i]->Group() != 0 && crowd[i]->Group() == crowd[j]->Group();
    };
    // Fresh colliders enter everything that they overlap.
    RunSteps(1);
    std::vector<bool> before = overlaps(), groupedBefore(count * count);
    for (int step = 0; step < 150; ++step) {
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = 0; j < count; ++j) groupedBefore[i * count + j] = together(i, j);
        }
        for (size_t i = 0; i < count; ++i) {
            if (crowd[i]->Position().Length() > 4) strides[i] = -strides[i];
            crowd[i]->Object().Translate(strides[i]);
            if (Random::Looks().Value() < 0.1f) crowd[i]->SetGroup(static_cast<uint32_t>(Random::Looks().Range(0, 3)));
            LogOf(crowd[i]).entered.clear();
            LogOf(crowd[i]).stays = LogOf(crowd[i]).exits = 0;
        }
        RunSteps(1);
        const std::vector<bool> now = overlaps();
        for (size_t i = 0; i < count; ++i) {
            int stays = 0, enters = 0, exits = 0;
            for (size_t j = 0; j < count; ++j) {
                if (together(i, j)) continue;
                const bool was = before[i * count + j], is = now[i * count + j];
                stays += is;
                enters += is && !was;
                exits += was && !is && !groupedBefore[i * count + j];
            }
            ASSERT_EQ(LogOf(crowd[i]).stays, stays) << "step " << step;
            ASSERT_EQ(std::ssize(LogOf(crowd[i]).entered), enters) << "step " << step;
            ASSERT_EQ(LogOf(crowd[i]).exits, exits) << "step " << step;
        }
        before = now;
    }
}

// A seeker switched off and on again seeks every kind, as a new one does, until it is told otherwise.
TEST(Triggers, ASeekerSwitchedOnAgainSeeksEveryKindUntilToldOtherwise) {
    const ColliderKinds::Mask deaf = ColliderKinds::Named("DeafHurtBox");
    const auto seeker = MakeTrigger("Seeker", {});
    const auto hurtBox = SceneObject::Create("DeafHurtBox")->Add<CircleCollider>();
    hurtBox->SetTrigger(true);
    ColliderKinds::Seek(*seeker, ColliderKinds::plain);
    RunSteps(1);
    EXPECT_TRUE(LogOf(seeker).entered.empty());

    seeker->SetEnabled(false);
    seeker->SetEnabled(true);
    RunSteps(1);
    EXPECT_EQ(LogOf(seeker).entered, Names{"DeafHurtBox"});

    ColliderKinds::Seek(*seeker, ColliderKinds::plain);
    RunSteps(1);
    const int stays = LogOf(seeker).stays;
    ColliderKinds::Seek(*seeker, deaf);
    RunSteps(1);
    EXPECT_EQ(LogOf(seeker).entered.size(), 1u);
    EXPECT_EQ(LogOf(seeker).stays, stays + 1);
    EXPECT_EQ(LogOf(seeker).exits, 0);

    // Kept in a kind of its own, it is told so again once it has been switched off and on, though what it is kept in
    // is the same as before: it would otherwise seek every kind and enter the hurt box afresh.
    static const ColliderKinds::Mask own = ColliderKinds::Unnamed();
    seeker->Keep(0, own, ColliderKinds::plain);
    RunSteps(1);
    seeker->SetEnabled(false);
    seeker->SetEnabled(true);
    seeker->Keep(0, own, ColliderKinds::plain);
    RunSteps(2);
    EXPECT_EQ(LogOf(seeker).entered.size(), 1u);
}

// A collider kept for a keeper leaves the keeper's flag standing while it holds what it was told, and clears it as it
// forgets that or is told otherwise, by anyone; a keeper that is gone is never written to.
TEST(Triggers, AKeptColliderClearsItsKeepersFlagAsItForgetsOrIsToldOtherwise) {
    static const ColliderKinds::Mask own = ColliderKinds::Unnamed();
    const auto seeker = MakeTrigger("Seeker", {});
    const struct {
        const char* how;
        std::function<void(Collider&)> change;
        bool clears;
    } cases[] = {
        {"told the same again", [](Collider& c) { c.Keep(7, own, ColliderKinds::plain); }, false},
        {"moved", [](Collider& c) { c.Object().SetPosition(Vec2(1, 0)); }, false},
        {"switched off", [](Collider& c) { c.SetEnabled(false); }, true},
        {"switched off and on", [](Collider& c) { c.Rearm(); }, true},
        {"given another group", [](Collider& c) { c.SetGroup(8); }, true},
        {"made to seek otherwise", [](Collider& c) { ColliderKinds::Seek(c, ColliderKinds::all); }, true},
        {"told another kind", [](Collider& c) { ColliderKinds::Tell(c, ColliderKinds::plain, ColliderKinds::plain); },
         true},
    };
    for (const auto& c : cases) {
        seeker->SetEnabled(true);
        bool stands = false;
        seeker->Keep(7, own, ColliderKinds::plain, LogOf(seeker), stands);
        stands = true;
        RunSteps(1);
        c.change(*seeker);
        RunSteps(1);
        EXPECT_EQ(stands, !c.clears) << c.how;
    }

    bool gone = true;
    const Ref<SceneObject> keeper = SceneObject::Create("Keeper");
    seeker->Keep(9, own, ColliderKinds::plain, *keeper->Add<ContactLog>(), gone);
    keeper->DestroyNow();
    seeker->SetEnabled(false);
    EXPECT_TRUE(gone);
    bool off = true;
    seeker->Keep(9, own, ColliderKinds::plain, LogOf(seeker), off);
    RunSteps(1);
    EXPECT_TRUE(off) << "an off collider holds the flag while it stays off";
    seeker->SetEnabled(true);
    EXPECT_FALSE(off) << "and lets it go as it is switched on";
}

// A hit box pulsed off and on keeps what it was told, and its keeper's flag, across each pulse, and strikes afresh at
// each switch-on what it overlaps then, wherever it or its neighbours went while it was off; told otherwise while off,
// it forgets what it was told as a plain switch has it.
TEST(Triggers, APulsedSeekerKeepsWhatItWasToldAndStrikesAfreshWhatItFindsOnComingOn) {
    static const ColliderKinds::Mask own = ColliderKinds::Unnamed();
    ColliderKinds::Named("DeafHurtBox");
    const auto seeker = MakeTrigger("Seeker", {});
    const auto target = MakeSolid("Target", {});
    const auto hurtBox = SceneObject::Create("DeafHurtBox")->Add<CircleCollider>();
    hurtBox->SetTrigger(true);
    // As a shot's step keeps its hit box: told again only once the flag has fallen.
    bool stands = false;
    int tellings = 0;
    const auto keep = [&] {
        if (stands) return;
        ++tellings;
        seeker->Keep(0, own, ColliderKinds::plain, LogOf(seeker), stands);
        stands = true;
    };
    const auto pulse = [&](const std::function<void()>& whileOff) {
        seeker->Pulse(false);
        keep();
        RunSteps(1);
        whileOff();
        seeker->Pulse(true);
        keep();
        RunSteps(1);
    };
    keep();
    RunSteps(1);
    EXPECT_EQ(LogOf(seeker).entered, Names{"Target"});

    // The target leaves and another comes while it is off: only the newcomer is struck, and not the deaf hurt box,
    // which it would seek had it forgotten what it was told, as its keeper does not tell it again.
    pulse([&] {
        target->SetPosition({20, 0});
        MakeSolid("Newcomer", {0.5f, 0});
    });
    EXPECT_EQ(LogOf(seeker).entered, (Names{"Target", "Newcomer"}));
    EXPECT_EQ(tellings, 1) << "the keeper need not tell it again";

    // Moved and grown while off, it strikes what it reaches from there.
    pulse([&] {
        seeker->SetPosition({18.5f, 0});
        seeker->SetRadius(1.5f);
    });
    EXPECT_EQ(LogOf(seeker).entered, (Names{"Target", "Newcomer", "Target"}));
    EXPECT_EQ(tellings, 1);

    // Told otherwise while off, it seeks every kind once on, as any collider switched on does, until its keeper tells
    // it again.
    pulse([&] {
        seeker->SetPosition({});
        seeker->SetRadius(0.5f);
        ColliderKinds::Seek(*seeker, ColliderKinds::all);
    });
    EXPECT_EQ(LogOf(seeker).entered, (Names{"Target", "Newcomer", "Target", "Newcomer"}));
    EXPECT_EQ(tellings, 2) << "told again by its keeper";
    seeker->Pulse(false);
    ColliderKinds::Seek(*seeker, ColliderKinds::all);
    seeker->Pulse(true);
    RunSteps(1);
    EXPECT_EQ(LogOf(seeker).entered, (Names{"Target", "Newcomer", "Target", "Newcomer", "DeafHurtBox", "Newcomer"}));
    EXPECT_FALSE(stands);
    EXPECT_EQ(LogOf(seeker).exits, 0);
}

// A trigger that seeks only some kinds is told nothing of the colliders of other kinds whose sides hear nothing, nor of
// those of a kind that it does not seek and that do not seek its own, and is told of everything else as if every pair
// had been followed, as it is told whenever a pair comes to matter again: by a wider search, by a change of kind, or by
// a listener that comes to the body above a collider of a kind. Half the seekers are told a kind that no name takes,
// and are told it again or plain from time to time.
TEST(Triggers, ASeekerIsToldOnlyOfTheKindsItSeeksAndOfThoseThatHear) {
    const ColliderKinds::Mask hurt = ColliderKinds::Named("SoughtHurtBox");
    static const ColliderKinds::Mask own = ColliderKinds::Unnamed();
    const ColliderKinds::Mask choices[] = {ColliderKinds::all, ColliderKinds::plain, ColliderKinds::plain | hurt,
                                           ColliderKinds::plain | own};
    std::vector<Ref<Collider>> crowd;
    std::vector<ColliderKinds::Mask> seeks, told;  // What each seeker seeks and, for those told a kind, which.
    std::vector<Ref<SceneObject>> actors;          // Above each hurt box, the body that may come to hear.
    std::vector<Vec2> strides;
    for (int i = 0; i < 30; ++i) {
        const Vec2 place = Random::Looks().InsideUnitCircle() * 3;
        strides.push_back(Random::Looks().InsideUnitCircle() * 0.25f);
        if (i % 2) {
            crowd.push_back(MakeTrigger("Seeker", place));
            seeks.push_back(choices[i % 4]);
            told.push_back(i % 4 == 3 ? own : 0);
            actors.push_back(nullptr);
            continue;
        }
        const Ref<SceneObject> actor = SceneObject::Create("Actor");
        actor->SetLocalPosition(place);
        actor->Add<Body>();
        if (i % 4) actor->Add<ContactLog>();
        const Ref<SceneObject> box = SceneObject::Create("SoughtHurtBox", actor.Get());
        crowd.push_back(i % 3 ? Ref<Collider>(box->Add<BoxCollider>()) : Ref<Collider>(box->Add<CircleCollider>()));
        crowd.back()->SetTrigger(true);
        seeks.push_back(ColliderKinds::all);
        told.push_back(0);
        actors.push_back(actor);
    }
    const size_t count = crowd.size();
    const auto listener = [&](size_t i) {
        return actors[i] ? actors[i]->Get<ContactLog>() : crowd[i]->Get<ContactLog>();
    };
    // What a collider's side reads: a hurt box's all while its body hears and nothing while it does not.
    const auto sought = [&](size_t i) { return actors[i] ? (listener(i) ? ColliderKinds::all : 0) : seeks[i]; };
    const auto kind = [&](size_t i) { return actors[i] ? hurt : told[i] == own ? own : ColliderKinds::plain; };
    const auto matters = [&](size_t i, size_t j) { return (sought(i) & kind(j)) != 0 || (sought(j) & kind(i)) != 0; };
    const auto overlaps = [&] {
        std::vector<bool> now(count * count);
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = 0; j < count; ++j) now[i * count + j] = i != j && crowd[i]->Overlaps(*crowd[j]);
        }
        return now;
    };
    std::vector<bool> before(count * count);
    for (int step = 0; step < 200; ++step) {
        for (size_t i = 0; i < count; ++i) {
            SceneObject& moved = actors[i] ? *actors[i] : crowd[i]->Object();
            if (moved.Position().Length() > 4) strides[i] = -strides[i];
            moved.Translate(strides[i]);
            if (Random::Looks().Value() < 0.08f) {
                if (!actors[i]) {
                    seeks[i] = choices[Random::Looks().Range(0, 4)];
                    if (told[i] != 0 && Random::Looks().Value() < 0.5f)
                        told[i] = told[i] == own ? ColliderKinds::plain : own;
                } else if (const Ref<ContactLog> log = listener(i)) {
                    log->DestroyComponentNow();
                } else {
                    actors[i]->Add<ContactLog>();
                }
            }
            if (told[i] != 0) {
                ColliderKinds::Tell(*crowd[i], told[i], seeks[i]);
            } else if (!actors[i]) {
                ColliderKinds::Seek(*crowd[i], seeks[i]);
            }
            if (const Ref<ContactLog> log = listener(i)) {
                log->entered.clear();
                log->stays = log->exits = 0;
            }
        }
        RunSteps(1);
        const std::vector<bool> now = overlaps();
        for (size_t i = 0; i < count; ++i) {
            const Ref<ContactLog> log = listener(i);
            if (!log) continue;
            int stays = 0, enters = 0, exits = 0;
            for (size_t j = 0; j < count; ++j) {
                if (!matters(i, j)) continue;
                const bool was = before[i * count + j], is = now[i * count + j];
                stays += is;
                enters += is && !was;
                exits += was && !is;
            }
            ASSERT_EQ(log->stays, stays) << "step " << step << ", collider " << i;
            ASSERT_EQ(std::ssize(log->entered), enters) << "step " << step << ", collider " << i;
            ASSERT_EQ(log->exits, exits) << "step " << step << ", collider " << i;
        }
        before = now;
    }
}
