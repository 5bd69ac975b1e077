#include "level/level_generator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "allies/npc/npc.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/grid_types.h"
#include "core/timers/timer_service.h"
#include "decoration/decoration.h"
#include "decoration/decoration_applier.h"
#include "decoration/decorator.h"
#include "decoration/enemies/enemy_decorator.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/elements/fire_effects.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "level/builders/collider_generators.h"
#include "level/builders/mesh_generator.h"
#include "level/builders/organic_path_generator.h"
#include "level/builders/overlay_generator.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_section.h"
#include "level/pathfinding/pathfinder.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"
#include "level/tilesets/tile_set.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/stores/store_item.h"
#include "rooms/destructibles/ornaments.h"
#include "services/start/loading_screen.h"

NET_SENDS(TransportObject, SetMapCreatedState, ());

namespace {

// An attempt may take this many times the estimate, and then has this weight in the next estimate.
constexpr float failsafeFactor = 1.75f, latestAttemptWeight = 0.2f;
constexpr int overlayRowsPerStep = 64;
constexpr float cameraDepth = -10;

// The loading screen's list of what has been done, dimmed, and of what is being done.
class ProgressText {
public:
    static void Restart() {
        if (const Ref<LoadingScreen> screen = LoadingScreen::Instance()) screen->SetPromptText("");
        index = 0;
        earlierLines = currentLine = "";
        ShowNext();
    }
    static void ShowNext() {
        earlierLines += currentLine;
        currentLine = "\n" + TextManager::GetUIText(Format("loadingScreen-generation{}", index++));
        const std::string text = Format("<color=#333333>{}</color>{}...", earlierLines, currentLine);
        if (const Ref<LoadingScreen> screen = LoadingScreen::Instance()) screen->SetProgressText(text);
    }
    // There is a last line for each difficulty mode.
    static void ShowLast() {
        const GameSettings& settings = GameDataManager::gameSettings;
        index += settings.isHardMode ? 2 : settings.isEasyMode ? 0 : 1;
        ShowNext();
    }

private:
    static inline int index = 0;
    static inline std::string earlierLines, currentLine;
};

TileGrid& Floor() { return *Level::tileGrid; }
SceneObject& Container() { return *Level::levelContainer; }

void ApplyPlacedDecorations() {
    // A floor that was left half built has not cleared them.
    Decoration::ClearGlobalPositions();
    DecorationApplier::ApplyAllDecorations(Container(), Floor());
}

// Takes away every ornament of that kind whose foot stands, from one of the spots, where `crowds` says that it crowds
// what stands there.
template <class Ornament, class Crowds>
void ClearOrnamentsOff(const std::vector<Vec2>& spots, Crowds crowds) {
    for (const Ref<Ornament>& ornament : Scenes::FindComponents<Ornament>()) {
        const Vec2 foot = ornament->Position();
        if (std::ranges::any_of(spots, [&](Vec2 spot) { return crowds(foot - spot); })) ornament->Object().DestroyNow();
    }
}

// The stores' stands and the characters that rooms stand by hand are not on the grid that the dressing tests, and
// marking them there would deal every seed other dressing. An icicle or a sprout grown against one is taken away once
// all is placed: an icicle rose behind the merchant's head, or hugged him or a stand; a sprout stood behind a heal
// stand's potion, on a stand's price or over a merchant. A stand reaches from just above its card down to its price,
// two units below its origin, and a sprout, a unit and a quarter wide, rises a unit and a half from a foot at its
// middle; one that meets neither a stand nor its price, as in the gap between two stands of a row, stays.
void ClearOrnamentsOffPlacedThings() {
    std::vector<Vec2> placed;
    for (const Ref<StoreItem>& stand : Scenes::FindComponents<StoreItem>()) placed.push_back(stand->Position());
    for (const Ref<Npc>& character : Scenes::FindComponents<Npc>()) placed.push_back(character->Position());
    ClearOrnamentsOff<Icicle>(placed, [](Vec2 off) { return off.LengthSquared() < 2 * 2; });
    ClearOrnamentsOff<EarthSprout>(placed, [](Vec2 off) { return std::abs(off.x) < 2 && off.y > -3.5f && off.y < 2; });
}

void LayPaths() {
    if (const TileSet* tileSet = TileSet::GetTileSet(Level::tileSetName))
        OrganicPathGenerator::GenerateOrganicPaths(Floor(), *tileSet);
}

// A pass of decorations over the whole floor is the longest stage, so it goes in bands of the rows that hold tiles, a
// frame each.
class BandedPass {
public:
    static constexpr int bands = 4;

    explicit BandedPass(int pass) : pass(pass) {}

    void Decorate(int band) {
        if (band == 0) FindRows();
        const auto start = [this](int index) { return index == 0 ? 0 : first + rows * index / bands; };
        const RowBand part{start(band), band + 1 == bands ? Floor().RowCount() : start(band + 1)};
        Decorator::DecorateByTileSet(Level::tileSetName, Floor(), DecorationMode::Global, nullptr, pass, part);
    }

private:
    void FindRows() {
        int last = -1;
        first = Floor().RowCount();
        Floor().ForEachTile([&](const Tile&, int row, int) {
            first = std::min(first, row);
            last = row;
        });
        rows = std::max(last - first + 1, 0);
    }

    int pass, first = 0, rows = 0;
};

void PopulateRooms() { LevelGenerator::GetEnemyDecorator().DecorateTupleList(Level::GridRoomTupleList()); }

void DecorateRooms() {
    for (auto& [section, room] : Level::GridRoomTupleList()) {
        if (room->randomInteractables || room->type == RoomType::FloorPlan)
            Decorator::DecorateByTileSet(Level::tileSetName, section, DecorationMode::Room, room.Get());
    }
}

void DecorateHallways() { HallwayDecorator::DecorateByTileSet(Level::tileSetName, Level::GridHallTupleList()); }

void ClearSceneOf(Ref<TransportObject> object) {
    if (object) object->ClearScene();
}

void DiscardAttempt() {
    Log::Warning("Error creating floor. Retrying...");
    ClearSceneOf(BattleServerManager::Self());
    if (Level::levelContainer) Container().Destroy();
    LayoutGenerator::ClearLists();
    if (const Ref<GameController> game = GameController::Instance())
        game->skillIndex = game->cursedIndex = game->itemIndex = game->outfitIndex = 0;
    ProgressText::Restart();
}

void RevealEverything() {
    for (const Ref<CompassIndicatorTrigger>& trigger : CompassIndicatorTrigger::Triggers()) trigger->Activate(false);
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) section->Reveal(true);
}

// A partner who has left is not waited for.
Routine WaitForOtherDevice() {
    if (const auto self = BattleServerManager::Self()) Net::SetMapCreatedState(self);
    const auto isBusy = [](Ref<TransportObject> object) { return object && !object->isMapCreated; };
    while (isBusy(BattleServerManager::Server()) || isBusy(BattleServerManager::Client())) co_await NextFrame();
    if (!Contains(Scenes::Active(), "Ending")) co_return;
    for (Player* player : Roster::LivePlayers()) {
        if (player->IsInState("Dead")) player->ResetPlayer(false, false, true, true, 0);
        player->spawnGhostOnDeath = true;
    }
}

}  // namespace

EnemyDecorator& LevelGenerator::GetEnemyDecorator() {
    static EnemyDecorator populator;
    return populator;
}

Routine LevelGenerator::Generate(Ref<Component> inst, int width, int height) {
    std::shared_ptr<void> building = std::make_shared<bool>();
    buildUnderWay = building;
    GetEnemyDecorator().InitializeDecorator();
    Level::prevElement = Level::element;
    RunCounters::pauseTimer = true;
    ProgressText::Restart();
    ClearSceneOf(BattleServerManager::Server());
    ClearSceneOf(BattleServerManager::Client());

    co_await LayOutFloor(inst, width, height, Scenes::Active());
    if (LayoutGenerator::forceQuitGenerate) co_return;
    // The two devices have drawn apart until now. From the shared layout on they draw alike, so that both dress the
    // floor and people its rooms in the same way, and each enemy of the host finds its copy on the guest: the floor's
    // streams begin again from the host's layout record. What one device alone draws between the stages (a fall, a
    // teleport, a menu) draws for other purposes, and cannot shift them. The looks of the floor's tiles (which of a
    // tile's kinds, which way it faces) come from a generator of the floor's, put in the place of the looks' for each
    // stage alone, as each device's effects draw looks in every frame between the stages.
    std::optional<Rng> floorLooks;
    if (BattleServerManager::IsNetworked()) {
        Random::ShareFloor(LayoutGenerator::SharedSeed());
        floorLooks = Random::For(Purpose::Dressing, StableHash("TileLooks"));
        GetEnemyDecorator().InitializeDecorator();
    }
    const auto drawingForTheFloor = [&floorLooks](const std::function<void()>& stage) {
        const auto exchange = [&] {
            if (floorLooks) std::swap(Random::Looks(), *floorLooks);
        };
        exchange();
        Guarded("LevelGenerator", stage);
        exchange();
    };
    const Ref<SceneObject> container = Level::levelContainer;
    ProgressText::ShowNext();
    co_await NextFrame();

    drawingForTheFloor([] { Floor().FinalizeTerrain(); });
    ProgressText::ShowNext();
    co_await OverlayGenerator::GenerateOverlay(Level::tileGrid, OverlayGenerator::defaultThickness, overlayRowsPerStep);

    BandedPass firstPass(0), secondPass(1);
    static_assert(BandedPass::bands == 4, "the stages name each band");
    const std::function<void()> stages[] = {
        ProgressText::ShowNext, ApplyPlacedDecorations, LayPaths, ProgressText::ShowNext,
        [&] { firstPass.Decorate(0); }, [&] { firstPass.Decorate(1); }, [&] { firstPass.Decorate(2); },
        [&] { firstPass.Decorate(3); }, ProgressText::ShowNext,
        [] {
            PopulateRooms();
            // The blasts, rings and pops that a Fire floor's foes throw are drawn before its play, and painted while
            // it stands.
            if (Level::element == ElementType::Fire) {
                FireExplosion::DrawAhead();
                FlameCircleBurst::DrawAhead();
                SmallFireballExplosion::DrawAhead();
            }
        },
        ProgressText::ShowNext, DecorateRooms, DecorateHallways, [&] { secondPass.Decorate(0); },
        [&] { secondPass.Decorate(1); }, [&] { secondPass.Decorate(2); }, [&] { secondPass.Decorate(3); },
        [] {
            Decoration::ClearGlobalPositions();
            ClearOrnamentsOffPlacedThings();
        },
        ProgressText::ShowNext, [] { Floor().InitLayerVertices(true); },
        [] { WallGenerator::GenerateWalls(Floor(), &Container()); },
        // The walls' layers, then the floor's, a frame each.
        [] { MeshGenerator::GenerateMeshes(Floor(), Container(), 0, static_cast<size_t>(TileLayer::Floor)); },
        [] {
            MeshGenerator::GenerateMeshes(Floor(), Container(), static_cast<size_t>(TileLayer::Floor), tileLayerCount);
            // The meshes hold all that it listed.
            Floor().layerVertexData = {};
        },
        [] { PitGenerator::GeneratePits(Floor(), Container()); },
        [] { CheckpointGenerator::GenerateCheckpoints(Floor(), Container()); }, SetMinMaxPositions,
        [] {
            if (GameScreens::minimap) GameScreens::minimap->InitStageVars(Level::tileGrid);
        },
        [inst] { inst->StartRoutine(Pathfinder::GenerateNodeMap(Level::tileGrid)); },
        [] {
            SetStartPosition();
            SetExitAndStorePositions();
            ProgressText::ShowLast();
        }};
    // A stage that fails is logged, and the players get the rest of the floor rather than an endless loading screen.
    for (const std::function<void()>& stage : stages) {
        co_await NextFrame();
        if (!container) co_return;
        drawingForTheFloor(stage);
    }
    co_await Seconds(1);

    if (Level::isBossRushMode) RevealEverything();
    if (BattleServerManager::IsNetworked()) co_await WaitForOtherDevice();
    if (!container) co_return;
    // What the floor's pieces draw as they play starts alike on both devices too, once both have built it.
    if (floorLooks) Random::ShareFloor(LayoutGenerator::SharedSeed() ^ StableHash("Play"));
    if (const Ref<LoadingScreen> screen = LoadingScreen::Instance()) {
        screen->SetPromptText("");
        screen->FadeOut();
    }
    RunCounters::pauseTimer = false;
    co_await NextFrame();
    building.reset();
    levelGeneratedEventHandlers();
}

// Leaves forceQuitGenerate set if the scene has gone.
Routine LevelGenerator::LayOutFloor(Ref<Component> inst, int width, int height, std::string sceneName) {
    for (;; DiscardAttempt()) {
        co_await NextFrame();
        LayoutGenerator::forceQuitGenerate = !Scenes::IsLoaded(sceneName);
        if (LayoutGenerator::forceQuitGenerate) co_return;

        const Ref<SceneObject> container = Level::levelContainer = SceneObject::Create("LevelContainer");
        // The last floor, or the attempt thrown away, goes before this one's grid is made, so that the two are never
        // held at once. The actors' note of the floor that they stand on is of the last one too: they find this one as
        // they next look.
        LayoutGenerator::ReleaseFloor();
        Level::tileGrid.reset();
        Entity::worldTileGrid = nullptr;
        Level::tileGrid = std::make_shared<TileGrid>(width, height);
        Level::totalEnemyCount = Level::enemiesDefeatedCount = 0;
        LayoutGenerator::StartGenerator(*inst, Level::tileGrid);
        const float started = Time::Now();
        const int failsafe = TimerService::Begin(failsafeTime * failsafeFactor);
        do {
            co_await NextFrame();
        } while (container && LayoutGenerator::isGenerating && LayoutGenerator::ConnectionsExist() &&
                 !TimerService::Check(failsafe));

        LayoutGenerator::forceQuitGenerate = !container || LayoutGenerator::isGenerating;
        if (LayoutGenerator::forceQuitGenerate) Log::Info("LayoutGenerator.forceQuitGenerate = true");
        if (!container) co_return;
        UpdateLastLoadTime(started);
        if (!LayoutGenerator::forceQuitGenerate) co_return;
    }
}

void LevelGenerator::UpdateLastLoadTime(float attemptStart) {
    failsafeTime = Math::Lerp(failsafeTime, Time::Now() - attemptStart, latestAttemptWeight);
}

void LevelGenerator::SetStartPosition() {
    for (const Ref<Player>& player : Roster::playerScripts) {
        if (!player) continue;
        player->Object().SetPosition(Vec3(Level::startPosition, 0));
        player->myOrigin = player->lastCheckpoint = Level::startPosition;
        player->facingDirection = FacingDirection::Down;
        player->anim->Play("IdleDown");
    }
    if (const Ref<Camera> camera = Camera::Main())
        camera->Object().SetPosition(Vec3(Level::startPosition, cameraDepth));
}

void LevelGenerator::SetExitAndStorePositions() {
    for (const PlacedRoom& placed : Level::GridRoomTupleList()) {
        const Room& room = *placed.room;
        const auto positionOf = [&](const char* path) {
            const Ref<SceneObject> child = room.Find(path);
            if (!child) Log::Error("The room {} has no {}", room.name, path);
            return child ? child->Position() : room.Position();
        };
        const auto notePortal = [&](Vec2& in, Vec2& out) {
            in = positionOf("Interactables/Portal/Spawn");
            out = positionOf("Interactables/Portal/Exit");
        };
        switch (room.type) {
            case RoomType::Exit: Level::exitPosition = positionOf("Enemies/ExitRoomEventHandler"); break;
            case RoomType::ItemStore:
                notePortal(Level::itemStorePortalInPosition, Level::itemStorePortalOutPosition);
                break;
            case RoomType::SkillStore:
                notePortal(Level::skillStorePortalInPosition, Level::skillStorePortalOutPosition);
                break;
            case RoomType::Misc: notePortal(Level::miscRoomPortalInPosition, Level::miscRoomPortalOutPosition); break;
            default: break;
        }
    }
    Level::exitFound = Level::itemStoreFound = Level::skillStoreFound = Level::miscRoomFound = Level::isBossRushMode;
}

void LevelGenerator::SetMinMaxPositions() {
    IntVec2 first = IntVec2(Floor().RowCount(), Floor().ColCount()) * 0.5f, last = first;
    Floor().ForEachTile([&](const Tile&, int row, int col) {
        first = {std::min(first.x, row), std::min(first.y, col)};
        last = {std::max(last.x, row), std::max(last.y, col)};
    });
    Level::minTileGridPosition = CellCorner(first);
    Level::maxTileGridPosition = CellCorner(last);
}
