#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "net/records.h"

class Fields;
class PickupItem;
class Template;

// How a pickup is put into the world: SpawnItem(kind, place, {.otherValue = id, .useMinDist = true}).
struct SpawnOptions {
    bool randomizeSpawnLocation = true;  // It flies to a free spot nearby.
    float randomRange = 1.5f;
    // A relic's id, or an arcana's with "New" before it and "Signature" or "Empowered" after it, as they apply.
    std::string otherValue;
    bool useMinDist = false;  // The spot is at least a unit away along both axes.
    bool useLifeTime = false;
    bool randomizeMovement = true;  // One that does not fly is nudged aside.
    bool disableActivationSFX = false;
};

// Where all pickups come from. It keeps a pool of each kind through every scene, and when one runs out takes its
// oldest pickup off the floor again.
class ItemSpawner : public Component {
public:
    using PoolType = PickupPool;

    struct ItemPoolEntry {
        void Bind(Fields& f);

        const Template* itemTemplate = nullptr;
        int itemPoolCount = 0;
        PoolType poolType = PoolType::Gold;
        int currentPoolIndex = 0;
        std::vector<Ref<PickupItem>> itemArray;
    };

    // What the host tells its guest of each pickup other than gold and platinum.
    struct ItemInfo {
        std::string ToJson() const;
        static ItemInfo FromJson(std::string_view json);

        PoolType poolType = PoolType::Gold;
        int x = 0, y = 0;
        SpawnOptions options;
        int spawnIndex = 0;
        Vec2 posRandom;                    // Where it is nudged to.
        float tempXval = 0, tempYval = 0;  // The way to its random spot.
    };

    static Ref<ItemSpawner> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    // None for a kind without a pool, and on a guest for all but gold and platinum. The host's money shows on the
    // guest too.
    Ref<PickupItem> SpawnItem(PoolType poolType, Vec2 spawnLocation, const SpawnOptions& options = {});
    // On the guest: the host's pickup.
    void SpawnItem(const ItemInfo& itemInfo);
    void SpawnItemWithCount(PoolType poolType, Vec2 spawnLocation, int count, bool randomizedSpawnLocation = true,
                            float randomRange = 1.5f);
    // The maximum is excluded.
    void SpawnItemBetweenMinMax(PoolType poolType, Vec2 spawnOrigin, int minCount = 1, int maxCount = 1);
    void SpawnItemWithChance(PoolType poolType, Vec2 spawnOrigin, float spawnChance);
    // As silver fives and bronze ones.
    void SpawnGoldValue(int value, Vec2 spawnOrigin, bool randomizeSpawnLocation = true, float spawnRange = 1.5f);
    // On both devices: gives the pickup that one of them has reported to its player.
    void ReceivePickup(const PoolInfo& report);
    // The pickup that a report names, if it is out on the floor.
    Ref<PickupItem> PickupOut(const PoolInfo& report) const;
    // On a guest: the host's pickup of that running number, of whichever pool, if it is out on the floor.
    Ref<PickupItem> HostsPickupOut(int spawnId) const;
    // Clears the floor.
    void Reset();

    Ref<PickupItem> GetCurrentItem(PoolType poolType);
    // The origin itself if the spot lies in a wall. Two devices use the given offset, and one a drawn one.
    static Vec2 GetRandomSpawnLocation(Vec2 spawnOrigin, float range = 1.5f, bool useMinDist = false,
                                       Vec2 sharedOffset = {});

    std::vector<ItemPoolEntry> itemTemplates;
    OrderedMap<PoolType, ItemPoolEntry> itemPoolDict;

private:
    void BuildPool(ItemPoolEntry entry);
    Ref<PickupItem> Launch(const ItemInfo& info, Vec2 origin, bool fromHost = false);
    static void SocketItem(const ItemInfo& itemInfo);

    static inline Ref<ItemSpawner> instance;
};

// Keeps one pickup of a kind lying at its own spot.
class ItemRespawner : public Component {
public:
    void Bind(Fields& f) override;
    void Update() override;

    ItemSpawner::PoolType itemType = ItemSpawner::PoolType::Gold;
    float respawnTime = 0;
    bool useLifeTime = false, randomizeMovement = true, disableActivationSFX = false;
    Ref<PickupItem> currentItem;

private:
    int respawnStopwatchID = noTimer;
    bool itemExists = false;
};
