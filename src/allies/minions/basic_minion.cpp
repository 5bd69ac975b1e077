/*
 * Holds what the summoned fighters share: set-up, choice of side, targeting, walking and
 * dismissal, which their states call on. Awake builds the state machine and enters its default
 * state; Start then reads what the creator has set, such as isEnemy, the skill and the duration,
 * so these must be in place by then. The side decides the hurt box names, the roster it joins and
 * the roster it attacks. Targets are sought around the owner, and a walk goes straight while the
 * way is clear and along a path when it is not.
 */
#include "allies/minions/basic_minion.h"

#include "allies/ally_draws.h"
#include "areaeffects/summon_bars.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/random_vector.h"
#include "core/util/shared.h"
#include "enemies/global_stats.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "level/pathfinding/pathfinder.h"
#include "player/player.h"

REGISTER_COMPONENT(BasicMinion);

void BasicMinion::Bind(Fields& f) {
    Entity::Bind(f);
    f("attackRadius", attackRadius)("followRange", followRange)("moveAudioID", moveAudioID);
    f("idleDistToParent", idleDistToParent)("maxDistToParent", maxDistToParent);
    f("destroyOnDeath", destroyOnDeath)("animFacingDirections", animFacingDirections);
}

void BasicMinion::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    InitFSM();
    // Entered here and not within InitFSM, so that a kind which overrides it can replace states
    // before one is entered.
    fsm->ChangeState(fsm->defaultStateName);
}

void BasicMinion::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<MinionIdleState>("Idle", this);
    fsm->AddState<FollowParentState>("FollowParent", this);
    fsm->AddState<MoveToEnemyState>("MoveToEnemy", this);
    fsm->AddState<MinionAttackState>("Attack", this);
    fsm->AddState<FrozenState>("Frozen", this);
    fsm->AddState<MinionHurtState>("Hurt", this);
    fsm->AddState<MinionDeadState>("Dead", this);
}

void BasicMinion::SetSkillInfo(std::string_view category, std::string_view id, int level, bool ultimate) {
    skillCategory = category;
    skillID = id;
    skillLevel = level;
    isUltimate = ultimate;
}

void BasicMinion::Start() {
    Entity::Start();
    SetAffiliation();
    PlaySpawnEffect(Position());
    SetSummonHealth(*health, startingHealth);
    // Only a timed summons gets a timer and bars. The timer comes first because the duration bar
    // is given its number.
    if (useSummonDuration) {
        durationStopwatchID = TimerService::Begin(summonDuration);
        healthBar = ShowSummonHealth(Object(), *health);
        durationBar = ShowSummonTime(Object(), durationStopwatchID);
    }
    if (isEnemy) BecomeHostile();
    // Passes on what SetSkillInfo stored; that method only keeps the values, so a call after this
    // point does not reach the attack from here.
    if (attack) attack->SetAttackInfo(skillCategory, skillID, skillLevel, isUltimate);
    // This draw and the next come from the same stream, so their order matters: two devices agree
    // only if both take the offset first.
    followOffset = Geometry::GetCirclePositionVector(16, draws().Range(0, 16)) * followRange;
    // The time between path plans, drawn for each minion, so that a group made together does not
    // keep planning in the same frame.
    requestPathStopwatch.SetDelay(draws().Range(0.5f, 1.0f));
}

// A collider takes its kind from its object's name, so each is told of the rename: a hostile minion's hurt box kept
// the ally's kind, and so met the hits that seek allies and none that seek enemies.
void BasicMinion::SetAffiliation() {
    const auto rename = [](SceneObject& object, std::string_view name) {
        object.SetName(std::string(name));
        for (const Ref<Collider>& collider : object.GetAll<Collider>()) collider->OnRenamed();
    };
    rename(*hurtBoxTransform, isEnemy ? GameNumbers::enemyHBStr : GameNumbers::allyHBStr);
    hurtBoxTransform->SetLayer(isEnemy ? "Enemy" : "Player");
    rename(*floorContact, isEnemy ? GameNumbers::enemyFCStr : GameNumbers::allyFCStr);
    // Joins the roster that the other side searches for targets.
    GroupList().push_back(Object());
}

void BasicMinion::BecomeHostile() {
    health->ignoreHurtVarStat.RemoveMod(Health::baseIgnoreMod);
    health->healthStat.AddMod(EnemyGlobalStatManager::healthMod);
    movement->moveSpeedStat.AddMod({"EnemyMinion", -0.3f, 10, VarStatModType::Multiplicative});
    Globals::SetOutlineColor(spriteRenderer, outlineColor);
}

ObjectList* BasicMinion::ParentSummonList() const {
    const Ref<Player> owner = parentTrans ? parentTrans->Get<Player>() : nullptr;
    return owner ? &owner->playerSummonsList : nullptr;
}

// Reads isEnemy at each call, while the names, layer and roster entry are settled once in Start.
// Changing the flag later would leave the two at odds.
ObjectList& BasicMinion::TargetList() const { return isEnemy ? Roster::allies : Roster::enemies; }

ObjectList& BasicMinion::GroupList() const { return isEnemy ? Roster::enemies : Roster::allies; }

void BasicMinion::Update() {
    // A dismissal that is queued but not yet entered counts as dying too, or the expired timer
    // would queue it again.
    const bool dying = IsInState("Dead") || fsm->QueuedStateName() == "Dead";
    if (useSummonDuration && !dying && TimerService::Check(durationStopwatchID)) DestroyMinion();
    Entity::Update();
}

void BasicMinion::DestroyMinion() { fsm->QueueChangeState("Dead"); }

void BasicMinion::PlaySpawnEffect(Vec2 position) { Player::SpawnAllyPortal(position, 0.75f); }

void BasicMinion::PlayMoveAudio() {
    if (moveAudioID.empty() || moveAudioStopwatch.IsRunning()) return;
    moveAudioStopwatch.SetIsRunning(true);
    Sounds::PlayAt(moveAudioID, Position());
}

TargetInfo BasicMinion::UpdateTargetInfo() {
    const TargetFilter filter{.excludeList = ParentSummonList()};
    // Two passes: first those within the owner's reach, 12 + 1 = 13 with the defaults, then the
    // one nearest to the minion within 2.5 * 12 = 30. The wider second range lets a minion that
    // has strayed up to 17 from its owner still reach any of the candidates.
    const ObjectList candidates = GetAllTargetsInRange(TargetList(), parentTrans->Position(), Leash(), filter);
    return closestTargetInfo = GetClosestTarget(candidates, Position(), 2.5f * maxDistToParent, filter);
}

bool BasicMinion::CanApproachTarget(Vec2 start, Vec2 target, float maxDist) const {
    // A path is searched for only when the straight line is blocked.
    return HasLineOfSight(start, target, maxDist, lineOfSightLayerMask) ||
           Pathfinder::GetPath(Pathfinder::connectedNodeMap, target, start, lineOfSightLayerMask);
}

bool BasicMinion::MoveToTargetOrFollowPath(Vec2 start, Vec2 target, float losRange, float moveToRadius,
                                           std::string_view moveAnimName) {
    if (HasLineOfSight(start, target, losRange, lineOfSightLayerMask)) {
        // Stopping the stopwatch while the way is clear means that a path is planned at once when
        // sight is lost, without waiting out the delay.
        requestPathStopwatch.SetIsRunning(false);
        if (!moveAnimName.empty()) PlayAnimOnFaceDirChange(moveAnimName, target, animFacingDirections, false);
        if (!movement->MoveToTarget(target, moveToRadius)) return false;
        FaceTarget(target, animFacingDirections);
        return true;
    }
    const bool replan = !requestPathStopwatch.IsRunning();
    if (replan) requestPathStopwatch.SetIsRunning(true);
    // Between plans with no path in hand it stands still, and the walk does not count as over.
    if (!replan && !followingPath) return false;
    const PathProgress progress = FindAndTraversePath(Pathfinder::connectedNodeMap, start, target, minNodeDist,
                                                      moveAnimName, false, animFacingDirections, replan);
    // In a frame that plans, anything but the lack of a path counts as following. In the other
    // frames only a walk still on its way does, so an arrival is reported there. The walk is over
    // when this turns false.
    followingPath = replan ? progress != PathProgress::NoPath : progress == PathProgress::OnTheWay;
    return !followingPath;
}

bool BasicMinion::HandleTeleportToPlayer(Vec2 position, bool forceMove) {
    if (!forceMove && Distance(Position(), position) <= teleportToPlayerRange) return false;
    // Shown before the move, while Position() is still the place it leaves.
    PlaySpawnEffect(Position());
    // The line from the owner's point to the random spot stops at walls, so the landing stays on
    // the owner's side of them.
    const Vec2 landing = SpaceQueries::GetLinecastVector(position, Randomize(position, 1, teleportDiff, 1, draws()),
                                                         lineOfSightLayerMask);
    // Put on the given point first, so that the body moves to the landing from there and not
    // across the whole distance from its old place.
    SetPosition(position);
    rigidbody2D->MoveTo(landing);
    PlaySpawnEffect(landing);
    return true;
}
