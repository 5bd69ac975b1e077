#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"

class Enemy;
class Entity;
struct TargetInfo;

// Makes a guest's enemy follow the host's: its place, name, target, state and health. The host spawns one for each of
// its enemies, and on each device it binds to the first enemy of that kind that has none. Destroying it destroys that
// enemy.
//
// Its messages are registered with their bodies in enemy_proxy.cpp.
class NetEnemyController : public NetBehaviour {
public:
    NET_HANDLES_MESSAGES;

    void OnStartServer() override;
    void OnStartClient() override;
    void Update() override;
    void OnDestroy() override;

    // `trackTarget`, for those who need no more of it than that.
    Ref<Entity> TrackedEntity() const;
    // Puts the guest's copy there at once, to glide on from.
    void PutCopyAt(Vec2 place);

    NET_SYNCED_VARIABLES;
    NET_SYNCED(bool, isP2Connect);
    NET_SYNCED(std::optional<std::string>, parentTrName);
    NET_SYNCED(Vec3, position);
    NET_SYNCED(std::string, hostEnemyName);
    NET_SYNCED(int, HealthValue);

    bool isTracked = false;
    // The kind of enemy to bind.
    std::string trackName;
    bool isTrackType = false;
    Ref<Enemy> trackTarget;

    static inline int enemyCount = 0;

private:
    void TryToBind();
    void BindTo(const Ref<Enemy>& enemy);
    void Lead();
    void SendNewTarget();
    void SendState();
    void KeepCopyAlive();
    void Follow();
    void OnHealthReceived();

    // A target and a state that arrived before the enemy was bound. The host's enemy may have been made and set to
    // work a moment before this device's, and a state that is missed, such as a summoning, would never be caught up.
    std::shared_ptr<TargetInfo> pendingTarget;
    std::string tempStateName;
    uint32_t tempDrawSeed = 0;
    struct BossPlan {
        int patternIndex = 0, skillIndex = 0;
        bool ultimate = false;
    };
    std::optional<BossPlan> tempBossPlan;
    std::optional<int> tempHostsChoice;
    Vec2 tempSurroundPlace;
    Ref<Entity> target;
    // What the host last sent of its enemy's place around the target.
    Vec2 surroundPlace;
    // Where the guest's copy was put last, on its way to the host's enemy.
    Vec2 followedPlace;
    // The host has reported a place of its enemy, or its health.
    bool placeHeard = false, healthHeard = false;
    // How long the host still waits for the binding to be confirmed.
    float downtimeToSpawn = 5.0f;
    // The confirmation has come, and the copy is yet to hear which state the host's enemy is in.
    bool stateOwed = false;
    // Until the next sign of life for the guest's copy.
    float keepAliveDue = 0;
};

// The names that the wire has always known these of its messages by.
inline constexpr std::pair<std::string_view, std::string_view> netEnemyControllerOldMessageNames[] = {
    {"DestroySelf", "DestorySelf"},  // as stored
    {"NetConnect", "NetConnent"},    // as stored
};
template <>
inline constexpr NetOldNames netOldNames<NetEnemyController>{{}, netEnemyControllerOldMessageNames};
