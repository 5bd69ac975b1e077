/*
 * Loads rooms from templates, works out from a room's grid on which sides it can be joined, and
 * finds where a grid's top left lies in the world. The connection info is a base of Room that is
 * derived from the grid, so it is drawn afresh whenever a grid is read or copied in. The lists of
 * enemies and interactables come later, from InitEntityLists, which needs the room's children to
 * be in place.
 */
#include "level/room/room.h"

#include "core/assets/asset_lookup.h"
#include "core/directions.h"
#include "core/game_numbers.h"
#include "core/spawning.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/room/tmx_file.h"
#include "rooms/survival/enemy_factory.h"

REGISTER_COMPONENT(Room);

namespace {

bool IsGenerated(const SceneObject& object) { return Contains(object.Name(), GameNumbers::generatedPostfix); }

// On each branch the walk ends at the first marked object, which is destroyed as a whole; an
// unmarked one stays, and its children are searched.
void DestroyGenerated(SceneObject& object) {
    if (IsGenerated(object)) return object.DestroyNow();
    for (const Ref<SceneObject>& child : object.Children()) {
        if (child) DestroyGenerated(*child);
    }
}

}  // namespace

MapDirections SideOf(Tile::ConnectionType connection) {
    using enum MapDirections;
    // Indexed by the connection's number, so the order must follow Tile::ConnectionType: 2 and 6
    // both give South. A number above 8 makes at() throw.
    constexpr std::array sides = {None, North, South, East, West, North, South, East, West};
    return sides.at(static_cast<size_t>(connection));
}

// Null if there is no such template. Without `instantiate` the result is the template's own
// component, shared by whoever asks, and the parent and position are ignored.
Ref<Room> Room::Load(std::string_view name, bool instantiate, SceneObject* parentTrans,
                     std::optional<Vec2> spawnPosition) {
    const Template* source = AssetLookup::Get(Format("Rooms/{}", name));
    if (!source) return nullptr;
    if (!instantiate) return source->Get<Room>();
    return Spawning::MakeCopy<Room>(source, parentTrans, spawnPosition.value_or(Vec2::Zero));
}

RoomConnectionInfo Room::GetConnectionInfo(const TileGrid& tileGrid) {
    RoomConnectionInfo info;
    tileGrid.ForEachTile([&](const Tile& tile, int row, int col) {
        const MapDirections side = SideOf(tile.connection);
        if (side == MapDirections::None) return;
        (IsRequired(tile.connection) ? info.requiredConnections : info.optionalConnections) |= side;
        // West is what remains for the last branch: None has returned above, and SideOf gives one
        // side at a time.
        auto& ofSide = side == MapDirections::North   ? info.topConnections
                       : side == MapDirections::South ? info.bottomConnections
                       : side == MapDirections::East  ? info.rightConnections
                                                      : info.leftConnections;
        ofSide.push_back(tileGrid.Share(row, col));
        info.allConnections.push_back(ofSide.back());
    });
    return info;
}

// Moves the objects inside the groups, not the groups themselves; generated objects stay where
// they are.
void Room::OffsetChildren(SceneObject& parentTrans, GridPadding paddingOffset) {
    for (const SceneObject* group : parentTrans.ChildList()) {
        if (group->Name() == "Meshes" || group->Name() == "Colliders") continue;
        for (SceneObject* placed : group->ChildList()) {
            if (!IsGenerated(*placed)) placed->Translate(CellCorner({paddingOffset.top, paddingOffset.right}));
        }
    }
}

void Room::Bind(Fields& f) {
    f("name", name)("type", type)("element", element)("forceTileSet", forceTileSet)("tmxPath", tmxPath);
    f("standalone", standalone)("generateMeshes", generateMeshes)("generateWalls", generateWalls);
    f("generatePits", generatePits)("generateOverlay", generateOverlay)("generateCheckpoints", generateCheckpoints);
    f("randomEnemies", randomEnemies)("randomInteractables", randomInteractables).Copied(tileGrid);
    f.Method("Generate", this, &Room::Generate);
}

// A template reads its map once; its copies get copies of the grid.
void Room::OnFieldsSet() {
    if (!tileGrid && !tmxPath.empty()) return LoadTMXFile(tmxPath);
    // The connection info is not among the bound fields, so a copy has to derive it from the grid
    // that it was given.
    SetConnectionInfo();
}

// Tells by the width alone which padding the grid has. Were a padding 2 on the left and 3 on the
// right, a room 10 wide with a grid 15 wide would have 5 extra columns and match it, and the
// origin would move back by that padding's top and left. The level's padding is tried first, so it
// wins if both have the same sum.
Vec2 Room::GetWorldOrigin(const TileGrid& grid) const {
    const Ref<SceneObject> reference = InteractablesTrans();
    const Vec2 origin = reference ? reference->Position() : Position();
    const int extraWidth = grid.ColCount() - Width();
    for (const GridPadding& padding : {levelPadding, roomPadding}) {
        if (extraWidth == padding.left + padding.right) return origin - CellCorner({padding.top, padding.left});
    }
    // No extra width means a grid without padding, whose origin needs no shift. Any other width is
    // logged with half the extra, so 6 columns are reported as 3, and the unshifted origin is
    // returned.
    if (extraWidth != 0) {
        Log::Warning("{} has unknown width padding: {}. The decorator cannot place its objects.", name,
                     static_cast<float>(extraWidth) * 0.5f);
    }
    return origin;
}

void Room::LoadTMXFile(std::string_view newTMXPath) {
    const std::optional<TileMap> tileMap = TMXFile::GetTileMap(newTMXPath);
    // On failure the room keeps the grid and connection info it had.
    if (!tileMap) return;
    tileGrid = std::make_shared<TileGrid>(*tileMap);
    SetConnectionInfo();
}

void Room::SetConnectionInfo() {
    // The cast assigns the base part alone and leaves the room's other fields untouched.
    if (tileGrid) static_cast<RoomConnectionInfo&>(*this) = GetConnectionInfo(*tileGrid);
}

// Adds to the floor's total instead of setting it, so it is meant to run once for a room. The
// lists themselves are rebuilt from nothing.
void Room::InitEntityLists() {
    enemies.clear();
    enemyFactories.clear();
    if (EnemiesTrans()) {
        enemies = EnemiesTrans()->GetAllInChildren<Enemy>();
        enemyFactories = EnemiesTrans()->GetAllInChildren<EnemyFactory>();
    }
    totalEnemyCount = static_cast<int>(enemies.size());
    // A factory counts with all that its cycles can bring: 3 cycles of 4 enemies, beside 2 enemies
    // already placed, make 14.
    for (const Ref<EnemyFactory>& factory : enemyFactories)
        totalEnemyCount += factory->maxSpawnCycles * factory->enemiesPerCycle;
    Level::totalEnemyCount += totalEnemyCount;
    interactables = InteractablesTrans() ? InteractablesTrans()->Children() : std::vector<Ref<SceneObject>>();
}

void Room::DestroyGeneratedObjects() { DestroyGenerated(Object()); }
