#pragma once

#include "core/entity/target_info.h"
#include "core/stats/stat_mod.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "net/records.h"
#include "relics/pickups/interact_prompt.h"

class Body;
class CircleCollider;
class Collider;
class Fields;
class Movement;
class Player;

// The base of whatever lies on the floor to be taken. It flies to its landing spot in an arc, may then home in on a
// player, and may vanish with time. Subclasses add what taking it does.
class PickupItem : public Component {
public:
    using PoolInfo = ::PoolInfo;

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerExit(Collider& other) override { BaseOnTriggerExit2D(other); }

    virtual void Activate(bool disableActivationSFX = false);
    // Puts it back into its pool.
    virtual void Disable();
    virtual void Reset();
    // The player has pressed the button at a pickup that asks for that.
    virtual void OnInteract(Player* player);
    // Gives it to the player. In two-device play this happens on both devices, once the report has arrived.
    virtual void OnNetInteract(Player*) {}

    // Begins the arc towards `targetVector`.
    void SetInitDistance();
    void ResetMovement();
    float LifeTimeRemaining() const;

    bool useLifeTime = true;
    float lifeTime = 10;
    int netSpawnId = 0;       // Names it on both devices; -1 in its pool.
    bool isNetSent = false;   // This device has claimed it, and no word has come of it yet.
    bool heldByHost = false;  // On a guest: the host's, which only the host's word of who took it takes away.
    int hostsTaker = -1;      // On a guest: the player whom the host's homes in on, as the host tells; -1 until then.
    bool requireInteract = false;

    bool autoPickup = true;  // Homes in on the nearest player in range.
    float autoPickupRange = 3;
    bool lockOnPlayer = false;
    bool increaseSpeedOverTime = false;
    float speedModifier = 3;

    bool finishedMoving = false;  // It has landed.
    bool stopMovementOnFall = false;
    float fallRadius = 0.25f;
    Vec2 targetVector;  // Moves along the arc while it flies.
    Vec2 landingSpot;   // Where it came, or comes, to the floor.
    Ref<Body> body;

protected:
    // The player whose hurt box or feet these are, if any.
    static Ref<Player> PlayerOf(const Collider& collider);
    TargetInfo NearestPlayer() const;
    Player* HandleInteractRequirement() const;
    void BaseOnTriggerExit2D(const Collider& collider);
    // Takes it at once or, in two-device play, reports it.
    void Claim(Player* player, PickupPool poolType, const std::string& id = {});
    // Reports it to both devices, once.
    void SocketSend(PickupPool poolType, const std::string& id, int playerID = 0);

    float autoPickupDelay = 0;  // From landing until it may home in.
    float autoPickupDelayTimer = 0;
    Ref<Movement> movement;
    Ref<Collider> itemFloorCollider;
    Ref<CircleCollider> pickupCollider;
    std::vector<Ref<Player>> players;  // Those who stand at it and could press the button.
    InteractPrompt prompt;
    float overheadPromptHeight = 3;

private:
    static constexpr float maxMovingTime = 1;
    // In real seconds: longer than a claim and its answer take over a slow link.
    static constexpr float claimAgainAfter = 1;

    void FlyArc();
    void Land();
    void HomeIn();
    // On the host, tells the guest once whom a pickup that locks on to a player homes in on.
    void TellWhomItHomesIn();

    int lifeStopwatchID = noTimer, movingStopwatchID = noTimer;
    float initXDistance = 0, initHeight = 0, simGrav = 0;
    bool finishedUpMove = false;
    TargetInfo targetPlayerInfo;
    bool homingTold = false;  // On the host: the guest has been told whom it homes in on.
    float claimedAt = 0;      // In real time.
    float currentSpeed = 0, originalSpeed = 0;
    NumVarStatMod speedUpOverTimeMod{"SpeedUpOverTime", 0, varStatDefaultPriority, VarStatModType::Override};
};
