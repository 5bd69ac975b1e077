// Building one room by itself, outside a floor.

#include <optional>

#include "decoration/decoration.h"
#include "decoration/decoration_applier.h"
#include "decoration/decorator.h"
#include "decoration/enemies/enemy_decorator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "level/builders/collider_generators.h"
#include "level/builders/mesh_generator.h"
#include "level/builders/organic_path_generator.h"
#include "level/builders/overlay_generator.h"
#include "level/grid/grid.h"
#include "level/grid/tile_grid.h"
#include "level/level_generator.h"
#include "level/pathfinding/pathfinder.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"
#include "level/tilesets/tile_set.h"
#include "net/battle_server_manager.h"

namespace {

std::string TileSetNameOf(const std::string& forced) {
    return forced.empty() ? std::string(TileSet::defaultTileSetName) : forced;
}

// Whether the theme shows ground beyond its walls, as the plaza's hedge, rather than the dark.
bool DrawsBeyondTheWalls(const std::string& tileSetName) {
    const TileSet* tileSet = TileSet::GetTileSet(tileSetName);
    return tileSet && !tileSet->overlayTiles.empty() && !tileSet->overlayTiles.Has(tileSet->blackTile);
}

// A room built by itself, as a boss's arena, draws its dressing and its people from generators of its own, seeded from
// what names it, which go in the place of the floor's while it is built; the floor's go on afterwards as they were.
// On two devices the seed is the name's alone, and its looks are drawn so too, so that both dress it alike.
class DrawsOfTheRoom {
public:
    explicit DrawsOfTheRoom(std::string_view room) {
        const uint64_t name = StableHash(room);
        const bool shared = BattleServerManager::IsNetworked();
        Rng seeds = shared ? Rng(name) : Random::For(Purpose::Dressing, name);
        dressing = Rng(seeds.Next());
        people = Rng(seeds.Next());
        if (shared) looks.emplace(seeds.Next());
        Swap();
    }
    DrawsOfTheRoom(const DrawsOfTheRoom&) = delete;
    DrawsOfTheRoom& operator=(const DrawsOfTheRoom&) = delete;
    ~DrawsOfTheRoom() { Swap(); }

private:
    void Swap() {
        std::swap(Random::Of(Purpose::Dressing), dressing);
        std::swap(Random::Of(Purpose::People), people);
        if (looks) std::swap(Random::Looks(), *looks);
    }

    Rng dressing, people;
    std::optional<Rng> looks;
};

}  // namespace

void Room::Awake() {
    if (!standalone || !tileGrid) return;
    if (generateWalls || generateOverlay) Object().Translate(-CellCorner({levelPadding.top, levelPadding.left}));
    const DrawsOfTheRoom draws(Format("{}/{}/{}/{}", Object().Name(), name, forceTileSet, tmxPath));
    Generate();
}

void Room::Start() {
    InitEntityLists();
    if (standalone && tileGrid) StartRoutine(Pathfinder::GenerateNodeMap(tileGrid, Position()));
}

void Room::Generate() {
    if (!tileGrid) return Log::Error("The room {} has no map to generate from", name);
    if (generateWalls || generateOverlay) {
        tileGrid = std::make_shared<TileGrid>(
            tileGrid->Padded(levelPadding.top, levelPadding.right, levelPadding.bottom, levelPadding.left));
        tileGrid->FinalizeTerrain();
        if (generateOverlay) {
            OverlayGenerator::GenerateOverlay(*tileGrid);
            if (DrawsBeyondTheWalls(TileSetNameOf(forceTileSet))) OverlayGenerator::FillBeyond(*tileGrid);
        }
        OffsetChildren(Object(), levelPadding);
    }
    Decorate();
    if (generateWalls) WallGenerator::GenerateWalls(*tileGrid, &Object());
    if (generateMeshes) {
        tileGrid->InitLayerVertices(true, forceTileSet);
        MeshGenerator::GenerateMeshes(*tileGrid, Object(), forceTileSet);
    }
    if (generatePits) PitGenerator::GeneratePits(*tileGrid, Object());
    if (generateCheckpoints) CheckpointGenerator::GenerateCheckpoints(*tileGrid, Object());
}

void Room::Decorate() {
    const std::string tileSetName = TileSetNameOf(forceTileSet);
    DecorationApplier::ApplyAllDecorations(Object(), *tileGrid, this);
    if (const TileSet* tileSet = TileSet::GetTileSet(tileSetName))
        OrganicPathGenerator::GenerateOrganicPaths(*tileGrid, *tileSet);
    Decorator::DecorateByTileSet(tileSetName, *tileGrid, DecorationMode::Global, this, 0);
    LevelGenerator::GetEnemyDecorator().InitializeDecorator();
    if (type == RoomType::Hallway) {
        HallwayDecorator::DecorateByTileSet(tileSetName, {PlacedRoom{{*tileGrid, 0, 0, Height(), Width()}, this}});
    } else {
        if (randomEnemies) LevelGenerator::GetEnemyDecorator().Decorate(*tileGrid, *this);
        if (randomInteractables && !BattleServerManager::IsNetworked())
            Decorator::DecorateByTileSet(tileSetName, *tileGrid, DecorationMode::Room, this);
    }
    Decorator::DecorateByTileSet(tileSetName, *tileGrid, DecorationMode::Global, this, 1);
    Decoration::ClearGlobalPositions();
}
