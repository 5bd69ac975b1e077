#pragma once

#include "engine/net/net_behaviour.h"

class Enemy;
class Entity;
struct TargetInfo;

// Makes a guest's enemy follow the host's: its place, name, target, state and health. The host spawns one for each of
// its enemies, and on each device it binds to the first enemy of that kind that has none. Destroying it destroys that
// enemy.
class NetEnemyController : public NetBehaviour {
public:
    void OnStartServer() override;
    void OnStartClient() override;
    void Update() override;
    void OnDestroy() override;

    // `trackTarget`, for those who need no more of it than that.
    Ref<Entity> TrackedEntity() const;
    // Puts the guest's copy there at once, to glide on from.
    void PutCopyAt(Vec2 place);

    Synced<bool> isP2Connect{this};
    Synced<std::optional<std::string>> parentTrName{this};
    Synced<Vec3> position{this};
    Synced<std::string> hostEnemyName{this};
    Synced<int> HealthValue{this};

    bool isTracked = false;
    // The kind of enemy to bind.
    std::string trackName;
    bool isTrackType = false;
    Ref<Enemy> trackTarget;

    static inline int enemyCount = 0;

    NET_COMMAND(SetP2Connect);
    NET_COMMAND(SetEnemyPos);
    // An object that is not there is named "null".
    NET_RELAY(SetTargetName, GetTargetName, float distance, const std::string& targetName, Vec3 targetPosition,
              Vec3 hurtBoxPosition, const std::string& hurtBoxName);
    NET_RELAY(SetUnTargetName, GetNullTarget);
    // With the seed of what the state draws, and how many volleys the state that it left made; -1 for none left, as
    // when the copy takes up the state that the host's enemy is in as they are bound.
    NET_RELAY(SetNextState, OnSetNextState, const std::string& stateName, uint32_t drawSeed, int volleysLoosed);
    NET_RELAY(SetTargetChange, GetTargetChange, const std::string& name);
    // The place around its target that the host's enemy holds, zero for none.
    NET_RELAY(SetSurroundPlace, OnSurroundPlace, Vec2 offset);
    NET_COMMAND(DestorySelf);
    NET_REMOTE_CALL(NetConnent);
    // A boss's choice of the skill to come, just before its word to move on to it (Boss::FollowHostsPlan).
    NET_RELAY(SetBossPlan, OnBossPlan, int patternIndex, int skillIndex, bool ultimate);
    // Where a boss saw its target, at one of its looks (Boss::HearHostsAim).
    NET_RELAY(SetBossAim, OnBossAim, uint32_t lookKey, int look, const std::string& targetName, Vec2 position,
              Vec2 hurtBoxPosition, Vec2 from);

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
    std::shared_ptr<TargetInfo> tempTargetinfo;
    std::string tempStateName;
    uint32_t tempDrawSeed = 0;
    struct BossPlan {
        int patternIndex = 0, skillIndex = 0;
        bool ultimate = false;
    };
    std::optional<BossPlan> tempBossPlan;
    Vec2 tempSurroundPlace;
    Ref<Entity> target;
    // What the host last sent of its enemy's place around the target.
    Vec2 surroundPlace;
    // Where the guest's copy was put last, on its way to the host's enemy.
    Vec2 followedPlace;
    // The host has reported a place of its enemy.
    bool placeHeard = false;
    // How long the host still waits for the binding to be confirmed.
    float downtimeToSpaw = 5.0f;
    // The confirmation has come, and the copy is yet to hear which state the host's enemy is in.
    bool stateOwed = false;
    // Until the next sign of life for the guest's copy.
    float keepAliveDue = 0;
};
