// FloorGeneration: one whole Fire floor, from the scene change to the node maps, with every frame on the way. Its
// longest frame is one in which the loading screen stands still.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <bit>

#include "bench_game.h"
#include "core/grid_types.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/pathfinding/node_map.h"
#include "level/pathfinding/pathfinder.h"
#include "relics/stores/relic_stand.h"

namespace {

constexpr int floors = 10;

// What the floors came to: their tiles and what each layer shows, the foes and where they stand, what the stores'
// stands offer and for how much, and both walking maps. A change made only for speed leaves it as it was.
class FloorDigest {
public:
    void AddFloor() {
        Level::tileGrid->ForEachTile([&](const Tile& tile, int row, int col) {
            Add(row, col, static_cast<int>(tile.terrain), static_cast<int>(tile.overlay), tile.obstacle);
            for (size_t layer = 0; layer < tileLayerCount; ++layer) {
                const TileLayerData& data = tile.layers[static_cast<TileLayer>(layer)];
                if (!data.IsDefault()) Add(static_cast<int>(layer), data.tileSetID, data.flipX, data.flipY);
            }
        });
        for (const Ref<SceneObject>& enemy : Roster::enemies) {
            if (!enemy) continue;
            for (const char letter : enemy->Name()) Add(letter);
            Add(std::bit_cast<int>(enemy->Position().x), std::bit_cast<int>(enemy->Position().y));
        }
        for (const Ref<ItemStoreItem>& stand : Scenes::FindComponents<ItemStoreItem>()) {
            for (const char letter : stand->ItemID()) Add(letter);
            Add(stand->Cost());
        }
        for (const NodeMap* map : {&Pathfinder::nodeMap, &Pathfinder::connectedNodeMap}) {
            for (const Node* node : map->Nodes()) {
                Add(node->cell.x, node->cell.y);
                for (const Node* linked : node->connectedNodes) Add(linked->cell.x, linked->cell.y);
            }
        }
    }
    // Exact in a double.
    double Value() const { return static_cast<double>(hash >> 12); }

private:
    template <class... Values>
    void Add(Values... values) {
        ((hash = (hash ^ static_cast<uint32_t>(values)) * 0x100000001b3u), ...);
    }

    uint64_t hash = 0xcbf29ce484222325u;
};

void FloorGeneration(benchmark::State& state) {
    const BenchGame game;
    // The first floor also reads the room database and the templates.
    game.GenerateFloor();
    LongestFrame longest;
    FloorDigest digest;
    const int firstFrame = Time::Frame();
    uint64_t seed = 1;
    for ([[maybe_unused]] auto iteration : state) {
        // Each floor from a seed of its own, so that what the floors before took does not change which it is.
        Random::Seed(++seed);
        longest.Add(game.GenerateFloor());
        state.PauseTiming();
        digest.AddFloor();
        state.ResumeTiming();
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakResidentMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["longestFrameMs"] = longest.real;
    state.counters["longestFrameCpuMs"] = longest.cpu;
    state.counters["framesPerFloor"] = static_cast<double>(Time::Frame() - firstFrame) / floors;
    state.counters["floorDigest"] = digest.Value();
}

BENCHMARK(FloorGeneration)->Unit(benchmark::kMillisecond)->Iterations(floors);

}  // namespace
