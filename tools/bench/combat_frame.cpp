// CombatFrame/<enemies>/<shots>: one whole frame without GL, draw list included, on a Fire floor where that many
// enemies fight a player and that many projectiles fly. The sizes show whether the frame grows linearly in both.

#include <benchmark/benchmark.h>

#include <bit>

#include "attacks/projectiles/projectile.h"
#include "bench_game.h"
#include "enemies/enemies.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "game/flow/party.h"
#include "player/player.h"

namespace {

constexpr int warmUpFrames = 180;

Vec2 FreeSpotNear(Vec2 center) {
    return Globals::GetSafeLinecastVector(center, Random::Game().Direction(), Random::Range(3.0f, 8.0f),
                                          ChaosCollisions::layerAll);
}

// Replaces the enemies that have fallen and the shots that have ended, as part of the frame.
class Melee {
public:
    Melee(Vec2 center, size_t enemyCount, size_t projectileCount)
        : center(center), enemyCount(enemyCount), projectileCount(projectileCount) {}

    void RunFrame() {
        RemoveNullValues(enemies);
        while (enemies.size() < enemyCount) {
            const std::string_view key = Random::Pick(Enemy::neutralEnemyIDs);
            enemies.push_back(Enemy::Spawn(key, FreeSpotNear(center), {.dropLoot = false, .survivalMode = true}));
        }
        RemoveNullValues(shots);
        while (shots.size() < projectileCount) Shoot();
        Engine::RunFrame();
        frame.Build();
    }

    const RenderFrame& Frame() const { return frame; }

    // Where everything stands, folded into 52 bits, so that a run that plays otherwise shows in the figures.
    double StateDigest() const {
        uint64_t hash = 0xcbf29ce484222325u;
        const auto add = [&](Vec2 v) {
            hash = (hash ^ std::bit_cast<uint32_t>(v.x)) * 0x100000001b3u;
            hash = (hash ^ std::bit_cast<uint32_t>(v.y)) * 0x100000001b3u;
        };
        for (const Ref<Enemy>& enemy : enemies) {
            if (enemy) add(enemy->Position());
        }
        for (const Ref<Projectile>& shot : shots) {
            if (shot) add(shot->Position());
        }
        return static_cast<double>(hash >> 12);
    }

private:
    void Shoot() {
        const auto shot =
            Projectile::CreateProjectile(nullptr, Template::Find("Projectiles/EnemyFireball"), FreeSpotNear(center));
        shot->attackBox->SetAttackInfo(Enemy::globalEnemySkillCategory, "NeutralMageAttack");
        shot->Aim(Random::Game().Direction());
        shots.push_back(shot);
    }

    Vec2 center;
    size_t enemyCount, projectileCount;
    Enemy::List enemies;
    std::vector<Ref<Projectile>> shots;
    RenderFrame frame;
};

void CombatFrame(benchmark::State& state) {
    const BenchGame game;
    game.GenerateFloor();
    Player& player = Party::Join();
    Engine::RunFrame();
    player.SetPosition(Level::startPosition);
    player.health->healthStat.Initialize(1e7f);
    player.Endure(true, true);

    Melee melee(player.Position(), static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    for (int i = 0; i < warmUpFrames; ++i) melee.RunFrame();
    for ([[maybe_unused]] auto iteration : state) melee.RunFrame();
    state.counters["damageTaken"] = 1e7 - player.health->CurrentHealthValue();
    state.counters["stateDigest"] = melee.StateDigest();
    state.counters["renderers"] = static_cast<double>(Renderer::AllLive().size());
    state.counters["quads"] = static_cast<double>(melee.Frame().List().Vertices().size() / 4);
}

// Fewer frames of the larger fights, which take longer each.
BENCHMARK(CombatFrame)
    ->Unit(benchmark::kMillisecond)

    ->Iterations(1200)
    ->Args({40, 200});
BENCHMARK(CombatFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Args({160, 200})->Args({40, 800});
BENCHMARK(CombatFrame)->Unit(benchmark::kMillisecond)->Iterations(240)->Args({40, 3200})->Args({320, 3200});

}  // namespace
