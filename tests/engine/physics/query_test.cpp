/*
 * Puts overlap, cast and clear-line questions to small scenes and compares the answers with values
 * worked out by hand from the shapes. StillLayers and StandingLayers are compared with the physics
 * world itself instead, over many lines, so those tests lean on the direct queries being right.
 * Colliders are moved, reshaped and switched between questions, mostly with no step run, because
 * an answer has to follow a change at once.
 */
#include <map>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/standing_layers.h"
#include "engine/physics/still_layers.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "physics_fixture.h"
#include "support/engine_fixture.h"

TEST(Queries, SeeTriggersAsTheyAreAtThisMomentOnTheLayersAsked) {
    const auto pit = MakeTrigger("Pit", {3, 0}, "Pit");
    EXPECT_EQ(Physics::OverlapPoint({3, 0.4f}, {"Pit", "Wall"}), pit);
    EXPECT_FALSE(Physics::OverlapPoint({3, 0}, {"Wall"}));
    // The line runs straight through the pit, but an empty mask matches no layer.
    EXPECT_FALSE(Physics::LineCast({}, {9, 0}, {}));

    pit->SetPosition({6, 0});
    // The moved pit has its near edge at 5.5, which is 2.5 from (3, 0): a radius of 2.4 falls
    // short and 2.6 reaches it, though no step has run since the move.
    EXPECT_FALSE(Physics::OverlapCircle({3, 0}, 2.4f, {"Pit"}));
    EXPECT_TRUE(Physics::OverlapCircle({3, 0}, 2.6f, {"Pit"}));
    pit->SetEnabled(false);
    EXPECT_FALSE(Physics::RayCast({}, Vec2::Right, Math::Infinity, {"Pit"}));
    // A collider that is off is hidden from queries but still reports its bounds: corner at 6 -
    // 0.5, then a size of one unit.
    EXPECT_EQ(pit->Bounds(), (Rect{5.5f, -0.5f, 1, 1}));
}

TEST(Queries, ALayersChangesMoveWithEachColliderThatComesGoesMovesOrIsReshapedThereAndNothingElse) {
    const auto wall = MakeSolid("Wall", {3, 0}, "Wall");
    const auto enemy = MakeTrigger("Enemy", {6, 0}, "Enemy");
    // The cases run in order on the same two colliders, so each starts from what the last one
    // left: the wall must be switched off before it can be switched on, and it ends on the Enemy
    // layer.
    const struct {
        const char* what;
        bool walls, enemies;  // Whether each layer's changes move.
        std::function<void()> change;
    } cases[] = {{"one that comes", true, false, [] { MakeSolid("Post", Vec2(0, 9), "Wall"); }},
                 {"one that moves", true, false, [&] { wall->SetPosition(Vec2(3, 1)); }},
                 {"one that is reshaped", true, false, [&] { wall->SetRadius(2); }},
                 {"one that is switched off", true, false, [&] { wall->SetEnabled(false); }},
                 {"one that is switched on", true, false, [&] { wall->SetEnabled(true); }},
                 {"one that goes over to another layer", true, true, [&] { wall->Object().SetLayer("Enemy"); }},
                 {"one on another layer", false, true, [&] { enemy->SetPosition(Vec2(7, 0)); }},
                 {"a step in which nothing moves", false, false, [] { RunSteps(1); }}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Read anew for each case, so that only this case's change can tell. Only a difference is
        // tested, never how far a count moves.
        const uint64_t walls = Physics::Changes({"Wall"}), enemies = Physics::Changes({"Enemy"}),
                       both = Physics::Changes({"Wall", "Enemy"});
        each.change();
        EXPECT_EQ(Physics::Changes({"Wall"}) != walls, each.walls);
        EXPECT_EQ(Physics::Changes({"Enemy"}) != enemies, each.enemies);
        EXPECT_EQ(Physics::Changes({"Wall", "Enemy"}) != both, each.walls || each.enemies);
    }
}

TEST(Queries, CastsFindTheFirstTouch) {
    MakeCave();
    // A trigger on the Wall layer, which casts must find as they find solid walls. Its lowest
    // point is at 8 - 0.5, hence the 7.5 in the line to a circle.
    MakeTrigger("Post", {2, 8}, "Wall");
    const struct {
        const char* what;
        Vec2 origin, direction;
        float radius, distance;
        // For the circle to a corner, the centre runs along x = 4.4, 0.6 short of the corner at
        // (5, 5). With radius 1 it touches when it is 0.8 below, at y = 4.2, after 2.2 units, and
        // the normal points from the corner to the centre: (-0.6, -0.8).
        Vec2 point, normal;
    } cases[] = {{"a line to a wall", {1, 2}, {7, 0}, 0, 9, {10, 2}, Vec2::Left},
                 {"a line into a corner", {2, 2}, {-1, -1}, 0, std::sqrt(8.0f), {0, 0}, {}},
                 {"a line to a circle", {2, 2}, Vec2::Up, 0, 5.5f, {2, 7.5f}, Vec2::Down},
                 {"a line from inside", {7, 7}, Vec2::Left, 0, 0, {7, 7}, Vec2::Right},
                 {"a circle to a wall", {7, 2}, Vec2::Up, 1, 2, {7, 5}, Vec2::Down},
                 {"a circle to a corner", {4.4f, 2}, Vec2::Up, 1, 2.2f, {5, 5}, {-0.6f, -0.8f}},
                 {"a circle that stays put", {9.5f, 2}, Vec2::Zero, 1, 0, {10, 2}, {}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // A radius of 0 makes the cast a line. Directions need not have unit length: {7, 0} from x
        // = 1 still reports 9 units to the wall at x = 10.
        const auto hit = Physics::CircleCast(each.origin, each.radius, each.direction, 30, {"Wall"});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, each.distance, 0.001f);
        EXPECT_NEAR_VEC2(hit->point, each.point, 0.001f);
        // A zero normal in the table means that it is not checked, as for the line that runs into
        // a corner where two walls meet.
        if (each.normal != Vec2::Zero) EXPECT_NEAR_VEC2(hit->normal, each.normal, 0.001f);
    }
    // Stops 0.1 short of the wall at x = 10.
    EXPECT_FALSE(Physics::LineCast({1, 2}, {9.9f, 2}, {"Wall"}));
    EXPECT_FALSE(Physics::LineCast({1, 2}, {1, 2}, {"Wall"}));
}

TEST(Queries, AllHitsComeNearestFirstAndEachColliderOnce) {
    MakeTrigger("Far", {8, 2}, "Enemy");
    MakeCave();
    MakeTrigger<BoxCollider>("Near", {4, 2}, "Enemy");
    std::vector<std::string> names;
    for (const CastHit& hit : Physics::LineCastAll({1, 2}, {19, 2}, {"Wall", "Enemy"}))
        names.push_back(hit.collider->Name());
    // Neither the order of creation nor that of the layers: the line enters Near at 3.5, Far at
    // 7.5 and the rock at 10.
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Far", "Cave"}));
    // The circle covers rock on several sides of the room, yet the cave counts once.
    EXPECT_EQ(Physics::OverlapCircleAll({5, 5}, 12, {"Wall", "Enemy"}).size(), 3u);
}

TEST(Queries, PolygonsAreFilledByTheEvenOddRule) {
    // Outlines that share edges and corners, as those of a tile map do, inside a diamond that makes holes of them.
    constexpr int side = 16;
    bool cut[side][side];
    // The diamond reaches 20 from (8, 8) along each axis and so holds the whole 16 by 16 square. A
    // cell with an outline of its own is then inside two outlines and open, and one without is
    // inside one and filled.
    std::vector<Outline> paths{{{8, -12}, {28, 8}, {8, 28}, {-12, 8}}};
    const auto corner = [](int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(y)); };
    for (int i = 0; i < side * side; ++i) {
        const int x = i % side, y = i / side;
        // Assigns and tests in one go: the draw is kept in cut, and the outline is added only if
        // it is true.
        if ((cut[x][y] = Random::Looks().Value() < 0.5f)) paths.push_back(Square(corner(x, y), corner(x + 1, y + 1)));
    }
    const auto pits = MakeTrigger<PolygonCollider>("Pits", {}, "Pit");
    pits->SetPaths(paths);
    for (int i = 0; i < side * side; ++i) {
        const int x = i % side, y = i / side;
        // A circle of 0.45 around the middle of a cell stays 0.05 short of its edges, so
        // neighbours that are filled cannot answer for it.
        ASSERT_EQ(!Physics::OverlapCircle(corner(x, y) + Vec2(0.5f, 0.5f), 0.45f, {"Pit"}), cut[x][y])
            << x << ", " << y;
    }
    // The diamond's lower left edge is the line x + y = -4: this point sums to -3.9 and is inside,
    // the next to -4.1 and is outside.
    EXPECT_TRUE(pits->Contains({-1.9f, -2}));
    EXPECT_FALSE(pits->Contains({-2.1f, -2}));

    // With no outlines the collider is still there and enabled, but covers nothing.
    pits->SetPaths({});
    EXPECT_FALSE(Physics::OverlapCircle({8, 8}, 50, {"Pit"}));
}

// Every line between the corners and middles of a lattice of cells, and a circle of each size around each point, in a
// cave of many pieces with posts of every shape, as the walls stand, after each change and after one on another layer.
TEST(Queries, StillLayersAnswerAsPhysicsDoesAndSeeEachChangeAtOnce) {
    MakeCave();
    const auto post = MakeSolid("Post", {2.3f, 7.6f}, "Obstacle");
    post->SetRadius(0.35f);
    const auto crate = MakeSolid<BoxCollider>("Crate", {8, 2}, "Obstacle");
    const auto shade = MakeTrigger("Shade", {3, 3}, "Enemy");
    const LayerMask layers{"Wall", "Obstacle"};
    // Built once, before any change, so it has to notice each change by itself.
    StillLayers still(layers);

    std::vector<Vec2> points;
    // Half steps from -1 to 12, so the lattice reaches past the room into the rock around it.
    for (int x = -2; x <= 24; ++x) {
        for (int y = -2; y <= 24; ++y) points.emplace_back(static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.5f);
    }
    const auto answersAsPhysics = [&] {
        int clearLines = 0, blockedLines = 0;
        for (const Vec2 from : points) {
            // The first end is the start itself, a line of no length.
            for (const Vec2 to : {from, from + Vec2(3.5f, 1), from + Vec2(-1, 8.5f), from + Vec2(0, -6)}) {
                const bool clear = Physics::LineIsClear(from, to, layers);
                // A failed ASSERT leaves only this lambda, so the changes that follow are still
                // tried.
                ASSERT_EQ(still.LineIsClear(from, to), clear)
                    << from.x << ", " << from.y << " to " << to.x << ", " << to.y;
                ++(clear ? clearLines : blockedLines);
            }
            for (const float radius : {0.0f, 0.3f, 0.75f, 2.9f}) {
                ASSERT_EQ(still.CircleIsClear(from, radius), !Physics::OverlapCircle(from, radius, layers))
                    << from.x << ", " << from.y << " by " << radius;
            }
        }
        // The lattice has lines of both kinds.
        EXPECT_GT(clearLines, 100);
        EXPECT_GT(blockedLines, 100);
    };

    // Each change is first asked about where it was made, before anything else has the physics world catch up with it.
    const struct {
        const char* what;
        std::function<void()> change;
        Vec2 where;
    } changes[] = {{"as they stand", [] {}, {2.3f, 7.6f}},
                   {"a post moved", [&] { post->SetPosition(Vec2(6, 3)); }, {6, 3}},
                   {"a crate come",
                    [&] {
                        MakeSolid<BoxCollider>("Crate", {4, 8}, "Obstacle");
                    },
                    {4, 8}},
                   {"a crate gone", [&] { crate->SetEnabled(false); }, {8, 2}},
                   {"a post reshaped", [&] { post->SetRadius(1.5f); }, {7.2f, 3}},
                   {"a shade moved on another layer", [&] { shade->SetPosition(Vec2(7, 7)); }, {7, 7}}};
    for (const auto& each : changes) {
        SCOPED_TRACE(each.what);
        each.change();
        // Kept in a variable because the arguments of EXPECT_EQ may be evaluated in either order,
        // and the physics query must come second.
        const bool clearThere = still.CircleIsClear(each.where, 0.1f);
        EXPECT_EQ(clearThere, !Physics::OverlapCircle(each.where, 0.1f, layers));
        answersAsPhysics();
    }
}

// Two sets of layers asked in turn, each through as many lines as make it stand and then through each change: every
// answer is the physics world's, whether it came from there or from a set's picture, and a change is seen at once.
TEST(Queries, StandingLayersAnswerAsPhysicsDoesWhileTheyStandAndOnceTheyChange) {
    MakeCave();
    const auto post = MakeSolid("Post", {3, 2.5f}, "Obstacle");
    const LayerMask walls{"Wall"}, wallsAndObstacles{"Wall", "Obstacle"};
    // From each square of the room to a far end of it.
    std::vector<std::pair<Vec2, Vec2>> lines;
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            // This quarter of the square is rock, which leaves 75 squares and, with three ends
            // each, 225 lines.
            if (x >= 5 && y >= 5) continue;
            const Vec2 from(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            for (const Vec2 to : {Vec2(9.5f, 2.5f), Vec2(2.5f, 9.5f), Vec2(0.5f, 0.5f)}) lines.emplace_back(from, to);
        }
    }
    const auto answersAsPhysics = [&] {
        std::map<bool, int> clearByPhysics;
        // The same lines are asked again so that later rounds can be answered from a picture that
        // the earlier ones made worth having.
        for (int round = 0; round < 3; ++round) {
            for (const auto& [from, to] : lines) {
                // The masks alternate on every line, so an answer kept for one and given for the
                // other shows wherever the post alone blocks the way.
                for (const LayerMask layers : {walls, wallsAndObstacles}) {
                    const bool clear = Physics::LineIsClear(from, to, layers);
                    // The caller supplies the count of changes, read afresh for each question; one
                    // kept from before a change would not tell of it.
                    ASSERT_EQ(StandingLayers::LineIsClear(from, to, layers, Physics::Changes(layers)), clear)
                        << from.x << ", " << from.y << " to " << to.x << ", " << to.y << " in round " << round;
                    ++clearByPhysics[clear];
                }
            }
        }
        // An answer that never came reads as zero from the map, and the check fails.
        EXPECT_GT(clearByPhysics[true], 100);
        EXPECT_GT(clearByPhysics[false], 100);
    };

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {{"as they stand", [] {}},
                   {"a post moved", [&] { post->SetPosition(Vec2(7, 2.5f)); }},
                   {"a wall come",
                    [] {
                        // Spans x from 1 to 4 and y from 6.5 to 7.5, across most of the room's
                        // upper arm. Being on Wall, it changes both sets of layers.
                        MakeSolid<BoxCollider>("Block", {2.5f, 7}, "Wall")->SetSize({3, 1});
                    }},
                   {"a post gone", [&] { post->SetEnabled(false); }}};
    for (const auto& each : changes) {
        SCOPED_TRACE(each.what);
        each.change();
        answersAsPhysics();
    }
}
