// LineCasts: 10,000 short casts in a wall of some thousand edges, as when a floor's path nodes are linked.

#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float floorSize = 256.0f;

// Squares of side 3 at a pitch of 8, leaving 5 units open between neighbours: 256 / 8 = 32 each
// way, so 1,024 outlines with 4,096 edges. The last starts at 248 and ends at 251, within the
// floor.
std::vector<Outline> Pillars() {
    std::vector<Outline> pillars;
    for (float x = 0.0f; x < floorSize; x += 8.0f) {
        for (float y = 0.0f; y < floorSize; y += 8.0f)
            pillars.push_back({{x, y}, {x + 3, y}, {x + 3, y + 3}, {x, y + 3}});
    }
    return pillars;
}

void LineCasts(benchmark::State& state) {
    Random::Seed(1);
    const Ref<SceneObject> walls = SceneObject::Create("Walls");
    walls->SetLayer("Wall");
    // One collider holds every outline, so a cast has to search among its edges rather than among
    // many objects.
    walls->Add<PolygonCollider>()->SetPaths(Pillars());
    const LayerMask ground{"Wall", "LowerWall", "Pit", "Obstacle"};
    for ([[maybe_unused]] auto iteration : state) {
        for (int i = 0; i < 10000; ++i) {
            // A start may fall inside a pillar, which covers 9 of every 64 square units.
            const Vec2 from{Random::Looks().Range(0.0f, floorSize), Random::Looks().Range(0.0f, floorSize)};
            // DoNotOptimize keeps the compiler from dropping a cast whose result nothing reads.
            benchmark::DoNotOptimize(Physics::LineCast(from, from + Random::Looks().InsideUnitCircle() * 6.0f, ground));
        }
    }
    Engine::Reset();
}
BENCHMARK(LineCasts)->Unit(benchmark::kMillisecond);

}  // namespace
