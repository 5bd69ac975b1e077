// How an enemy finds a target, chooses what to do about it, and gets there.

#include <bit>
#include <map>
#include <typeindex>

#include "core/entity/entity.h"
#include "core/entity/lines_by_turn.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/travel_states.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/clock.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "level/pathfinding/pathfinder.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "player/own_draws.h"

class BoolVarStatMod;
class NodeMap;

NET_SENDS(NetEnemyController, SetTargetName,
          (float distance, const std::string& targetName, Vec3 targetPosition, Vec3 hurtBoxPosition,
           const std::string& hurtBoxName));
NET_SENDS(NetEnemyController, SetUnTargetName, ());

namespace {

constexpr int surroundPointCount = 8;

std::map<std::type_index, BoolVarStat>& PreventSkillDict() {
    static std::map<std::type_index, BoolVarStat> stats;
    return stats;
}

// The offsets that nobody holds.
std::vector<Vec2>& SurroundPoints() {
    static std::vector<Vec2> points = [] {
        std::vector<Vec2> all;
        for (int i = 0; i < surroundPointCount; ++i)
            all.push_back(Geometry::GetCirclePositionVector(surroundPointCount, i));
        return all;
    }();
    return points;
}

// The line from an enemy to the target that it has just chosen in sight, which a state often asks about again at once,
// once it has chosen again, before anything has moved. The answer holds within the frame and physics step while
// both ends stand where they stood, to the bit.
class ClearSight {
public:
    void Note(const Enemy& enemy, Vec2 from, Vec2 to, LayerMask layers) {
        seen = {&enemy, Time::Frame(), Time::Step(), Bits(from), Bits(to), layers};
    }
    bool Holds(const Enemy& enemy, Vec2 from, Vec2 to, LayerMask layers) const {
        return seen.enemy == &enemy && seen.frame == Time::Frame() && seen.step == Time::Step() &&
               seen.from == Bits(from) && seen.to == Bits(to) && seen.layers == layers;
    }

private:
    static uint64_t Bits(Vec2 v) { return std::bit_cast<uint64_t>(v); }

    struct Line {
        const Enemy* enemy = nullptr;
        int frame = -1, step = -1;
        uint64_t from = 0, to = 0;
        LayerMask layers;
    } seen;
};

constinit ClearSight clearSight;

// Takes the enemies that have gone off a list of neighbours, and their numbers off its set: a number is never given
// again, so none of them could come back.
void ForgetFallen(Enemy::List& neighbours, std::unordered_set<int>& ids) {
    std::erase_if(neighbours, [&](const Ref<Enemy>& neighbour) {
        if (neighbour) return false;
        ids.erase(neighbour.InstanceId());
        return true;
    });
}

}  // namespace

// -- Targets

void Enemy::SetClosestTargetInfo(const TargetInfo& info) {
    if (BattleServerManager::IsClient() && needsNetProxy) return;
    if (netController && BattleServerManager::IsHost()) SendTarget(info);
    target = info;
}

void Enemy::SendTarget(const TargetInfo& info) const {
    if (!info) return Net::SetUnTargetName(netController);
    const Ref<SceneObject> hurtBox = info.hurtBoxTransform;
    const bool hasPath = hurtBox && hurtBox->Parent();
    Net::SetTargetName(netController, info.distance, info.gameObject ? info.gameObject->Name() : "null", info.position,
                       info.hurtBoxPosition,
                       hasPath ? Format("{0}/{1}", hurtBox->Parent()->Name(), hurtBox->Name()) : "null");
}

// The host sends a target when it chooses one; what the guest's copy aims at or walks to is where it stands now.
void Enemy::RefreshNetTarget() {
    if (target.gameObject)
        target = GetTargetInfoFromObject(target.gameObject, Distance(target.gameObject->Position(), Position()));
}

const TargetInfo& Enemy::UpdateTargetInfo(float rangeOverride, bool reqLOS) {
    if (BattleServerManager::IsClient() && needsNetProxy) {
        RefreshNetTarget();
        return target;
    }
    // One that is still behind its card can be given orders before it has joined a side.
    const ObjectList& candidates = targetGroup ? *targetGroup : Roster::allies;
    const Vec2 from = Position();
    const TargetInfo found =
        GetClosestTarget(candidates, from, rangeOverride > 0 ? rangeOverride : CurrentAlertRadius(),
                         {.playerTagOnly = onlyTargetPlayers,
                          .excludeTarget = &Object(),
                          .requireLOS = reqLOS,
                          .LOSLayerMask = lineOfSightLayerMask});
    if (reqLOS && found) clearSight.Note(*this, from, found.position, lineOfSightLayerMask);
    SetClosestTargetInfo(found);
    return target;
}

bool Enemy::HasTargetInfoLOS() const {
    if (!target) return false;
    const Vec2 from = Position();
    if (Distance(from, target.position) <= CurrentAlertRadius() &&
        clearSight.Holds(*this, from, target.position, lineOfSightLayerMask))
        return true;
    return HasLineOfSight(from, target.position, CurrentAlertRadius(), lineOfSightLayerMask);
}

void Enemy::FaceCurrentTarget(int validAxisCount) {
    if (target) FaceTarget(target.position, validAxisCount > 0 ? validAxisCount : animFacingDirections);
}

Vec2 Enemy::AimAtTarget() const { return target ? (target.hurtBoxPosition - HurtBoxPosition()).Normalized() : Vec2(); }

// -- Alerting

void Enemy::InitNearbyEnemyList() {
    for (auto other = Roster::enemies.rbegin(); other != Roster::enemies.rend(); ++other) {
        if (!*other || *other == &Object()) continue;
        if (Distance((*other)->Position(), Position()) >= alertNearbyEnemiesRadius) continue;
        if (Enemy* const neighbour = (*other)->Get<Enemy>()) {
            AddNearbyEnemyOnce(*neighbour);
            neighbour->AddNearbyEnemyOnce(*this);
        }
    }
}

void Enemy::AddNearbyEnemy(const Ref<Enemy>& enemy) {
    // A summoner that raises wave after wave would otherwise carry every wave that has fallen.
    ForgetFallen(nearbyEnemyList, nearbyEnemyIds);
    if (nearbyEnemyIds.insert(enemy.InstanceId()).second) nearbyEnemyList.push_back(enemy);
}

void Enemy::AddNearbyEnemyOnce(Enemy& enemy) {
    if (nearbyEnemyIds.insert(enemy.InstanceId()).second) nearbyEnemyList.emplace_back(&enemy);
}

void Enemy::BecomeAlerted() {
    if (!alerted) RandomizeExtraSkillCDs();
    alerted = true;
}

void Enemy::AlertNearbyEnemies(bool setAlert, bool callExitTransitions) {
    if (UpdateTargetInfo(maxAlertDistance).gameObject) {
        ForgetFallen(nearbyEnemyList, nearbyEnemyIds);
        for (auto entry = nearbyEnemyList.rbegin(); entry != nearbyEnemyList.rend(); ++entry) {
            Enemy* const neighbour = *entry;
            if (!neighbour || neighbour->alerted || !neighbour->canAlertOthers) continue;
            if (!neighbour->IsInState("Idle") && !neighbour->IsInState("GoBack")) continue;
            neighbour->SetClosestTargetInfo(target);
            neighbour->BecomeAlerted();
        }
    }
    if (setAlert) BecomeAlerted();
    const std::string& state = fsm->CurrentStateName();
    if (callExitTransitions && useExitTransitions && (state == "Idle" || state == "GoBack")) HandleExitTransitions();
}

// -- Choosing

void Enemy::ChangeStateOrDefault(std::string_view stateName) {
    fsm->ChangeState(fsm->HasState(stateName) ? stateName : fsm->defaultStateName);
}

void Enemy::HandleExitTransitions(bool setAlert) {
    if (!useExitTransitions) return;
    if (!alerted && canAlertOthers) AlertNearbyEnemies(false);
    if (setAlert) alerted = true;
    UpdateTargetInfo();
    if (GoBackOrChase()) return;

    hasLOS = HasTargetInfoLOS();
    if (HandleExtraSkills(hasLOS)) return;
    if (surroundTarget && fsm->HasState("Surround") && !IsInState("Surround") && target.distance <= surroundRadius) {
        fsm->ChangeState("Surround");
    } else if (hasLOS && target.distance <= attackRadius && fsm->HasState("Attack")) {
        fsm->ChangeState("Attack", true);
    } else {
        fsm->ChangeState(fsm->defaultStateName);
    }
}

bool Enemy::GoBackOrChase() {
    if (!target) {
        ChangeStateOrDefault(CanMove() ? "GoBack" : fsm->defaultStateName);
        return true;
    }
    const Ref<ChaseState> chase = CanMove() ? fsm->GetState<ChaseState>("Chase") : nullptr;
    if (!chase || chase->IsAtTarget()) return false;
    fsm->ChangeState("Chase");
    return true;
}

bool Enemy::HandleExtraSkills(bool lineOfSight, bool updateTarget, bool updateLOS) {
    if (enemySkillUseInProgress || !CanUseSkills()) return false;
    if (updateTarget) UpdateTargetInfo();
    if (updateLOS) lineOfSight = HasTargetInfoLOS();
    if (!target) return false;

    // Each skill's rules lie on its own state, far from the others': all are asked for before the first is read, and
    // noted for the actor before this one to ask for at the next frame.
    ActorTurns& turns = ActorUpdateTurns();
    const size_t turn = turns.Taken();
    turns.Note(turn, skillChoices.data());
    for (const Ref<SkillState>& skill : skillChoices) {
        if (const SkillState* state = skill.Get()) {
            state->AskAheadForRules();
            state->NoteRules(turns, turn);
        }
    }
    currentPrioritySkill = nullptr;
    for (const Ref<SkillState>& skill : skillChoices) {
        // IsReady comes last, as it may search the room and start a short cooldown.
        if (!skill->Suits(target.distance, lineOfSight) || !skill->IsReady()) continue;
        if (!currentPrioritySkill || skill->priorityLevel > currentPrioritySkill->priorityLevel)
            currentPrioritySkill = skill;
    }
    return currentPrioritySkill && currentPrioritySkill->Transition(false);
}

// Only the host's enemy chooses its skills by them, and an enemy may be alerted between the draws of a state that its
// copy shares: on two devices they come from this device's own draws.
void Enemy::RandomizeExtraSkillCDs(float min, float max) {
    const float delay = OwnDraws().Range(min, max);
    for (const Ref<SkillState>& skill : skillChoices) {
        if (skill->IsReady()) skill->StartCooldown(delay);
    }
}

void Enemy::OfferSkill(const std::string& skillID, SkillState* skill) {
    if (skill) {
        availableSkills[skillID] = skill;
    } else {
        availableSkills.erase(skillID);
    }
    skillChoices = availableSkills.Values();
}

void Enemy::WithdrawSkills() {
    availableSkills.clear();
    skillChoices.clear();
}

void Enemy::PreventSkills(const std::type_info& enemyClass, const BoolVarStatMod& mod, bool status) {
    PreventSkillDict()[enemyClass].Modify(mod, status);
}

bool Enemy::CanUseSkills() const {
    const auto prevented = PreventSkillDict().find(typeid(*this));
    return prevented == PreventSkillDict().end() || !prevented->second.CurrentValue();
}

// -- Moving

bool Enemy::CanApproachTarget(Vec2 start, Vec2 end, float maxDistance, LayerMask losMask, NodeMap& map) {
    return HasLineOfSight(start, end, maxDistance, losMask) || Pathfinder::GetPath(map, end, start, losMask);
}

bool Enemy::MoveToTargetOrFollowPath(bool chasingTarget, Vec2 start, Vec2 end, float losRange, float moveToRadius,
                                     std::string_view moveAnimName, bool faceTarget) {
    return HasLineOfSight(start, end, losRange, lineOfSightLayerMask)
               ? WalkStraight(chasingTarget, end, moveToRadius, moveAnimName, faceTarget)
               : WalkPath(chasingTarget, start, end, moveAnimName, faceTarget);
}

bool Enemy::WalkStraight(bool chasingTarget, Vec2 end, float moveToRadius, std::string_view moveAnimName,
                         bool faceTarget) {
    TimerService::Stop(requestPathStopwatchID);
    followingPath = false;
    PlayAnimOnFaceDirChange(moveAnimName, end, animFacingDirections, faceTarget);
    if (chasingTarget && HandleExtraSkills(true)) return true;
    if (!movement->MoveToTarget(end, moveToRadius)) return false;

    if (faceTarget) FaceTarget(end, animFacingDirections);
    if (!chasingTarget) {
        fsm->ChangeState(fsm->defaultStateName);
    } else {
        ChangeStateOrDefault(surroundTarget && fsm->HasState("Surround") ? "Surround" : "Attack");
    }
    return true;
}

bool Enemy::WalkPath(bool chasingTarget, Vec2 start, Vec2 end, std::string_view moveAnimName, bool faceTarget) {
    if (chasingTarget && HandleExtraSkills(false)) return true;
    const bool startNew = TimerService::Check(requestPathStopwatchID);
    if (startNew) {
        requestPathStopwatchID = TimerService::Begin(requestPathTime);
    } else if (!followingPath) {
        return false;
    }

    const PathProgress progress = FindAndTraversePath(*traversableNodeMap, start, end, minNodeDist, moveAnimName,
                                                      faceTarget, animFacingDirections, startNew);
    followingPath = startNew ? progress != PathProgress::NoPath : progress == PathProgress::OnTheWay;
    if (followingPath) return false;

    if (!chasingTarget) {
        fsm->ChangeState(fsm->defaultStateName);
    } else if (startNew) {
        ChangeStateOrDefault("GoBack");
    } else {
        HandleExitTransitions(true);
    }
    return true;
}

Vec2 Enemy::GetSurroundPoint() {
    // A guest's copy has the place that the host's enemy took, and takes none of its own device's.
    if (fsm->isNetEnemy) return currentSurroundPoint;
    std::vector<Vec2>& free = SurroundPoints();
    if (!target || free.empty()) return currentSurroundPoint;
    const Vec2 toTarget = target.position - Position();
    const auto farness = [=](Vec2 offset) { return (toTarget + offset).LengthSquared(); };
    const Vec2 best = *std::ranges::min_element(free.rbegin(), free.rend(), {}, farness);
    if (farness(best) < farness(currentSurroundPoint)) {
        ReleaseSurroundPoint();
        RemoveFirst(free, best);
        currentSurroundPoint = best;
    }
    return currentSurroundPoint;
}

void Enemy::ReleaseSurroundPoint() {
    if (fsm->isNetEnemy) return;
    if (currentSurroundPoint != Vec2::Zero) SurroundPoints().push_back(std::exchange(currentSurroundPoint, {}));
}
