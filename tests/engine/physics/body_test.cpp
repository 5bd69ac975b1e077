#include "engine/physics/body.h"

#include <string_view>
#include <utility>
#include <vector>
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "physics_fixture.h"
#include "support/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

Ref<Body> MakeBall(Vec2 position, float radius = 0.35f, Layer layer = {}) {
    const auto circle = MakeSolid("Ball", position, layer);
    circle->SetRadius(radius);
    return circle->Object().Add<Body>();
}

// Vec2's == forgives a little rounding.
std::pair<float, float> Exactly(Vec2 v) { return {v.x, v.y}; }

}  // namespace

TEST(Bodies, SlideSpeedOverDragAndComeToRest) {
    const auto ball = MakeBall({});
    ball->Object().SetPosition(Vec3(266, -266, 3));
    ball->SetDrag(10);
    ball->SetMass(2);
    ball->AddImpulse({20, 0});
    EXPECT_EQ(ball->Velocity(), Vec2(10, 0));
    RunSteps(100);
    EXPECT_NEAR_VEC2(ball->Position(), Vec2(267, -266), 0.01f);
    EXPECT_EQ(ball->Object().Position3().z, 3);
    EXPECT_EQ(ball->Velocity(), Vec2::Zero);
}

TEST(Bodies, EachKindAnswersToWhatItShould) {
    const struct {
        Body::Kind kind;
        float speed;
    } cases[] = {{Body::Kind::Dynamic, 4}, {Body::Kind::Kinematic, 1}, {Body::Kind::Static, 0}};
    const auto ball = MakeBall({});
    for (const auto& [kind, speed] : cases) {
        ball->SetKind(kind);
        ball->SetPosition({});
        ball->SetVelocity({1, 0});
        ball->AddImpulse({2, 0});
        ball->AddForce({100, 0});
        RunSteps(10);
        EXPECT_NEAR_VEC2(ball->Velocity(), Vec2(speed, 0), 0.001f) << EnumName(kind);
        EXPECT_NEAR_VEC2(ball->Position(), Vec2(speed / 10, 0), 0.001f) << EnumName(kind);
    }
}

TEST(Bodies, AStaticBodyTakesNoVelocityIntoTheKindItIsGivenNext) {
    const auto ball = MakeBall({});
    ball->SetKind(Body::Kind::Static);
    ball->SetHeading({0, 2});
    ball->SetVelocity({3, 0});
    EXPECT_EQ(Exactly(ball->Velocity()), Exactly(Vec2::Zero));
    EXPECT_EQ(Exactly(ball->Heading()), Exactly(Vec2::Zero));
    ball->SetKind(Body::Kind::Kinematic);
    EXPECT_EQ(Exactly(ball->Velocity()), Exactly(Vec2::Zero));
    RunSteps(10);
    EXPECT_EQ(Exactly(ball->Position()), Exactly(Vec2::Zero));
}

TEST(Bodies, ABodyWithNothingSolidOnItMovesExactlyAsASolidOneInTheOpen) {
    const struct {
        Body::Kind kind;
        float drag;
        Vec2 velocity;
    } cases[] = {{Body::Kind::Dynamic, 10, {7.3f, -2.1f}},
                 {Body::Kind::Dynamic, 0, {0.4f, 3}},
                 {Body::Kind::Dynamic, 2, {260, 15}},
                 {Body::Kind::Kinematic, 10, {16, 0.7f}},
                 {Body::Kind::Kinematic, 0, {0, -310}}};
    for (const auto& [kind, drag, velocity] : cases) {
        const auto solid = MakeBall({266.1f, -265.3f});
        // On a layer that meets nothing, so that it may turn solid for a while and go on as the other does.
        const auto ghost = MakeBall({266.1f, -265.3f}, 0.35f, "UI");
        const auto ghostShape = ghost->Get<CircleCollider>();
        ghostShape->SetTrigger(true);
        for (const auto& body : {solid, ghost}) {
            body->SetKind(kind);
            body->SetDrag(drag);
            body->SetVelocity(velocity);
        }
        for (int step = 0; step < 60; ++step) {
            if (step == 30) {
                solid->MoveTo({270, -260});
                ghost->MoveTo({270, -260});
            }
            if (step == 12 || step == 40) ghostShape->SetTrigger(false);
            if (step == 20 || step == 48) ghostShape->SetTrigger(true);
            RunSteps(1);
            ASSERT_EQ(Exactly(ghost->Position()), Exactly(solid->Position()))
                << EnumName(kind) << " " << drag << ", step " << step;
            ASSERT_EQ(Exactly(ghost->Velocity()), Exactly(solid->Velocity()))
                << EnumName(kind) << " " << drag << ", step " << step;
        }
        Engine::Reset();
    }
}

// A body under another is carried by its moves as well as its own. The carriers are made first, and so move first in
// each step: the glider must still set out from where it stood before its carrier moved, as the solid one does.
TEST(Bodies, ABodyWithNothingSolidOnItIsCarriedExactlyAsASolidOne) {
    const auto makeCarrier = [] {
        const Ref<Body> body = SceneObject::Create("Carrier")->Add<Body>();
        body->SetKind(Body::Kind::Kinematic);
        return body;
    };
    const auto solidCarrier = makeCarrier(), ghostCarrier = makeCarrier();
    // Carried to and fro across 1 and 0.5, where the roundings of a move depend on where it starts.
    const auto solid = MakeBall({0.985f, 0.4925f});
    const auto ghost = MakeBall({0.985f, 0.4925f}, 0.35f, "UI");
    ghost->Get<CircleCollider>()->SetTrigger(true);
    for (const auto& body : {solid, ghost}) body->SetVelocity({0.065f, 0.035f});
    for (int step = 0; step < 60; ++step) {
        // Each glides alone for a while first, and again once let go.
        if (step == 10 || step == 40) {
            solid->Object().SetParent(step == 10 ? &solidCarrier->Object() : nullptr);
            ghost->Object().SetParent(step == 10 ? &ghostCarrier->Object() : nullptr);
        }
        for (const auto& carrier : {solidCarrier, ghostCarrier})
            carrier->SetVelocity(Vec2(1.9f, 1.3f) * (step % 2 ? -1 : 1));
        RunSteps(1);
        ASSERT_EQ(Exactly(ghost->Position()), Exactly(solid->Position())) << "step " << step;
        ASSERT_EQ(Exactly(ghost->Velocity()), Exactly(solid->Velocity())) << "step " << step;
    }
}

// The solver meets the bodies that take part in a step in the order in which they were made, and a pile met in another
// order comes out otherwise in the last bits. A ball that glides down to a pile, or lies asleep off Box2D's list until
// it rolls down to it, joins it where its making put it: were it put first or last on coming back, it would join alike
// whenever it was made.
TEST(Bodies, ABodyThatGlidedOrSleptForAWhileKeepsItsPlaceInTheOrderOfMaking) {
    for (const bool glides : {true, false}) {
        const auto play = [glides](bool madeFirst) {
            MakeCave();
            const Vec2 pile[] = {{0.5f, 0.45f}, {1.3f, 0.4f}, {0.45f, 1.25f}, {1.2f, 1.3f}};
            std::vector<Ref<Body>> balls;
            if (madeFirst) balls.push_back(MakeBall({0.75f, 4.6f}));
            for (const Vec2 start : pile) balls.push_back(MakeBall(start));
            if (!madeFirst) balls.push_back(MakeBall({0.75f, 4.6f}));
            const Ref<Body> late = madeFirst ? balls.front() : balls.back();
            const auto feet = late->Get<CircleCollider>();
            if (glides) feet->SetTrigger(true);
            std::vector<std::vector<Vec2>> run;
            for (int step = 0; step < 200; ++step) {
                if (step == 25) feet->SetTrigger(false);
                // Each into the corner, the late one faster, from above, and the sleeper only from then on.
                for (const auto& ball : balls) {
                    if (ball == late && !glides && step < 25) continue;
                    ball->SetVelocity((Vec2(0.2f, 0.1f) - ball->Position()).ClampedLength(ball == late ? 6 : 1));
                }
                RunSteps(1);
                auto& states = run.emplace_back();
                for (const auto& ball : balls) states.push_back(ball->Position());
                if (!madeFirst) std::rotate(states.begin(), states.end() - 1, states.end());
            }
            Engine::Reset();
            return run;
        };
        const auto madeFirst = play(true);
        const auto madeLast = play(false);
        ASSERT_EQ(madeFirst.front(), madeLast.front()) << (glides ? "glided" : "slept");
        EXPECT_NE(madeFirst.back(), madeLast.back()) << (glides ? "glided" : "slept");
    }
}

TEST(Bodies, ABodyThatTurnsSolidInFlightStopsAtTheNextWall) {
    MakeSolid<BoxCollider>("Wall", {5, 0}, "Wall");
    const auto ball = MakeBall({});
    const auto feet = ball->Get<CircleCollider>();
    feet->SetTrigger(true);
    ball->SetVelocity({20, 0});
    RunSteps(10);
    EXPECT_NEAR(ball->Position().x, 2, 0.001f);
    feet->SetTrigger(false);
    for (int step = 0; step < 30; ++step) {
        ball->SetVelocity({20, 0});
        RunSteps(1);
    }
    EXPECT_NEAR(ball->Position().x, 4.15f, 0.03f);
}

TEST(Bodies, MoveToKeepsTheVelocityAndStopsAtWalls) {
    MakeCave();
    const auto ball = MakeBall({2, 2});
    ball->SetDrag(10);
    ball->SetVelocity({0, 3});
    ball->MoveTo({1, 2});
    RunSteps(1);
    EXPECT_NEAR_VEC2(ball->Position(), Vec2(1, 2), 0.001f);
    ball->MoveTo({-0.5f, 2});
    RunSteps(1);
    EXPECT_NEAR_VEC2(ball->Position(), Vec2(0.35f, 2), 0.03f);
    ball->MoveTo({8, 2});
    RunSteps(1);
    EXPECT_NEAR_VEC2(ball->Position(), Vec2(8, 2), 0.001f);
    EXPECT_EQ(ball->Velocity(), Vec2(0, 3));
}

TEST(Bodies, NothingLeavesAConcaveRoomAtTopSpeedEvenMirroredAndMoved) {
    const auto cave = MakeCave();
    RunSteps(1);
    cave->Object().SetLocalScale(Vec2(-1, 1));
    cave->SetPosition({266, -266});
    const auto speck = MakeBall(cave->Object().ToWorld({2, 2}), 0.05f);
    for (int dash = 0; dash < 100; ++dash) {
        const Vec2 velocity = Random::Looks().Direction() * 75;
        for (int step = 0; step < 20; ++step) {
            speck->SetVelocity(velocity);
            RunSteps(1);
            ASSERT_FALSE(cave->Contains(speck->Position()));
        }
    }
}

TEST(Bodies, SlideAlongAWallWithoutCatchingOrLosingSpeed) {
    MakeCave();
    const auto crate = MakeSolid<BoxCollider>("Crate", {1, 0.52f})->Object().Add<Body>();
    for (int step = 0; step < 100; ++step) {
        crate->SetVelocity({6, -6});
        RunSteps(1);
    }
    EXPECT_NEAR_VEC2(crate->Position(), Vec2(7, 0.5f), 0.06f);
    EXPECT_EQ(LogOf(crate).bumps.size(), 1u);
}

TEST(Bodies, BounceAndTellWhereTheyStruck) {
    const auto wall = MakeSolid<BoxCollider>("Wall", {3, 0}, "Wall");
    const auto ball = MakeBall({0, 0.2f});
    ball->SetBounce(1);
    ball->SetVelocity({20, 0});
    RunSteps(30);
    EXPECT_NEAR_VEC2(ball->Velocity(), Vec2(-20, 0), 0.01f);
    ASSERT_EQ(LogOf(ball).bumps.size(), 1u);
    EXPECT_NEAR_VEC2(LogOf(ball).bumps[0].point, Vec2(2.5f, 0.2f), 0.03f);
    EXPECT_EQ(LogOf(ball).bumps[0].normal, Vec2::Left);
    EXPECT_EQ(LogOf(wall).bumps.at(0).normal, Vec2::Right);
    EXPECT_EQ(LogOf(ball).exits, 1);
}

TEST(Bodies, ADashPushesByMassUnlessItsFeetAreSwitchedToPassThrough) {
    const std::pair<const char*, std::function<void(Collider&)>> ways[] = {
        {"layer", [](Collider& feet) { feet.Object().SetLayer("IgnoreEnemyAllyFloorContact"); }},
        {"trigger", [](Collider& feet) { feet.SetTrigger(true); }},
        {"off", [](Collider& feet) { feet.SetEnabled(false); }}};
    for (const auto& [name, passThrough] : ways) {
        const auto hero = MakeObjectWith<Body>();
        const auto feet = MakeSolid("Feet", {}, "AllyFloorContact", &hero->Object());
        const auto brute = MakeBall({2.3f, 0}, 0.35f, "EnemyFloorContact");
        brute->SetMass(49);
        hero->SetVelocity({75, 0});
        RunSteps(10);
        EXPECT_NEAR(brute->Velocity().x, 1.5f, 0.01f);
        EXPECT_LT(hero->Position().x, brute->Position().x);

        passThrough(*feet);
        hero->SetVelocity({10, 0});
        RunSteps(30);
        EXPECT_GT(hero->Position().x, brute->Position().x) << name;
        Engine::Reset();
    }
}

// Two balls in one pocket of a wall and two posts, too narrow for either, on layers that never meet each other: a
// kinematic speck beside the second, which it never touches, keeps it always solved by Box2D, while the first comes to
// rest there and is held. Whatever either is driven to, both must go exactly alike.
TEST(Bodies, ABodyWedgedAmongStaticSolidsGoesExactlyAsOneThatBox2DSolves) {
    MakeCave();
    MakeSolid("Post", {9.49f, 1.96f}, "Wall")->SetRadius(0.45f);
    MakeSolid("Post", {9.45f, 3.01f}, "Wall")->SetRadius(0.45f);
    const auto held = MakeBall({9.8f, 2.5f}, 0.2f, "IgnoreEnemyFloorContact");
    const auto solved = MakeBall({9.8f, 2.5f}, 0.2f, "EnemyFloorContact");
    const auto speck = MakeBall({9.5f, 2.5f}, 0.05f, "EnemyFloorContact");
    speck->SetKind(Body::Kind::Kinematic);
    for (const auto& ball : {held, solved}) ball->SetDrag(10);
    // Pressed into a corner, then left there as a critter at rest, then by turns as a walker that is stopped in one
    // step of each frame, then another way.
    const auto velocityAt = [](int step) {
        return step < 150   ? Vec2(0.3f, -1)
               : step < 250 ? Vec2::Zero
               : step < 400 ? (step % 2 ? Vec2(-2, 0.5f) : Vec2::Zero)
                            : Vec2(0, 1.5f);
    };
    for (int step = 0; step < 500; ++step) {
        for (const auto& ball : {held, solved}) ball->SetVelocity(velocityAt(step));
        RunSteps(1);
        ASSERT_EQ(Exactly(held->Position()), Exactly(solved->Position())) << step;
        ASSERT_EQ(Exactly(held->Velocity()), Exactly(solved->Velocity())) << step;
    }
    EXPECT_EQ(Exactly(speck->Position()), Exactly(Vec2(9.5f, 2.5f)));
}

// One that comes near a body held where it is wedged, rolled up to it or set down on it, must push it as Box2D would:
// the held one goes exactly as one that a kinematic speck beside it keeps solved by Box2D throughout.
TEST(Bodies, ABodyWedgedIsPushedByOneThatComesNearExactlyAsBox2DWouldPushIt) {
    for (const bool setDown : {false, true}) {
        const auto play = [setDown](bool solvedThroughout) {
            MakeCave();
            MakeSolid("Post", {9.49f, 1.96f}, "Wall")->SetRadius(0.45f);
            MakeSolid("Post", {9.45f, 3.01f}, "Wall")->SetRadius(0.45f);
            const auto wedged = MakeBall({9.8f, 2.5f}, 0.2f);
            wedged->SetDrag(10);
            const auto speck = MakeBall(solvedThroughout ? Vec2(10.08f, 2.5f) : Vec2(2, 8), 0.05f);
            speck->SetKind(Body::Kind::Kinematic);
            const auto striker = MakeBall({8.5f, 2.49f}, 0.05f);
            striker->SetMass(10);
            std::vector<std::pair<float, float>> track;
            for (int step = 0; step < 300; ++step) {
                wedged->SetVelocity({0.3f, -1});
                if (step == 150 && setDown) striker->SetPosition(wedged->Position() + Vec2(0.0f, 0.2f));
                if (step >= 150 && !setDown) striker->SetVelocity({1, 0});
                RunSteps(1);
                for (const Vec2 v : {wedged->Position(), wedged->Velocity(), striker->Position()})
                    track.push_back(Exactly(v));
            }
            Engine::Reset();
            return track;
        };
        EXPECT_EQ(play(false), play(true)) << (setDown ? "set down on it" : "rolled up to it");
    }
}

// What a held body is left with belongs to its step alone: one taken away while held, the last that was watched, must
// leave nothing for the next step to give a body made after it.
TEST(Bodies, ABodyTakenAwayWhileHeldLeavesTheNextStepAlone) {
    MakeCave();
    MakeSolid("Post", {9.49f, 1.96f}, "Wall")->SetRadius(0.45f);
    MakeSolid("Post", {9.45f, 3.01f}, "Wall")->SetRadius(0.45f);
    const auto wedged = MakeBall({9.8f, 2.5f}, 0.2f);
    wedged->SetDrag(10);
    for (int step = 0; step < 100; ++step) {
        wedged->SetVelocity({0.3f, -1});
        RunSteps(1);
    }
    wedged->DestroyComponentNow();
    const auto ball = MakeBall({2, 7});
    ball->SetVelocity({1, 0});
    RunSteps(1);
    EXPECT_EQ(Exactly(ball->Velocity()), Exactly(Vec2(1, 0)));
}

// A body at rest that touches nothing is left out of Box2D's step until something comes near. Struck by a slow ball or
// a fast one, or by a post made on it, and brought to rest again by its drag, it must go exactly as one that Box2D
// solves at every step, kept so by a kinematic speck beside it that nothing touches. So must one that rests a hair
// from a wall, within the margin where Box2D pairs them, and is struck into it, and one that lies pressed against it.
TEST(Bodies, ABodyAtRestGoesExactlyAsOneThatBox2DSolves) {
    enum class Wall { none, beside, pressed };
    const auto play = [](bool solvedThroughout, float strikerSpeed, Wall wall) {
        const auto ball = MakeBall({});
        ball->SetDrag(5);
        if (wall != Wall::none) MakeSolid<BoxCollider>("Wall", {0.9f, 0.05f}, "Wall");
        if (wall == Wall::pressed) ball->SetVelocity({1.5f, 0});
        const auto speck = MakeBall(solvedThroughout ? Vec2(0, 0.55f) : Vec2(0, 30), 0.05f);
        speck->SetKind(Body::Kind::Kinematic);
        const auto striker = MakeBall({-6, 0});
        striker->SetDrag(1);
        std::vector<std::pair<float, float>> track;
        for (int step = 0; step < 600; ++step) {
            if (step == 60 && strikerSpeed > 0) striker->SetVelocity({strikerSpeed, 0});
            if (step == 60 && strikerSpeed == 0) MakeSolid("Post", {0.5f, 0.1f}, "Wall")->SetRadius(0.3f);
            RunSteps(1);
            for (const Vec2 v : {ball->Position(), ball->Velocity(), striker->Position()}) track.push_back(Exactly(v));
        }
        EXPECT_EQ(Exactly(ball->Velocity()), Exactly(Vec2::Zero)) << "never came to rest again";
        Engine::Reset();
        return track;
    };
    for (const Wall wall : {Wall::none, Wall::beside, Wall::pressed}) {
        for (const float strikerSpeed : {0.0f, 10.0f, 80.0f}) {
            EXPECT_EQ(play(false, strikerSpeed, wall), play(true, strikerSpeed, wall))
                << strikerSpeed
                << (wall == Wall::beside    ? " beside a wall"
                    : wall == Wall::pressed ? " against one"
                                            : "");
        }
    }
}

// A wall a hair from a body at rest, paired with it by Box2D but not touching, that then moves onto it, on a static
// body of its own or with none, must push it exactly as Box2D would: the body, asleep, never meets the wall anew.
TEST(Bodies, ABodyAtRestBesideAWallThatMovesOntoItGoesExactlyAsOneThatBox2DSolves) {
    for (const bool onABody : {false, true}) {
        const auto play = [onABody](bool solvedThroughout) {
            const auto ball = MakeBall({});
            ball->SetDrag(5);
            const auto wall = MakeSolid<BoxCollider>("Wall", {0.9f, 0.05f}, "Wall");
            if (onABody) wall->Object().Add<Body>()->SetKind(Body::Kind::Static);
            const auto speck = MakeBall(solvedThroughout ? Vec2(0, 0.55f) : Vec2(0, 30), 0.05f);
            speck->SetKind(Body::Kind::Kinematic);
            std::vector<std::pair<float, float>> track;
            for (int step = 0; step < 200; ++step) {
                if (step == 60) wall->SetPosition({0.8f, 0.05f});
                RunSteps(1);
                for (const Vec2 v : {ball->Position(), ball->Velocity()}) track.push_back(Exactly(v));
            }
            EXPECT_LT(ball->Position().x, -0.01f) << "the wall never reached it";
            Engine::Reset();
            return track;
        };
        EXPECT_EQ(play(false), play(true)) << (onABody ? "on a body" : "on none");
    }
}

// A body asleep through many steps is still woken by whatever it is given: a mass, a drag, a push, a place, a way to
// go, a velocity. Each is given while it sleeps, and then a ball is set down against it, which its new mass or place
// must show.
TEST(Bodies, ABodyGivenSomethingWhileAsleepGoesExactlyAsOneThatBox2DSolves) {
    const std::pair<std::string_view, void (*)(Body&)> givings[] = {
        {"mass", [](Body& ball) { ball.SetMass(4); }},
        {"drag and an impulse",
         [](Body& ball) {
             ball.SetDrag(0.5f);
             ball.AddImpulse({1.5f, 0});
         }},
        {"a place",
         [](Body& ball) {
             ball.SetPosition({-0.2f, 0.1f});
         }},
        {"a force",
         [](Body& ball) {
             ball.AddForce({40, 0});
         }},
        {"a way",
         [](Body& ball) {
             ball.MoveTo({-0.4f, 0});
         }},
        {"a velocity",
         [](Body& ball) {
             ball.SetVelocity({1.2f, 0.0f});
         }},
        {"no velocity",
         [](Body& ball) {
             ball.SetVelocity({-0.0f, 0.0f});
         }},
    };
    for (const auto& [what, give] : givings) {
        const auto play = [give](bool solvedThroughout) {
            const auto ball = MakeBall({});
            ball->SetDrag(5);
            const auto speck = MakeBall(solvedThroughout ? Vec2(0, 0.55f) : Vec2(0, 30), 0.05f);
            speck->SetKind(Body::Kind::Kinematic);
            const auto striker = MakeBall({-6, 0});
            striker->SetDrag(1);
            std::vector<std::pair<float, float>> track;
            for (int step = 0; step < 400; ++step) {
                if (step == 60) give(*ball);
                // Set down against it, the ball is met before the step that solves them.
                if (step == 90) {
                    striker->SetPosition(ball->Position() - Vec2(0.65f, 0));
                    striker->SetVelocity({3, 0});
                }
                RunSteps(1);
                for (const Vec2 v : {ball->Position(), ball->Velocity(), striker->Position()})
                    track.push_back(Exactly(v));
            }
            Engine::Reset();
            return track;
        };
        EXPECT_EQ(play(false), play(true)) << what;
    }
}

// A body asleep on an object that another body carries, sent far in the same step before it, lands where that one is
// set down: onto a wall, which must push it out in that very step, as Box2D would.
TEST(Bodies, ABodyAsleepCarriedFarByAnotherGoesExactlyAsOneThatBox2DSolves) {
    const auto play = [](bool solvedThroughout) {
        const Ref<Body> carrier = SceneObject::Create("Carrier")->Add<Body>();
        const auto ball = MakeBall({});
        ball->SetDrag(5);
        ball->Object().SetParent(&carrier->Object());
        MakeSolid<BoxCollider>("Wall", {10.3f, 0}, "Wall");
        const auto speck = MakeBall(solvedThroughout ? Vec2(0, 0.55f) : Vec2(0, 30), 0.05f);
        speck->SetKind(Body::Kind::Kinematic);
        std::vector<std::pair<float, float>> track;
        for (int step = 0; step < 90; ++step) {
            if (step == 60) carrier->MoveTo({10, 0});
            RunSteps(1);
            for (const Vec2 v : {ball->Position(), ball->Velocity()}) track.push_back(Exactly(v));
        }
        EXPECT_LT(ball->Position().x, 9.8f) << "the wall never pushed it";
        Engine::Reset();
        return track;
    };
    EXPECT_EQ(play(false), play(true));
}

TEST(Bodies, ASolidOutlivesTheBodyThatItWasOn) {
    const auto post = MakeBall({2, 0});
    const auto ball = MakeBall({});
    RunSteps(1);
    post->DestroyComponentNow();
    ball->SetVelocity({10, 0});
    RunSteps(50);
    EXPECT_NEAR(ball->Position().x, 1.3f, 0.02f);
}

TEST(Bodies, RefuseAVelocityThatIsNoNumber) {
    const auto ball = MakeBall({});
    ExpectError("no number");
    ball->SetVelocity(Vec2::Zero / ball->Drag());
    RunSteps(1);
    EXPECT_EQ(ball->Position(), Vec2::Zero);
}

TEST(Bodies, ASteadyStepAllocatesNextToNothing) {
    MakeCave();
    for (int i = 0; i < 10; ++i) {
        const auto ball = MakeBall(Vec2(2.5f, 2.5f) + Random::Looks().InsideUnitCircle() * 2);
        ball->SetBounce(1);
        ball->SetVelocity(Random::Looks().Direction() * 10);
        MakeTrigger("Aura", {}, {}, &ball->Object());
    }
    for (ContactLog* log : Scenes::FindComponents<ContactLog>()) log->DestroyComponentNow();
    RunSteps(200);
    const long before = AllocationCount();
    RunSteps(200);
    EXPECT_LT(AllocationCount() - before, 10);
}
