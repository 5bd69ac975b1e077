/*
 * Spawns enemies in timed cycles and reports when all of them are down. Update starts a clock when
 * a factory begins to spawn, SpawnCycle fills the list of spawned enemies and restarts the clock,
 * and the cycle limit switches the factory off, which AllEnemiesCleared requires. The versus
 * spawner polls that answer on a timer of its own, and resets and restarts the factories that are
 * cleared.
 */
#include "rooms/survival/enemy_factory.h"

#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"

const ::Template* EnemyFactory::Template() { return ::Template::Find("Environment/EnemyFactory"); }

REGISTER_COMPONENT(EnemyFactory);
REGISTER_COMPONENT(PvpEnemySpawner);

// x is drawn in a statement of its own, before y: two draws as arguments of one call would have no
// fixed order, and devices that share a seed could then disagree.
static Vec2 PointBetween(Rng& draws, Vec2 min, Vec2 max) {
    const float x = draws.Range(min.x, max.x);
    return {x, draws.Range(min.y, max.y)};
}

void EnemyFactory::Bind(Fields& f) {
    f("enemyTemplateKey", enemyTemplateKey)("enemiesDropLoot", enemiesDropLoot)("disableCountDeath", disableCountDeath);
    f("autoAlertEnemies", autoAlertEnemies)("spawning", spawning);
    f("spawnTimer", spawnTimer)("spawnInterval", spawnInterval)("randomSpawnTimer", randomSpawnTimer);
    f("maxSpawnCycles", maxSpawnCycles)("enemiesPerCycle", enemiesPerCycle);
    f("spawnOrigin", spawnOrigin)("spawnArea", spawnArea);
    f("invalidSpawnOrigin", invalidSpawnOrigin)("invalidSpawnArea", invalidSpawnArea);
}

void EnemyFactory::Awake() {
    InitEnemyContainer();
    // A factory that starts switched off does not count as cleared until it has run a cycle.
    wasActivated = spawning;
    if (BattleServerManager::IsNetworked())
        Object().SetName(Format("enemyFactoryIndex{}", TransportObject::netSpawnFactoryIndex++));
}

void EnemyFactory::InitEnemyContainer() {
    enemyLocations = Find("/EnemyLocations");
    if (!enemyLocations) enemyLocations = Find("/Enemies");
    if (!enemyLocations) enemyLocations = Spawning::FindOrCreateSceneObject("Enemies", Object().Parent());
}

// Only the centres are converted to world space; the sizes are used as they are.
void EnemyFactory::SetSpawnAreaExtents() {
    area = Rect::FromCenter(Object().ToWorld(spawnOrigin), spawnArea);
    invalidArea = Rect::FromCenter(Object().ToWorld(invalidSpawnOrigin), invalidSpawnArea);
}

// Needs the rectangles from SetSpawnAreaExtents. With an area from (0, 0) to (10, 10) and a free
// one from (4, 4) to (6, 6), the left strip is x 0 to 4 over the full height and the upper one x 4
// to 6, y 6 to 10. The corners thus belong to the left and right strips, and no two strips
// overlap.
Vec2 EnemyFactory::GetRandomLocation() {
    if (spawnArea == Vec2::Zero) return area.Center();
    const Vec2 min = area.Min(), max = area.Max(), innerMin = invalidArea.Min(), innerMax = invalidArea.Max();
    Rng& drawn = Draws();
    if (invalidSpawnArea == Vec2::Zero) return PointBetween(drawn, min, max);
    // The strips to the left, to the right, above and below are equally likely, whatever their sizes.
    switch (drawn.Range(0, 4)) {
        case 0: return PointBetween(drawn, min, {innerMin.x, max.y});
        case 1: return PointBetween(drawn, {innerMax.x, min.y}, max);
        case 2: return PointBetween(drawn, {innerMin.x, innerMax.y}, {innerMax.x, max.y});
        default: return PointBetween(drawn, {innerMin.x, min.y}, {innerMax.x, innerMin.y});
    }
}

void EnemyFactory::Update() {
    // Waiting clears wasSpawning, so the first delay is counted from the end of the wait and not
    // from the moment of switching on.
    if (!spawning || awaitsHostPlan || awaitsWaveStart) {
        wasSpawning = false;
        return;
    }
    if (!std::exchange(wasSpawning, true)) {
        // Once planned, spawnTimer already holds the drawn value; a second draw would part this
        // device from the plan.
        const bool drawn = randomSpawnTimer && !planned;
        spawnStopwatchID = TimerService::Begin(drawn ? Draws().Range(1.0f, spawnTimer) : spawnTimer);
    }
    // The limit is tested before the clock. With a limit of 2, the second cycle raises the count
    // to 2 and the next Update switches the factory off; with 0, it stops without spawning.
    // Without a limit it stays on until switched off from outside, and so does not report itself
    // cleared.
    if (maxSpawnCycles >= 0 && currentSpawnCycle >= maxSpawnCycles) {
        spawning = false;
    } else if (TimerService::Check(spawnStopwatchID)) {
        SpawnCycle();
    }
}

void EnemyFactory::SpawnCycle() {
    wasActivated = true;
    for (int i = 0; i < enemiesPerCycle; ++i) {
        const Ref<Enemy> enemy = Enemy::Spawn(enemyTemplateKey, GetRandomLocation(),
                                              {.parent = enemyLocations,
                                               .dropLoot = enemiesDropLoot,
                                               .spawnCard = true,
                                               .survivalMode = autoAlertEnemies,
                                               .overrideCountDeath = disableCountDeath});
        // A spawn that yields nothing is passed over, but the cycle still counts towards the
        // limit.
        if (!enemy) continue;
        spawnedEnemies->push_back(enemy);
        enemy->parentFactoryList = spawnedEnemies;
    }
    spawnStopwatchID = TimerService::Begin(randomSpawnTimer ? Draws().Range(1.0f, spawnInterval) : spawnInterval);
    ++currentSpawnCycle;
}

// The generator is made at the first draw, from the position at that moment, so moving the factory
// later does not change its sequence. ResetFactory does not restart it either.
Rng& EnemyFactory::Draws() {
    if (!draws) draws.emplace(PiecesDraws(Position(), BattleServerManager::IsNetworked()));
    return *draws;
}

// An empty list passes all_of, so a factory whose cycles produced nobody is cleared once it stops.
// A null reference counts as gone; a body must be both in the state "Dead" and out of health.
bool EnemyFactory::AllEnemiesCleared() const {
    return wasActivated && !spawning && std::ranges::all_of(*spawnedEnemies, [](const Ref<Enemy>& enemy) {
               return !enemy || (enemy->IsInState("Dead") && enemy->health->CurrentHealthValue() <= 0);
           });
}

void EnemyFactory::ClearedAll() const {
    for (const Ref<Enemy>& enemy : *spawnedEnemies) {
        if (enemy) enemy->DestroyObject();
    }
}

void EnemyFactory::ResetFactory() {
    Log::Info(" ResetFactory ");
    spawning = wasActivated = wasSpawning = false;
    currentSpawnCycle = 0;
    spawnStopwatchID = noTimer;
    // The wave comes again whole, those of it that fell as well, and the floor has those more foes; what it sends off
    // now has fallen to nobody.
    int fell = static_cast<int>(spawnedEnemies->size());
    // The exchange empties the shared list before the loop, which walks the old entries, so
    // enemies that change the list as they die cannot disturb it. With 5 spawned and 2 still
    // standing, fell goes from 5 to 3, and the floor's total rises by 3.
    for (const Ref<Enemy>& enemy : std::exchange(*spawnedEnemies, {})) {
        if (!enemy || enemy->IsInState("Dead")) continue;
        --fell;
        enemy->dropLoot = enemy->dropLootChest = enemy->countDeathInStats = false;
        // An enemy with a "Dead" state goes through it; one without is replaced by a portal and
        // destroyed at once.
        if (enemy->fsm && enemy->fsm->HasState("Dead")) {
            enemy->fsm->QueueChangeState("Dead");
        } else {
            Enemy::SpawnEnemyPortal(enemy->Position());
            enemy->DestroyObject();
        }
    }
    if (!disableCountDeath) Level::totalEnemyCount += fell;
}

void PvpEnemySpawner::Start() {
    enemyFactories = GetAllInChildren<EnemyFactory>();
    if (enemyFactories.empty()) SetEnabled(false);
}

void PvpEnemySpawner::Update() {
    // When versus play starts or ends, this frame only switches the factories over; the clocks are
    // read from the next one on.
    if (isSpawning != Roster::pvp) return SetFactoryStatus(Roster::pvp);
    if (!isSpawning) return;
    if (TimerService::Check(diffStopwatch)) {
        diffStopwatch = TimerService::Begin(tierTime);
        Log::Info("++++++++++++++++++++ GameController.tierCount{}", ++RunCounters::tierCount);
    }
    if (!TimerService::Check(enemyStopwatch)) return;
    enemyStopwatch = TimerService::Begin(restartTime);
    // A cleared factory waits for the next tick, up to 5 seconds. One that is still spawning, or
    // has enemies standing, is left alone.
    for (const Ref<EnemyFactory>& factory : enemyFactories) {
        if (!factory->AllEnemiesCleared()) continue;
        factory->ResetFactory();
        // Must follow ResetFactory, which switches spawning off.
        factory->spawning = true;
    }
}

void PvpEnemySpawner::OnDisable() { RunCounters::tierCount = 0; }

void PvpEnemySpawner::SetFactoryStatus(bool status) {
    isSpawning = status;
    enemyStopwatch = status ? TimerService::Begin(restartTime) : noTimer;
    diffStopwatch = status ? TimerService::Begin(tierTime) : noTimer;
    for (const Ref<EnemyFactory>& factory : enemyFactories) {
        factory->ResetFactory();
        factory->spawning = status;
    }
    RunCounters::tierCount = 0;
}
