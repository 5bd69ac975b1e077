// The ready-made rules.

#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "level/grid/tile.h"
#include "level/room/room_stub.h"

using namespace rule_words;

namespace {

using Overlay = Tile::OverlayType;

// These are plain functions and not lambdas, because a function's name can serve both as a
// template argument for Not and as the predicate of an AdjTileTest. The AdjTileTest constructor
// finds the plain pointer inside the std::function and keeps it as plainFunc, so the walk over the
// neighbours calls it directly. The lambda in NotOverlayComplete has a type of its own and goes
// through the wrapper for each tile. No predicate here has to think of a missing tile: the walk
// settles that before it asks.
bool IsFloorOrPit(const Tile& tile) { return tile.IsFloorOrPit(); }
// The shared rules use this only through Not, so an obstacle makes them fail. It is asked of tiles
// along the rays, which begin at distance 1, and not of the cell itself: a cell that is an
// obstacle with clear neighbours passes NoObstacleSurround. ObstacleTest is the rule that looks at
// the cell.
bool IsObstacle(const Tile& tile) { return tile.obstacle; }
// Asks Tile::IsPath of the neighbours, where PathTypeTest::HasPath compares the path field of the
// cell itself with None. NoPathSurround therefore says nothing about a path on the cell being
// decorated.
bool IsPath(const Tile& tile) { return tile.IsPath(); }
// Counts every connection type but None, so a type added to the enum is a connection here without
// further change. ConnectionNorth and its like need this to hold for the one adjoining tile, while
// NoConnectionSurround2 needs it to fail for both tiles along each ray.
bool IsConnection(const Tile& tile) { return tile.connection != Tile::ConnectionType::None; }
// The layer is a template argument and not a captured value, so each layer gives a function of its
// own with the plain signature bool(const Tile&). Not can then wrap it, since Not takes only a
// function known at compile time, and AdjTileTest can keep the result as a plain pointer. A lambda
// that captured the layer would allow neither.
template <TileLayer layer>
bool HasDoodadOn(const Tile& tile) {
    // Reads the mark of this one layer and no other. A neighbour with a doodad on FloorDoodad2 but
    // none on FloorDoodad still passes NoFloorDoodadSurround. To ask about a tile as a whole,
    // HasDoodadTest without layers uses Tile::HasDoodad instead.
    return tile.layers[layer].hasDoodad;
}
// Negates the answer for each tile, which differs from negating a whole rule. With one pit among
// the neighbours, NoPitSurround fails, because every tile looked at must be free of pits, whereas
// the opposite of PitSurround would pass, because not all of them are pits. A missing tile is not
// turned round either: the walk returns trueForInvalidTiles, which is false for the rules here,
// before it calls the predicate. So NoPitSurround also fails for a cell at the edge of the grid.
template <bool (*test)(const Tile&)>
bool Not(const Tile& tile) {
    // The test is fixed when Not is instantiated, so nothing needs to be stored, and Not<IsPit>
    // and Not<IsPath> are two separate functions. Each has the same pointer type as the function
    // it wraps, so it takes the plainFunc route as well.
    return !test(tile);
}

}  // namespace

// Defines one static member declared as a SharedRule. The rule is a function's local static, so it
// is built once, at the first call, and later calls return the same object. That is what lets
// rules build on each other in any order: FloorSurround2TopLeft calls FloorSurround2(), which is
// built then if it was not before. Two rules must not need each other, since re-entering a
// static's initialisation is undefined. The initialiser is looked up in the scope of the class in
// Name, so Wall() works inside TerrainTypeTest, but AgainstWall has to write
// OverlayTypeTest::BottomWall().
#define SHARE(Name, ...)                          \
    const TileRule& Name() {                      \
        static const TileRule rule = __VA_ARGS__; \
        return rule;                              \
    }

// The numbers after the directions are length and offset, by default 1 and 0. FloorSurround2 goes
// two tiles along each ray and is not a full square: the tile one row up and two columns right
// lies between rays and is not looked at. WallNorthOffset1 has length 1 and offset 1, so it skips
// the adjoining tile and asks only the second one north. Names do not always give the reach:
// NoOverlayDoodadSurround has length 2, and NotOverlayComplete asks only the tile to the north.
// NoFloorSetTest concerns a doodad mark on the Floor layer, not the terrain.
SHARE(AdjTileTest::PitNorth, AdjTileTest(IsPit, North))
SHARE(AdjTileTest::PitEast, AdjTileTest(IsPit, East))
SHARE(AdjTileTest::PitWest, AdjTileTest(IsPit, West))
SHARE(AdjTileTest::PitSouth, AdjTileTest(IsPit, South))
SHARE(AdjTileTest::FloorNorth, AdjTileTest(IsFloor, North))
SHARE(AdjTileTest::FloorEast, AdjTileTest(IsFloor, East))
SHARE(AdjTileTest::FloorWest, AdjTileTest(IsFloor, West))
SHARE(AdjTileTest::FloorSouth, AdjTileTest(IsFloor, South))
SHARE(AdjTileTest::WallNorth, AdjTileTest(IsWall, North))
SHARE(AdjTileTest::WallEast, AdjTileTest(IsWall, East))
SHARE(AdjTileTest::WallWest, AdjTileTest(IsWall, West))
SHARE(AdjTileTest::WallSouth, AdjTileTest(IsWall, South))
SHARE(AdjTileTest::ConnectionNorth, AdjTileTest(IsConnection, North))
SHARE(AdjTileTest::ConnectionEast, AdjTileTest(IsConnection, East))
SHARE(AdjTileTest::ConnectionWest, AdjTileTest(IsConnection, West))
SHARE(AdjTileTest::ConnectionSouth, AdjTileTest(IsConnection, South))
SHARE(AdjTileTest::WallOrOverlayNorth, AdjTileTest(IsWallOrOverlay, North))
SHARE(AdjTileTest::WallOrOverlaySouth, AdjTileTest(IsWallOrOverlay, South))
SHARE(AdjTileTest::WallOrOverlayEast, AdjTileTest(IsWallOrOverlay, East))
SHARE(AdjTileTest::WallOrOverlayWest, AdjTileTest(IsWallOrOverlay, West))
SHARE(AdjTileTest::WallOrOverlayNorthEast, AdjTileTest(IsWallOrOverlay, NorthEast))
SHARE(AdjTileTest::WallOrOverlayNorthWest, AdjTileTest(IsWallOrOverlay, NorthWest))
SHARE(AdjTileTest::WallOrOverlaySouthEast, AdjTileTest(IsWallOrOverlay, SouthEast))
SHARE(AdjTileTest::WallOrOverlaySouthWest, AdjTileTest(IsWallOrOverlay, SouthWest))
SHARE(AdjTileTest::OverlayNorth, AdjTileTest(IsOverlay, North))
SHARE(AdjTileTest::OverlayEast, AdjTileTest(IsOverlay, East))
SHARE(AdjTileTest::OverlayWest, AdjTileTest(IsOverlay, West))
SHARE(AdjTileTest::NoOverlayEast, AdjTileTest(Not<IsOverlay>, East))
SHARE(AdjTileTest::NoOverlayWest, AdjTileTest(Not<IsOverlay>, West))
SHARE(AdjTileTest::FloorSurround, AdjTileTest(IsFloor, Everything))
SHARE(AdjTileTest::FloorSurround2, AdjTileTest(IsFloor, Everything, 2))
SHARE(AdjTileTest::FloorSurround3, AdjTileTest(IsFloor, Everything, 3))
SHARE(AdjTileTest::FloorSurround4, AdjTileTest(IsFloor, Everything, 4))
SHARE(AdjTileTest::FloorPitSurround1, AdjTileTest(IsFloorOrPit, Everything))
SHARE(AdjTileTest::FloorPitSurround2, AdjTileTest(IsFloorOrPit, Everything, 2))
SHARE(AdjTileTest::PitSurround, AdjTileTest(IsPit, Everything))
SHARE(AdjTileTest::NoPitSurround, AdjTileTest(Not<IsPit>, Everything))
SHARE(AdjTileTest::NoPitSurround2, AdjTileTest(Not<IsPit>, Everything, 2))
SHARE(AdjTileTest::NoPitSurround3, AdjTileTest(Not<IsPit>, Everything, 3))
SHARE(AdjTileTest::NoFloorDoodadSurround, AdjTileTest(Not<HasDoodadOn<TileLayer::FloorDoodad>>, Everything))
SHARE(AdjTileTest::NoFloorDoodadSurround2, AdjTileTest(Not<HasDoodadOn<TileLayer::FloorDoodad>>, Everything, 2))
SHARE(AdjTileTest::NoObstacleSurround, AdjTileTest(Not<IsObstacle>, Everything))
SHARE(AdjTileTest::NoObstacleSurround2, AdjTileTest(Not<IsObstacle>, Everything, 2))
SHARE(AdjTileTest::NoObstacleSurround3, AdjTileTest(Not<IsObstacle>, Everything, 3))
SHARE(AdjTileTest::NoObstacleSouth, AdjTileTest(Not<IsObstacle>, South))
SHARE(AdjTileTest::NoObstacleSouth2, AdjTileTest(Not<IsObstacle>, South, 2))
SHARE(AdjTileTest::NoObstacleSouth3, AdjTileTest(Not<IsObstacle>, South, 3))
SHARE(AdjTileTest::NoConnectionSurround, AdjTileTest(Not<IsConnection>, Everything))
SHARE(AdjTileTest::NoConnectionSurround2, AdjTileTest(Not<IsConnection>, Everything, 2))
SHARE(AdjTileTest::NoConnectionSouth, AdjTileTest(Not<IsConnection>, South))
SHARE(AdjTileTest::NoPathSurround, AdjTileTest(Not<IsPath>, Everything))
SHARE(AdjTileTest::NoOverlayDoodadSurround, AdjTileTest(Not<HasDoodadOn<TileLayer::OverlayDoodad>>, Everything, 2))
SHARE(AdjTileTest::FloorSurround2TopLeft, FloorSurround2().Rows({0}).Cols({0}))
SHARE(AdjTileTest::FloorSurround2TopRight, FloorSurround2().Rows({0}).Cols({lastLine}))
SHARE(AdjTileTest::FloorSurround2BotLeft, FloorSurround2().Rows({lastLine}).Cols({0}))
SHARE(AdjTileTest::FloorSurround2BotRight, FloorSurround2().Rows({lastLine}).Cols({lastLine}))
SHARE(AdjTileTest::WallWestCol0, WallWest().Cols({0}))
SHARE(AdjTileTest::WallOrOverlayWestCol0, WallOrOverlayWest().Cols({0}))
SHARE(AdjTileTest::WallEastLastCol, WallEast().Cols({lastLine}))
SHARE(AdjTileTest::WallOrOverlayEastLastCol, WallOrOverlayEast().Cols({lastLine}))
SHARE(AdjTileTest::WallEastRow0, WallEast().Rows({0}))
SHARE(AdjTileTest::WallWestRow0, WallWest().Rows({0}))
SHARE(AdjTileTest::WallNorthRow0, WallNorth().Rows({0}))
SHARE(AdjTileTest::WallNorthOffset1, AdjTileTest(IsWall, North, 1, 1))
SHARE(AdjTileTest::WallNorthWest, AdjTileTest(IsWall, North | West))
SHARE(AdjTileTest::WallNorthEast, AdjTileTest(IsWall, North | East))
SHARE(AdjTileTest::WallSouthWest, AdjTileTest(IsWall, South | West))
SHARE(AdjTileTest::OverlayNorthWest, AdjTileTest(IsOverlay, North | West))
SHARE(AdjTileTest::OverlaySouthWest, AdjTileTest(IsOverlay, South | West))
SHARE(AdjTileTest::BotWallOverlayNorth, AdjOverlayTest(Overlay::BottomWall, North))
SHARE(AdjTileTest::BotRightWallOverlayNorth, AdjOverlayTest(Overlay::BottomRightWall, North))
SHARE(AdjTileTest::BotRightCornerOverlayNorth, AdjOverlayTest(Overlay::BottomRightCorner, North))
SHARE(AdjTileTest::BotLeftCornerOverlayNorth, AdjOverlayTest(Overlay::BottomLeftCorner, North))
SHARE(AdjTileTest::NotOverlayComplete,
      AdjTileTest([](const Tile& tile) { return tile.overlay != Overlay::Complete; }, North))
SHARE(AdjTileTest::AgainstWall,
      AnyOf({WallOrOverlayNorth(), WallOrOverlayEast(), WallOrOverlayWest(), OverlayTypeTest::BottomWall()}))

SHARE(OverlayTypeTest::None, OverlayTypeTest(Overlay::None))
SHARE(OverlayTypeTest::Complete, OverlayTypeTest(Overlay::Complete))
SHARE(OverlayTypeTest::TopWall, OverlayTypeTest(Overlay::TopWall))
SHARE(OverlayTypeTest::BottomWall, OverlayTypeTest(Overlay::BottomWall))
SHARE(OverlayTypeTest::RightWall, OverlayTypeTest(Overlay::RightWall))
SHARE(OverlayTypeTest::LeftWall, OverlayTypeTest(Overlay::LeftWall))
SHARE(OverlayTypeTest::TopRightWall, OverlayTypeTest(Overlay::TopRightWall))
SHARE(OverlayTypeTest::TopLeftWall, OverlayTypeTest(Overlay::TopLeftWall))
SHARE(OverlayTypeTest::BottomRightWall, OverlayTypeTest(Overlay::BottomRightWall))
SHARE(OverlayTypeTest::BottomLeftWall, OverlayTypeTest(Overlay::BottomLeftWall))
SHARE(OverlayTypeTest::TopRightCorner, OverlayTypeTest(Overlay::TopRightCorner))
SHARE(OverlayTypeTest::TopLeftCorner, OverlayTypeTest(Overlay::TopLeftCorner))
SHARE(OverlayTypeTest::BottomRightCorner, OverlayTypeTest(Overlay::BottomRightCorner))
SHARE(OverlayTypeTest::BottomLeftCorner, OverlayTypeTest(Overlay::BottomLeftCorner))
SHARE(OverlayTypeTest::BotWallTest, BottomWall())
SHARE(OverlayTypeTest::BotRightWall, BottomRightWall())
SHARE(OverlayTypeTest::BotLeftWall, BottomLeftWall())
SHARE(OverlayTypeTest::TopWallRow0, TopWall().Rows({0}))
SHARE(OverlayTypeTest::BotRightWallRow0, BotRightWall().Rows({0}))
SHARE(OverlayTypeTest::BotLeftWallRow0, BotLeftWall().Rows({0}))
SHARE(OverlayTypeTest::TopRightWallRow0, TopRightWall().Rows({0}))
SHARE(OverlayTypeTest::TopLeftWallRow0, TopLeftWall().Rows({0}))
SHARE(OverlayTypeTest::TopLeftCornerRow0, TopLeftCorner().Rows({0}))
SHARE(OverlayTypeTest::TopRightCornerRow0, TopRightCorner().Rows({0}))
SHARE(OverlayTypeTest::BottomLeftCornerRow0, BottomLeftCorner().Rows({0}))
SHARE(OverlayTypeTest::BottomRightCornerRow0, BottomRightCorner().Rows({0}))
SHARE(OverlayTypeTest::BotWallRow0, BottomWall().Rows({0}))
SHARE(OverlayTypeTest::TopWallRow1, TopWall().Rows({1}))
SHARE(OverlayTypeTest::NotBottomLeftWall, BottomLeftWall().Inverted())
SHARE(OverlayTypeTest::NotBottomRightWall, BottomRightWall().Inverted())
SHARE(OverlayTypeTest::NotBottomWall, AllOf({NotBottomRightWall(), NotBottomLeftWall()}))
SHARE(OverlayTypeTest::MajorCorner, AnyOf({TopRightWall(), TopLeftWall(), BotRightWall(), BotLeftWall(),
                                           TopRightCorner(), TopLeftCorner(), BottomLeftCorner(), BottomRightCorner()}))
SHARE(OverlayTypeTest::NotNone, AnyOf({TopWall(), BottomWall(), RightWall(), LeftWall(), MajorCorner()}))

SHARE(TerrainTypeTest::Floor, TerrainTypeTest(Tile::TerrainType::Floor))
SHARE(TerrainTypeTest::None, TerrainTypeTest(Tile::TerrainType::None))
SHARE(TerrainTypeTest::Wall, TerrainTypeTest(Tile::TerrainType::Wall))
SHARE(TerrainTypeTest::Pit, TerrainTypeTest(Tile::TerrainType::Pit))
SHARE(TerrainTypeTest::NotPit, Pit().Inverted())
SHARE(TerrainTypeTest::WallOrFloor, AnyOf({Wall(), Floor()}))

SHARE(HasDoodadTest::HasDoodadSetTest, HasDoodadTest(true))
SHARE(HasDoodadTest::NoDoodadSetTest, HasDoodadTest(false))
SHARE(HasDoodadTest::FloorDoodadSetTest, HasDoodadTest(true, {TileLayer::FloorDoodad}))
SHARE(HasDoodadTest::NoFloorSetTest, HasDoodadTest(false, {TileLayer::Floor}))
SHARE(HasDoodadTest::NoFloorDoodadSetTest, HasDoodadTest(false, {TileLayer::FloorDoodad}))
SHARE(HasDoodadTest::NoFloorDoodad2SetTest, HasDoodadTest(false, {TileLayer::FloorDoodad2}))
SHARE(HasDoodadTest::NoFloorDoodad3SetTest, HasDoodadTest(false, {TileLayer::FloorDoodad3}))
SHARE(HasDoodadTest::NoOverlayDoodadSetTest, HasDoodadTest(false, {TileLayer::OverlayDoodad}))
SHARE(HasDoodadTest::NoWallDoodadSetTest, HasDoodadTest(false, {TileLayer::WallDoodad}))
SHARE(HasDoodadTest::NoWallDoodad2SetTest, HasDoodadTest(false, {TileLayer::WallDoodad2}))
SHARE(HasDoodadTest::NoWallDoodad3SetTest, HasDoodadTest(false, {TileLayer::WallDoodad3}))
SHARE(HasDoodadTest::NoWallDoodad4SetTest, HasDoodadTest(false, {TileLayer::WallDoodad4}))

SHARE(HasEnemyTest::HasEnemySetTest, HasEnemyTest(true))
SHARE(HasEnemyTest::NoEnemyTest, HasEnemyTest(false))

SHARE(ObstacleTest::IsObstacleTest, ObstacleTest(true))
SHARE(ObstacleTest::IsNotObstacleTest, ObstacleTest(false))

SHARE(ConnectionTypeTest::None, ConnectionTypeTest(Tile::ConnectionType::None))

SHARE(PathTypeTest::None, PathTypeTest(Tile::FloorType::None))
SHARE(PathTypeTest::HasPath, None().Inverted())
SHARE(PathTypeTest::Center, PathTypeTest(Tile::FloorType::Center))

SHARE(PitOverrideTest::NoPitOverride, PitOverrideTest(Tile::FloorType::None))
SHARE(PitOverrideTest::HasPitOverride, NoPitOverride().Inverted())

SHARE(RoomStubTest::Hallway, RoomStubTest(RoomType::Hallway))
SHARE(RoomStubTest::NotHallway, Hallway().Inverted())
SHARE(RoomStubTest::Survival, RoomStubTest(RoomType::Survival))
SHARE(RoomStubTest::NotSurvival, Survival().Inverted())
SHARE(RoomStubTest::RandomSurvival, RoomStubTest(RoomType::RandomSurvival))
SHARE(RoomStubTest::NotRandomSurvival, RandomSurvival().Inverted())
SHARE(RoomStubTest::Start, RoomStubTest(RoomType::Start))
SHARE(RoomStubTest::NotStart, Start().Inverted())

SHARE(TileGridGroupTest::EastWestWall,
      TileGridGroupTest({AdjTileTest::WallOrOverlayWestCol0(), AdjTileTest::WallOrOverlayEastLastCol()}))
SHARE(TileGridGroupTest::NorthSouthFloor,
      TileGridGroupTest({Adjacent(IsFloor, North, 2).Rows({0}), Adjacent(IsFloor, South, 2).Rows({lastLine})}))
SHARE(TileGridGroupTest::NorthSouthWall,
      TileGridGroupTest({AdjTileTest::WallOrOverlayNorth().Rows({0}), OverlayTypeTest::BottomWall().Rows({lastLine})}))
SHARE(TileGridGroupTest::EastWestFloor,
      TileGridGroupTest({Adjacent(IsFloor, West, 2).Cols({0}), Adjacent(IsFloor, East, 2).Cols({lastLine})}))
SHARE(TileGridGroupTest::LeftRightWallTopBotFloor, TileGridGroupTest({EastWestWall(), NorthSouthFloor()}))
SHARE(TileGridGroupTest::TopBotWallLeftRightFloor, TileGridGroupTest({NorthSouthWall(), EastWestFloor()}))
