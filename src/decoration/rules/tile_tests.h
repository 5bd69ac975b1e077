#pragma once

#include <array>

#include "core/directions.h"
#include "core/grid_types.h"
#include "decoration/rules/grid_test.h"
#include "engine/base/named_enum.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/room/room_stub.h"

// A ready-made rule, named for what it requires and built on first use: AdjTileTest::FloorSurround(). Their settings
// are in shared_rules.cpp.
using SharedRule = const TileRule&();

// Passes where the tile exists and one of its fields has a given value.
template <class Value, Value Tile::*field>
class TileFieldTest : public TileGridTest {
public:
    explicit TileFieldTest(Value value) : value(value) { ofCellAlone = true; }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override {
        const Tile* tile = grid.Find(cell.row, cell.col);
        return tile && tile->*field == value;
    }

private:
    Value value;
};

struct TerrainTypeTest : TileFieldTest<Tile::TerrainType, &Tile::terrain> {
    using TileFieldTest::TileFieldTest;
    static SharedRule Floor, None, Wall, Pit, NotPit, WallOrFloor;
};

struct OverlayTypeTest : TileFieldTest<Tile::OverlayType, &Tile::overlay> {
    using TileFieldTest::TileFieldTest;
    static SharedRule None, Complete, TopWall, BottomWall, RightWall, LeftWall, TopRightWall, TopLeftWall,
        BottomRightWall, BottomLeftWall, TopRightCorner, TopLeftCorner, BottomRightCorner, BottomLeftCorner,
        BotWallTest, BotRightWall, BotLeftWall, TopWallRow0, BotRightWallRow0, BotLeftWallRow0, TopRightWallRow0,
        TopLeftWallRow0, TopLeftCornerRow0, TopRightCornerRow0, BottomLeftCornerRow0, BottomRightCornerRow0,
        BotWallRow0, TopWallRow1, NotBottomLeftWall, NotBottomRightWall, NotBottomWall, MajorCorner, NotNone;
};

struct ConnectionTypeTest : TileFieldTest<Tile::ConnectionType, &Tile::connection> {
    using TileFieldTest::TileFieldTest;
    static SharedRule None;
};

struct PathTypeTest : TileFieldTest<Tile::FloorType, &Tile::path> {
    using TileFieldTest::TileFieldTest;
    static SharedRule None, HasPath, Center;
};

struct PitOverrideTest : TileFieldTest<Tile::FloorType, &Tile::pitOverrideType> {
    using TileFieldTest::TileFieldTest;
    static SharedRule NoPitOverride, HasPitOverride;
};

struct ObstacleTest : TileFieldTest<bool, &Tile::obstacle> {
    using TileFieldTest::TileFieldTest;
    static SharedRule IsObstacleTest, IsNotObstacleTest;
};

struct HasEnemyTest : TileFieldTest<bool, &Tile::hasEnemy> {
    using TileFieldTest::TileFieldTest;
    static SharedRule HasEnemySetTest, NoEnemyTest;
};

// Passes where each of the layers has that doodad mark. With no layers named, it looks at the tile as a whole.
class HasDoodadTest : public TileGridTest {
public:
    explicit HasDoodadTest(bool hasDoodad, std::vector<TileLayer> layers = {})
        : hasDoodad(hasDoodad), tileLayerNames(std::move(layers)) {
        ofCellAlone = true;
    }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override;

    static SharedRule HasDoodadSetTest, NoDoodadSetTest, FloorDoodadSetTest, NoFloorSetTest, NoFloorDoodadSetTest,
        NoFloorDoodad2SetTest, NoFloorDoodad3SetTest, NoOverlayDoodadSetTest, NoWallDoodadSetTest, NoWallDoodad2SetTest,
        NoWallDoodad3SetTest, NoWallDoodad4SetTest;

private:
    bool hasDoodad;
    std::vector<TileLayer> tileLayerNames;
};

// Passes inside rooms of one type.
class RoomStubTest : public TileGridTest {
public:
    explicit RoomStubTest(RoomType type) : type(type) { ofCellAlone = true; }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override;

    static SharedRule Hallway, NotHallway, Survival, NotSurvival, RandomSurvival, NotRandomSurvival, Start, NotStart;

private:
    RoomType type;
};

// Passes where one of the layers shows one of the ids.
class TileSetIDTest : public TileGridTest {
public:
    explicit TileSetIDTest(std::vector<int> ids, std::vector<TileLayer> layers = EnumValues<TileLayer>())
        : tileSetIDs(std::move(ids)), tileLayerNames(std::move(layers)) {
        ofCellAlone = true;
    }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override;

private:
    std::vector<int> tileSetIDs;
    std::vector<TileLayer> tileLayerNames;
};

// Looks around the cell: every tile must pass along a ray in each direction, which skips `offset` cells and is `length`
// long. The first ray to meet an empty cell, or to leave the grid, decides the whole rule.
class AdjTileTest : public TileGridTest {
public:
    using Predicate = std::function<bool(const Tile&)>;

    AdjTileTest(Predicate testFunc, MapOrdinalDirections testDirs, int length = 1, int offset = 0,
                bool trueForInvalidTiles = false)
        : testFunc(std::move(testFunc)),
          testDirs(testDirs),
          ordMag(length),
          ordOffset(offset),
          trueForInvalidTiles(trueForInvalidTiles) {
        ofCellAlone = true;
        if (const auto* function = this->testFunc.target<bool (*)(const Tile&)>()) plainFunc = *function;
        PlanRays();
    }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override;
    // The same rays, each beginning past `offset` cells.
    AdjTileTest Skipping(int offset) const;

    // WallNorthWest, OverlaySouthWest and their like look along both sides; the WallOrOverlay ones along the diagonal.
    static SharedRule PitNorth, PitEast, PitWest, PitSouth, FloorNorth, FloorEast, FloorWest, FloorSouth, WallNorth,
        WallEast, WallWest, WallSouth, ConnectionNorth, ConnectionEast, ConnectionWest, ConnectionSouth,
        WallOrOverlayNorth, WallOrOverlaySouth, WallOrOverlayEast, WallOrOverlayWest, WallOrOverlayNorthEast,
        WallOrOverlayNorthWest, WallOrOverlaySouthEast, WallOrOverlaySouthWest, OverlayNorth, OverlayEast, OverlayWest,
        NoOverlayEast, NoOverlayWest, FloorSurround, FloorSurround2, FloorSurround3, FloorSurround4, FloorPitSurround1,
        FloorPitSurround2, PitSurround, NoPitSurround, NoPitSurround2, NoPitSurround3, NoFloorDoodadSurround,
        NoFloorDoodadSurround2, NoObstacleSurround, NoObstacleSurround2, NoObstacleSurround3, NoObstacleSouth,
        NoObstacleSouth2, NoObstacleSouth3, NoConnectionSurround, NoConnectionSurround2, NoConnectionSouth,
        NoPathSurround, NoOverlayDoodadSurround, FloorSurround2TopLeft, FloorSurround2TopRight, FloorSurround2BotLeft,
        FloorSurround2BotRight, WallWestCol0, WallOrOverlayWestCol0, WallEastLastCol, WallOrOverlayEastLastCol,
        WallEastRow0, WallWestRow0, WallNorthRow0, WallNorthOffset1, WallNorthWest, WallNorthEast, WallSouthWest,
        OverlayNorthWest, OverlaySouthWest, BotWallOverlayNorth, BotRightWallOverlayNorth, BotRightCornerOverlayNorth,
        BotLeftCornerOverlayNorth, NotOverlayComplete, AgainstWall;

private:
    // The rays that it looks along, in the order that they are asked, each from its first cell to its last.
    struct Ray {
        IntVec2 step;
        int first, last;
    };
    void PlanRays();

    Predicate testFunc;
    bool (*plainFunc)(const Tile&) = nullptr;  // The same, where it is a plain function, called without the wrapper.
    MapOrdinalDirections testDirs;
    OrdinalMagnitude ordMag, ordOffset;
    bool trueForInvalidTiles;
    std::array<Ray, 8> rays{};
    int rayCount = 0;
};

struct AdjTerrainTest : AdjTileTest {
    AdjTerrainTest(Tile::TerrainType terrain, MapOrdinalDirections dirs)
        : AdjTileTest([terrain](const Tile& tile) { return tile.terrain == terrain; }, dirs) {}
};

struct AdjOverlayTest : AdjTileTest {
    AdjOverlayTest(Tile::OverlayType overlay, MapOrdinalDirections dirs)
        : AdjTileTest([overlay](const Tile& tile) { return tile.overlay == overlay; }, dirs) {}
};

// Any or all of its members' bare questions: their conditions and inversion play no part.
class CompositeTileGridTest : public TileGridTest {
public:
    CompositeTileGridTest(std::vector<TileRule> tests, bool passIfAnyTrue)
        : tests(std::move(tests)), passIfAnyTrue(passIfAnyTrue) {
        // Its members' bare questions.
        ofCellAlone = std::ranges::all_of(this->tests, [](const TileRule& test) { return test->ofCellAlone; });
    }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override;

private:
    std::vector<TileRule> tests;
    bool passIfAnyTrue;
};

// A group as one rule: its members keep their conditions and inversion.
class TileGridGroupTest : public TileGridTest {
public:
    explicit TileGridGroupTest(std::initializer_list<TileRule> members) : testGroup(members) {
        ofCellAlone = std::ranges::all_of(members, [](const TileRule& test) { return test->HoldsEverywhere(); });
    }
    bool InternalTest(const TileGrid& grid, const FootprintCell& cell) const override {
        return testGroup.Test(grid, cell);
    }

    static SharedRule EastWestWall, NorthSouthFloor, NorthSouthWall, EastWestFloor, LeftRightWallTopBotFloor,
        TopBotWallLeftRightFloor;

private:
    GridTestGroup testGroup;
};

// Words for building rules on the spot.
namespace rule_words {

using enum MapOrdinalDirections;

inline bool IsFloor(const Tile& tile) { return tile.IsFloor(); }
inline bool IsWall(const Tile& tile) { return tile.IsWall(); }
inline bool IsPit(const Tile& tile) { return tile.IsPit(); }
inline bool IsOverlay(const Tile& tile) { return tile.overlay != Tile::OverlayType::None; }
inline bool IsWallOrOverlay(const Tile& tile) { return IsWall(tile) || IsOverlay(tile); }

inline TileRule Adjacent(AdjTileTest::Predicate test, MapOrdinalDirections dirs, int length = 1, int offset = 0) {
    return AdjTileTest(std::move(test), dirs, length, offset);
}
inline TileRule AnyOf(std::vector<TileRule> rules) { return CompositeTileGridTest(std::move(rules), true); }
inline TileRule AllOf(std::vector<TileRule> rules) { return CompositeTileGridTest(std::move(rules), false); }
inline TileRule NoDoodad(std::vector<TileLayer> layers) { return HasDoodadTest(false, std::move(layers)); }

}  // namespace rule_words
