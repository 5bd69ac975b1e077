/*
 * Exercises an actor in a small physics scene: how it faces, walks, dashes, orbits, is stunned,
 * falls into pits and is drawn to a gravity well, and how targets and free room are found around
 * it. The tests set positions or velocities, run frames or physics steps and then read the state
 * machine, the transform and the body. Several of them change the floor, the obstacles or an
 * object's parent between two identical questions, so that an answer kept from the first one would
 * show.
 */
#include <gmock/gmock.h>

#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/object_respawner.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/grid_types.h"
#include "core/motion/fall.h"
#include "core/motion/gravity_effector.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "game/roster.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"

namespace {

using enum FacingDirection;
using testing::ElementsAre;

class Actors : public CombatTest {
protected:
    // Deals one point of damage. The stun's length is given in plays of the hurt animation, and
    // without a push the actor is not thrown back.
    void Stun(float plays, Vec2 push = {}) {
        AttackInfo hit = MakeHit(1);
        hit.hitStunDurationModifier = plays;
        hit.knockbackVector = push;
        Deal(*actor, hit);
    }
    // Calls a move in each physics step until it says that it is over.
    static int StepsUntil(const std::function<bool()>& move) {
        // The move is called before the step, so a move that is over at its first call counts 0
        // steps. The limit of 1000 ends the loop for a move that never finishes.
        int steps = 0;
        for (; steps < 1000 && !move(); ++steps) Engine::RunPhysicsStep();
        return steps;
    }

    Ref<Entity> actor = SpawnDummy();
    // Bound to the actor's component, so it has to be declared after the actor, which is
    // initialized first.
    Movement& movement = *actor->movement;
};

TEST_F(Actors, FaceAlongTheLongerAxisAndAreMirroredOnlyToTheLeft) {
    // Ties and zero are settled too: (1, 1) counts as up and (0, 0) as down. With two axes the
    // height is ignored, and a point straight above gives right.
    const std::tuple<Vec2, int, FacingDirection> cases[] = {
        {{1, 1}, 4, Up}, {{0, 0}, 4, Down}, {{-2, 1}, 4, Left}, {{0, 5}, 2, Right}, {{-1, 5}, 2, Left}};
    for (const auto& [point, axes, facing] : cases) {
        EXPECT_EQ(actor->FaceTarget(point, axes), facing);
        // The mirroring is applied in the frame after the turn, not by FaceTarget itself.
        RunFrames(1);
        EXPECT_EQ(actor->Object().LocalScale().x, facing == Left ? -1 : 1);
    }
}

TEST_F(Actors, KnowTheTileUnderfoot) {
    RunFrames(1);
    // Without a floor there is no tile, which reads as -1.
    EXPECT_EQ(actor->lastTileRow, -1);
    Level::levelContainer = SceneObject::Create("Floor");
    // The grid's corner is at the top left and tiles are one unit wide. The column is the distance
    // from the left edge rounded up, less 1, and the row is the distance down rounded down: the
    // actor at (0, 0) is 3 across and 2.5 down, which gives column 2 and row 2.
    Level::levelContainer->SetPosition(Vec2(-3, 2.5f));
    Level::tileGrid = std::make_shared<TileGrid>(8, 8);
    RunFrames(1);
    EXPECT_EQ(IntVec2(actor->lastTileRow, actor->lastTileCol), IntVec2(2, 2))
        << "an edge belongs to the tile on its left";

    // Along and across the edges, back onto a tile left before, and with the floor moving under an actor that stays.
    const std::tuple<Vec2, Vec2, IntVec2> steps[] = {
        {{0.4f, 0}, {-3, 2.5f}, {2, 3}},  {{-2, 0}, {-3, 2.5f}, {2, 0}},       {{-1.9999f, 0}, {-3, 2.5f}, {2, 1}},
        {{-2, 0.5f}, {-3, 2.5f}, {2, 0}}, {{-2, 0.5001f}, {-3, 2.5f}, {1, 0}}, {{-2, 0}, {-3, 2.5f}, {2, 0}},
        {{-2, 0}, {-2, 2.5f}, {2, -1}},   {{-2, 0}, {-2.0001f, 3.5f}, {3, 0}}, {{-2, 0}, {-2, 2.5f}, {2, -1}},
        {{0.4f, 0}, {-3, 2.5f}, {2, 3}}};
    // The steps run on one actor, so a tile remembered from the step before would show as a wrong
    // one. At (-2, 0.5) the row is still 2, and a hair higher, at 0.5001, it is 1.
    for (size_t step = 0; step < std::size(steps); ++step) {
        const auto& [at, corner, tile] = steps[step];
        actor->SetPosition(at);
        Level::levelContainer->SetPosition(corner);
        RunFrames(1);
        EXPECT_EQ(IntVec2(actor->lastTileRow, actor->lastTileCol), tile) << "step " << step;
    }
}

// A pot or a tuft of grass: no machine, nothing worn.
TEST_F(Actors, APropOnAFloorRestsUntilItMovesTurnsOrANewFloorComes) {
    Level::levelContainer = SceneObject::Create("Floor");
    Level::levelContainer->SetPosition(Vec2(-3, 2.5f));
    Level::tileGrid = std::make_shared<TileGrid>(8, 8);
    const auto prop = Spawning::MakeCopy<Entity>("Actors/Breakable", Level::levelContainer.Get(), Vec2(0.4f, 0));
    const auto tile = [&] { return IntVec2(prop->lastTileRow, prop->lastTileCol); };
    // Set by hand against the way it faces, so the first frames have something to put right.
    prop->Object().SetLocalScale(Vec3(-1, 1, 1));
    // Time to settle: it comes to rest once its tile and its mirroring are up to date.
    RunFrames(2);
    EXPECT_TRUE(prop->IsResting());
    EXPECT_EQ(tile(), IntVec2(2, 3));
    EXPECT_EQ(prop->Object().LocalScale().x, 1) << "it faces down, unmirrored";

    // A move has to wake it: 2.5 - 0.5001 is just under 2, so the row is now 1.
    prop->SetPosition(Vec2(-2, 0.5001f));
    RunFrames(1);
    EXPECT_EQ(tile(), IntVec2(1, 0));
    // A scale changed from outside must wake it as well, even though it has not moved.
    prop->Object().SetLocalScale(Vec3(-1, 1, 1));
    RunFrames(1);
    EXPECT_EQ(prop->Object().LocalScale().x, 1);
    prop->FaceTarget(prop->Position() + Vec2::Left);
    RunFrames(1);
    EXPECT_EQ(prop->Object().LocalScale().x, -1);
    EXPECT_TRUE(prop->IsResting());

    // The next floor does not carry it, so it looks at it in every frame.
    Level::levelContainer = SceneObject::Create("Next");
    // The prop is still a child of the old floor, so the tile is now measured from a corner it is
    // not attached to: 4 - 0.5001 = 3.4999 gives row 3.
    Level::levelContainer->SetPosition(Vec2(-3, 4));
    // Raised by hand, as no generator runs here. It tells a resting prop that its floor has
    // changed.
    LevelGenerator::levelGeneratedEventHandlers();
    RunFrames(1);
    EXPECT_EQ(tile(), IntVec2(3, 0));
    Level::levelContainer->SetPosition(Vec2(-3, 3));
    RunFrames(1);
    EXPECT_EQ(tile(), IntVec2(2, 0));
    EXPECT_FALSE(prop->IsResting());
}

TEST_F(Actors, ANewHitNeverShortensAStun) {
    Stun(2);
    ASSERT_TRUE(RunUntil([&] { return AnimPlayed(actor->anim, 0.5f); }));
    // Half a play of the first stun is gone, so 1.5 remain. That is more than the new hit's 1, and
    // the longer one is kept.
    Stun(1);
    EXPECT_NEAR(actor->hitStunDurationModifier, 1.5, 0.05);
    // The remaining 1.5 plays end between 0.55 and 0.65 seconds. Played at half speed they would
    // take about twice that.
    actor->animSpeedHandler->Modify({"slow", -0.5f, 10, VarStatModType::Multiplicative}, true);
    RunSeconds(0.55f);
    EXPECT_EQ(actor->currentStateName, "Hurt");
    RunSeconds(0.1f);
    EXPECT_EQ(actor->currentStateName, "Idle") << "slows do not stretch it";
}

TEST_F(Actors, ThatEndureAreNeitherStunnedNorPushed) {
    actor->Endure(true, true);
    Stun(1, {20, 0});
    EXPECT_EQ(actor->fsm->CurrentStateName(), "Idle");
    // The return value tells the caller that the push was refused.
    EXPECT_FALSE(actor->ApplyKnockback(*actor->health->lastAttack));
    // Without arguments it ends both kinds of endurance, and the same hit now pushes at its full
    // speed.
    actor->Endure();
    Stun(1, {20, 0});
    EXPECT_EQ(actor->rigidbody2D->Velocity(), Vec2(20, 0));
}

TEST_F(Actors, StopAtAPitButCanBeKnockedInAndComeBackWhole) {
    // Centred on x = 4 and 4 wide, so the near edge is at x = 2. A walking actor is stopped before
    // it.
    AddGround("Pit", {4, 0}, {4, 8});
    movement.moveVector = Vec2::Right;
    for (int frame = 0; frame < 60; ++frame) {
        movement.MoveToMoveVector();
        RunFrames(1);
    }
    EXPECT_LT(actor->Position().x, 2);

    // As a trigger the collider no longer holds the actor back, so the push can carry it over the
    // edge. The speed of 15 is below the 20 at which actors cross pits.
    actor->floorCollider->SetTrigger(true);
    Stun(1, {15, 0});
    const auto falling = actor->fsm->GetState<Entity::FallState>("Fall");
    ASSERT_TRUE(RunUntil([&] { return falling->FinishedFalling(); }));
    EXPECT_EQ(actor->Object().LocalScale(), Vec2::Zero);
    EXPECT_EQ(actor->spriteRenderer->SortingLayer(), "SubFloor");
    EXPECT_FALSE(actor->hurtBoxCollider->Enabled());
    // A hit on an actor that has already fallen must not pull it out of the fall and into a stun.
    Stun(1);
    EXPECT_TRUE(falling->IsCurrent());

    // Moved back to firm ground before the state changes, because an idle actor over a pit would
    // fall again.
    actor->SetPosition(actor->fall->preFallPos);
    actor->fsm->ChangeState("Idle");
    // A few frames, so that a second fall would have time to show and the size, layer and
    // colliders are restored.
    RunFrames(5);
    EXPECT_EQ(actor->currentStateName, "Idle");
    EXPECT_EQ(actor->Object().LocalScale().y, 1);
    EXPECT_EQ(actor->spriteRenderer->SortingLayer(), "Actor");
    EXPECT_EQ(actor->spriteRenderer->Object().LocalPosition(), Vec2::Zero);
    EXPECT_TRUE(actor->hurtBoxCollider->Enabled() && actor->preventFallCollider->Enabled());
}

TEST_F(Actors, ThatStandStillFallIntoAPitThatOpensUnderThemAndSeeAWallThatRisesAcrossTheirSight) {
    const Vec2 here = actor->Position(), there = here + Vec2(6, 0);
    // Nothing solid under it to be pushed out of the pit.
    actor->TogglePreventFallCollider(false);
    actor->floorCollider->SetEnabled(false);
    // Lets it stand on clear ground for a while, so that whatever it knows about the ground is
    // settled before the pit appears.
    RunFrames(3);
    ASSERT_EQ(actor->currentStateName, "Idle");
    EXPECT_TRUE(Entity::HasLineOfSight(here, there, 10, {"Wall"}));

    // Put between two equal questions about the same line. The second answer has to take in the
    // new wall.
    AddGround("Wall", here + Vec2(3, 0), {1, 1});
    EXPECT_FALSE(Entity::HasLineOfSight(here, there, 10, {"Wall"}));
    AddGround("Pit", here, {4, 4});
    RunFrames(2);
    EXPECT_EQ(actor->currentStateName, "Fall");
}

TEST_F(Actors, ThatWalkInTheOpenFallAtTheFirstStepOverAPit) {
    // Far enough from the pit at first to know the ground round it clear, then on into the pit.
    const Vec2 start = actor->Position();
    // The pit begins 3 units from the start and ends at 7.
    AddGround("Pit", start + Vec2(5, 0), {4, 4});
    actor->TogglePreventFallCollider(false);
    actor->floorCollider->SetEnabled(false);
    movement.moveVector = Vec2::Right;
    for (int frame = 0; frame < 240 && actor->currentStateName != "Fall"; ++frame) {
        const Vec2 feet = actor->fall->fallCol->Center();
        // In every frame the actor's own check must agree with a direct query at its feet, both
        // far from the pit and at its edge.
        ASSERT_EQ(actor->fall->CheckOnPit(), static_cast<bool>(Physics::OverlapPoint(feet, ChaosCollisions::layerPit)))
            << "at " << feet.x - start.x;
        movement.MoveToMoveVector();
        RunFrames(1);
    }
    EXPECT_EQ(actor->currentStateName, "Fall");
    // Half a unit past the edge at the most, so the fall is not noticed late.
    EXPECT_LT(actor->fall->fallCol->Center().x - start.x, 3.5f);
}

TEST_F(Actors, CrossPitsWhenFastOrForAWhileWithTheRelic) {
    // Large enough that the run stays over it: the actor covers some 10 units at first and about
    // 42 after that, while the edge is 100 away.
    AddGround("Pit", {}, {200, 200});
    actor->TogglePreventFallCollider(false);
    actor->floorCollider->SetEnabled(false);
    // Without drag the speed stays at the value set, which matters because the limit is tested
    // closely.
    actor->rigidbody2D->SetDrag(0);
    actor->rigidbody2D->SetVelocity({20, 0});
    RunSeconds(0.5f);
    EXPECT_EQ(actor->currentStateName, "Idle");

    // Just under the 20 that carried it across, so from here on only the relic keeps it up. The
    // protection holds at 1.9 seconds and is gone at 2.1.
    actor->rigidbody2D->SetVelocity({19.9f, 0});
    actor->fall->ignoreFall.SetBaseValue(true);
    actor->fall->hasIgnorePitsItem = true;
    RunSeconds(1.9f);
    EXPECT_EQ(actor->currentStateName, "Idle");
    RunSeconds(0.2f);
    EXPECT_EQ(actor->currentStateName, "Fall");
}

TEST_F(Actors, WalkUntilWithinTheRadiusAndSnapOnlyWithoutOne) {
    // Ends 2 units short of the target, at x = 3, and stops the body there.
    StepsUntil([&] { return movement.MoveToTarget(Vec2(5, 0), 2); });
    EXPECT_NEAR(actor->Position().x, 3, 0.05);
    EXPECT_EQ(actor->rigidbody2D->Velocity(), Vec2::Zero);
    EXPECT_TRUE(movement.MoveToTarget(Vec2(9, 0), -2, 0, true));
    // Without a radius it ends exactly on the point, so the position is compared without a
    // tolerance.
    StepsUntil([&] { return movement.MoveToTarget(Vec2(5, 1)); });
    EXPECT_EQ(actor->Position(), Vec2(5, 1));
}

TEST_F(Actors, DashForTheirDashDurationButNotInABarredDirection) {
    movement.dashVector = {0.6f, 0.8f};
    // Only the upward part of the dash is taken away. The dash still runs its time and carries the
    // actor to the right.
    movement.preventUpMovement = true;
    EXPECT_NEAR(StepsUntil([&] { return movement.DashToTarget(); }), 25, 1);
    EXPECT_GT(actor->Position().x, 2);
    EXPECT_EQ(actor->Position().y, 0);
    // Cleared at the end, so that the next dash can start anew.
    EXPECT_FALSE(movement.dashInitiated);
}

TEST_F(Actors, OrbitFromTheGivenSideInTheGivenSense) {
    // The side is where the actor stands as seen from the centre, at a distance of 3.
    for (const Vec2 side : {Vec2::Right, Vec2::Left, Vec2::Down, Vec2::Up}) {
        movement.InitOrbitAngle(side, true);
        movement.OrbitTarget({}, true);
        EXPECT_NEAR_VEC2(actor->Position(), side * 3, 1e-4);
    }
    movement.orbit = true;
    movement.orbitSpeed = Math::Pi / 2;
    // The last side tried was up, so the actor starts at (0, 3). A quarter turn brings it to (3,
    // 0), which makes the given sense clockwise.
    for (int frame = 0; frame <= 60; ++frame) movement.OrbitTarget({}, true);
    EXPECT_NEAR_VEC2(actor->Position(), Vec2(3, 0), 1e-2);
}

TEST_F(Actors, AreDrawnToAGravityWellUntilTheyEscape) {
    const auto well = MakeObjectWith<GravityEffector>({3, 0});
    const auto reach = well->Object().Add<CircleCollider>();
    reach->SetTrigger(true);
    // A reach of 4 round (3, 0) covers both dummies, each 3 away, so the ignore list is all that
    // spares the second.
    reach->SetRadius(4);
    well->maxForce = 5;
    const auto spared = SpawnDummy({6, 0});
    well->ignoreList.emplace_back(spared->Object());
    RunSeconds(0.2f);
    EXPECT_NEAR(actor->Position().x, 0.9, 0.15);
    EXPECT_EQ(spared->Position(), Vec2(6, 0));
    // Now 6 from the well and outside its reach. The well must let go of the body, or it would go
    // on pulling it.
    actor->SetPosition({9, 0});
    RunFrames(1);
    EXPECT_TRUE(well->rbList.empty());
}

TEST_F(Actors, AreFoundByDistanceSightAndFilter) {
    const auto behindWall = SpawnDummy({3, 0}), far = SpawnDummy({-6, 0}), asFar = SpawnDummy({0, 6}),
               gone = SpawnDummy({-2, 0});
    // Covers x from 1 to 2 and hides the dummy at (3, 0) from the origin.
    AddGround("Wall", {1.5f, 0}, {1, 2});
    const ObjectList list = {gone->Object(), behindWall->Object(), far->Object(), asFar->Object()};
    // Its entry stays in the list, and as the nearest one it would win if the search did not pass
    // by dead objects.
    gone->Object().DestroyNow();
    const auto closest = [&](const TargetFilter& filter) {
        return Entity::GetClosestTarget(list, {}, 6, filter).entity;
    };

    EXPECT_EQ(closest({}), behindWall);
    // Two targets are left at exactly 6, which is still in range, and the first in the list wins.
    EXPECT_EQ(closest({.requireLOS = true, .LOSLayerMask = ChaosCollisions::layerAll}), far);
    const ObjectList struck = {behindWall->Object()};
    EXPECT_EQ(closest({.excludeList = &struck, .excludeTarget = &far->Object()}), asFar);
    EXPECT_FALSE(Entity::GetClosestTarget(list, {}, 6, {.playerTagOnly = true}));
    EXPECT_EQ(Entity::GetClosestTarget(list, {}, 6).hurtBoxPosition, behindWall->HurtBoxPosition());

    Roster::allies = {actor->Object()};
    Roster::pvp = true;
    // In versus mode the allies are added to the given list. When the list is the allies
    // themselves, as below, they are not counted twice.
    EXPECT_THAT(Entity::GetAllTargetsInRange(list, {}, 5), ElementsAre(list[1], Roster::allies[0]));
    EXPECT_EQ(Entity::GetAllTargetsInRange(Roster::allies, {}, 5).size(), 1u);
}

// The plain question whether any target is near, which the stores' stands ask in every frame, takes its answer from the
// distance alone, on the edge of the range, along an axis and across it, and passes by the targets that are gone.
TEST_F(Actors, AreNearWhenTheirDistanceIsWithinTheRange) {
    // First in the list and half a unit from the origin. If it were counted, the rows that expect
    // no target at ranges of 5.65 and 6 would fail.
    const Ref<SceneObject> gone = SpawnDummy({0.5f, 0})->Object();
    gone->DestroyNow();
    // About 5.657, and computed rather than written out so that the range equals the distance
    // exactly. 5.65 falls short of it and 5.7 goes past.
    const float diagonal = Distance({}, {4, 4});
    const struct {
        Vec2 at;
        float range;
        bool near;
    } cases[] = {
        {{6, 0}, 6, true},      {{0, -6}, 6, true},       {{6.001f, 0}, 6, false},
        {{4, 4}, 5.65f, false}, {{4, 4}, diagonal, true}, {{-4, 4}, 5.7f, true},
        {{3, 4}, 5, true},      {{0.5f, 0}, 0.4f, false}, {{0, 0}, 0, true},
    };
    for (const auto& [at, range, near] : cases) {
        const auto target = SpawnDummy(at);
        const ObjectList list = {gone, target->Object()};
        EXPECT_EQ(Entity::AnyTargetInRange(list, {}, range), near) << at.x << ", " << at.y << " within " << range;
        // Removed before the next row, so that the dummies do not pile up in one place.
        target->Object().DestroyNow();
    }
}

// A target's entity is its object's or, failing that, its parent's, as they stand when it is asked: the search for the
// nearest target asks it of the same objects in frame after frame.
TEST_F(Actors, ATargetsEntityIsItsObjectsOrItsParentsAsTheyStandWhenAsked) {
    const auto other = SpawnDummy({4, 0});
    // Has no entity of its own, so the answer comes from its parent and changes as it is moved
    // between parents.
    const Ref<SceneObject> mark = SceneObject::Create("Mark", &actor->Object());
    const auto entityOf = [&] { return Entity::GetTargetInfoFromObject(mark, 1).entity; };
    EXPECT_EQ(entityOf(), actor);
    mark->SetParent(&other->Object());
    EXPECT_EQ(entityOf(), other);
    mark->SetParent(nullptr);
    EXPECT_FALSE(entityOf());
    const auto own = mark->Add<Entity>();
    EXPECT_EQ(entityOf(), own);
    // An object's own entity comes before its parent's.
    mark->SetParent(&actor->Object());
    EXPECT_EQ(entityOf(), own);
    // Destroys only the component. The mark itself stays, and the question falls back to the
    // parent.
    World::Get().DestroyNow(*own);
    EXPECT_EQ(entityOf(), actor);
}

TEST_F(Actors, FindRoomShortOfWalls) {
    // Covers x from -4 to -3.
    AddGround("Wall", {-3.5f, 0}, {1, 20});
    const LayerMask walls = ChaosCollisions::layerAllWall;
    EXPECT_FALSE(Entity::HasLineOfSight({}, {-9, 0}, 2, walls));
    // With the flag only the first 2 units of the line are judged, and the wall begins at 3.
    // Without it, a point 9 away is out of sight.
    EXPECT_TRUE(Entity::HasLineOfSight({}, {-9, 0}, 2, walls, true));
    // Stops 0.3 short of the wall's face at -3.
    EXPECT_NEAR_VEC2(SpaceQueries::GetSafeLinecastVector({}, Vec2::Left, 9, walls), Vec2(-2.7f, 0), 0.02);
    // Only 1 unit from the wall the room is too small, and the start itself comes back. The
    // variant below does not shorten the way at all: a wall anywhere within the 9 units makes it
    // give zero.
    EXPECT_EQ(SpaceQueries::GetSafeLinecastVector({-2, 0}, Vec2::Left, 9, walls), Vec2(-2, 0));
    EXPECT_EQ(SpaceQueries::GetFailSafeLinecastVector({}, Vec2::Left, 9, walls), Vec2::Zero);
    // The point lies on the wall's face, and the answer is one unit clear of it.
    EXPECT_EQ(Entity::GetAvailableNearbyLocation({-3, 4}, nullptr), Vec2(-2, 4));
}

TEST_F(Actors, ARespawnerCanWaitUntilItsLastCopyIsGone) {
    const auto respawner = MakeObjectWith<ObjectRespawner>({20, 0});
    respawner->respawnedObject = Template::Find("Actors/Breakable");
    respawner->respawnTime = 1;
    // Two respawn times pass below, yet there is one child, because the first copy still exists.
    respawner->spawnOnlyOnDestroy = true;
    RunSeconds(2.5f);
    EXPECT_EQ(respawner->Object().ChildCount(), 1);
    respawner->spawnedObject->Destroy();
    RunSeconds(1);
    // The reference now leads to the new copy, which stands where the respawner is.
    EXPECT_EQ(respawner->spawnedObject->Position(), Vec2(20, 0));
}

}  // namespace
