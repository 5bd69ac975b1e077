// CombatFrame/<enemies>/<shots>: one whole frame without GL, draw list included, on a Fire floor where that many
// enemies fight a player and that many projectiles fly. The sizes show whether the frame grows linearly in both.
// TierCombatFrame/<tier>/<enemies>/<shots> is the same fight on a floor of another tier, among its own foes and shots,
// which fly in turn where it has several.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <span>
#include <string>
#include <tuple>

#include "attacks/projectiles/projectile.h"
#include "bench_game.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/element_table.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/draw_list.h"
#include "engine/render/live_list.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame.h"
#include "engine/scene/template.h"
#include "game/flow/party.h"
#include "level/level.h"
#include "player/player.h"

class Texture;

namespace {

constexpr int warmUpFrames = 180;

Vec2 FreeSpotNear(Vec2 center, Rng& draws) {
    const Vec2 direction = draws.Direction();
    return SpaceQueries::GetSafeLinecastVector(center, direction, draws.Range(3.0f, 8.0f), ChaosCollisions::layerAll);
}

// Replaces the enemies that have fallen and the shots that have ended, as part of the frame.
// The foes and the shot of a fight.
struct Side {
    std::vector<std::string> kinds;
    std::vector<const Template*> shots;
    std::string_view shotSkill;
};

Side NeutralSide() {
    return {{std::begin(Enemy::neutralEnemyIDs), std::end(Enemy::neutralEnemyIDs)},
            {Template::Find("Projectiles/EnemyFireball")},
            "NeutralMageAttack"};
}

class Melee {
public:
    Melee(Vec2 center, size_t enemyCount, size_t projectileCount, Side side = NeutralSide())
        : center(center), enemyCount(enemyCount), projectileCount(projectileCount), side(std::move(side)) {}

    void RunFrame() {
        RemoveNullValues(enemies);
        while (enemies.size() < enemyCount) {
            const std::string& key = draws.Pick(side.kinds);
            enemies.push_back(
                Enemy::Spawn(key, FreeSpotNear(center, draws), {.dropLoot = false, .survivalMode = true}));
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

    // The last frame's draw list, every vertex, style and batch of it, folded as StateDigest is: a change made only for
    // speed leaves the picture as it was, to the bit.
    double ListDigest() const {
        uint64_t hash = 0xcbf29ce484222325u;
        const auto add = [&](const auto& values) {
            for (const std::byte byte : std::as_bytes(values))
                hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001b3u;
        };
        const DrawList& list = frame.List();
        // What each quad's corners and style are, however the list keeps them.
        const auto corners = list.Corners();
        const auto styles = list.QuadStyles();
        add(std::span(corners));
        add(std::span(styles));
        // A texture by the order in which the batches first name it, as its address moves from run to run.
        std::vector<const Texture*> named;
        const auto number = [&](const Texture* texture) -> uint64_t {
            const auto index = static_cast<size_t>(std::find(named.begin(), named.end(), texture) - named.begin());
            if (index == named.size()) named.push_back(texture);
            return static_cast<uint64_t>(index);
        };
        for (const DrawList::Batch& batch : list.Batches()) {
            const std::array<uint64_t, 4> fields{number(batch.texture), number(batch.palette),
                                                 static_cast<uint64_t>(batch.shading),
                                                 uint64_t{batch.firstQuad} << 32 | batch.quadCount};
            add(std::span(fields));
        }
        return static_cast<double>(hash >> 12);
    }

private:
    void Shoot() {
        const Template* kind = side.shots[shotsMade++ % side.shots.size()];
        const auto shot = Projectile::CreateProjectile(nullptr, kind, FreeSpotNear(center, draws));
        shot->attackBox->SetAttackInfo(Enemy::globalEnemySkillCategory, side.shotSkill);
        // As its thrower would: some shots come with their hit box off until they are loosed.
        if (shot->attackBox->collider) shot->attackBox->collider->SetEnabled(true);
        shot->Aim(draws.Direction());
        shots.push_back(shot);
    }

    Vec2 center;
    size_t enemyCount, projectileCount;
    Side side;
    size_t shotsMade = 0;
    // Which foes come, where they and the shots come from and where the shots fly: the fight's own numbers, from the
    // floor's seed, so that a look that draws more or fewer of the device's numbers deals the same fight.
    Rng draws = Random::For(Purpose::People, 0);
    Enemy::List enemies;
    std::vector<Ref<Projectile>> shots;
    RenderFrame frame;
};

// A player who cannot fall, at the start of a first floor of that tier.
Player& EnterFight(const BenchGame& game, std::string_view tier) {
    game.GenerateFloor(tier);
    Player& player = Party::Join();
    Engine::RunFrame();
    player.SetPosition(Level::startPosition);
    player.health->healthStat.Initialize(1e7f);
    player.Endure(true, true);
    return player;
}

void Fight(benchmark::State& state, std::string_view tier, Side side) {
    const BenchGame game;
    Player& player = EnterFight(game, tier);

    Melee melee(player.Position(), static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)),
                std::move(side));
    for (int i = 0; i < warmUpFrames; ++i) melee.RunFrame();
    for ([[maybe_unused]] auto iteration : state) melee.RunFrame();
    state.counters["damageTaken"] = 1e7 - player.health->CurrentHealthValue();
    state.counters["stateDigest"] = melee.StateDigest();
    state.counters["renderers"] = static_cast<double>(Renderer::AllLive().size());
    const DrawList& list = melee.Frame().List();
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    // What the last frame's list keeps of its quads, in bytes, as the device is sent it.
    state.counters["listBytes"] =
        static_cast<double>(list.Entries().size_bytes() + list.Blocks().size_bytes() + list.Looks().size_bytes() +
                            list.Styles().size_bytes() + list.LooseQuads().size_bytes());
    state.counters["listDigest"] = melee.ListDigest();
    size_t particles = 0;
    for (const ParticleSystem* system : LiveList<ParticleSystem>::AllLive())
        particles += system->Particles().Size();  // A pool's once, in the pool.
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["emitters"] = static_cast<double>(LiveList<ParticleSystem>::AllLive().size());
}

void CombatFrame(benchmark::State& state) { Fight(state, "Fire", NeutralSide()); }

// A tier's crowd: its floor, the shots that fly in turn and the skill that they strike with.
struct TierFight {
    std::string_view tier;
    std::vector<std::string_view> shots;
    std::string_view shotSkill;
};
const TierFight tierFights[] = {
    // The flame archers' arrows and orbs, the rogues' stars and the mages' arcs, which the other tiers are held to.
    {"Fire",
     {"Projectiles/FireArrow", "Projectiles/IgnitionOrb", "Projectiles/FireShuriken", "Projectiles/FireArc"},
     "FlameArcherFireArrow"},
    // The rogues' daggers of ice and the water minions' bolts.
    {"Ice", {"Projectiles/IceDagger", "Projectiles/WaterMinionProjectile"}, "FrostRogueThrowDagger"},
    // The archers' arrows, the knights' bolas, the mages' boulders and the summoners' stones.
    {"Earth",
     {"Projectiles/PoisonArrow", "Projectiles/PoisonBolasProjectile", "Projectiles/Boulder", "Projectiles/EarthShot"},
     "EarthArcherPoisonArrow"},
    // The zone enemies' and lancers' gusts, the rogues' stars of wind, the mages' arrows and the summoners' twisters.
    {"Air",
     {"Projectiles/GustArrow", "Projectiles/WindShuriken", "Projectiles/MultiShotArrow", "Projectiles/Twister"},
     "WindZoneAttack"},
    // The archers' darts and spears, the rogues' stars, and the summoners' fanned bolts.
    {"Lightning",
     {"Projectiles/ShockDart", "Projectiles/ShockSpear", "Projectiles/LightningShuriken",
      "Projectiles/ThunderFanProjectile"},
     "ThunderArcherShockArrow"},
};

// The tier's own family, every kind of it that is built, and the shots that they throw most. No foes where the tier
// has none of its own.
Side TierSide(const TierFight& fight) {
    const ElementRow* row = ElementTable::OfTier(fight.tier);
    Side side{{}, {}, fight.shotSkill};
    for (const std::string_view shot : fight.shots) side.shots.push_back(Template::Find(shot));
    for (const auto& [key, source] : Enemy::EnemyTemplateObjects()) {
        if (row && key.starts_with(row->family)) side.kinds.push_back(key);
    }
    return side;
}

void TierCombatFrame(benchmark::State& state, const TierFight& fight) {
    Side side = TierSide(fight);
    if (side.kinds.empty()) return state.SkipWithError("the tier has no foes of its own");
    Fight(state, fight.tier, std::move(side));
}

// Not a timing but a guard for the others: the same fight played again with a draw of the looks' numbers at every frame
// must end with every foe and shot where it stood and the player as hurt, or the digests would move with the looks. And
// a fight after another in the process, the neutral crowd's and each tier's, must end as the first did and draw its
// last frame as the first drew it, or a benchmark's digests would move with those that ran before it.
void FightUnmovedByLooks(benchmark::State& state) {
    const auto play = [](std::string_view tier, const TierFight* own, bool drawLooks) {
        const BenchGame game;
        Player& player = EnterFight(game, tier);
        Melee melee(player.Position(), 40, 200, own ? TierSide(*own) : NeutralSide());
        for (int i = 0; i < warmUpFrames; ++i) {
            if (drawLooks) Random::Looks().Next();
            melee.RunFrame();
        }
        return std::tuple(melee.StateDigest(), player.health->CurrentHealthValue(), melee.ListDigest());
    };
    // The looks that are drawn otherwise show in the picture, but never in where everything stands.
    const auto stands = [](const auto& played) { return std::pair(std::get<0>(played), std::get<1>(played)); };
    for ([[maybe_unused]] auto iteration : state) {
        const auto first = play("Fire", nullptr, false);
        if (play("Fire", nullptr, false) != first)
            return state.SkipWithError("a fight after another played or looked otherwise");
        if (stands(play("Fire", nullptr, true)) != stands(first))
            return state.SkipWithError("a draw of the looks moved the fight");
        for (const TierFight& fight : tierFights) {
            const auto own = play(fight.tier, &fight, false);
            if (play(fight.tier, &fight, false) != own) {
                static std::string message;
                message = std::string(fight.tier) + "'s fight after another played or looked otherwise";
                return state.SkipWithError(message.c_str());
            }
        }
    }
}
BENCHMARK(FightUnmovedByLooks)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fewer frames of the larger fights, which take longer each.
BENCHMARK(CombatFrame)
    ->Unit(benchmark::kMillisecond)

    ->Iterations(1200)
    ->Args({40, 200});
BENCHMARK(CombatFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Args({160, 200})->Args({40, 800});
BENCHMARK(CombatFrame)->Unit(benchmark::kMillisecond)->Iterations(240)->Args({40, 3200})->Args({320, 3200});

BENCHMARK_CAPTURE(TierCombatFrame, Fire, tierFights[0])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Args({40, 200});
BENCHMARK_CAPTURE(TierCombatFrame, Ice, tierFights[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Args({40, 200});
BENCHMARK_CAPTURE(TierCombatFrame, Earth, tierFights[2])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Args({40, 200});
BENCHMARK_CAPTURE(TierCombatFrame, Air, tierFights[3])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Args({40, 200});
BENCHMARK_CAPTURE(TierCombatFrame, Lightning, tierFights[4])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->Args({40, 200});

}  // namespace
