#include "relics/pickups/pickup_item.h"

#include <utility>

#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/pickups/interact_prompt.h"

NET_SENDS(TransportObject, SetPickupItem, (const PoolInfo& pickup));
NET_SENDS(TransportObject, SetPickupHoming, (int spawnId, int playerID));

namespace {

// The arc: the pickup chases a point that rises over the first half of the way and sinks over the second.
constexpr float launchSpeed = 12, arcAcceleration = 10, arcClimbRate = 5, arcArrivalRadius = 0.02f;

bool IsDashing(const Player& player) {
    const auto skill = player.fsm->currentState.As<Player::SkillState>();
    return skill && skill->isDash;
}

}  // namespace

void PickupItem::Bind(Fields& f) {
    f("useLifeTime", useLifeTime)("lifeTime", lifeTime)("requireInteract", requireInteract);
    f("autoPickup", autoPickup)("autoPickupRange", autoPickupRange)("lockOnPlayer", lockOnPlayer);
    f("increaseSpeedOverTime", increaseSpeedOverTime)("speedModifier", speedModifier);
    f("stopMovementOnFall", stopMovementOnFall)("fallRadius", fallRadius);
}

void PickupItem::Awake() {
    body = Get<Body>();
    movement = Get<Movement>();
    if (movement) currentSpeed = originalSpeed = movement->moveSpeedStat.CurrentValue();
    itemFloorCollider = Find<Collider>("ItemFloorCollider");
    pickupCollider = Find<CircleCollider>("ItemHitBox");
}

void PickupItem::Activate(bool) {
    Object().SetActive(true);
    if (itemFloorCollider) itemFloorCollider->SetEnabled(true);
    movingStopwatchID = TimerService::Begin(maxMovingTime);
    if (useLifeTime) lifeStopwatchID = TimerService::Begin(lifeTime);
}

void PickupItem::Disable() {
    Reset();
    isNetSent = false;
    Object().SetActive(false);
}

void PickupItem::Reset() {
    ResetMovement();
    targetPlayerInfo = {};
    autoPickupDelayTimer = autoPickupDelay;
    netSpawnId = -1;
    heldByHost = false;
    hostsTaker = -1;
    homingTold = false;
    prompt.Hide();
    players.clear();
}

void PickupItem::ResetMovement() {
    if (!movement) return;
    movement->moveSpeedStat.RemoveMod(speedUpOverTimeMod);
    currentSpeed = movement->moveSpeedStat.CurrentValue();
    movement->EndMovement();
}

void PickupItem::OnInteract(Player* player) {
    if (player) Disable();
}

void PickupItem::Update() {
    if (useLifeTime && TimerService::Check(lifeStopwatchID)) return Disable();
    if (Player* player = HandleInteractRequirement()) OnInteract(player);
}

Player* PickupItem::HandleInteractRequirement() const {
    if (!requireInteract) return nullptr;
    for (const Ref<Player>& player : players) {
        if (!player) continue;
        if (InteractPrompt::IsAnsweredBy(*player)) return player;
        if (IsDashing(*player) && InteractPrompt::IsPressedBy(*player)) return player;
    }
    return nullptr;
}

void PickupItem::SetInitDistance() {
    initXDistance = std::abs(targetVector.x - Position().x) * 0.5f;
    initHeight = targetVector.y;
    simGrav = launchSpeed;
    finishedUpMove = finishedMoving = false;
}

void PickupItem::FixedUpdate() {
    if (!finishedMoving) {
        if (movement && !TimerService::Check(movingStopwatchID)) return FlyArc();
        Land();
    }
    if (autoPickupDelayTimer > 0) {
        autoPickupDelayTimer -= Time::Delta();
    } else if (autoPickup && movement) {
        HomeIn();
    }
}

void PickupItem::FlyArc() {
    if (stopMovementOnFall && !SpaceQueries::CheckCircle(Position(), fallRadius, ChaosCollisions::layerPit)) {
        if (itemFloorCollider) itemFloorCollider->SetEnabled(false);
        return Land();
    }
    movement->MoveToTarget(targetVector, arcArrivalRadius, simGrav);
    // It rises over the first half of the way across, and to the spot's height if that lies above: one that flies up
    // to a spot nearly straight above would otherwise fall back at once where it started.
    const bool rising = std::abs(targetVector.x - Position().x) > initXDistance || Position().y < initHeight;
    const float step = rising ? Time::Delta() : -Time::Delta();
    simGrav -= arcAcceleration * step;
    targetVector.y += arcClimbRate * step;
    finishedUpMove = finishedUpMove || !rising;
    if (finishedUpMove && Position().y < initHeight) Land();
}

void PickupItem::Land() {
    finishedMoving = true;
    if (movement) movement->EndMovement();
}

TargetInfo PickupItem::NearestPlayer() const {
    return Entity::GetClosestTarget(Roster::players, Position(), autoPickupRange, {.playerTagOnly = true});
}

void PickupItem::HomeIn() {
    if (heldByHost && lockOnPlayer) {
        // The host's coin goes to whom the host's goes. Each device sees the players a little apart, and one that
        // chose for itself could follow a player whom the host's never reached, for good, as only the host's word
        // takes it.
        Player* taker = hostsTaker >= 0 ? Roster::ActivePlayer(hostsTaker) : nullptr;
        if (!taker) return;
        if (!targetPlayerInfo) targetPlayerInfo = Entity::GetTargetInfoFromObject(&taker->Object());
    } else if (!lockOnPlayer || !targetPlayerInfo) {
        targetPlayerInfo = NearestPlayer();
    }
    if (!targetPlayerInfo && BattleServerManager::IsNetworked()) return;
    if (!targetPlayerInfo.hurtBoxTransform) {
        targetPlayerInfo = {};
        return ResetMovement();
    }
    TellWhomItHomesIn();
    if (increaseSpeedOverTime) {
        currentSpeed = Math::Clamp(currentSpeed + Time::Delta() * speedModifier, originalSpeed / 2, originalSpeed * 3);
        speedUpOverTimeMod->modValue = currentSpeed;
        movement->moveSpeedStat.AddMod(speedUpOverTimeMod);
    }
    movement->MoveToTarget(targetPlayerInfo.hurtBoxTransform->Position());
}

void PickupItem::TellWhomItHomesIn() {
    const auto self = BattleServerManager::Self();
    const Ref<Player> taker = targetPlayerInfo.gameObject ? targetPlayerInfo.gameObject->Get<Player>() : nullptr;
    if (!lockOnPlayer || netSpawnId < 0 || !taker || !self || !BattleServerManager::IsHost()) return;
    if (!std::exchange(homingTold, true)) Net::SetPickupHoming(self, netSpawnId, taker->playerID);
}

Ref<Player> PickupItem::PlayerOf(const Collider& collider) {
    const Ref<SceneObject> parent = collider.Object().Parent();
    return parent && collider.Tag() == "Player" ? parent->Get<Player>() : nullptr;
}

void PickupItem::BaseOnTriggerExit2D(const Collider& collider) {
    if (const Ref<Player> player = PlayerOf(collider)) {
        prompt.Leave(*player);
        RemoveFirst(players, player);
    }
}

void PickupItem::Claim(Player* player, PickupPool poolType, const std::string& id) {
    // One step can bring several contacts, of which the first has already taken it.
    if (!player || !Object().IsActive()) return;
    BattleServerManager::IsNetworked() ? SocketSend(poolType, id, player->playerID) : OnNetInteract(player);
}

void PickupItem::SocketSend(PickupPool poolType, const std::string& id, int playerID) {
    const auto self = BattleServerManager::Self();
    // The host says nothing of a claim that it refuses, as where its copy of the player had yet to come to the pickup,
    // or its own player took it first: one that no word has answered within a while is made again as the player still
    // meets the pickup, or meets it again.
    if (!self || (isNetSent && Time::Real() - claimedAt < claimAgainAfter)) return;
    isNetSent = true;
    claimedAt = Time::Real();
    Net::SetPickupItem(self, PoolInfo{poolType, id, netSpawnId, playerID});
}

float PickupItem::LifeTimeRemaining() const { return TimerService::GetRemainingTime(lifeStopwatchID); }
