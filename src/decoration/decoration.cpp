/*
 * Tests whether a decoration's footprint fits at a cell of a tile grid, then writes its tiles
 * there and spawns its objects. CanPlace leaves the chosen size and group in the instance and
 * Place reads them back, so Place must follow a successful CanPlace for the same site, with no
 * other call to CanPlace on that instance between them. Each placement is recorded in the instance
 * and, for a named spacing group, in one static map, and later fitting checks read both. A spawned
 * object sends its satellites through the same pair of calls.
 */
#include "decoration/decoration.h"

#include "core/directions.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "decoration/auto_tiler.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "engine/assets/content_check.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "level/grid/grid.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"

namespace {

// Calls visit(FootprintCell) row by row while it returns true, and says whether it got to the end.
template <class Visit>
bool WalkFootprint(IntVec2 origin, MapOrdinalDirections direction, IntVec2 size, Visit visit) {
    // The step carries the direction's signs, while the offsets in FootprintCell always count up
    // from the origin. With a step of (-1, 1), a 2 by 2 walk from (10, 4) visits (10, 4), (10, 5),
    // (9, 4) and (9, 5). Cells are not clipped to the grid.
    const IntVec2 step = Geometry::GetDirectionalOffset(direction);
    for (int row = 0; row < size.x; ++row) {
        for (int col = 0; col < size.y; ++col) {
            if (!visit(FootprintCell{origin.x + row * step.x, origin.y + col * step.y, row, col, size.x, size.y}))
                return false;
        }
    }
    return true;
}

std::optional<Vec2> WorldPosition(const DecoSite& site) {
    if (site.room) return site.room->GetWorldOrigin(site.tileGrid) + CellCorner(site.cell);
    if (site.parentTrans) return site.parentTrans->Position() + CellCorner(site.cell);
    return {};
}

}  // namespace

// Each call appends the postfix again, so an object should pass through here once.
void MarkAsGenerated(SceneObject& object) {
    object.SetName(Format("{}{}", object.Name(), GameNumbers::generatedPostfix));
}

AuxDeco::AuxDeco(std::shared_ptr<Decoration> deco, int rowOffset, int colOffset)
    : deco(std::move(deco)), offset(rowOffset, colOffset) {
    // SpawnAuxDecos clears a satellite's own positions before each try, so only a global group can
    // keep satellites of different objects apart. The member is read through this because the
    // parameter of the same name has been moved from.
    if (this->deco->globalSpawnGroup.empty())
        Log::Warning("WARNING: AuxDeco  ({}) is not using a globalSpawnGroup", this->deco->name);
}

// The map lives as long as the program, so positions stay until ClearGlobalPositions is called.
Decoration::GroupPositions& Decoration::GlobalSpawnPositions() {
    static GroupPositions positions;
    return positions;
}

// Whether the game is networked is read once, here, so a Draws should not be kept across a change
// of that state.
Decoration::Draws::Draws() : dressing(BattleServerManager::IsNetworked() ? nullptr : &Random::Of(Purpose::Dressing)) {}

float Decoration::Draws::Shared() { return LayoutGenerator::NextSharedRandomValue(); }

float Decoration::Draw() { return Draws().Next(); }

bool Decoration::CanPlace(const DecoSite& site) {
    if (!site.tileGrid.Find(site.cell)) return false;
    // Origins are counted, not cells: a 1 by 3 piece uses up one spawn.
    if (maxSpawns >= 1 && std::ssize(spawnOrigins) >= maxSpawns) return false;
    // Otherwise a fixed-size placement could stamp a group left from an earlier call.
    curGridDecoGroup = nullptr;
    if (!gridDecoGroups.Groups().empty()) return !RefusesEveryFootprint(site) && ChooseGroup(site);

    const auto [minRows, maxRows, minCols, maxCols] = dimensions;
    if (minRows == 0 || minCols == 0)
        throw std::invalid_argument(
            "Decorator's dimensions field is invalid and no GridDecoratorGroups are present to infer decoration's size "
            "from");
    // On refusal the old size stays in the instance, which is why Place may only follow a true
    // result.
    if (minRows != maxRows || minCols != maxCols || RefusesEveryFootprint(site) || !Fits(site, {maxRows, maxCols}))
        return false;
    curHeight = maxRows;
    curWidth = maxCols;
    return true;
}

bool Decoration::ChooseGroup(const DecoSite& site) {
    const std::vector<IntVec2>& sizes = gridDecoGroups.AvailableDimensions();
    std::vector<IntVec2> fitting;
    for (const IntVec2 size : sizes) {
        if (Fits(site, size)) fitting.push_back(size);
    }
    if (fitting.empty()) return false;
    Rng& draws = Random::Of(Purpose::Dressing);
    // The size is drawn before the group, so a size with many variants is no likelier than a size
    // with one.
    const IntVec2 size = ListExtension::GetRandomValue(fitting, draws);
    const std::vector<const GridDecoGroup*> groups = gridDecoGroups.GroupsOfSize(size);
    // Variants that all have one size differ only in looks, so two devices need not agree on them.
    curGridDecoGroup = sizes.size() == 1 ? ArrayExtension::GetRandomValue(groups, Random::Looks())
                                         : ListExtension::GetRandomValue(groups, draws);
    curHeight = size.x;
    curWidth = size.y;
    return true;
}

// Every footprint begins at the site, where the first test is asked first, and nearly every site is refused there: a
// test that gives one answer there whatever the footprint's size refuses every size at once, without trying each.
bool Decoration::RefusesEveryFootprint(const DecoSite& site) const {
    if (placementTests.empty() || !placementTests.front().HoldsAtEveryOrigin()) return false;
    // Asks with a footprint of one cell at offset 0, 0. Only the front test is consulted, so the
    // order of the tests affects the speed but not the answer.
    return !placementTests.front()->Test(site.tileGrid, {site.cell.x, site.cell.y, 0, 0, 1, 1});
}

// The tests refuse nearly every cell at once, so they come before the spacing, which is a search.
bool Decoration::Fits(const DecoSite& site, IntVec2 size) const {
    const auto passes = [&](const FootprintCell& cell) {
        for (const TileRule& rule : placementTests) {
            if (!rule->Test(site.tileGrid, cell)) return false;
        }
        return true;
    };
    const auto isClear = [&](const FootprintCell& cell) { return KeepsItsDistance(site.At({cell.row, cell.col})); };
    // Every cell has to pass every test before the first distance is measured.
    return WalkFootprint(site.cell, direction, size, passes) &&
           (minDupeDistance <= 0 || WalkFootprint(site.cell, direction, size, isClear));
}

bool Decoration::KeepsItsDistance(const DecoSite& site) const {
    // Compares squares, and strictly: at a distance of 3, a cell three columns away is allowed (9
    // against 9), but one two rows and two columns away is too near (8).
    const auto isNear = [&](Vec2 between) { return between.LengthSquared() < minDupeDistance * minDupeDistance; };
    if (std::ranges::any_of(spawnPositions, [&](IntVec2 other) { return isNear(Vec2(other - site.cell)); }))
        return false;
    // PlaceCell records nothing under an empty name, so a decoration without a group ends here.
    // Groups are compared by world position because their members can stand on different grids.
    const std::vector<Vec2>* group = GlobalSpawnPositions().Find(globalSpawnGroup);
    if (!group) return true;
    const Vec2 position = WorldPosition(site).value_or(Vec2::Zero);
    return std::ranges::none_of(*group, [&](Vec2 other) { return isNear(other - position); });
}

void Decoration::Place(const DecoSite& site) {
    // Both sizes are zero until a CanPlace has succeeded, so an earlier call does nothing.
    if (!site.tileGrid.Find(site.cell) || curWidth == 0 || curHeight == 0) return;
    spawnOrigins.push_back(site.cell);
    WalkFootprint(site.cell, direction, {curHeight, curWidth}, [&](const FootprintCell& cell) {
        PlaceCell(site, cell);
        return true;
    });
}

void Decoration::PlaceCell(const DecoSite& origin, const FootprintCell& cell) {
    const DecoSite site = origin.At({cell.row, cell.col});
    spawnPositions.push_back(site.cell);
    if (!globalSpawnGroup.empty()) {
        if (const auto position = WorldPosition(site)) GlobalSpawnPositions()[globalSpawnGroup].push_back(*position);
    }
    if (curGridDecoGroup && site.tileGrid.InBounds(cell.row, cell.col)) {
        for (const auto& stamp : curGridDecoGroup->decorators)
            stamp->Apply(site.tileGrid, cell, direction, {templateRowOffset, templateColOffset});
    }
    // Tiles are written before the object is spawned, so its satellites are tested against this
    // cell's new state. Cells later in the walk are not yet written at that point.
    for (const AutoTiler& tiler : autoTilers) tiler.Apply(site.tileGrid, cell);
    const bool isOrigin = cell.rowOffset == 0 && cell.colOffset == 0;
    if (spawnTemplate && (isOrigin || spawnTemplateOnEveryTile)) SpawnTemplate(site);
}

Ref<SceneObject> Decoration::SpawnTemplate(const DecoSite& site) {
    // Returning here skips the satellites too.
    if (!Template::Find(templateObject) && IsListedAsNotBuilt(Format("Templates/{}.template", templateObject)))
        return nullptr;
    // The offset's y counts downwards, so it is subtracted: an offset of (0.5, 1) from a corner at
    // (4, 7) gives (4.5, 6).
    Vec2 position = CellCorner(site.cell) + Vec2(templateWorldOffset.x, -templateWorldOffset.y);
    if (site.room && site.parentTrans) position += site.room->GetWorldOrigin(site.tileGrid);
    const Ref<SceneObject> object = Instantiate(templateObject, {.position = position, .parent = site.parentTrans});
    MarkAsGenerated(*object);
    SpawnAuxDecos(site);
    return object;
}

void Decoration::SpawnAuxDecos(const DecoSite& site) {
    // A copy, so that shuffling leaves the configured order alone.
    std::vector<AuxDeco> order = auxDecos;
    // Two devices would shuffle differently, and so disagree about obstacles.
    if (shuffleAuxDecos && !BattleServerManager::IsNetworked()) Random::Of(Purpose::Dressing).Shuffle(order);
    for (const auto& [deco, offset] : order) {
        // Starts the satellite's spawn limit and own spacing afresh for each object.
        deco->spawnPositions.clear();
        deco->spawnOrigins.clear();
        // The offset is added as it stands and does not turn with the decoration's direction.
        const DecoSite beside = site.At(site.cell + offset);
        if (deco->CanPlace(beside)) deco->Place(beside);
    }
}
