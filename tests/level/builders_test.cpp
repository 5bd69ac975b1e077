/*
 * Builds small rooms and grids from rows of text and checks what the level builders, the
 * pathfinder and the clear-line cells make of them, often by comparing with a direct physics
 * query. Rooms go through BuildRoom, which also fills the layer masks that the searches and casts
 * pass on; the tests of single generators work on a bare grid or map instead. Rows count downward
 * while y grows upward, so cell (row, col) spans x from col to col + 1 and y from -row - 1 to
 * -row, measured from the room's corner.
 */
#include "core/collisions.h"
#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "level/builders/collider_generators.h"
#include "level/builders/organic_path_generator.h"
#include "level/builders/overlay_generator.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/map_fixture.h"
#include "level/pathfinding/clear_cells.h"
#include "level/pathfinding/pathfinder.h"
#include "level/room/room.h"
#include "level/tilesets/tile_mappings.h"
#include "level/tilesets/tile_set.h"
#include "support/engine_fixture.h"

namespace {

// As the room of a hand-made scene is built, with its own cell (0, 0) at `corner`.
Ref<Room> BuildRoom(const std::vector<std::string>& rows, Vec2 corner = {}) {
    // Must come before any query that passes one of the ChaosCollisions masks; the Paths tests
    // have no other call to it.
    ChaosCollisions::InitializeLayermasks();
    const Ref<SceneObject> object = SceneObject::Create("Room");
    // The object stays inactive while it gets its grid and flags, so that the room finds them all
    // in place when it is activated.
    object->SetActive(false);
    object->SetPosition(corner);
    const Ref<Room> room = object->Add<Room>();
    room->tileGrid = std::make_shared<TileGrid>(GridOf(rows));
    room->standalone = room->generateWalls = room->generateOverlay = room->generateMeshes = room->generatePits = true;
    object->SetActive(true);
    return room;
}

TEST(Builders, CollidersAndMeshesCoverExactlyTheirCells) {
    const Vec2 corner(-20, 7);
    const Ref<Room> room = BuildRoom({"~~~.....", "~.~.....", "~~~.....", "...~....", ".....#..", ".....#..",
                                      ".....#..", ".....#..", ".....#..", "........"},
                                     corner);
    // A fixed cell first: it shows that the colliders moved with the corner, whatever the loop
    // below reads from the grid.
    EXPECT_TRUE(Physics::OverlapPoint(corner + CellCenter({0, 0}), Layer("Pit")));
    const TileGrid& grid = *room->tileGrid;
    // Two cells beyond each edge are asked as well, since the ground around the room must be
    // closed off by wall.
    for (int row = -2; row < grid.RowCount() + 2; ++row) {
        for (int col = -2; col < grid.ColCount() + 2; ++col) {
            const auto isOn = [&](Layer layer) {
                return !!Physics::OverlapPoint(room->Position() + CellCenter({row, col}), layer);
            };
            // The foot is the lowest cell of a run of wall, the one with no wall south of it. The
            // run in column 5 covers rows 4 to 8, so only (8, 5) is a foot, on LowerWall and not
            // on Wall.
            const bool isFoot = grid.Holds(row, col, &Tile::IsWall) && !grid.Holds(row + 1, col, &Tile::IsWall);
            SCOPED_TRACE(Format("row {}, column {}", row, col));
            EXPECT_EQ(isOn("LowerWall"), isFoot);
            EXPECT_EQ(isOn("Wall"), !isFoot && !grid.Holds(row, col, &Tile::IsFloorOrPit));
            EXPECT_EQ(isOn("Pit"), grid.Holds(row, col, &Tile::IsPit));
            EXPECT_EQ(isOn("PreventFallPitCollider"), grid.Holds(row, col, &Tile::IsPit));
        }
    }
    EXPECT_EQ(room->Find("Meshes")->ChildCount(), 14);
    // The pit cells by row are 3 + 2 + 3 + 1 = 9, one mesh tile for each.
    EXPECT_EQ(room->Find<MeshRenderer>("Meshes/Pit")->mesh->Tiles().size(), 9u);
    EXPECT_EQ(room->Find<MeshRenderer>("Meshes/Pit")->SortingLayer(), "SubFloor");
}

TEST(Builders, ABareMapGetsWallTopsAndTilesWhereTheyFall) {
    TileMap map(3, 3);
    map(1, 1) = Tile::Make(Tile::TerrainType::Floor);
    OverlayGenerator::GenerateDirectionalOverlay(map);
    EXPECT_EQ(map(1, 1)->overlay, Tile::OverlayType::BottomWall);
    // The cell left of the floor was empty, so the generator had to make a tile there, with an
    // overlay but no terrain. The bottom wall is drawn on the floor cell itself, which is why the
    // cell below it stays empty.
    ASSERT_TRUE(map(1, 0));
    EXPECT_EQ(map(1, 0)->terrain, Tile::TerrainType::None);
    EXPECT_EQ(map(1, 0)->overlay, Tile::OverlayType::BottomLeftCorner);
    EXPECT_FALSE(map(2, 1));
}

TEST(Builders, EachDoorwayGetsOneCheckpointJustOutsideIt) {
    const Ref<SceneObject> parent = SceneObject::Create("Floor");
    // The second run over the same parent must not add a second set of strips.
    for (int run = 0; run < 2; ++run)
        CheckpointGenerator::GenerateCheckpoints(GridOf({".^^^", "<...", "<..."}), *parent);
    const auto strips = parent->GetAllInChildren<BoxCollider>();
    ASSERT_EQ(strips.size(), 2u);
    // The three ^ cells span x 1 to 4 in row 0, whose top edge is y = 0, so their strip lies on y
    // 0 to 1. The two < cells fill rows 1 and 2 of column 0, so theirs lies on x -1 to 0 and y -3
    // to -1.
    EXPECT_EQ(strips[0]->Bounds(), (Rect{1, 0, 3, 1}));
    EXPECT_EQ(strips[1]->Bounds(), (Rect{-1, -3, 1, 2}));
}

TEST(Builders, PathsKeepClearOfEdgesPitsObstaclesAndEachOther) {
    std::vector<std::string> rows(40, std::string(40, '.'));
    rows[20][20] = '~';
    const TileGrid grid = GridOf(rows);
    grid(10, 10)->obstacle = true;
    const std::unique_ptr<TileSet> tileSet = TileSet::WithoutAtlas("CastleBaseTileSet");
    // Leaves only the two sets added below to choose from, so that two different paths can meet.
    tileSet->pathTileSets.clear();
    for (const char* name : {"moss", "sand"})
        tileSet->pathTileSets[name] = {
            .weight = 1, .name = name, .maxTileCount = 20, .minTileCount = 6, .newPathSpawnChance = 0.5f};
    OrganicPathGenerator::GenerateOrganicPaths(grid, *tileSet);

    int pathCells = 0;
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!tile.IsPath()) return;
        ++pathCells;
        // What may lie next to a path cell: plain floor, or more of the same path. A pit, the
        // map's edge or a path of the other set fails it.
        const auto mayAdjoin = [&](const Tile& other) {
            return other.IsFloor() && (!other.IsPath() || other.PathTileSetID() == tile.PathTileSetID());
        };
        EXPECT_FALSE(tile.obstacle);
        // Everything means that all eight neighbours pass, diagonals included.
        EXPECT_EQ(grid.CheckAdjacentTiles(row, col, mayAdjoin), MapOrdinalDirections::Everything);
        EXPECT_EQ(tile.path, grid.GetFloorType(row, col, &Tile::IsPath));
    });
    // Without this the checks above would pass on a grid that got no paths at all.
    EXPECT_GT(pathCells, 200);
}

// Three bays of 10 x 16 cells: a wall with a gap at its south end parts the first two, and a pit the last two.
class Paths : public testing::Test {
protected:
    // The last four rows replace the wall in columns 10 and 11 with floor, which makes the gap,
    // while the pit in columns 22 to 24 runs through all 16 rows.
    Paths() {
        std::vector<std::string> rows(16, "..........##..........~~~..........");
        std::fill(rows.begin() + 12, rows.end(), "......................~~~..........");
        BuildRoom(rows);
        // The node map is ready only after some frames. ASSERT_TRUE cannot be used in a
        // constructor, so a timeout is reported here and the test still runs.
        EXPECT_TRUE(RunUntil([] { return Pathfinder::nodeMapGenerated; }));
    }

    // All three points lie near the north end, so a route between the first two has to go down to
    // the gap and back up.
    static constexpr Vec2 firstBay{3, -2}, secondBay{18, -2}, thirdBay{33, -2};
};

TEST_F(Paths, ARouteGoesRoundWallsAndOutlivesOtherRequests) {
    const auto path = Pathfinder::GetPath(Pathfinder::nodeMap, firstBay, secondBay, ChaosCollisions::layerAll);
    ASSERT_TRUE(path);
    // A request that fails, made while the first path is still held, must leave that path's points
    // intact.
    EXPECT_FALSE(Pathfinder::GetPath(Pathfinder::nodeMap, firstBay, {500, 500}, ChaosCollisions::layerAll));
    Vec2 at = firstBay;
    // Each step casts from the previous point to the next, as exchange hands back the old value of
    // at. An empty list would leave at in the first bay and fail the last check.
    for (Vec2 next : path->pathVecList)
        EXPECT_FALSE(Physics::LineCast(std::exchange(at, next), next, ChaosCollisions::layerAll));
    EXPECT_EQ(at, secondBay);
}

// The searches keep what the links they cast found, and a wall raised since is seen by the next one.
TEST_F(Paths, AWallThatClosesTheGapEndsTheRouteThroughIt) {
    ASSERT_TRUE(Pathfinder::GetPath(Pathfinder::nodeMap, firstBay, secondBay, ChaosCollisions::layerAll));
    // The gap spans x 10 to 12 and y -16 to -12; the gate, 2 by 5 around its middle, closes it
    // with half a unit to spare at each end.
    MakeSolid<BoxCollider>("Gate", {11, -14}, "Wall")->SetSize({2, 5});
    EXPECT_FALSE(Pathfinder::GetPath(Pathfinder::nodeMap, firstBay, secondBay, ChaosCollisions::layerAll));
}

TEST_F(Paths, OnlyTheCrossingMapLeadsOverAPit) {
    // The pit has no way round it, so the plain map must give no path at all. The second request
    // changes both the map and the mask.
    EXPECT_FALSE(Pathfinder::GetPath(Pathfinder::nodeMap, firstBay, thirdBay, ChaosCollisions::layerAll));
    EXPECT_TRUE(Pathfinder::GetPath(Pathfinder::connectedNodeMap, firstBay, thirdBay, ChaosCollisions::layerAllWall));
}

// The cave's L-shaped room with a pillar in it and a pebble on the corner of four cells, on cells whose top left lies
// at (-2, 12), so that its rock fills the first two rows and columns and its upper right quarter. The cells are asked
// as the first of their rectangle, and as cells far into a wider one, whose rows of cells cross a word of bits.
TEST(ClearCellsTest, ALineCalledClearMeetsNothingAndANewColliderIsSeenAtOnce) {
    ChaosCollisions::InitializeLayermasks();
    MakeCave();
    MakeSolid<CircleCollider>("Pillar", {2.3f, 7.6f}, "Obstacle")->SetRadius(0.35f);
    // The pebble touches none of the four cells' centers, but both diagonals between them run
    // through it.
    MakeSolid<CircleCollider>("Pebble", {8, 1}, "Obstacle")->SetRadius(0.15f);
    constexpr Vec2 origin(-2, 12);
    constexpr int size = 14, reach = 4;
    const auto centerOf = [&](IntVec2 cell) { return origin + CellCenter(cell); };
    // Each pair is a first cell and a span, not a last cell: -3 + 17 and -60 + 74 both end at 14,
    // so the second rectangle also holds every cell asked about.
    for (const auto& [first, span] :
         {std::pair(IntVec2(0, 0), IntVec2(size, size)), {{-3, -60}, {size + 3, size + 60}}}) {
        SCOPED_TRACE(first.ToString());
        ClearCells open(first, span, ChaosCollisions::layerAll, origin);
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                for (int down = -reach; down <= reach; ++down) {
                    for (int right = -reach; right <= reach; ++right) {
                        const IntVec2 from(row, col), to(row + down, col + right);
                        if (to.x < 0 || to.y < 0 || to.x >= size || to.y >= size) continue;
                        // Checked one way only: a line called clear must meet nothing, but a clear
                        // line may be refused. The open middle below keeps a refusal of every line
                        // from passing.
                        if (open.LineIsClear(from, to))
                            EXPECT_FALSE(Physics::LineCast(centerOf(from), centerOf(to), ChaosCollisions::layerAll))
                                << from.ToString() << " to " << to.ToString();
                    }
                }
            }
        }
        // Those of the open middle, a cell and more from the rock, need no cast.
        for (const IntVec2 to : {IntVec2(8, 3), IntVec2(10, 3), IntVec2(10, 8), IntVec2(8, 8)})
            EXPECT_TRUE(open.LineIsClear({9, 5}, to)) << to.ToString();
    }

    ClearCells open({0, 0}, {size, size}, ChaosCollisions::layerAll, origin);
    // Asked before the crate exists, so that an answer kept from this call would show up as wrong
    // below.
    ASSERT_TRUE(open.LineIsClear({9, 5}, {9, 8}));
    const auto crate = MakeSolid<CircleCollider>("Crate", centerOf({9, 6}), "Obstacle");
    crate->SetRadius(0.2f);
    EXPECT_FALSE(open.LineIsClear({9, 5}, {9, 8}));
    EXPECT_TRUE(Physics::LineCast(centerOf({9, 5}), centerOf({9, 8}), ChaosCollisions::layerAll));
    // Disabling the collider must count as a change too, just as adding it did.
    crate->SetEnabled(false);
    EXPECT_TRUE(open.LineIsClear({9, 5}, {9, 8}));
}

}  // namespace
