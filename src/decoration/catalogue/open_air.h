#pragma once

#include "decoration/auto_tiler.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/rules/grid_test.h"
#include "level/grid/tile.h"

// Pieces that the Air floors and the Lightning floors build alike, each with their own template and spacing group.
namespace open_air {

// The face and the cap of a wall three cells high.
inline const std::vector<int> wallRows = {0, 1, 2};

inline std::vector<TileRule> operator+(std::vector<TileRule> first, const std::vector<TileRule>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Free of every doodad on the wall's three layers, on those rows or on all.
std::vector<TileRule> BareWall(const std::vector<int>& rows = {});
// An arch over a passage four cells wide, on two posts of wall.
Recipe Archway(std::string_view spawns, std::string_view spacingGroup);
// A window through the face of a wall, whose own tiles it clears.
Recipe Window(std::string_view spawns, std::string_view spacingGroup, float chance);
// An arch set into a wall's face, with wall either side.
std::vector<TileRule> WallArchTests();
// A grate over an open stretch of floor; one in a hallway needs only the cells round it free. It marks the two
// lower floor layers; the kinds set its size, its template and what it does to the floor below.
Recipe FloorGrate(std::string_view spacingGroup, bool inHallway);

// The floor below a grate, made empty.
inline const AutoTiler emptyFloor = {.tileSetIDs = {1024}, .tileLayerNames = {TileLayer::Floor}};

}  // namespace open_air
