#include "net/enemy_proxy.h"

#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/level_loading.h"
#include "game/roster.h"

NET_SENDS(NetEnemyController, DestroySelf, ());
NET_SENDS(NetEnemyController, NetConnect, ());
NET_SENDS(NetEnemyController, SetEnemyPos, ());
NET_SENDS(NetEnemyController, SetNextState, (const std::string& stateName, uint32_t drawSeed, int volleysLoosed));
NET_SENDS(NetEnemyController, SetP2Connect, ());
NET_SENDS(NetEnemyController, SetSurroundPlace, (Vec2 offset));
NET_SENDS(NetEnemyController, SetTargetName,
          (float distance, const std::string& targetName, Vec3 targetPosition, Vec3 hurtBoxPosition,
           const std::string& hurtBoxName));

REGISTER_COMPONENT(NetEnemyController);

namespace {

constexpr std::string_view nobody = "null";

std::string NameOrNull(const SceneObject* object) { return object ? object->Name() : std::string(nobody); }
Ref<SceneObject> FindUnlessNull(const std::string& name) { return name == nobody ? nullptr : Scenes::Find(name); }

}  // namespace

void NetEnemyController::OnStartServer() { Manager()->GiveAuthority(*Identity(), NetOwner::Host); }

void NetEnemyController::OnStartClient() {
    HealthValue.onReceived = [this] {
        healthHeard = true;
        OnHealthReceived();
    };
    position.onReceived = [this] { placeHeard = true; };
    // A guest may still be leaving the last scene when the host's new floor sends its proxies; they would go with the
    // old scene, and the floor's enemies would stay unbound here, alive after the host has killed them. The host
    // removes each of its proxies itself, and all of them go with the connection.
    if (!IsServer()) Object().SurviveLoads();
}

void NetEnemyController::Update() {
    if (!Manager()) return;
    if (!isTracked) return TryToBind();
    IsServer() ? Lead() : Follow();
}

void NetEnemyController::OnDestroy() {
    if (trackTarget) trackTarget->DestroyObject();
}

Ref<Entity> NetEnemyController::TrackedEntity() const { return trackTarget; }

void NetEnemyController::PutCopyAt(Vec2 place) {
    if (IsServer() || !trackTarget) return;
    followedPlace = place;
    trackTarget->SetPosition(place);
}

// Both devices list their enemies in the same order, so the same two pair up.
void NetEnemyController::TryToBind() {
    // Not to an enemy of the scene that is going, nor before the new floor is peopled.
    if (trackName.empty() || (!IsServer() && IsChangingScene())) return;
    for (const ObjectList* list : {&Roster::enemies, &Enemy::unlisted}) {
        for (const Ref<SceneObject>& object : *list) {
            const Ref<Enemy> enemy = object ? object->Get<Enemy>() : nullptr;
            if (enemy && !enemy->netController && enemy->enemyTypeString == trackName) return BindTo(enemy);
        }
    }
}

void NetEnemyController::Lead() {
    if (!trackTarget) return Net::DestroySelf(this);
    KeepCopyAlive();
    if (!isP2Connect && (downtimeToSpawn -= Time::Delta()) < 0) return Net::DestroySelf(this);
    hostEnemyName = trackTarget->Name();
    Net::SetEnemyPos(this);
    if (trackTarget->currentSurroundPoint != surroundPlace)
        Net::SetSurroundPlace(this, surroundPlace = trackTarget->currentSurroundPoint);
    SendNewTarget();
    if (std::exchange(stateOwed, false)) SendState();
}

// The copy takes up the state that the host's enemy is in, with the seed that it drew from, once the binding is
// confirmed: the host's enemy may have set out on a roam or a summons before, of which no word went. It goes a frame
// after the confirmation, since a word that came before the guest had heard of it would be dropped there.
void NetEnemyController::SendState() {
    if (trackTarget->fsm->currentState)
        Net::SetNextState(this, trackTarget->fsm->CurrentStateName(), trackTarget->DrawSeed(), -1);
}

void NetEnemyController::SendNewTarget() {
    const TargetInfo& seen = trackTarget->closestTargetInfo();
    if (seen && seen.entity != target) {
        Net::SetTargetName(this, seen.distance, NameOrNull(seen.gameObject), seen.position, seen.hurtBoxPosition,
                           NameOrNull(seen.hurtBoxTransform));
    }
}

// The guest's copy waits three seconds for a sign of life before it goes. A word each frame from every proxy was most
// of what the host sent, and more than a slow, lossy link can carry: the guest then fell ever further behind.
void NetEnemyController::KeepCopyAlive() {
    constexpr float interval = 0.5f;
    if ((keepAliveDue -= Time::UnscaledDelta()) > 0) return;
    keepAliveDue = interval;
    Net::NetConnect(this);
}

void NetEnemyController::Follow() {
    constexpr float jumpFrom = 10, shareOfGap = 0.2f;
    if (!trackTarget) return;
    if (!hostEnemyName.Value().empty()) trackTarget->Object().SetName(hostEnemyName);
    trackTarget->fsm->isNetEnemy = true;
    trackTarget->RefreshNetTarget();
    // The copy glides from where it was last put, not from where its own states have since moved it on this device:
    // the boss's leaps, lines and chases ran on, and the copy drifted units from the host's enemy.
    const Vec2 there = position.Value().XY();
    followedPlace = Distance(followedPlace, there) > jumpFrom ? there : Lerp(followedPlace, there, shareOfGap);
    trackTarget->SetPosition(followedPlace);
}

void NetEnemyController::OnHealthReceived() {
    if (!trackTarget) return;
    trackTarget->health->SetCurrentHealthValue(HealthValue);
    if (HealthValue > 0) return;
    trackTarget->health->AnnounceDeathEvent(trackTarget);
    if (trackTarget->fsm->HasState("Dead")) trackTarget->fsm->QueueChangeState("Dead");
}

NET_COMMAND(NetEnemyController, SetP2Connect, ()) {
    self.isP2Connect = true;
    self.stateOwed = true;
}

NET_COMMAND(NetEnemyController, SetEnemyPos, ()) {
    if (self.trackTarget) self.position = self.trackTarget->Object().Position3();
}

// An object that is not there is named "null".
NET_RELAY(NetEnemyController, SetTargetName, GetTargetName,
          (float distance, const std::string& targetName, Vec3 targetPosition, Vec3 hurtBoxPosition,
           const std::string& hurtBoxName)) {
    if (self.IsServer()) {
        if (self.trackTarget) self.target = self.trackTarget->closestTargetInfo().entity;
        return;
    }
    const Ref<SceneObject> object = FindUnlessNull(targetName);
    self.target = object ? Entity::GetEntityFromObject(object) : nullptr;
    // Both players' hurt boxes have one name, so the target's own comes first.
    const Ref<SceneObject> hurtBox = self.target ? self.target->hurtBoxTransform : FindUnlessNull(hurtBoxName);
    const TargetInfo info{distance, targetPosition.XY(), hurtBoxPosition.XY(), self.target, hurtBox, object};
    if (self.trackTarget) return self.trackTarget->ReceiveNetTarget(info);
    self.pendingTarget = std::make_shared<TargetInfo>(info);
}

// The host's enemy has cleared its own, and may have found another since.
NET_RELAY(NetEnemyController, SetUnTargetName, GetNullTarget, ()) {
    self.target = nullptr;
    if (self.trackTarget && !self.IsServer()) self.trackTarget->ReceiveNetTarget({});
}

// With the seed of what the state draws, and how many volleys the state that it left made; -1 for none left, as when
// the copy takes up the state that the host's enemy is in as they are bound.
NET_RELAY(NetEnemyController, SetNextState, OnSetNextState,
          (const std::string& stateName, uint32_t drawSeed, int volleysLoosed)) {
    if (self.IsServer() || !self.isP2Connect) return;
    if (!self.trackTarget) {
        self.tempStateName = stateName;
        self.tempDrawSeed = drawSeed;
        return;
    }
    self.trackTarget->fsm->isNetEnemy = true;
    // Bound as the host's word of that state came, the copy is in it already: entering again would make twice what
    // it makes as it begins (a summons, a fan).
    if (volleysLoosed < 0 && self.trackTarget->fsm->CurrentStateName() == stateName) return;
    self.trackTarget->SeedDraws(drawSeed);
    self.trackTarget->hostVolleys = volleysLoosed;
    if (self.trackTarget->fsm->HasState(stateName)) self.trackTarget->CatchUpWithHost(stateName);
    if (!self.trackTarget->fsm->ChangeNetState(stateName))
        Log::Warning("{} cannot follow the host into its state {}", self.trackTarget->Name(), stateName);
    self.trackTarget->hostVolleys = -1;
}

NET_RELAY(NetEnemyController, SetTargetChange, GetTargetChange, (const std::string&)) {}

// The place around its target that the host's enemy holds, zero for none.
NET_RELAY(NetEnemyController, SetSurroundPlace, OnSurroundPlace, (Vec2 offset)) {
    if (self.IsServer()) return;
    (self.trackTarget ? self.trackTarget->currentSurroundPoint : self.tempSurroundPlace) = offset;
}
NET_COMMAND(NetEnemyController, DestroySelf, ()) { self.DestroyObject(); }

NET_REMOTE_CALL(NetEnemyController, NetConnect, ()) {
    if (self.trackTarget) self.trackTarget->delayNoConnectTime = Enemy::proxyGraceTime;
}

// A boss's choice of the skill to come, just before its word to move on to it (Boss::FollowHostsPlan).
NET_RELAY(NetEnemyController, SetBossPlan, OnBossPlan, (int patternIndex, int skillIndex, bool ultimate)) {
    if (self.IsServer() || !self.isP2Connect) return;
    if (!self.trackTarget) {
        self.tempBossPlan = NetEnemyController::BossPlan{patternIndex, skillIndex, ultimate};
        return;
    }
    const Ref<Boss> boss = self.trackTarget.As<Boss>();
    if (!boss || !boss->FollowHostsPlan(patternIndex, skillIndex, ultimate))
        throw WireError("the boss has no such skill to come");
}

// An elite's choice that only the host can make (MiniBoss::FollowHostsChoice), just before its word of the state.
NET_RELAY(NetEnemyController, SetHostsChoice, OnHostsChoice, (int choice)) {
    if (self.IsServer() || !self.isP2Connect) return;
    if (!self.trackTarget) {
        self.tempHostsChoice = choice;
        return;
    }
    const Ref<MiniBoss> elite = self.trackTarget.As<MiniBoss>();
    if (!elite || !elite->FollowHostsChoice(choice)) throw WireError("the elite makes no such choice");
}

// One that comes before the binding is of a look long past.
NET_RELAY(NetEnemyController, SetBossAim, OnBossAim,
          (uint32_t lookKey, int look, const std::string& targetName, Vec2 position, Vec2 hurtBoxPosition, Vec2 from)) {
    if (self.IsServer() || !self.trackTarget) return;
    const Ref<Boss> boss = self.trackTarget.As<Boss>();
    if (!boss) throw WireError("its enemy is no boss");
    boss->HearHostsAim(lookKey, look, targetName, position, hurtBoxPosition, from);
}

// After the bodies of the messages, which it runs for what came before the binding.
void NetEnemyController::BindTo(const Ref<Enemy>& enemy) {
    trackTarget = enemy;
    isTracked = true;
    enemy->netController = this;
    if (pendingTarget) enemy->ReceiveNetTarget(*pendingTarget);
    if (!IsServer()) {
        enemy->ReleaseSurroundPoint();
        enemy->currentSurroundPoint = tempSurroundPlace;
    }
    // Until the host's first report, the guest's copy stays where it is. A report that came before the binding stands:
    // the host sends a place only as it changes, and one of its enemies that has roamed and stopped would send no
    // other.
    if (IsServer() || !placeHeard) position = Vec3(enemy->Position());
    followedPlace = enemy->Position();
    // A count from before the binding belongs to no word.
    if (IsServer()) enemy->volleysOnLeaving = -1;
    Net::SetP2Connect(this);
    if (const auto plan = std::exchange(tempBossPlan, std::nullopt))
        NetBody<NetEnemyController, NetTag_OnBossPlan>::Run(*this, plan->patternIndex, plan->skillIndex,
                                                            plan->ultimate);
    if (const auto choice = std::exchange(tempHostsChoice, std::nullopt))
        NetBody<NetEnemyController, NetTag_OnHostsChoice>::Run(*this, *choice);
    if (!tempStateName.empty())
        NetBody<NetEnemyController, NetTag_OnSetNextState>::Run(*this, std::exchange(tempStateName, {}), tempDrawSeed,
                                                                -1);
    // A blow that the host's enemy took before the binding, which the host reports only as the health changes.
    if (!IsServer() && healthHeard) OnHealthReceived();
}
