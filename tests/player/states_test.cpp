/*
 * Drives a player through its states with a virtual gamepad and checks the state names, places and
 * health that come of it. The fixture's pushes run the frame that shows them, so a state can be
 * read straight after one; longer changes are waited for with a bound in seconds. Some tests force
 * a state or set a stat directly, where playing up to it would take long. The rosters are checked
 * too, since falling, dying and being destroyed must take a player off them, and coming back must
 * put it on just once.
 */
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/grid_types.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "player/player.h"
#include "player/player_fixture.h"
#include "support/engine_fixture.h"

using PlayerStates = PlayerTest;

TEST_F(PlayerStates, ALongRunBecomesASprintAndEndsInASlide) {
    player->SetPosition({-18, 0});
    Push({0.5f, 0});
    RunSeconds(1);
    EXPECT_NEAR(player->Position().x, -18 + 7.5f, 0.4f);
    Push({});
    EXPECT_EQ(State(), "Idle");

    Push(Vec2::Right);
    // The sprint must have set in within 2.1 s. The slide may last 0.4 s at most, yet has to carry
    // the player on by more than 0.6 units.
    RunSeconds(2.1f);
    const SyncedNumVarStat& speed = player->movement->moveSpeedStat;
    EXPECT_FLOAT_EQ(speed.CurrentValue(), speed.BaseValue() * 1.4f);
    Push({});
    EXPECT_EQ(State(), "PlayerSlide");
    const float slideStart = player->Position().x;
    ASSERT_TRUE(Reaches("Idle", 0.4f));
    EXPECT_GT(player->Position().x, slideStart + 0.6f);
    EXPECT_EQ(speed.CurrentValue(), speed.BaseValue());
}

TEST_F(PlayerStates, TheRelicChainsTwoDashesThroughTheSlideButNotAThird) {
    player->ignoreDashSlide.SetBaseValue(true);
    // Pressed on the pad itself, not through Hold, which would run a frame before the first slide.
    InputFeed::VirtualPad().SetButton(dashButton, true);
    // Nothing returns the player to Idle between the rounds, so the count of chained dashes runs
    // on: two slides are airborne and give way to the dash, the third does neither.
    for (const bool chains : {true, true, false}) {
        player->fsm->ChangeState("PlayerSlide");
        EXPECT_EQ(player->airborneStat.CurrentValue(), chains);
        RunFrames(1);
        EXPECT_EQ(State(), chains ? dash : "PlayerSlide");
    }
}

TEST_F(PlayerStates, AHitStunsAndShakingTheStickShortensAFreeze) {
    player->health->evadeStat.Initialize(0.5f);
    Hit(10);
    ASSERT_TRUE(Reaches("Hurt", 0.1f));
    // While stunned the player has no evasion left; the half it had must come back exactly once
    // the state ends.
    EXPECT_LE(player->health->evadeStat.CurrentValue(), 0);
    ASSERT_TRUE(Reaches("Idle", 0.5f));
    EXPECT_EQ(player->health->evadeStat.CurrentValue(), 0.5f);

    Hit({.damage = 1, .freezeChance = 1, .freezeDuration = 2});
    ASSERT_TRUE(Reaches("Frozen", 0.1f));
    // Each push runs a frame, so the shaking takes 20 frames. The failed wait below then uses up
    // 0.5 s, and the freeze of 2 s must end in the 0.3 s after that.
    for (int i = 0; i < 20; ++i) Push(i % 2 ? Vec2::Left : Vec2::Right);
    Push({});
    EXPECT_FALSE(Reaches("Idle", 0.5f));
    EXPECT_TRUE(Reaches("Idle", 0.3f));
}

TEST_F(PlayerStates, MovingAgainstAnAttackParriesIt) {
    player->SetParryCheckStatus({"Relic", true}, true);
    // The vector is the way the blow travels, so a stick to the right goes against it. Without a
    // stun, a blow that lands does not send the player to Hurt.
    const AttackInfo fromTheRight{.attackingVector = Vec2::Left, .damage = 10, .canHitStun = false};
    const struct {
        Vec2 stick;
        float secondsRunning;
        // The limits lie between 45 and 55 degrees off the blow, and between 0.1 and 0.4 s after
        // setting off: at 10 degrees but 0.4 s it is too late.
        bool parries;
    } cases[] = {{Vec2::Right, 0.1f, true},
                 {Vec2::FromAngle(45), 0.1f, true},
                 {Vec2::FromAngle(55), 0.1f, false},
                 {Vec2::FromAngle(10), 0.4f, false},
                 {Vec2::Zero, 0.1f, false}};
    for (const auto& [stick, secondsRunning, parries] : cases) {
        const int before = Health();
        Push(stick);
        RunSeconds(secondsRunning);
        Hit(fromTheRight);
        EXPECT_EQ(State() == "PlayerParry", parries) << stick.Angle();
        EXPECT_EQ(Health() == before, parries) << stick.Angle();
        Push({});
        ASSERT_TRUE(Reaches("Idle"));
    }
}

TEST_F(PlayerStates, AFallCostsHealthAndEndsOnFirmGround) {
    AddGround("Pit", {8, 1}, {4, 4});
    RunFrames(5);
    player->SetPosition({8, 1});
    ASSERT_TRUE(Reaches("Fall", 0.2f));
    // A falling player is no target among the allies; it is listed again, once, when it stands.
    EXPECT_TRUE(Roster::allies.empty());
    ASSERT_TRUE(Reaches("TeleToLoc"));
    ASSERT_TRUE(Reaches("Idle", 0.5f));
    // The fall costs 25 of 500.
    EXPECT_EQ(Health(), 475);
    EXPECT_NEAR_VEC2(player->Position(), Vec2(1, 1), 1.1f);
    EXPECT_EQ(player->Object().LocalScale(), Vec2::One);
    EXPECT_TRUE(player->spriteRenderer->Enabled() && player->hurtBoxCollider->IsActiveAndEnabled());
    EXPECT_EQ(Roster::allies.size(), 1u);
}

TEST_F(PlayerStates, OneKilledOverAPitDiesOnFirmGroundAndCanBeBroughtBack) {
    AddGround("Pit", {8, 1}, {4, 4});
    RunFrames(5);
    player->SetPosition({8, 1});
    Hit(9999);
    ASSERT_TRUE(Reaches("Fall", 0.2f));
    ASSERT_TRUE(Reaches("Dead"));
    EXPECT_NEAR_VEC2(player->Position(), Vec2(1, 1), 1.1f);
    EXPECT_TRUE(Roster::AllPlayersDead());
    ASSERT_TRUE(RunUntil([] { return RunCounters::pauseTimer; }));

    // 0.301 of 500 is 150.5, which has to come out as 151, not be cut to 150.
    player->ResetPlayer(false, false, true, true, 0.301f);
    EXPECT_EQ(Health(), 151);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(player->hurtBoxCollider->Enabled() && player->floorCollider->Enabled());
    EXPECT_EQ(Roster::players.size(), 1u);
}

TEST_F(PlayerStates, OneStuckInAWallGoesToTheNearestFloor) {
    Entity::worldTileGrid = Shared<TileGrid>::Make(12, 12);
    Entity::worldTileGrid->Set(5, 5, Tile::Make(Tile::TerrainType::Wall));
    // Seen from (5, 5), the first cell is 3 away and the second about 2.83, so the second wins,
    // though it takes more steps along rows and columns. Row 3, column 7 has its centre at x 7.5,
    // y -3.5.
    for (const IntVec2 cell : {IntVec2(5, 8), {3, 7}})
        Entity::worldTileGrid->Set(cell.x, cell.y, Tile::Make(Tile::TerrainType::Floor));
    player->lastTileRow = player->lastTileCol = 5;
    ASSERT_TRUE(player->IsStuckInWall());
    player->TeleportToNearestFloor();
    EXPECT_EQ(player->Position(), Vec2(7.5f, -3.5f));

    player->airborneStat.SetBaseValue(true);
    EXPECT_FALSE(player->IsStuckInWall());
    // Row 40 lies outside the grid of 12, and that counts as stuck even for an airborne player.
    player->lastTileRow = 40;
    EXPECT_TRUE(player->IsStuckInWall());
}

TEST_F(PlayerStates, RegenerationWaitsForEightQuietSecondsAndDegenerationSparesTheLastPoint) {
    player->healthRegenStat.AddMod({"Relic", true});
    Hit(10);
    RunSeconds(6);
    Hit(10);
    // This is 13.8 s after the first hit but 7.8 s after the second, so the second must have
    // started the wait afresh.
    RunSeconds(7.8f);
    EXPECT_EQ(Health(), 480);
    RunSeconds(1.5f);
    EXPECT_EQ(Health(), 500);

    player->health->SetCurrentHealthValue(4);
    player->degenHealth.SetBaseValue(true);
    RunSeconds(2);
    EXPECT_EQ(Health(), 1);
}

TEST_F(PlayerStates, ADestroyedPlayerLeavesEveryList) {
    const Ref<Player> second = SpawnPlayer({3, 1});
    EXPECT_EQ(second->Name(), "Player1");
    const Ref<SceneObject> followers = player->playerObjTrans;
    player->DestroyObject();
    RunFrames(2);
    EXPECT_FALSE(followers);
    EXPECT_EQ(Roster::activePlayers, std::vector{second});
    EXPECT_EQ(Roster::allies.size(), 1u);
}
