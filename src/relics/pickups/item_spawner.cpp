/*
 * Puts pickups on the floor from pools of ready-made objects and keeps the floors of two devices
 * in step. SpawnItem decides whether this device may spawn the kind, packs the choice into an
 * ItemInfo and hands it to Launch, which readies, places and activates the next object of that
 * pool. A host then sends the record as JSON, and the guest puts it through the same Launch. The
 * running number in it later lets a report find the same pickup.
 */
#include "relics/pickups/item_spawner.h"

#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "core/util/random_vector.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/player_count.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/pickups/currency.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/pickup_item.h"
#include "rooms/portals/portal.h"

NET_SENDS(TransportObject, SetSpawnItemInfo, (const std::string& json));

REGISTER_COMPONENT(ItemSpawner);
START_UP_OBJECT(Later, 20, "ItemSpawner", "Assets/Templates/Items/ItemSpawner.template", GameScreens::itemSpawner);
REGISTER_COMPONENT(ItemRespawner);

void ItemSpawner::ItemPoolEntry::Bind(Fields& f) {
    f("itemTemplate", itemTemplate)("itemPoolCount", itemPoolCount)("poolType", poolType);
}

namespace {

// Money is not sent to the other device: the wallets are kept in step instead.
bool IsMoney(PickupPool kind) { return kind == PickupPool::Gold || kind == PickupPool::Platinum; }

// At least a unit away along each axis.
Vec2 DistantOffset(float range) {
    const auto alongAxis = [range] {
        // The integer draw is 0 or 1 and picks the side, the second draw the distance: a range of
        // 1.5 gives an offset from 1 to 1.5 or from -1.5 to -1 on each axis.
        return Random::Of(Purpose::Loot).Range(0, 2) == 1 ? Random::Of(Purpose::Loot).Range(1.0f, range)
                                                          : Random::Of(Purpose::Loot).Range(-range, -1.0f);
    };
    const float x = alongAxis();
    return {x, alongAxis()};
}

Vec2 NudgePoint(Vec2 origin) { return Randomize(origin, 1, 0.125f, 1, Random::Of(Purpose::Loot)); }

void Nudge(PickupItem& pickup, Vec2 point) {
    if (pickup.body && pickup.finishedMoving) pickup.body->MoveTo(point);
}

constexpr float standingRadius = 0.25f;  // As in the search for a free spot.

// A drop this near a teleporter could not be reached without being carried off across the floor.
bool NearATeleporter(Vec2 spot) {
    constexpr float clearance = 1;
    const std::vector<Ref<Collider>> found =
        Physics::OverlapCircleAll(spot, clearance, ChaosCollisions::layerPlayerDetector);
    return std::ranges::any_of(found, [](const Ref<Collider>& collider) { return bool(collider->Get<Portal>()); });
}

// Where a drop comes to rest near a spot: a free one, off the teleporters, or none (zero) if there is no such spot.
Vec2 RestingSpotNear(Vec2 spot) {
    // Nearby spots come first, one drawn at random. Only if none is left are the directions tried
    // in their fixed order, all at 2 units before any at 3, and the first that fits is taken.
    std::vector<Vec2> spots = Entity::GetAvailableNearbyLocations(spot);
    std::erase_if(spots, NearATeleporter);
    if (!spots.empty()) return Random::Of(Purpose::Loot).Pick(spots);
    for (const float reach : {2.0f, 3.0f}) {
        for (const Vec2 direction : GameNumbers::Vector2DirectionalArray) {
            const Vec2 further = spot + direction * reach;
            if (SpaceQueries::CheckCircle(further, standingRadius, ChaosCollisions::layerAll) &&
                !NearATeleporter(further))
                return further;
        }
    }
    // Zero doubles as the sign for no spot: Launch tests for it and leaves the pickup at its
    // origin.
    return {};
}

// The guest knows the point of a drop only in whole units, so the way to the spot is told from there, to where this
// device's pickup comes down; and one that found no spot does not fly there either.
ItemSpawner::ItemInfo AimedFromWholeUnits(ItemSpawner::ItemInfo info, const PickupItem* pickup) {
    if (!pickup || !info.options.randomizeSpawnLocation) return info;
    if (pickup->finishedMoving) {
        info.options.randomizeSpawnLocation = false;
        return info;
    }
    // A pickup dropped at (2.6, 4) that lands at (4.1, 5) is sent as the point (3, 4) and the way
    // (1.1, 1); the guest adds the two and arrives at (4.1, 5) as well.
    const Vec2 way = pickup->targetVector - Vec2(static_cast<float>(info.x), static_cast<float>(info.y));
    info.tempXval = way.x;
    info.tempYval = way.y;
    return info;
}

}  // namespace

std::string ItemSpawner::ItemInfo::ToJson() const {
    // FromJson reads these keys back by name, so a field added or renamed must change in both. The
    // kind travels as its number, which ties both devices to the same numbering of PickupPool.
    return Data::Map({{"poolType", static_cast<int>(poolType)},
                      {"x", x},
                      {"y", y},
                      {"randomizeSpawnLocation", options.randomizeSpawnLocation},
                      {"randomRange", options.randomRange},
                      {"otherValue", options.otherValue},
                      {"useMinDist", options.useMinDist},
                      {"useLifeTime", options.useLifeTime},
                      {"randomizeMovement", options.randomizeMovement},
                      {"disableActivationSFX", options.disableActivationSFX},
                      {"spawnIndex", spawnIndex},
                      {"posRandom", Data::Map({{"x", posRandom.x}, {"y", posRandom.y}})},
                      {"tempXval", tempXval},
                      {"tempYval", tempYval}})
        .Json();
}

ItemSpawner::ItemInfo ItemSpawner::ItemInfo::FromJson(std::string_view json) {
    const Data record = ParseNetRecord(json);
    const Vec2 place = NetRecordPlace(record);
    // The values are matched by position: they must follow the order in which ItemInfo and, in the
    // inner braces, SpawnOptions declare their fields. Two flags swapped would still compile.
    return {static_cast<PoolType>(record["poolType"].Int()),
            Math::ToInt(place.x),
            Math::ToInt(place.y),
            {record["randomizeSpawnLocation"].Bool(), record["randomRange"].Float(), record["otherValue"].String(),
             record["useMinDist"].Bool(), record["useLifeTime"].Bool(), record["randomizeMovement"].Bool(),
             record["disableActivationSFX"].Bool()},
            record["spawnIndex"].Int(),
            NetRecordPlace(record["posRandom"]),
            NetRecordAxis(record["tempXval"]),
            NetRecordAxis(record["tempYval"])};
}

void ItemSpawner::Bind(Fields& f) { f("itemTemplates", itemTemplates); }

void ItemSpawner::Awake() {
    if (instance && instance != this) return DestroyObject();
    instance = this;
    Object().SurviveLoads();
}

void ItemSpawner::Start() {
    for (const ItemPoolEntry& entry : itemTemplates) {
        if (entry.itemTemplate) BuildPool(entry);
    }
    Reset();
}

void ItemSpawner::BuildPool(ItemPoolEntry entry) {
    const Ref<SceneObject> holder = SceneObject::Create(EnumName(entry.poolType) + "Pool", &Object());
    for (int i = 0; i < entry.itemPoolCount; ++i)
        entry.itemArray.push_back(Instantiate<PickupItem>(entry.itemTemplate, {.parent = holder}));
    itemPoolDict[entry.poolType] = entry;
}

void ItemSpawner::Reset() {
    for (const auto& [kind, pool] : itemPoolDict) {
        for (const Ref<PickupItem>& pickup : pool.itemArray) pickup->Disable();
    }
}

Ref<PickupItem> ItemSpawner::GetCurrentItem(PoolType poolType) {
    // The pools are built in Start, so a spawn asked for earlier must bring that forward or it
    // would find none.
    EnsureStarted();
    ItemPoolEntry* pool = itemPoolDict.Find(poolType);
    if (!pool || pool->itemArray.empty()) return nullptr;
    // The index is wrapped on the way in: with 3 objects the calls take 0, 1, 2 and then 3 % 3 = 0
    // again, even if that one is still out. The test for an empty array also keeps a count of zero
    // from reaching the division.
    pool->currentPoolIndex %= pool->itemPoolCount;
    return pool->itemArray[static_cast<size_t>(pool->currentPoolIndex++)];
}

Ref<PickupItem> ItemSpawner::SpawnItem(PoolType poolType, Vec2 spawnLocation, const SpawnOptions& options) {
    // Money that the host drops lies on the guest's floor too, and goes at the host's word; what a guest drops of its
    // own is its own.
    const bool isShared = !IsMoney(poolType) || BattleServerManager::IsHost();
    if (isShared && BattleServerManager::IsClient()) return nullptr;

    // Counted before the record is built, so that the record carries the new number. Money that is
    // not shared takes the number as it stands.
    if (isShared) ++TransportObject::netSpawnItemIndex;
    // Drawn for pickups that stay put too. In a networked game GetRandomSpawnLocation uses this
    // offset in place of its own draw.
    const Vec2 offset = DistantOffset(options.randomRange);
    SpawnOptions chosen = options;
    // One that would lie on a teleporter flies off it like any other.
    if (!chosen.randomizeSpawnLocation && NearATeleporter(spawnLocation)) chosen.randomizeSpawnLocation = true;
    // The guest hears of the point in whole units: the nearest, so that one that lies where it falls lies as near.
    const ItemInfo info{poolType,
                        Math::RoundToInt(spawnLocation.x),
                        Math::RoundToInt(spawnLocation.y),
                        chosen,
                        TransportObject::netSpawnItemIndex,
                        NudgePoint(spawnLocation),
                        offset.x,
                        offset.y};
    // Launch comes first, as only then is the landing spot known that the message must name. It
    // gets the exact place, while the record holds the rounded one.
    const Ref<PickupItem> pickup = Launch(info, spawnLocation);
    if (isShared) SocketItem(AimedFromWholeUnits(info, pickup));
    return pickup;
}

void ItemSpawner::SpawnItem(const ItemInfo& itemInfo) {
    Launch(itemInfo, {static_cast<float>(itemInfo.x), static_cast<float>(itemInfo.y)}, true);
}

Ref<PickupItem> ItemSpawner::Launch(const ItemInfo& info, Vec2 origin, bool fromHost) {
    const Ref<PickupItem> pickup = GetCurrentItem(info.poolType);
    if (!pickup) return nullptr;
    const SpawnOptions& options = info.options;

    // It may still be lying somewhere, with its clip running or its report under way.
    pickup->Object().SetActive(false);
    pickup->Reset();
    pickup->isNetSent = false;
    // A pooled object takes the number of its new launch, so a late report about its former use no
    // longer matches it in PickupOut.
    pickup->netSpawnId = info.spawnIndex;
    pickup->heldByHost = fromHost;
    pickup->useLifeTime = options.useLifeTime || info.poolType == PoolType::SoulPowerup;
    if (const auto relic = pickup.As<ItemDrop>()) relic->itemID = options.otherValue;
    if (const auto arcana = pickup.As<SkillDrop>()) arcana->SetFromMarkedID(options.otherValue);

    pickup->SetPosition(origin);
    // The pickup counts as landed at its origin until a target is found below. If none is, these
    // values stand and it lies where it was dropped.
    pickup->finishedMoving = true;
    pickup->landingSpot = origin;
    if (options.randomizeSpawnLocation) {
        // The host's spot was free and clear of the teleporters on the host, and the guest takes it as it is: what
        // stands there on the guest's floor for the moment, as a gate that its own clock has yet to open or a wall
        // that the host's word has yet to break, would send it elsewhere.
        const bool followsHost = BattleServerManager::IsClient() && (fromHost || !IsMoney(info.poolType));
        // Unless the host has settled the spot, the point from GetRandomSpawnLocation is only a
        // wish, and RestingSpotNear looks for the real place around it. Money that a guest drops
        // of its own goes this way too.
        pickup->targetVector =
            followsHost ? origin + Vec2(info.tempXval, info.tempYval)
                        : RestingSpotNear(GetRandomSpawnLocation(origin, options.randomRange, options.useMinDist,
                                                                 {info.tempXval, info.tempYval}));
        if (pickup->targetVector != Vec2::Zero) {
            pickup->landingSpot = pickup->targetVector;
            pickup->SetInitDistance();
        }
    }
    pickup->Activate(options.disableActivationSFX);
    if (const auto coin = pickup.As<Gold>())
        coin->SetValue(ParseEnum<CoinType>(options.otherValue).value_or(CoinType::Bronze));
    if (options.randomizeMovement) Nudge(*pickup, info.posRandom);
    return pickup;
}

void ItemSpawner::SocketItem(const ItemInfo& itemInfo) {
    if (const auto self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::SetSpawnItemInfo(self, itemInfo.ToJson());
}

Vec2 ItemSpawner::GetRandomSpawnLocation(Vec2 spawnOrigin, float range, bool useMinDist, Vec2 sharedOffset) {
    // The draw is made even in a networked game and then dropped for the shared offset, so
    // useMinDist changes nothing there.
    const Vec2 drawn = useMinDist ? DistantOffset(range) : GetRandom(range, Random::Of(Purpose::Loot));
    const Vec2 point = spawnOrigin + (BattleServerManager::IsNetworked() ? sharedOffset : drawn);
    return Physics::OverlapPoint(point, ChaosCollisions::layerUpperWall) ? spawnOrigin : point;
}

void ItemSpawner::SpawnItemWithCount(PoolType poolType, Vec2 spawnLocation, int count, bool randomizedSpawnLocation,
                                     float randomRange) {
    for (int i = 0; i < count; ++i) SpawnItem(poolType, spawnLocation, {randomizedSpawnLocation, randomRange});
}

void ItemSpawner::SpawnItemBetweenMinMax(PoolType poolType, Vec2 spawnOrigin, int minCount, int maxCount) {
    SpawnItemWithCount(poolType, spawnOrigin, Random::Of(Purpose::Loot).Range(minCount, maxCount));
}

void ItemSpawner::SpawnItemWithChance(PoolType poolType, Vec2 spawnOrigin, float spawnChance) {
    // A chance of 0.25 needs a draw above 0.75.
    if (Random::Of(Purpose::Loot).Value() > 1 - spawnChance) SpawnItem(poolType, spawnOrigin);
}

void ItemSpawner::SpawnGoldValue(int value, Vec2 spawnOrigin, bool randomizeSpawnLocation, float spawnRange) {
    while (value > 0) {
        // A value of 12 comes out as two silver coins, 12 - 5 - 5 = 2, and then two bronze ones.
        // What is taken off is the value of the coin as launched.
        const CoinType type = value >= Gold::silverCoinValue ? CoinType::Silver : CoinType::Bronze;
        SpawnOptions options{randomizeSpawnLocation, spawnRange};
        options.otherValue = EnumName(type);
        const auto coin = SpawnItem(PoolType::Gold, spawnOrigin, options).As<Gold>();
        // Without a coin the value would not shrink and the loop would not end.
        if (!coin) return;
        value -= coin->value;
    }
}

void ItemSpawner::ReceivePickup(const PoolInfo& report) {
    const Ref<PickupItem> found = PickupOut(report);
    if (!found) return;
    for (Player* player : Roster::LivePlayers()) {
        if (player->playerID == report.givePlayerID) found->OnNetInteract(player);
    }
}

Ref<PickupItem> ItemSpawner::PickupOut(const PoolInfo& report) const {
    const ItemPoolEntry* pool = itemPoolDict.Find(report.poolType);
    if (!pool) return nullptr;
    const auto found = std::ranges::find_if(pool->itemArray, [&](const Ref<PickupItem>& pickup) {
        // The number alone would not do: an inactive pickup may still carry the one of its last
        // use.
        return pickup->Object().IsActive() && pickup->netSpawnId == report.spawnId;
    });
    return found == pool->itemArray.end() ? nullptr : *found;
}

Ref<PickupItem> ItemSpawner::HostsPickupOut(int spawnId) const {
    for (const auto& [kind, pool] : itemPoolDict) {
        for (const Ref<PickupItem>& pickup : pool.itemArray) {
            // A guest's own money is numbered from this device's counter, which may equal a number
            // of the host's; heldByHost tells the two apart.
            if (pickup->heldByHost && pickup->netSpawnId == spawnId && pickup->Object().IsActive()) return pickup;
        }
    }
    return nullptr;
}

void ItemRespawner::Bind(Fields& f) {
    f("itemType", itemType)("respawnTime", respawnTime)("useLifeTime", useLifeTime);
    f("randomizeMovement", randomizeMovement)("disableActivationSFX", disableActivationSFX);
}

void ItemRespawner::Update() {
    const auto bothPlayersAreIn = [] {
        const auto isIn = [](const Ref<Player>& player) { return player && player->IsActiveAndEnabled(); };
        return std::ranges::count_if(Roster::activePlayers, isIn) == maxPlayerCount;
    };
    // A guest gets these pickups through the host's messages instead, and a host waits until both
    // players are present and enabled. A game on one device passes straight on.
    if (BattleServerManager::IsClient() || (BattleServerManager::IsHost() && !bothPlayersAreIn())) return;
    if (currentItem && currentItem->Object().IsActive()) return;

    // Once the pickup is gone the flag is read and cleared in one go, so the stopwatch starts a
    // single time; later frames take the other branch until the time is up.
    if (std::exchange(itemExists, false)) {
        currentItem = nullptr;
        respawnStopwatchID = TimerService::Begin(respawnTime);
    } else if (TimerService::Check(respawnStopwatchID) && ItemSpawner::Instance()) {
        currentItem = ItemSpawner::Instance()->SpawnItem(itemType, Position(),
                                                         {.randomizeSpawnLocation = false,
                                                          .useLifeTime = useLifeTime,
                                                          .randomizeMovement = randomizeMovement,
                                                          .disableActivationSFX = disableActivationSFX});
        // Set even if SpawnItem gave none: the next frame then finds no active pickup, clears the
        // flag and waits another respawnTime before the next try.
        itemExists = true;
    }
}
