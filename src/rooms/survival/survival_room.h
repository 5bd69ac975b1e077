#pragma once

#include <memory>
#include <optional>

#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Collider;
class EnemyFactory;
class Fields;
class HazardRoom;
class Player;
class RetractableWall;
class Room;
class Routine;
class SceneObject;
struct SurvivalPlan;
class Template;
struct Vec2;

// Which colliders set something off. What is left empty matches any.
struct TriggerEvent {
    bool CheckCollision(const Collider* collider) const;

    std::string targetName, targetTag;
    std::optional<Layer> targetLayer;
};

// One wave of a locked fight, and the trigger that begins it. The waves of a room follow each other by `order` behind
// the same gates, which open after the last one, or when all the players are dead.
class SurvivalRoom : public Component {
public:
    using SendInfo = SurvivalPlan;
    // The holders of each side's gate units: north, south, east and west.
    using Gates = std::array<Ref<SceneObject>, 4>;
    using Walls = std::vector<Ref<RetractableWall>>;

    static const ::Template* Template();
    // Whether any player is alive.
    static bool CheckPlayers();
    // On the host, the plan that it sent for its room at that place, of that turn.
    static std::optional<SendInfo> SentPlanAt(Vec2 place, int order);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Starts the wave. It locks the room, unless it takes over the gates and walls of the wave before.
    void Activate(const Gates* heldGates = nullptr, const Walls* wallScripts = nullptr);
    // Ends the wave as won, or as reset.
    void Disable(bool roomStatus, bool skipGateLogic = false);
    bool CheckSpawners() const;
    void ResetSurvivalRooms();
    void EnableNextRooms();

    // -- Gates: survival_gates.cpp

    void InstantiateWalls();
    void ToggleGates(bool enable) const;

    int order = 0;
    bool spawnTreasureChest = false;
    std::string treasureChestLootID = "TreasureChestSmall";

    bool roomCleared = false;
    bool triggered = false;
    int survivalRoomIndex = 0;  // The same on two devices.
    Ref<Room> roomScript;
    std::vector<Ref<EnemyFactory>> enemyFactories;
    std::vector<Ref<SurvivalRoom>> survivalRooms;  // All the waves of its room, in order.
    Walls retractableWalls;
    Gates gates;
    std::vector<TriggerEvent> triggerEvents;
    Ref<Player> targetPlayer;  // Who set it off.

    // A room has been won, and its gates open.
    static inline Event<> onSurvivalRoomClearEventHandlers;

private:
    static constexpr float checkPlayerStatusInterval = 1;
    // How long a guest waits for the host's plan before it asks again.
    static constexpr float planAskInterval = 1;

    void SendPlan();
    void FollowHost();
    void TakeHostsPlan();
    void TakeHostsStart();
    bool IsPlanFor(const SendInfo& plan) const;
    void AskAgainForPlan();
    void SocketSend() const;
    void ForgetStrays(EnemyFactory& factory) const;
    void Lock();
    void GatherPlayers() const;
    void Unlock(bool won);
    Routine PlayWinFX();

    bool gatesInstantiated = false;
    // On the host, what it drew and sent. A guest's room takes one plan only.
    std::shared_ptr<const SendInfo> sentPlan;
    bool planTaken = false;
    float planAskDue = planAskInterval;
    int intervalStopwatchID = noTimer;
    Ref<HazardRoom> hazardRoom;
    std::vector<Ref<HazardRoom>> hazardRoomList;  // Those that the waves so far have started.
    Ref<SceneObject> checkpointTrans;
};
