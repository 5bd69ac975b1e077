/*
 * Chooses groups of enemies for rooms, finds a place for each group and spawns it. Decorate picks
 * a footprint and a group for it, adds members from the budget, and hands the result to
 * PlaceEnemyGroup, which spawns it at once or, during DecorateTupleList, queues it. The queue lets
 * BringOutOwnKinds change members after all rooms have chosen and before any of them spawns. Draws
 * come from the People stream, which Decorate and SpawnGroup each replace for their own duration.
 */
#include "decoration/enemies/enemy_decorator.h"

#include "core/geometry.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "core/util/weighted_randomizer.h"
#include "decoration/decoration.h"
#include "decoration/enemies/enemy_decoration.h"
#include "enemies/enemy.h"
#include "enemies/enemy_kind.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/roster.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"

namespace {

// Value per floor tile: 100 tiles are worth 8 with the first ratio and 12.5 with the second.
constexpr float roomSizeValueRatio = 0.08f, coopSizeValueRatio = 0.125f;
constexpr float survivalRoomChance = 0.35f, addsAloneSurvivalChance = 0.5f;
// The further an add's value is from this, the likelier it is.
constexpr float maxSingleAddValue = 5;
constexpr float addsStopChance = 0.2f, maxAddsByBudget = 2;
constexpr int addsAloneDraws = 4;
constexpr int maxAttempts = 4;
constexpr float scatterSpacing = 0.25f, doubleSpread = 1.5f;
// Half the side of the square around a spot whose corners KeptOnFloor tests.
constexpr float footRadius = 0.4f;

// Networked play draws nothing here; the grid's width decides, so 15 columns make a survival pass
// and 16 do not.
bool IsSurvivalPass(const TileGrid& grid) {
    return BattleServerManager::IsNetworked() ? grid.ColCount() % 7 == 1
                                              : Random::Of(Purpose::People).Value() < survivalRoomChance;
}

// Scans the whole grid, border included, whereas GetValidPositionList keeps inside the padding. A
// yes here is therefore no promise that GetValidPosition will find a cell.
bool DecoIsAvailable(EnemyDecoration& deco, const TileGrid& grid) {
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (deco.CanPlace({grid, {row, col}})) return true;
        }
    }
    return false;
}

// One of the footprints that fit the room, weighted by how many groups it has; or none.
EnemyDecoration* ChooseFootprint(const EnemyDecorator::GroupDict& dict, const TileGrid& grid) {
    WeightedRandomizer<EnemyDecoration*> available;
    for (const auto& [deco, groups] : dict) {
        // With 15 groups for one footprint and 10 for another, the weights stand three to two.
        if (!groups.empty() && DecoIsAvailable(*deco, grid))
            available.Add(deco, static_cast<int>(groups.size()), deco->name);
    }
    return available.Items().empty() ? nullptr : available.GetItemByName(Random::Of(Purpose::People))->item;
}

// The corners of a formation, and doubles, can reach past the footprint, which may end at a pit. Such a spot, in the
// grid's space, is drawn back inside.
Vec2 KeptOnFloor(Vec2 spot, const DecoSite& site, Vec2 size) {
    // A corner where no tile is found counts as not free, just like one on an obstacle.
    const auto isFree = [&](Vec2 corner) {
        const Tile* tile = site.tileGrid.Find(CellAt(spot + corner * footRadius));
        return tile && tile->IsFloor() && !tile->obstacle;
    };
    if (isFree({-1, -1}) && isFree({-1, 1}) && isFree({1, -1}) && isFree({1, 1})) return spot;
    const Vec2 first = CellCenter(site.cell);
    // Holds the spot between the centres of the footprint's outer cells. The site's cell is the
    // top left one, so y falls from there: with its centre at (5.5, -3.5) and a size of 4 by 4, x
    // is kept in 5.5 to 8.5 and y in -6.5 to -3.5.
    return {std::clamp(spot.x, first.x, first.x + size.x - 1), std::clamp(spot.y, first.y - size.y + 1, first.y)};
}

}  // namespace

// The tables must be filled before they are cleaned. Decorate runs this only while `initialize` is
// set, so a later change of element or player count needs another call.
void EnemyDecorator::InitializeDecorator() {
    calcSizeValueRatio = Roster::coopOn ? coopSizeValueRatio : roomSizeValueRatio;
    InitEnemyGroupDict();
    CleanAllEnemyGroupDicts();
    initialize = false;
}

void EnemyDecorator::DecorateTupleList(const std::vector<PlacedRoom>& givenList) {
    // From here until the exchange below, PlaceEnemyGroup queues groups and spawns none.
    waiting.emplace();
    for (const auto& [section, room] : givenList) {
        if (room->randomEnemies || room->type == RoomType::FloorPlan) Decorate(section, *room);
    }
    BringOutOwnKinds();
    const std::vector<WaitingGroup> chosen = *std::exchange(waiting, std::nullopt);
    for (const WaitingGroup& one : chosen) {
        // Spots are in the space of their own grid, so those of the group before would wrongly
        // block places in this one.
        currentEnemyPositions.clear();
        SpawnGroup(*one.deco, one.group, *one.tileGrid, *one.room, one.cell);
    }
}

float EnemyDecorator::GetRoomValue(const TileGrid& tileGrid) const {
    int floorTiles = 0;
    tileGrid.ForEachTile([&](const Tile& tile, int, int) { floorTiles += tile.IsFloor(); });
    return static_cast<float>(floorTiles) * calcSizeValueRatio;
}

// Only a survival pass takes its number of draws from here; the budget can still cut them short in
// DrawAdds.
int EnemyDecorator::AddCountRange() {
    return Roster::coopOn ? Random::Of(Purpose::People).Range(1, 5) : Random::Of(Purpose::People).Range(0, 3);
}

// Each room draws its foes from numbers of its own, named by its place, and each group spawns from numbers of its
// own, named by where it stands: what one room's choices take (a group of more members, a kind that joined the tables)
// moves no other room's foes.
Rng EnemyDecorator::RoomDraws(const TileGrid& tileGrid, const Room& room, std::optional<IntVec2> cell) {
    const Vec2 origin = room.GetWorldOrigin(tileGrid);
    return Random::For(Purpose::People, cell ? PlaceSeed(origin + CellCenter(*cell)) : PlaceSeed(origin));
}

void EnemyDecorator::Decorate(const TileGrid& tileGrid, const Room& room) {
    if (initialize) InitializeDecorator();
    // Has to stand before IsSurvivalPass, which may make the room's first draw.
    const StreamInPlace own(Purpose::People, RoomDraws(tileGrid, room));
    currentEnemyPositions.clear();
    const bool isSurvivalPass = IsSurvivalPass(tileGrid);
    const GroupDict& dict = isSurvivalPass ? enemySurvGroupDict : enemyCoreGroupDict;
    EnemyDecoration* deco = ChooseFootprint(dict, tileGrid);
    if (!deco) return PopulateWithAddsAlone(tileGrid, room);

    // The core is taken whatever it costs; the budget limits only the adds.
    const std::vector<EnemyGroup>& groups = dict.at(deco);
    // ChooseFootprint passes over footprints without groups, so there is a front to take.
    EnemyGroup group = BattleServerManager::IsNetworked()
                           ? groups.front()
                           : Random::Of(Purpose::People).PickByID(groups, &EnemyGroup::tableName);
    if (group.allowAdds) {
        // With a budget of 8 and a core worth 3, 8 / (3 + 1) gives 2 draws and leaves 5 to spend;
        // a budget of 7 gives 1.75, cut to 1 draw. A core dearer than the budget leaves a negative
        // rest, and DrawAdds then returns nothing.
        const float budget = GetRoomValue(tileGrid), spent = group.GroupValue();
        const int draws =
            isSurvivalPass ? AddCountRange() : static_cast<int>(std::min(budget / (spent + 1), maxAddsByBudget));
        group.Add(DrawAdds(tileGrid, draws, budget - spent, true), true);
    }
    PlaceEnemyGroup(*deco, group, tileGrid, room, true);
}

void EnemyDecorator::PopulateWithAddsAlone(const TileGrid& tileGrid, const Room& room) {
    if (BattleServerManager::IsNetworked()) return;
    // With centerCount left at 0, ChooseSpot scatters these members instead of putting them in
    // formation.
    const EnemyGroup group{.enemyList = DrawAdds(tileGrid, addsAloneDraws, GetRoomValue(tileGrid), false),
                           .allowAdds = false,
                           .isSurvivalRoom = Random::Of(Purpose::People).Value() < addsAloneSurvivalChance};
    // Adds4x4 serves only as a place to stand; the adds themselves are listed under Adds1x1.
    if (group.GroupCount() > 0) PlaceEnemyGroup(EnemyAddsDecoration::Adds4x4(), group, tileGrid, room, false);
}

std::vector<EnemyKind> EnemyDecorator::DrawAdds(const TileGrid& tileGrid, int draws, float budget,
                                                bool mayStopAtOnce) const {
    EnemyDecoration* slot = ChooseFootprint(enemyAddsGroupDict, tileGrid);
    if (!slot) return {};
    // Drawn by the members' names, so that a kind that is built from now on changes only the draws that it wins.
    WeightedRandomizer<const EnemyGroup*> table;
    // The weight is the distance from 5 cut to a whole number: a Ghoul worth 1 gets 4, a Lancer
    // worth 2.5 gets 2 and a Rogue worth 4 gets 1.
    for (const EnemyGroup& add : enemyAddsGroupDict.at(slot))
        table.Add(&add, static_cast<int>(std::abs(maxSingleAddValue - add.GroupValue())), add.Name());

    EnemyGroup adds;
    for (int draw = 0; draw < draws; ++draw) {
        // When mayStopAtOnce is false the first draw skips the stop roll, so once a slot fits, the
        // result is empty only if the budget cannot pay for the first add.
        const bool mayStop = !BattleServerManager::IsNetworked() && (draw > 0 || mayStopAtOnce);
        if (mayStop && Random::Of(Purpose::People).Value() < addsStopChance) break;
        const EnemyGroup& add = *table.GetItemByName(Random::Of(Purpose::People))->item;
        budget -= add.GroupValue();
        // The add that overdraws the budget is left out and no cheaper one is tried. With 5 to
        // spend, an add worth 3 goes in; a second one takes the rest to -1 and ends the loop.
        if (budget < 0) break;
        adds.Add(add.enemyList, false);
    }
    return adds.enemyList;
}

bool EnemyDecorator::PlaceEnemyGroup(EnemyDecoration& deco, const EnemyGroup& group, const TileGrid& tileGrid,
                                     const Room& room, bool spawnAtCenter) {
    const std::optional<IntVec2> cell = GetValidPosition(tileGrid, deco, spawnAtCenter);
    if (!cell) return false;
    // A survival group marks no cells, so its place is not held for it.
    if (!group.isSurvivalRoom) deco.Claim({tileGrid, *cell, room.EnemiesTrans().Get(), &room});
    if (waiting) {
        // The group is copied, so its members can still be changed, but the grid and the room are
        // kept by address and must outlive the wait.
        waiting->push_back({&deco, group, &tileGrid, &room, *cell});
    } else {
        SpawnGroup(deco, group, tileGrid, room, *cell);
    }
    return true;
}

void EnemyDecorator::SpawnGroup(EnemyDecoration& deco, const EnemyGroup& group, const TileGrid& tileGrid,
                                const Room& room, IntVec2 cell) {
    const StreamInPlace own(Purpose::People, RoomDraws(tileGrid, room, cell));
    // A survival room gets neither the cell nor the footprint; the cell has only named its random
    // numbers.
    if (group.isSurvivalRoom) return SpawnSurvivalRoom(tileGrid, group, room);
    const Vec2 size(IntVec2(deco.dimensions.MaxCols, deco.dimensions.MaxRows));
    SpawnEnemies({tileGrid, cell, room.EnemiesTrans().Get(), &room}, size, group);
}

std::optional<IntVec2> EnemyDecorator::GetValidPosition(const TileGrid& tileGrid, EnemyDecoration& deco,
                                                        bool spawnAtCenter) {
    // The top left cell that centres the footprint: 6 rows in a grid of 20 start at row 7, with 7
    // rows free above and 7 below.
    const IntVec2 center =
        IntVec2(tileGrid.RowCount() - deco.dimensions.MaxRows, tileGrid.ColCount() - deco.dimensions.MaxCols) * 0.5f;
    if (spawnAtCenter && deco.CanPlace({tileGrid, center})) return center;
    const std::vector<IntVec2> cells = GetValidPositionList(tileGrid, deco);
    return cells.empty() ? std::nullopt
                         : std::optional(ListExtension::GetRandomValue(cells, Random::Of(Purpose::People)));
}

// Within the room's border, and outside a window that reaches `excludeRange` from its middle.
std::vector<IntVec2> EnemyDecorator::GetValidPositionList(const TileGrid& tileGrid, EnemyDecoration& deco,
                                                          float excludeRange) {
    const auto isCentral = [&](int line, int count) {
        const float fromMiddle = static_cast<float>(line) - static_cast<float>(count) * 0.5f;
        return fromMiddle >= -excludeRange && fromMiddle < excludeRange;
    };
    const int rows = tileGrid.RowCount(), cols = tileGrid.ColCount();
    std::vector<IntVec2> validPositions;
    for (int row = Room::roomPadding.top; row < rows - Room::roomPadding.bottom; ++row) {
        for (int col = Room::roomPadding.left; col < cols - Room::roomPadding.right; ++col) {
            if (isCentral(row, rows) && isCentral(col, cols)) continue;
            if (deco.CanPlace({tileGrid, {row, col}})) validPositions.emplace_back(row, col);
        }
    }
    return validPositions;
}

void EnemyDecorator::SpawnEnemies(const DecoSite& site, Vec2 size, const EnemyGroup& group) {
    const Vec2 origin = site.room->GetWorldOrigin(site.tileGrid);
    // Still in the grid's space, like the spots that ChooseSpot and KeptOnFloor work with; the
    // origin is added only when an enemy is spawned.
    const Vec2 center = CellCorner(site.cell) + Vec2(size.x, -size.y) * 0.5f;
    // Extra copies of each member: a group of 3 becomes 6 with doubleEnemies set, and 9 in co-op.
    const int doubles = !Level::doubleEnemies ? 0 : Roster::coopOn ? 2 : 1;
    for (int index = 0; index < group.GroupCount(); ++index) {
        const std::optional<Vec2> spot = ChooseSpot(center, size, group.centerCount, index);
        // A member that finds no spot is dropped together with its copies.
        if (!spot) continue;
        // Only the first copy's spot is recorded, so the doubles neither keep the spacing nor hold
        // others off.
        currentEnemyPositions.push_back(*spot);
        for (int copy = 0; copy <= doubles; ++copy) {
            const Vec2 wanted =
                copy == 0 ? *spot : *spot + Random::Of(Purpose::People).InsideUnitCircle() * doubleSpread;
            const Ref<Enemy> enemy = Enemy::Spawn(group.enemyList[index], origin + KeptOnFloor(wanted, site, size),
                                                  {.parent = site.parentTrans});
            if (!enemy) continue;
            MarkAsGenerated(enemy->Object());
            // Counts the enemies that were really spawned, doubles included.
            ++Level::totalEnemyCount;
        }
    }
}

// The first members stand in formation and the rest at the corners. A group with no formation is scattered.
std::optional<Vec2> EnemyDecorator::ChooseSpot(Vec2 center, Vec2 size, int centerCount, int index) const {
    const int formation = std::min(centerCount, EnemyGroup::maxCenterEnemies);
    if (index < formation) {
        if (formation == 1) return center;
        // In a footprint 4 wide, the two stand 1 left and 1 right of the centre.
        if (formation == 2) return center + Vec2(size.x * (index == 0 ? -0.25f : 0.25f), 0);
        const Vec2 direction = Geometry::GetCirclePositionVector(formation, index);
        // Three or four members stand around the centre, scaled by a fifth of each side: 1.2 for a
        // side of 6.
        return center + Vec2(direction.x * size.x, direction.y * size.y) * 0.2f;
    }
    const bool scatters = formation < 1;
    // For a side of 4 the reach from the centre is 1.5 when scattering, 1 for corners, and 2 for
    // corners around a full formation of four, which needs more room. The last lies on the
    // footprint's very edge, where KeptOnFloor may draw it in.
    const float inset = scatters ? 0.5f : formation == EnemyGroup::maxCenterEnemies ? 0.0f : 1.0f;
    const auto along = [&](float side) {
        const float reach = side * 0.5f - inset;
        Rng& draws = Random::Of(Purpose::People);
        return scatters ? draws.Range(-reach, reach) : draws.Value() < 0.5f ? -reach : reach;
    };
    // A corner that is already taken is refused, so at most four members find one, and a late one
    // may miss the free corner in its few attempts.
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        // The braces matter: they fix that x is drawn before y, which parentheses would leave
        // open.
        const Vec2 spot = center + Vec2{along(size.x), along(size.y)};
        const auto isTooNear = [&](Vec2 other) { return (other - spot).Length() <= scatterSpacing; };
        if (std::ranges::none_of(currentEnemyPositions, isTooNear)) return spot;
    }
    return {};
}
