/*
 * Loads a seeded Fire floor, takes the cells where its hallway pits were placed, and checks them
 * through a player steered by the virtual pad. Both tests go through the same generator, one
 * dashing over a pit from both sides, the other comparing floors with pits off and on.
 */
#include "core/grid_types.h"
#include "decoration/decoration.h"
#include "decoration/decorator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/scene/scene_object.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

class HallwayPits : public GameTest {
protected:
    // The cells of those on a new floor.
    static const std::vector<IntVec2>& Generate() {
        Random::Seed(3);
        EnterScene("Fire");
        return Decorator::TileSetDecorators().at("FireTileSet")->globalDecorations0.front()->spawnPositions;
    }
};

// They reach from wall to wall, so a floor cannot be finished otherwise.
TEST_F(HallwayPits, ADashFromNearTheEdgeClearsThem) {
    const std::vector<IntVec2>& cells = Generate();
    ASSERT_FALSE(cells.empty());
    const IntVec2 corner = cells.front();
    // A pit counts as four cells square here, so its centre is two cells in from the first corner
    // and 2 from each edge.
    const Vec2 middle = CellCorner(corner + IntVec2(2, 2));
    const Vec2 along = Level::tileGrid->Holds(corner.x, corner.y - 1, &Tile::IsFloor) ? Vec2::Right : Vec2::Up;
    Player& player = *SpawnPlayer(Level::startPosition);
    RunSeconds(3);
    for (const Vec2 way : {along, -along}) {
        for (const float gap : {0.2f, 1.0f}) {
            // Starts 2.2 or 3 from the centre, which is 0.2 or 1 short of the near edge.
            player.Object().SetPosition(middle - way * (2 + gap));
            InputFeed::VirtualPad().SetLeftStick(way);
            InputFeed::VirtualPad().SetButton(ControlType::Action1, true);
            RunFrames(2);
            InputFeed::VirtualPad().SetButton(ControlType::Action1, false);
            InputFeed::VirtualPad().SetLeftStick({});
            RunSeconds(0.45f);
            // Distance beyond the far edge: 2.5 past the centre gives 0.5, and stopping short
            // gives a negative number.
            const float past = Dot(player.Position() - middle, way) - 2;
            EXPECT_GT(past, 0) << gap;
            RunSeconds(3);
        }
    }
}

TEST_F(HallwayPits, NoneAreDugWhileTheyAreSwitchedOff) {
    Decorator::SetPitsAllowed(false);
    EXPECT_TRUE(Generate().empty());
    // The switch is static, so it must be on again before later tests.
    Decorator::SetPitsAllowed(true);
    EXPECT_FALSE(Generate().empty());
}

}  // namespace
