#pragma once

#include "core/directions.h"
#include "core/grid_types.h"
#include "decoration/auto_tiler.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/decoration.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

// Builds one decoration. Sizes are rows, then columns; tests, tilers and groups add to what is there.
//
//     DECORATION(UrnDecoration) {
//         return Recipe().Size(1, 2).Chance(0.05f).Spacing(7).Spawns("Environment/Urn", {1, 1})
//             .Tests({TerrainTypeTest::Floor(), AdjTileTest::WallNorth()}).Marks({FloorDoodad});
//     }
//     DECORATION(RareUrnDecoration) { return Like("UrnDecoration").Chance(0.01f); }
class Recipe {
public:
    explicit Recipe(std::shared_ptr<Decoration> deco = std::make_shared<Decoration>()) : deco(std::move(deco)) {}
    // For a kind with behaviour of its own, which takes over what has been said so far.
    template <class Kind>
    Recipe& As() {
        const auto kind = std::make_shared<Kind>();
        static_cast<Decoration&>(*kind) = std::move(*deco);
        return Set(deco, kind);
    }

    Recipe& Size(int rows, int cols) { return Sizes({rows, rows, cols, cols}); }
    Recipe& Sizes(GridDimensions range) { return Set(deco->dimensions, range); }
    Recipe& Grows(MapOrdinalDirections direction) { return Set(deco->direction, direction); }
    Recipe& Priority(int priority) { return Set(deco->priority, priority); }
    Recipe& Chance(float chance) { return Set(deco->spawnChance, chance); }
    Recipe& Spacing(float cells) { return Set(deco->minDupeDistance, cells); }
    Recipe& SpacingGroup(std::string_view name) { return Set(deco->globalSpawnGroup, name); }

    // The offset is from the origin's corner, right and down. Without one, it stays as it is.
    Recipe& Spawns(std::string_view templateId, std::optional<Vec2> offset = {});
    Recipe& Offset(Vec2 offset) { return Set(deco->templateWorldOffset, offset); }
    Recipe& OnEveryTile(bool value = true) { return Set(deco->spawnTemplateOnEveryTile, value); }
    Recipe& Aux(std::string_view name, int rowOffset, int colOffset);
    Recipe& ShufflesAux() { return Set(deco->shuffleAuxDecos, true); }

    Recipe& Tests(const std::vector<TileRule>& rules);
    Recipe& Tiler(AutoTiler tiler);
    // Doodad marks on the whole footprint, or on those of its rows.
    Recipe& Marks(std::vector<TileLayer> layers) { return Tiler(AutoTiler::Marking(std::move(layers))); }
    Recipe& MarksRows(const std::vector<int>& rows, TileLayer layer);
    Recipe& Obstacle() { return Tiler(AutoTiler::MarkAsObstacle()); }
    Recipe& Mirrors(TileLayer layer) { return Tiler({.tileLayerNames = {layer}, .flipX = true}); }

    // Add a stamp to the group of that name: doodad marks, tiles, obstacles.
    Recipe& Group(const std::string& name, const CellLayers& picture);
    // A stamp of ids, drawn from the floor's own atlas, or from the named one, whose name it writes into the layers.
    Recipe& Group(const std::string& name, CellLayers layers, IntGrid tileSetIDs, std::string_view tileSet = {});
    Recipe& GroupObstacles(const std::string& name, BoolGrid obstacles);
    // A group for each block of that size in the atlas, given by the id of its top left tile.
    Recipe& Blocks(CellLayers layers, IntVec2 size, const std::vector<int>& firstIDs);

    using Function = std::function<Recipe()>;
    static bool Register(std::string_view name, Function recipe);
    // Entries that differ from `base` only in size.
    static bool RegisterSizes(std::string_view base, const std::vector<std::pair<std::string_view, IntVec2>>& variants);

    std::shared_ptr<Decoration> deco;

private:
    template <class Field, class Value>
    Recipe& Set(Field& field, const Value& value) {
        field = value;
        return *this;
    }
};

// Starts from another entry.
inline Recipe Like(std::string_view name) { return Recipe(DecorationCatalogue::Make(name)); }

#define DECORATION(Name)                                                                         \
    static Recipe Name##Recipe();                                                                \
    [[maybe_unused]] static const bool registered##Name = Recipe::Register(#Name, Name##Recipe); \
    static Recipe Name##Recipe()

#define DECORATION_SIZES(Base, ...) \
    [[maybe_unused]] static const bool registeredSizesOf##Base = Recipe::RegisterSizes(#Base, {__VA_ARGS__})

// The vocabulary of the catalogue's files.
namespace recipe_words {

using namespace rule_words;
using enum TileLayer;

// Where the footprint's first row is the top of a wall, these are its face.
inline const std::vector<int> faceRows = {1, 2, 3};

// Tile ids, row by row, for a stamp of several rows.
inline IntGrid Ids(std::initializer_list<std::initializer_list<int>> rows) {
    IntGrid ids(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int row = 0;
    for (const auto& line : rows) {
        int col = 0;
        for (const int id : line) ids(row, col++) = id;
        ++row;
    }
    return ids;
}

inline TileRule NoFloorDoodads() { return NoDoodad({FloorDoodad, FloorDoodad2, FloorDoodad3}); }
// The fourth layer is for shading, which may lie over anything.
inline TileRule NoWallDoodads() { return NoDoodad({WallDoodad, WallDoodad2, WallDoodad3}); }
inline TileRule WallEitherSide() { return Adjacent(IsWall, East | West); }
// Floor that no obstacle, enemy or doorway has taken.
inline TileRule FreeFloor() {
    return AllOf({TerrainTypeTest::Floor(), ObstacleTest::IsNotObstacleTest(), HasEnemyTest::NoEnemyTest(),
                  ConnectionTypeTest::None()});
}

}  // namespace recipe_words
