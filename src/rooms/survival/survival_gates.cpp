/*
 * Closes a room's openings with gate units and colliders, and shows or breaks them.
 * InstantiateWalls splits each side's connection tiles into unbroken runs and hands each run to
 * CloseOpening, which places the units and puts one collider for the whole run on the first. The
 * units are built once, under one holder object for each side; ToggleGates afterwards only
 * switches the holders.
 */
#include <algorithm>
#include <span>

#include "core/directions.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/room/room.h"
#include "rooms/survival/survival_room.h"

namespace {

constexpr size_t horizontalUnitWidth = 4;
constexpr float gateDepth = 6;  // Too deep to dash through.

// What differs between the sides: gateOffset shifts a unit from its tile, and connections points
// to the member of the room that lists the side's opening tiles.
struct Side {
    bool IsHorizontal() const { return direction == MapDirections::North || direction == MapDirections::South; }

    MapDirections direction;
    Vec2 gateOffset;
    std::vector<TilePtr> RoomConnectionInfo::*connections;
};

// In the order of SurvivalRoom::Gates.
constexpr Side validWallTypes[] = {{MapDirections::North, {-3, 0}, &Room::topConnections},
                                   {MapDirections::South, {-3, -4}, &Room::bottomConnections},
                                   {MapDirections::East, {1, 0}, &Room::rightConnections},
                                   {MapDirections::West, {0, 0}, &Room::leftConnections}};

// Rows count downwards while y grows upwards: the tile in row 3, column 5 lies at (5, -3) from the
// room.
Vec2 OffsetOf(const TilePtr& tile) { return {static_cast<float>(tile->col), static_cast<float>(-tile->row)}; }

// Relies on the tiles being listed in order along the wall. Columns 4, 5, 6, 10, 11 end sections
// at the indices 2 and 4. The test for the last index comes first, so that nothing is read past
// the end.
bool IsEndOfWallSection(std::span<const TilePtr> tiles, size_t index) {
    return index + 1 == tiles.size() || Distance(OffsetOf(tiles[index]), OffsetOf(tiles[index + 1])) > 1;
}

Ref<SceneObject> SpawnVisualUnit(Vec2 position, const Side& side, SceneObject& holder) {
    const Placement placement{.position = position + side.gateOffset, .parent = &holder};
    if (side.IsHorizontal()) return Instantiate("Environment/HorGateUnit", placement);
    const Ref<SceneObject> unit = Instantiate("Environment/VertGateUnit", placement);
    unit->Find(side.direction == MapDirections::East ? "EastCollider" : "WestCollider")->SetActive(true);
    return unit;
}

void AddBox(SceneObject& object, Vec2 size, Vec2 offset) {
    const Ref<BoxCollider> box = object.Add<BoxCollider>();
    box->SetSize(size);
    box->SetOffset(offset);
}

// The boxes are in the first unit's own space. For a northern opening of 4 tiles, that unit stands
// on the tile at index 3 and is shifted by -3, so its origin is the opening's start; the width of
// 6 around 2 then runs from -1 to 5, one tile over each end. The lower box covers heights 0 to 2,
// the upper one 1 to 6, and the outer one 0 to 6.
void GenerateWallCollider(const Side& side, float length, SceneObject& gate) {
    const float width = length + 2, middle = length / 2;
    if (side.direction == MapDirections::North) {
        AddBox(*gate.Find("NorthCollider/LowerWallCollider"), {width, 2}, {middle, 1});
        AddBox(*gate.Find("NorthCollider/UpperWallCollider"), {width, 5}, {middle, 3.5f});
        AddBox(*gate.Find("NorthCollider"), {width, gateDepth}, {middle, gateDepth / 2});
    } else if (side.direction == MapDirections::South) {
        AddBox(gate, {width, gateDepth}, {middle, 0});
    } else {
        // The box reaches away from the room: x 0 to 6 in the east, -6 to 0 in the west.
        const float outward = side.direction == MapDirections::East ? gateDepth / 2 : -gateDepth / 2;
        AddBox(gate, {gateDepth, length + TileGrid::wallHeight + 1}, {outward, 1 - middle});
    }
}

// One row of units, with the collider on the first.
void CloseOpening(std::span<const TilePtr> tiles, const Side& side, Vec2 roomPos, SceneObject& holder) {
    const Vec2 start = roomPos + OffsetOf(tiles.front());
    std::vector<Vec2> spots;
    if (side.IsHorizontal()) {
        // A unit stands on the last of the four tiles that it spans. One on every fourth tile, and where the opening
        // is no multiple of four wide, one more on its last tile, so that none juts past its end over the wall.
        for (size_t i = 0; i < tiles.size(); i += horizontalUnitWidth) {
            // An opening of 10 tiles gets units on the tiles at index 3, 7 and 9.
            const size_t tile = std::min(i + horizontalUnitWidth, tiles.size()) - 1;
            spots.push_back(start + Vec2::Right * static_cast<float>(tile));
        }
    } else {
        // A vertical row also fills the height of the wall above its first tile, so the first
        // spot, which takes the collider, lies one above that tile.
        for (int up = 1; up < TileGrid::wallHeight; ++up) spots.push_back(start + Vec2::Up * static_cast<float>(up));
        for (const TilePtr& tile : tiles) spots.push_back(roomPos + OffsetOf(tile));
    }
    GenerateWallCollider(side, static_cast<float>(tiles.size()), *SpawnVisualUnit(spots.front(), side, holder));
    for (const Vec2 spot : std::span(spots).subspan(1)) SpawnVisualUnit(spot, side, holder);
}

void PlayBreakEffect(const SceneObject& holder, bool horizontal) {
    // A gate that is already down throws no debris when it is opened again.
    if (!holder.IsActiveSelf()) return;
    static constexpr Vec2 debrisOffsets[] = {{0, 0}, {1, 1}, {2, 1.25f}};
    for (const SceneObject* unit : holder.ChildList()) {
        // A horizontal unit bursts at three points along its width, a vertical one only at its own
        // position.
        for (const Vec2 offset : std::span(debrisOffsets, horizontal ? 3 : 1))
            EmitEffect("MetalDebrisEmitter",
                       {4, unit->Position() + offset, ParticleEffectOverrides::StartLifeTime0p75});
    }
}

}  // namespace

void SurvivalRoom::InstantiateWalls() {
    // The flag keeps a second lock, after a lost fight, from building a second set of units on the
    // first.
    if (std::exchange(gatesInstantiated, true)) return;
    // Must come before the connection lists are read below.
    roomScript->SetConnectionInfo();
    for (size_t s = 0; s < gates.size(); ++s) {
        const Side& side = validWallTypes[s];
        const std::span<const TilePtr> tiles = (*roomScript).*side.connections;
        for (size_t first = 0, last = 0; last < tiles.size(); ++last) {
            if (!IsEndOfWallSection(tiles, last)) continue;
            CloseOpening(tiles.subspan(first, last + 1 - first), side, roomScript->Position(), *gates[s]);
            // The next section starts right after this one: with columns 4, 5, 6, 10, 11 the runs
            // handed over are the first three tiles and then the last two.
            first = last + 1;
        }
    }
}

void SurvivalRoom::ToggleGates(bool enable) const {
    for (size_t s = 0; s < gates.size(); ++s) {
        if (!gates[s]) continue;
        // The debris must come before SetActive, since PlayBreakEffect skips a holder that is
        // inactive.
        if (!enable) PlayBreakEffect(*gates[s], validWallTypes[s].IsHorizontal());
        gates[s]->SetActive(enable);
    }
}
