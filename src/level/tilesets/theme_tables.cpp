/*
 * Fills the themes' tables of atlas ids. Most themes start from the castle's table, lay a shared
 * layout over it and then set their own differences. Later assignments replace earlier ones, so
 * the order of the calls decides the result, and a field that a theme does not set keeps the
 * castle's ids. Prison and Forest start without the castle's table. An id that is listed twice in
 * a run of choices is drawn twice as often.
 */
#include <tuple>

#include "level/grid/tile.h"
#include "level/tilesets/themes.h"
#include "level/tilesets/tile_mappings.h"

namespace {

// Both ends belong to the run: Run(131, 135) holds five ids.
constexpr auto Run = TileIDs::Run;
constexpr int atlasWidth = 32;

// The four ids of each of these go top left, top right, bottom left, bottom right.
void SetOuterFloorCorners(TileMappings& m, std::array<int, 4> ids) {
    // The tuple_cat call turns the array into a tuple, which std::tie can be assigned from. The
    // order of the fields must match the order of the ids.
    std::tie(m.topLeftFloorTile, m.topRightFloorTile, m.botLeftFloorTile, m.botRightFloorTile) = std::tuple_cat(ids);
}
// These are the floor cells at inward bends, kept apart from the outer corners above although the
// ids go in the same order.
void SetInnerFloorCorners(TileMappings& m, std::array<int, 4> ids) {
    std::tie(m.topLeftCornerFloorTile, m.topRightCornerFloorTile, m.botLeftCornerFloorTile, m.botRightCornerFloorTile) =
        std::tuple_cat(ids);
}
void SetWallEnds(TileMappings& m, std::array<int, 4> ids) {
    std::tie(m.topLeftWallTile, m.topRightWallTile, m.bottomLeftWallTile, m.bottomRightWallTile) = std::tuple_cat(ids);
}
void SetWallCorners(TileMappings& m, std::array<int, 4> ids) {
    std::tie(m.topLeftCornerTile, m.topRightCornerTile, m.bottomLeftCornerTile, m.bottomRightCornerTile) =
        std::tuple_cat(ids);
}
void SetPitCorners(TileMappings& m, std::array<int, 4> ids) {
    std::tie(m.topLeftPlatformFloorTile, m.topRightPlatformFloorTile, m.botLeftPlatformFloorTile,
             m.botRightPlatformFloorTile) = std::tuple_cat(ids);
}

// The rims of a pit lie in the atlas as an island five cells wide and four tall, with three rows of cliff below it.
void SetPlatform(TileMappings& m, int topLeft) {
    // With topLeft 417, at(0, 4) is 421, at(3, 0) is 513 and at(6, 0) is 609.
    const auto at = [=](int row, int col) { return topLeft + row * atlasWidth + col; };
    m.platformTopLeftTile = at(0, 0);
    m.platformTopTiles = Run(at(0, 1), at(0, 3));
    m.platformTopRightTile = at(0, 4);
    // The sides take the two middle rows, without the corners: 449 and 481 on the left for the
    // castle.
    m.platformLeftTiles = {at(1, 0), at(2, 0)};
    m.platformRightTiles = {at(1, 4), at(2, 4)};
    m.platformBotLeftTile = at(3, 0);
    m.platformBotTiles = Run(at(3, 1), at(3, 3));
    m.platformBotRightTile = at(3, 4);
    // The cliff rows use all five columns, since they have no separate corner fields: 545 to 549,
    // then 577 to 581, then 609 to 613.
    m.platformTopWallTiles = Run(at(4, 0), at(4, 4));
    m.platformMidWallTiles = Run(at(5, 0), at(5, 4));
    m.platformLowerWallTiles = Run(at(6, 0), at(6, 4));
}

// A path lies in the atlas as a patch of that size. Its four inner corners lie apart, as the ring round a hole whose
// top left cell is `hole`.
PathTileSet& AddPath(TileMappings& m, PathTileSet path, int topLeft, int rows, int cols, int hole) {
    // Collects a rectangle of atlas cells row by row, with all four bounds included. If a last
    // bound is below its first, the list stays empty.
    const auto block = [=](int firstRow, int lastRow, int firstCol, int lastCol) {
        TileIDs ids;
        for (int row = firstRow; row <= lastRow; ++row)
            ids = ids + Run(topLeft + row * atlasWidth + firstCol, topLeft + row * atlasWidth + lastCol);
        return ids;
    };
    const int bottom = rows - 1, right = cols - 1;
    // The patch must be at least three by three, or the inner list is empty and a draw from it
    // gives -1. For the 5 by 5 patch at 880 the inner cells are 913 to 915, 945 to 947 and 977 to
    // 979.
    path.pathTiles = block(1, bottom - 1, 1, right - 1);
    path.topPathTiles = block(0, 0, 1, right - 1);
    path.botPathTiles = block(bottom, bottom, 1, right - 1);
    path.leftPathTiles = block(1, bottom - 1, 0, 0);
    path.rightPathTiles = block(1, bottom - 1, right, right);
    path.topLeftPathTile = block(0, 0, 0, 0);
    path.topRightPathTile = block(0, 0, right, right);
    path.botLeftPathTile = block(bottom, bottom, 0, 0);
    path.botRightPathTile = block(bottom, bottom, right, right);
    // The names tell where the hole lies as seen from the cell: the ring's top left cell has it at
    // its bottom right. For hole 974 the ring is 974, 975, 1006 and 1007.
    path.botRightCornerPathTile = hole;
    path.botLeftCornerPathTile = hole + 1;
    path.topRightCornerPathTile = hole + atlasWidth;
    path.topLeftCornerPathTile = hole + atlasWidth + 1;
    // A later path of the same name replaces the earlier one. The reference is to the stored
    // entry, so callers can still change its tiles after this returns.
    return m.pathTileSets[path.name] = path;
}

// Broken paving, whose plainest cell is drawn four times as often as the others.
void AddBrokenPath(TileMappings& m, int topLeft, int maxTileCount, float spawnChance, int minPathDist) {
    const PathTileSet rules{.weight = 10,
                            .name = "brokenPath",
                            .maxTileCount = maxTileCount,
                            .minTileCount = 6,
                            .newPathSpawnChance = spawnChance,
                            .minPathDist = minPathDist};
    // For topLeft 397 the ring of inner corners starts at 397 + 96 - 2 = 491.
    TileIDs& inner = AddPath(m, rules, topLeft, 5, 5, topLeft + 3 * atlasWidth - 2).pathTiles;
    // The plain cell is already in the list once, so three more make four of twelve entries. For
    // topLeft 397 it is 397 + 64 + 1 = 462.
    inner.insert(inner.end(), 3, topLeft + 2 * atlasWidth + 1);
}

// What the air, earth, ice and lightning themes share. Their rims do not change beside a wall.
void SetOpenAirLayout(TileMappings& m) {
    // Call this after the castle's table is filled, which would otherwise overwrite it, and before
    // a theme's own changes.
    m.floorTiles = m.botFloorTiles = Run(163, 167);
    m.topFloorTiles = Run(131, 135);
    m.wallTiles = m.midWallTiles = Run(66, 71);
    m.lowerWallTiles = Run(98, 103);
    m.pitTiles = Run(609, 613);
    // These reuse the castle's straight rims: 453 is its upper right rim and 449 its upper left
    // one, while 514 and 515 belong to its bottom rim. A cell beside a wall therefore looks like
    // plain rim.
    m.leftPlatformNorthWallTile = m.leftPlatformWallTile = 453;
    m.rightPlatformNorthWallTile = m.rightPlatformWallTile = 449;
    m.platformEastWallTile = 514;
    m.platformWestWallTile = 515;
}

// What the fire and final boss themes share.
void SetForgeLayout(TileMappings& m) {
    m.floorTiles = Run(163, 168);
    m.topFloorTiles = Run(131, 135);
    m.leftFloorTiles = {162, 194};
    m.rightFloorTiles = {171, 203};
    m.topLeftCornerFloorTile = 207;
    m.topRightCornerFloorTile = 206;
    m.wallTiles = m.midWallTiles = Run(67, 70);
    m.lowerWallTiles = Run(99, 102);
    m.topWallTiles = Run(35, 38);
    m.topWallOverlayTiles = Run(2, 6);
    // The ids 355 and 356 are in the list twice, so each is drawn in two of seven cases.
    m.botWallTiles = Run(355, 359) + TileIDs{355, 356};
    // The repeats weight the upper pieces: 108 and 140 each come up twice as often as 172 or 204.
    m.rightWallTiles = {108, 108, 140, 140, 172, 204};
    m.leftWallTiles = {97, 97, 129, 129, 161, 193};
    m.pitTiles = {705};
    m.pitOverrideTiles = {553, 554};
}

// What the home, museum and plaza themes share.
void SetTownLayout(TileMappings& m) {
    // The plaza raises this again after the call. The variants below are set all the same.
    m.floorVarChance = 0;
    m.floorTiles = Run(194, 205);
    m.floorVarTiles = {207, 208};
    SetInnerFloorCorners(m, {204, 204, 171, 172});
    m.wallTiles = m.topWallTiles = Run(72, 79);
    m.midWallTiles = Run(104, 109);
    m.lowerWallTiles = Run(133, 135);
    m.botWallTiles = Run(325, 335);
    m.rightWallTiles = {115, 147, 179, 211, 243, 275};
    m.leftWallTiles = {97, 129, 161, 193, 225, 257};
    SetWallEnds(m, {304, 292, 80, 68});
    SetWallCorners(m, {65, 83, 289, 307});
    // The rims and cliffs are not set here and keep the castle's ids; only the pit cell itself
    // turns black.
    m.pitTiles = {m.blackTile};
}

}  // namespace

void CastleBaseTileSet::InitTileSetMappings() {
    floorVarChance = 0.33f;
    // Half of the draws give 196, and a quarter each give 227 and 228.
    floorTiles = {196, 196, 227, 228};
    floorVarTiles = Run(197, 199) + Run(229, 232) + Run(260, 264) + Run(292, 296) + Run(163, 170);
    topFloorTiles = Run(131, 138);
    botFloorTiles = Run(323, 330);
    leftFloorTiles = {162, 194, 226, 258, 290};
    rightFloorTiles = {171, 203, 235, 267, 299};
    SetOuterFloorCorners(*this, {130, 139, 322, 331});
    SetInnerFloorCorners(*this, {648, 647, 616, 615});

    wallTiles = midWallTiles = Run(66, 75);
    lowerWallTiles = Run(98, 107);
    topWallTiles = Run(34, 39);
    overlayTiles = {blackTile};
    topWallOverlayTiles = Run(2, 7);
    botWallTiles = Run(354, 359);
    rightWallTiles = {44, 76, 108, 140, 172};
    leftWallTiles = {33, 65, 97, 129, 161};
    SetWallEnds(*this, {302, 303, 334, 335});
    SetWallCorners(*this, {1, 12, 353, 364});

    // Sets the rims 417 to 517 and the cliff rows down to 613, which themes built on this table
    // inherit unless they replace them.
    SetPlatform(*this, 417);
    SetPitCorners(*this, {423, 424, 455, 456});
    leftPlatformNorthWallTile = 487;
    rightPlatformNorthWallTile = 488;
    leftPlatformWallTile = 519;
    rightPlatformWallTile = 520;
    platformEastWallTile = 551;
    platformWestWallTile = 552;
    // These are the first six of the wall ids above, so the cliff under a wall carries on the
    // wall's own picture.
    platformWallTransitionTiles = Run(66, 71);
    pitTiles = {609};
}

void FireTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    // Must come after the castle's table and before the lines below, several of which replace or
    // copy what it sets.
    SetForgeLayout(*this);
    floorVarChance = 0.02f;
    floorVarTiles = Run(195, 201) + TileIDs{588, 589, 621};
    // Copies the forge floor 163 to 168, so the bottom edge looks like the middle. The bottom
    // corners take 163 for the same reason.
    botFloorTiles = floorTiles;
    botLeftFloorTile = botRightFloorTile = 163;
    botLeftCornerFloorTile = 175;
    botRightCornerFloorTile = 174;
    // Only the cliffs change; the rims above them stay the castle's. Each row has three ids, and
    // each lies 32 below the last.
    platformTopWallTiles = platformWallTransitionTiles = Run(546, 548);
    platformMidWallTiles = Run(578, 580);
    platformLowerWallTiles = Run(610, 612);
    // The fields from here to the bottom corners are read by Fire's own pit rules, not by the
    // castle's table.
    platformPitTransitionTiles = Run(642, 644);
    pitLeftWallTiles = {550, 582, 614};
    pitRightWallTiles = {422, 454, 486};
    platformPitTopLeftCornerTile = 674;
    platformPitTopRightCornerTile = 675;
    platWallToPitBotLeftCornerTile = 708;
    platWallToPitBotRightCornerTile = 709;
    AddBrokenPath(*this, 397, 40, 0.01f, 8);
}

void FinalBossTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetForgeLayout(*this);
    // Without this the castle's 0.33 would remain, as the forge layout does not set a chance, and
    // the variants would still be the castle's list.
    floorVarChance = 0;
}

void EarthTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetOpenAirLayout(*this);
    floorVarChance = 0;
    // Three atlas rows replace the single row of the shared layout, giving fifteen equally likely
    // cells.
    floorTiles = botFloorTiles = Run(163, 167) + Run(195, 199) + Run(227, 231);
    floorVarTiles = Run(195, 198) + Run(227, 231);
    leftFloorTiles = {162, 194, 226};
    rightFloorTiles = {171, 203, 235};
    // Starts at 99 and not at the shared 98, because Earth's wall rule adds 32 to get the floor at
    // the wall's foot. The results are then 131 to 135, whereas 98 would give 130, the outer
    // corner.
    lowerWallTiles = Run(99, 103);
    platformWallTransitionTiles = Run(553, 557);
    // Lies one atlas row under the transition tiles, 553 + 32 = 585, for the second pit row below
    // a wall.
    platformWallLowerTransitionTiles = Run(585, 589);
    pitOverrideTiles = Run(620, 622) + Run(652, 654);
    AddPath(*this, {.weight = 10, .name = "dirt", .maxTileCount = 50, .minTileCount = 6, .minPathDist = 10}, 880, 5, 5,
            974);
}

void IceTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetOpenAirLayout(*this);
    floorVarChance = 0.1f;
    floorVarTiles = Run(195, 198) + Run(227, 231);
    // Copies the shared floor 163 to 167, so this must follow the shared layout. The bottom edge
    // already has those ids from there.
    topFloorTiles = leftFloorTiles = rightFloorTiles = floorTiles;
    pitOverrideTiles = {426, 427, 458, 459};
    AddBrokenPath(*this, 396, 40, 0.01f, 8);
}

void AirTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetOpenAirLayout(*this);
    floorVarChance = 0.15f;
    floorVarTiles = Run(195, 202);
    leftFloorTiles = {162, 194};
    rightFloorTiles = {171, 203};
    // The castle's first cliff row, 545 to 549, also serves below a wall, so the cliff there looks
    // the same as elsewhere. It is a copy, and later changes to one list do not reach the other.
    platformWallTransitionTiles = platformTopWallTiles;
    pitOverrideTiles = {963, 995};
    AddBrokenPath(*this, 396, 20, 0.007f, 10);
}

void LightningTileSet::InitTileSetMappings() {
    AirTileSet::InitTileSetMappings();
    // The castle's rim corners 421 and 417 stand in for the straight rims 453 and 449 where there
    // is a wall to the north. The other wall fields keep Air's ids.
    leftPlatformNorthWallTile = 421;
    rightPlatformNorthWallTile = 417;
}

void HomeTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetTownLayout(*this);
    topFloorTiles = Run(165, 170);
    // The edges get the town floor 194 to 205, so only the top row and the corners differ from the
    // middle.
    botFloorTiles = leftFloorTiles = rightFloorTiles = floorTiles;
    SetOuterFloorCorners(*this, {171, 172, 204, 204});
    topWallOverlayTiles = Run(37, 47);
}

void MuseumTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetTownLayout(*this);
    // The edge ids form a frame of four by four cells in the atlas. From the corner 20 the left
    // side runs down through 52 and 84 to 116, and the right side from 23 to 119.
    topFloorTiles = {21, 22};
    botFloorTiles = {117, 118};
    leftFloorTiles = {52, 84};
    rightFloorTiles = {55, 87};
    SetOuterFloorCorners(*this, {20, 23, 116, 119});
    topWallOverlayTiles = Run(38, 45);
}

void PlazaTileSet::InitTileSetMappings() {
    CastleBaseTileSet::InitTileSetMappings();
    SetTownLayout(*this);
    // Raised from the zero of the town layout, so this line has to come after that call.
    floorVarChance = 0.2f;
    floorTiles = botFloorTiles = Run(165, 172);
    floorVarTiles = Run(265, 268) + Run(197, 200) + Run(173, 176);
    topFloorTiles = Run(482, 486);
    // The sides join the outer corners in steps of 32: 481, then 513 to 609, then 641 on the left.
    // The right side runs from 487 to 647 in the same way.
    leftFloorTiles = {513, 545, 577, 609};
    rightFloorTiles = {519, 551, 583, 615};
    SetOuterFloorCorners(*this, {481, 487, 641, 647});
    // All four are the first plain floor id, which replaces the town's inner corners because this
    // floor has other art.
    SetInnerFloorCorners(*this, {165, 165, 165, 165});
    wallTiles = midWallTiles = Run(101, 103);
    topWallTiles = Run(69, 71);
    topWallOverlayTiles = Run(37, 40);
    botWallTiles = Run(325, 328);
    rightWallTiles = {115, 147, 179};
    leftWallTiles = {97, 129, 161};
    // Out in the open air the ground beyond the walls is a hedge, not the dark.
    overlayTiles = Run(897, 904);
}

// A layout of its own, not the castle's; it has no wall transitions.
void PrisonTileSet::InitTileSetMappings() {
    // The castle's table is not called, so a field that is missing here keeps its initial value. A
    // change to the castle's ids has to be repeated by hand.
    floorVarChance = 0.33f;
    floorTiles = {196, 196, 227, 228};
    topFloorTiles = Run(131, 138);
    botFloorTiles = Run(323, 330);
    leftFloorTiles = {162, 194, 226, 258, 290};
    rightFloorTiles = {171, 203, 235, 267, 299};
    floorVarTiles = TileIDs{197, 198, 199, 229, 230, 231, 232} + Run(260, 264) + Run(292, 296) + Run(163, 170);
    SetOuterFloorCorners(*this, {130, 139, 322, 331});
    SetInnerFloorCorners(*this, {648, 647, 616, 615});

    wallTiles = midWallTiles = Run(66, 75);
    lowerWallTiles = Run(98, 107);
    topWallTiles = Run(34, 39);
    topWallOverlayTiles = Run(2, 7);
    botWallTiles = Run(354, 359);
    rightWallTiles = {44, 76, 108, 140, 172};
    leftWallTiles = {33, 65, 97, 129, 161};
    SetWallEnds(*this, {302, 303, 334, 335});
    SetWallCorners(*this, {1, 12, 353, 364});
    pitTiles = {609};
    overlayTiles = {blackTile};

    // Spelled out, these rims and cliffs are the same ids that SetPlatform would set from 417; for
    // example 453 is one row down and four cells right.
    platformTopTiles = Run(418, 420);
    platformBotTiles = Run(514, 516);
    platformRightTiles = {453, 485};
    platformLeftTiles = {449, 481};
    std::tie(platformTopLeftTile, platformTopRightTile, platformBotLeftTile, platformBotRightTile) =
        std::tuple(417, 421, 513, 517);
    platformTopWallTiles = Run(545, 549);
    platformMidWallTiles = Run(577, 581);
    platformLowerWallTiles = Run(609, 613);
    SetPitCorners(*this, {423, 424, 455, 456});
    std::tie(leftPlatformNorthWallTile, rightPlatformNorthWallTile) = std::tuple(487, 488);
    std::tie(platformEastWallTile, platformWestWallTile) = std::tuple(551, 552);
    std::tie(leftPlatformWallTile, rightPlatformWallTile) = std::tuple(519, 520);
}

void ForestTileSet::InitTileSetMappings() {
    // No variation chance is set in this table, so the initial one applies. The floor must be
    // filled before the pit corners below draw from it.
    floorTiles = Run(482, 486);
    floorVarTiles = {361, 330, 329, 362};
    topFloorTiles = Run(298, 300);
    botFloorTiles = Run(452, 455);
    leftFloorTiles = {354, 386, 418};
    rightFloorTiles = {355, 387, 419};
    SetOuterFloorCorners(*this, {322, 323, 450, 451});
    SetInnerFloorCorners(*this, {618, 617, 586, 585});

    wallTiles = Run(194, 200) + Run(226, 232);
    lowerWallTiles = Run(266, 268);
    midWallTiles = Run(226, 230);
    topWallTiles = Run(194, 198);
    // A block of three by four atlas cells, one run for each row.
    overlayTiles = Run(35, 37) + Run(67, 69) + Run(99, 101) + Run(131, 133);
    topWallOverlayTiles = Run(163, 165);
    botWallTiles = {3, 4};
    rightWallTiles = {34, 66, 98};
    leftWallTiles = {38, 70, 102};
    SetWallEnds(*this, {2, 6, 162, 166});
    SetWallCorners(*this, {42, 43, 74, 75});

    // From 577 the last cliff row starts at 769, and the pit tile 801 set below lies directly
    // under it.
    SetPlatform(*this, 577);
    // Each corner is drawn once, when the table is filled, and keeps that floor id for every pit.
    // Were the floor list still empty, all four would be -1.
    SetPitCorners(*this, {floorTiles.Draw(), floorTiles.Draw(), floorTiles.Draw(), floorTiles.Draw()});
    leftPlatformNorthWallTile = 647;
    rightPlatformNorthWallTile = 648;
    platformEastWallTile = 679;
    platformWestWallTile = 680;
    leftPlatformWallTile = 711;
    rightPlatformWallTile = 712;
    pitTiles = {801};

    constexpr auto water = Tile::TerrainMaterial::Water;
    // The patch has inner rows starting at 808, 840 and 872, and this assignment keeps only the
    // first of them. The edges and corners stay as AddPath set them.
    AddPath(*this, {.weight = 10, .name = "dirt"}, 775, 5, 7, 837).pathTiles = Run(808, 812);
    AddPath(*this, {.weight = 5, .name = "grass", .maxTileCount = 40}, 324, 4, 4, 106);
    // Keeps the first two inner rows and drops the third, which starts at 879.
    AddPath(*this, {.weight = 3, .name = "water", .terrainMaterial = water, .maxTileCount = 40}, 782, 5, 7, 901)
        .pathTiles = Run(815, 819) + Run(847, 851);
    // Stored under a name of its own, so it does not replace the water path above.
    AddPath(*this, {.name = "water-pit", .terrainMaterial = water, .maxTileCount = 0}, 789, 5, 7, 899).pathTiles =
        Run(822, 826) + Run(854, 858);
}
