// CombatFrame: one whole frame without GL, draw list included, on a Fire floor where 40 enemies fight a player and 200
// projectiles fly.

#include <benchmark/benchmark.h>

#include "attacks/projectiles/projectile.h"
#include "bench_game.h"
#include "enemies/enemies.h"
#include "engine/render/render_frame.h"
#include "game/flow/party.h"
#include "player/player.h"

namespace {

constexpr size_t enemyCount = 40, projectileCount = 200;
constexpr int warmUpFrames = 180;

Vec2 FreeSpotNear(Vec2 center) {
    return Globals::GetSafeLinecastVector(center, Random::Game().Direction(), Random::Range(3.0f, 8.0f),
                                          ChaosCollisions::layerAll);
}

// Replaces the enemies that have fallen and the shots that have ended, as part of the frame.
class Melee {
public:
    explicit Melee(Vec2 center) : center(center) {}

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

private:
    void Shoot() {
        const auto shot =
            Projectile::CreateProjectile(nullptr, Template::Find("Projectiles/EnemyFireball"), FreeSpotNear(center));
        shot->attackBox->SetAttackInfo(Enemy::globalEnemySkillCategory, "NeutralMageAttack");
        shot->Aim(Random::Game().Direction());
        shots.push_back(shot);
    }

    Vec2 center;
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

    Melee melee(player.Position());
    for (int i = 0; i < warmUpFrames; ++i) melee.RunFrame();
    for ([[maybe_unused]] auto iteration : state) melee.RunFrame();
    state.counters["damageTaken"] = 1e7 - player.health->CurrentHealthValue();
}

BENCHMARK(CombatFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
