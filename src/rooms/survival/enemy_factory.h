#pragma once

#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Enemy;
class Fields;
class SceneObject;
class Template;

// Spawns enemies of one kind, in cycles, for as long as it is switched on.
class EnemyFactory : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override { SetSpawnAreaExtents(); }
    void Update() override;

    // Call it again after moving the factory or changing its areas.
    void SetSpawnAreaExtents();
    Vec2 GetRandomLocation();
    // It has spawned, has stopped, and all that it spawned are dead or gone.
    bool AllEnemiesCleared() const;
    // Destroys what it has spawned.
    void ClearedAll() const;
    // Back to the start; what it has spawned dies without loot.
    void ResetFactory();
    void InitEnemyContainer();

    std::string enemyTemplateKey;
    bool enemiesDropLoot = true;
    bool disableCountDeath = false;
    bool autoAlertEnemies = false;  // They find the players at any distance.
    bool spawning = false;
    float spawnTimer = 0;           // Seconds from switching on to the first cycle,
    float spawnInterval = 0;        // and between cycles.
    bool randomSpawnTimer = false;  // Each is drawn from 1 to that value instead.
    int maxSpawnCycles = 0;         // Below 0 there is no limit.
    int enemiesPerCycle = 0;
    // On a guest, it waits for the host's plan to say what it spawns and when; its own roll may not be the host's.
    bool awaitsHostPlan = false;
    // On a guest, it waits for the host's word that its wave has begun there too: started on this device's own clock,
    // as this device's player walked in before the host saw it, it spawned copies that no enemy of the host's led yet.
    bool awaitsWaveStart = false;
    // Its first cycle's time was drawn for the host's plan, which both devices follow, and is not drawn again.
    bool planned = false;
    // The centres, in its own space, and sizes of the rectangle to spawn in and of one inside it to keep free.
    Vec2 spawnOrigin, spawnArea, invalidSpawnOrigin, invalidSpawnArea;

    bool wasActivated = false;
    int currentSpawnCycle = 0;
    Ref<SceneObject> enemyLocations;  // The parent of its enemies.
    Shared<std::vector<Ref<Enemy>>> spawnedEnemies = Shared<std::vector<Ref<Enemy>>>::Make();

private:
    void SpawnCycle();
    // Where its enemies come and how long it waits between cycles. On two devices, where each factory spawns at
    // moments of its own, from numbers that begin where it stands as it first spawns, alike on both devices, so that
    // the game's stay in step; alone, from the game's.
    Rng& Draws();

    bool wasSpawning = false;
    int spawnStopwatchID = noTimer;
    Rect area, invalidArea;  // In the world.
    std::optional<Rng> draws;
};

// Keeps the factories under it going during a versus match, and raises the difficulty as the match goes on.
class PvpEnemySpawner : public Component {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void SetFactoryStatus(bool status);

private:
    static constexpr float restartTime = 5, tierTime = 20;

    std::vector<Ref<EnemyFactory>> enemyFactories;
    bool isSpawning = false;
    int enemyStopwatch = noTimer, diffStopwatch = noTimer;
};
