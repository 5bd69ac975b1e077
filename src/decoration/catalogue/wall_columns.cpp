// The outer faces of the terraces: where a wall's cap lies open to the south, the strip of dark beyond it shows the
// wall's far side and the cliff below, one column at a time. The Air and Lightning floors have them, each in its own
// atlas; the Air floors also have strips for the ends of walls and the cells where two caps merge.

#include "decoration/catalogue/recipe.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/strings.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

using namespace recipe_words;

namespace {

// A stamp of one column of the theme's atlas on the overlay, which marks no doodad.
Recipe& OverlayColumn(Recipe& recipe, std::string_view tileSet, const std::string& name, const std::vector<int>& ids) {
    IntGrid grid(static_cast<int>(ids.size()), 1);
    for (int row = 0; row < grid.RowCount(); ++row) grid(row, 0) = ids[static_cast<size_t>(row)];
    recipe.deco->gridDecoGroups.Add(
        name, std::make_shared<TileSetIDGridDecorator>(
                  std::move(grid), TileSetIDGridDecoTemplate{Overlay, std::string(tileSet), false}));
    return recipe;
}

// Every piece is placed wherever its tests pass: none keeps another out.
Recipe OverlayPiece() { return Recipe().Chance(1).Spacing(0); }

// Its origin is the cap's edge, which keeps its tile; the rest of it lies on the dark beyond.
Recipe WallColumnBase() { return OverlayPiece().Tests({OverlayTypeTest::Complete().RowsAfter(0)}); }

// The cap, the face and the cliff, in three variants; a column of that many rows takes the first of them.
Recipe WallColumn(std::string_view family, std::string_view tileSet, int rows) {
    constexpr int variants[3][6] = {{0, 35, 67, 69, 546, 578}, {0, 36, 68, 70, 547, 579}, {0, 37, 69, 66, 548, 580}};
    const std::string length = rows == 6 ? "Full" : Format("{}", rows - 1);
    Recipe recipe = Like(Format("{}WallDeco", family));
    for (int variant = 0; variant < 3; ++variant) {
        const std::string name = rows == 6 ? Format("{}WallDecoFull{}", family, variant)
                                           : Format("{}WallDeco{}_{}", family, length, variant);
        OverlayColumn(recipe, tileSet, name, std::vector<int>(variants[variant], variants[variant] + rows));
    }
    return recipe;
}

constexpr std::string_view airTiles = "AirTileSet", lightningTiles = "LightningTileSet";

}  // namespace

DECORATION(AirWallDeco) { return WallColumnBase(); }
DECORATION(AirWallDeco1) { return WallColumn("Air", airTiles, 2); }
DECORATION(AirWallDeco2) { return WallColumn("Air", airTiles, 3); }
DECORATION(AirWallDeco3) { return WallColumn("Air", airTiles, 4); }
DECORATION(AirWallDeco4) { return WallColumn("Air", airTiles, 5); }
DECORATION(AirWallDecoFull) { return WallColumn("Air", airTiles, 6); }

DECORATION(LightningWallDeco) { return WallColumnBase(); }
DECORATION(LightningWallDeco1) { return WallColumn("Lightning", lightningTiles, 2); }
DECORATION(LightningWallDeco2) { return WallColumn("Lightning", lightningTiles, 3); }
DECORATION(LightningWallDeco3) { return WallColumn("Lightning", lightningTiles, 4); }
DECORATION(LightningWallDeco4) { return WallColumn("Lightning", lightningTiles, 5); }
DECORATION(LightningWallDecoFull) { return WallColumn("Lightning", lightningTiles, 6); }

// Below a cap's middle, and below its western and eastern corners.
#define WALL_COLUMN_PLACES(Family, Length)                                                         \
    DECORATION(Family##MidWallDeco##Length) {                                                      \
        return Like(#Family "WallDeco" #Length).Tests({OverlayTypeTest::BotWallRow0()});           \
    }                                                                                              \
    DECORATION(Family##LeftWallDeco##Length) {                                                     \
        return Like(#Family "WallDeco" #Length).Tests({OverlayTypeTest::BottomLeftCornerRow0()});  \
    }                                                                                              \
    DECORATION(Family##RightWallDeco##Length) {                                                    \
        return Like(#Family "WallDeco" #Length).Tests({OverlayTypeTest::BottomRightCornerRow0()}); \
    }

WALL_COLUMN_PLACES(Air, 1)
WALL_COLUMN_PLACES(Air, 2)
WALL_COLUMN_PLACES(Air, 3)
WALL_COLUMN_PLACES(Air, 4)
WALL_COLUMN_PLACES(Air, Full)
WALL_COLUMN_PLACES(Lightning, 1)
WALL_COLUMN_PLACES(Lightning, 2)
WALL_COLUMN_PLACES(Lightning, 3)
WALL_COLUMN_PLACES(Lightning, 4)
WALL_COLUMN_PLACES(Lightning, Full)

// -- The Air floors' other strips

// A strip down from a bottom corner of the cap, beside the dark to its east.
DECORATION(AirBottomSideWallDeco) { return OverlayPiece(); }
DECORATION(AirBottomLeftSideWallDeco) {
    return Like("AirBottomSideWallDeco")
        .Tests({OverlayTypeTest::BottomLeftCornerRow0(),
                TileRule(AdjOverlayTest(Tile::OverlayType::Complete, East)).RowsAfter(0)});
}
DECORATION(AirBottomLeftSideWallDecoFull) {
    Recipe recipe = Like("AirBottomLeftSideWallDeco");
    return OverlayColumn(recipe, airTiles, "AirBottomLeftSideWallDecoFull", {0, 706, 738, 770, 802});
}
// The western strip, mirrored.
DECORATION(AirBottomRightSideWallDeco) {
    return Like("AirBottomSideWallDeco")
        .Tests({OverlayTypeTest::BottomRightCornerRow0(),
                TileRule(AdjOverlayTest(Tile::OverlayType::Complete, East)).RowsAfter(0)})
        .Mirrors(Overlay);
}
DECORATION(AirBottomRightSideWallDecoFull) {
    Recipe recipe = Like("AirBottomRightSideWallDeco");
    return OverlayColumn(recipe, airTiles, "AirBottomRightSideWallDecoFull", {0, 706, 738, 770, 802});
}

// Strips down from the top corners at a wall's ends; the western ones mirror the eastern.
DECORATION(AirTopSideWallDeco) { return OverlayPiece(); }
DECORATION(AirTopLeftSideWallDeco) {
    return Like("AirTopSideWallDeco")
        .Tests({OverlayTypeTest::TopLeftWallRow0(), OverlayTypeTest::NotBottomLeftWall()})
        .Mirrors(Overlay);
}
DECORATION(AirTopRightSideWallDeco) {
    return Like("AirTopSideWallDeco")
        .Tests({OverlayTypeTest::TopRightWallRow0(), OverlayTypeTest::NotBottomRightWall()});
}

#define TOP_SIDE_WALL(Side, Length, ...)                                                              \
    DECORATION(AirTop##Side##SideWallDeco##Length) {                                                  \
        Recipe recipe = Like("AirTop" #Side "SideWallDeco");                                          \
        return OverlayColumn(recipe, airTiles, "AirTop" #Side "SideWallDeco" #Length, {__VA_ARGS__}); \
    }

TOP_SIDE_WALL(Left, 1, 0, 705)
TOP_SIDE_WALL(Left, 2, 0, 705, 737)
TOP_SIDE_WALL(Left, 3, 0, 705, 737, 769)
TOP_SIDE_WALL(Left, Full, 0, 705, 737, 769, 801)
TOP_SIDE_WALL(Right, 1, 0, 705)
TOP_SIDE_WALL(Right, 2, 0, 705, 737)
TOP_SIDE_WALL(Right, 3, 0, 705, 737, 769)
TOP_SIDE_WALL(Right, Full, 0, 705, 737, 769, 801)

// A cap's cell where the bottom edge of another cap lies a little way to its north.
DECORATION(AirMergeWallDeco) {
    return OverlayPiece().Tests(
        {AnyOf({OverlayTypeTest::TopWall(), OverlayTypeTest::TopRightCorner(), OverlayTypeTest::TopLeftCorner()})});
}

namespace {

// A bottom edge or bottom corner of a cap on the cell that many cells north, past `offset`.
TileRule CapEdgeNorth(std::initializer_list<int> offsets) {
    std::vector<TileRule> any;
    for (const int offset : offsets) {
        for (SharedRule* edge : {&AdjTileTest::BotWallOverlayNorth, &AdjTileTest::BotRightCornerOverlayNorth,
                                 &AdjTileTest::BotLeftCornerOverlayNorth}) {
            any.emplace_back(static_cast<const AdjTileTest*>(edge().operator->())->Skipping(offset));
        }
    }
    return AnyOf(std::move(any));
}

}  // namespace

DECORATION(AirTopWallMergeDeco) {
    Recipe recipe = Like("AirMergeWallDeco")
                        .Tests({CapEdgeNorth({0}),
                                Adjacent([](const Tile& tile) { return !tile.layers[Overlay].hasDoodad; }, North)});
    return OverlayColumn(recipe, airTiles, "AirTopWallMergeDeco", {673});
}
DECORATION(AirPlatBotMergeDeco) {
    Recipe recipe = Like("AirMergeWallDeco").Tests({CapEdgeNorth({3})});
    return OverlayColumn(recipe, airTiles, "AirMergeDeco", {705});
}
DECORATION(AirMidWallMergeDeco) {
    Recipe recipe = Like("AirMergeWallDeco").Tests({CapEdgeNorth({2, 1})});
    return OverlayColumn(recipe, airTiles, "AirMergeDeco", {641});
}
