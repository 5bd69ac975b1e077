/*
 * Runs a rival caster as a set of named states that hand over to one another through the state
 * machine. Chase is the hub: it picks an arcana, a dash, a side step or the slashes by distance,
 * readiness and line of sight, and GoBack and Idle take over once the target is lost. States clear
 * their ready flags and start timers, and HandleCooldowns sets the flags again from Update. A dash
 * needs its direction written to `movement->dashVector` before the Dash state begins, which
 * CalculateDashVector and DashOverPits do. Start moves the whole object to the players' side when
 * `targetEnemyGroup` is set.
 */
#include "enemies/uniques/contestant.h"

#include "areaeffects/air/tornado.h"
#include "attacks/projectiles/air/sword_throw.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "level/pathfinding/pathfinder.h"
#include "ui/hud/world_bars.h"

const ::Template* Contestant::Template() { return ::Template::Find("Enemies/Contestant"); }

REGISTER_ENEMY(Contestant);

namespace {

SKILL_LEVELS(SlashLevel, first, second, third);
READS_SKILL_LEVELS("WindSlashBasic", SlashLevel);

constexpr float soundRange = 24;
// The stretch of a dash that LandingIsClear tests for pits. The ground nearer than 4.8 is left
// untested on purpose of the dash: it may pass over a pit there, as long as it does not come down
// in one.
constexpr float dashLandingNear = 4.8f, dashLandingFar = 6.3f;

void PlaySound(std::string_view id, Vec2 at) { Sounds::PlayAudioWithDistance(id, at, nullptr, soundRange); }

}  // namespace

class Contestant::ContestantIdleState : public State<Contestant, Enemy::IdleState> {
public:
    using State::State;

    // The base update may already have left Idle, for instance for a target. Following is looked
    // at only while Idle still holds, as TrackFollowTransform changes state itself and would
    // override that choice.
    void Update() override {
        IdleState::Update();
        if (parent->IsInState("Idle")) parent->TrackFollowTransform();
    }
};

class Contestant::ContestantChaseState : public State<Contestant, Enemy::ChaseState> {
public:
    using State::State;

    void OnEnter() override {
        parent->alerted = true;
        parent->PlayFacing("Run");
        // Drawn once for the whole chase and compared with `avoidPercentage` in CloseIn, so the
        // dashes of one chase keep to one manner instead of changing from frame to frame.
        calculatedAvoidance = parent->Draws().Range(0.0f, 1.0f);
        chaseTimer.Begin(maxChaseTime);
    }

    void Update() override {
        const TargetInfo& target = parent->UpdateTargetInfo(parent->escapeRadius);
        // A target without a hurt box counts as lost too, and each branch here returns at once, so
        // that nothing further acts for a state that has been left.
        if (!target || !target.hurtBoxTransform) return fsm->ChangeState("GoBack");
        if (parent->HandleExtraSkills(true)) return;
        const Vec2 here = parent->Position();
        // Both must hold: within `alertRadius` and no wall between. A target close by but behind a
        // wall is reached by the path finder instead of being run at directly.
        const bool near = target.distance < parent->alertRadius &&
                          HasLineOfSight(here, target.position, parent->maxAlertDistance, parent->lineOfSightLayerMask);
        if (near) return CloseIn(target);
        FollowPath(target);
    }

    float distanceToTarget = 0;
    float maxChaseTime = 1;
    float deviateTime = 0.3f;
    StateTimer chaseTimer{*this}, deviateTimer{*this};
    Vec2 deviationDirection, deviationOffset;
    float avoidPercentage = 0.3f;
    float calculatedAvoidance = 0;
    bool avoid = false;

private:
    // Dodges a shot of the players' that comes near: with the tornado if it can, else by dashing away from it.
    bool AvoidProjectiles() {
        // Colliders of all layers come back from the query, so the cap bounds the parent and
        // component lookups of a frame. A shot that lies past the tenth result is not considered
        // in that frame.
        constexpr size_t projectileCheck = 10;
        auto nearby =
            Physics::OverlapCircleAll(parent->Position(), parent->alertRadius * 0.5f, LayerMask::Everything());
        if (nearby.size() > projectileCheck) nearby.resize(projectileCheck);
        for (const Ref<Collider>& collider : nearby) {
            // The players' shots, and its own, whose numbers come from the players' rows too.
            const Ref<SceneObject> holder = collider ? collider->Object().Parent() : nullptr;
            const Ref<Projectile> otherProjectile = holder ? holder->Get<Projectile>() : nullptr;
            if (!otherProjectile || !otherProjectile->attackBox || !otherProjectile->attackBox->atkInfo) continue;
            if (!Contains(otherProjectile->attackBox->atkInfo->skillCategory, playerCategory)) continue;
            // The comma makes the function return true after the change of state, which tells
            // CloseIn to stop there.
            if (parent->tornadoReady) return fsm->ChangeState("Tornado"), true;
            // Passing false aims away from the shot. If that dash would come down in a pit, the
            // loop goes on and may try again with another shot, with a new swerve.
            if (parent->dashAvailable && parent->CalculateDashVector(false, holder))
                return fsm->ChangeState("Dash"), true;
        }
        return false;
    }

    void CloseIn(const TargetInfo& target) {
        // Drops the wait left from path following, so that once sight is lost FollowPath plans
        // afresh instead of keeping to an old path until `requestPathTime` is over.
        parent->requestPathStopwatchID = noTimer;
        if (AvoidProjectiles()) return;
        if (!run->deviatePath) parent->PlayAnimOnFaceDirChange("Run", target.position, 4);
        distanceToTarget = target.distance;
        const float d = distanceToTarget;
        // The order decides where ranges overlap. With the default ranges, a target at 2 draws the
        // tornado first, and one at 5.5 draws the fireball before the sword throw, which is left
        // for when the fireball is cooling down or the target is between 6 and 8 away.
        if (d < parent->useTornadoRange && parent->tornadoReady) return fsm->ChangeState("Tornado");
        if (d < parent->useFireBallMaxRange && parent->fireballReady) return fsm->ChangeState("Fireball");
        if (parent->useSwordThrowMinRange < d && d < parent->useSwordThrowMaxRange && parent->swordThrowReady)
            return fsm->ChangeState("SwordThrow");
        // The result is passed as `dashingTowards`, so true means closing in: a draw of 0.5 is
        // above 0.3 and dashes towards the target, while a draw of 0.2 dashes away from it.
        avoid = calculatedAvoidance > avoidPercentage;
        // CalculateDashVector comes last in the condition because it draws random numbers and
        // overwrites the dash vector, which is wanted only when a dash is otherwise possible.
        if (d > 2 * parent->attackRadius && parent->dashAvailable && parent->CalculateDashVector(avoid))
            return fsm->ChangeState("Dash");

        const Vec2 here = parent->Position();
        if (run->deviatePath && !deviateTimer.Done()) {
            // The goal is set from the present position each frame, so it moves along ahead of the
            // enemy. The side step therefore ends by `deviateTimer`, not by arriving.
            parent->movement->MoveToTarget(here + deviationOffset);
            parent->PlayAnimOnFaceDirChange("Run", here + deviationOffset, 4);
            return;
        }
        // True just on the first frame after a side step. Restarting the chase timer there gives a
        // full `maxChaseTime` of direct running before the next one.
        if (std::exchange(run->deviatePath, false)) chaseTimer.Begin(maxChaseTime);
        if (parent->movement->MoveToTarget(target.position, parent->attackRadius)) return fsm->ChangeState("Attack");
        if (!chaseTimer.Done()) return;
        // Now and then it steps aside, so that it does not come on in a straight line.
        deviateTimer.Begin(deviateTime);
        // Whole steps on each axis, so the offset may be diagonal or straight. It may also be (0,
        // 0), in which case the enemy pauses for `deviateTime`.
        const auto step = [this] { return static_cast<float>(parent->Draws().Range(-1, 2)); };
        deviationOffset = {step(), step()};
        parent->movement->EndMovement();
        run->deviatePath = true;
    }

    void FollowPath(const TargetInfo& target) {
        // Tried before any path step. When it returns true the dash is already queued, and walking
        // on in the same frame would move the enemy towards the pit.
        if (parent->DashOverPits()) {
            parent->requestPathStopwatchID = noTimer;
            return;
        }
        // A new path is planned once per `requestPathTime`; in the frames between, the same call
        // just follows the path it has.
        const bool replan = TimerService::Check(parent->requestPathStopwatchID);
        if (replan) parent->requestPathStopwatchID = TimerService::Begin(parent->requestPathTime);
        const auto progress = parent->FindAndTraversePath(*parent->traversableNodeMap, parent->Position(),
                                                          target.position, parent->minNodeDist, "Run", true, 4, replan);
        if (progress == PathProgress::NoPath) return fsm->ChangeState("GoBack");
        parent->followingPath = progress == PathProgress::OnTheWay;
        if (progress == PathProgress::Arrived) parent->HandleExitTransitions();
    }
    // What each run of it begins without.
    struct Run {
        bool deviatePath = false;
    };
    Fresh<Run> run{*this};
};

class Contestant::ContestantGoBackState : public State<Contestant, Enemy::GoBackState> {
public:
    using State::State;

    void OnEnter() override {
        parent->PlayFacing("Run");
        parent->requestPathStopwatchID = noTimer;
    }

    void Update() override {
        parent->TrackFollowTransform();
        if (!parent->IsInState("GoBack")) return;
        // Anyone within `alertRadius` breaks off the return. That is tighter than the
        // `escapeRadius` Chase uses to let go, so a target between the two does not make it swing
        // back and forth between the states.
        if (parent->UpdateTargetInfo(parent->alertRadius)) return parent->HandleExitTransitions();
        const Vec2 here = parent->Position(), home = parent->destinationVector;
        bool arrived = false;
        if (HasLineOfSight(here, home, 999, parent->lineOfSightLayerMask)) {
            if (parent->DashOverPits()) return;
            arrived = parent->movement->MoveToTarget(home);
            if (!arrived) parent->PlayAnimOnFaceDirChange("Run", home, 4);
        } else {
            if (parent->DashOverPits()) return;
            const bool replan = TimerService::Check(parent->requestPathStopwatchID);
            if (replan) parent->requestPathStopwatchID = TimerService::Begin(parent->requestPathTime);
            const auto progress = parent->FindAndTraversePath(*parent->traversableNodeMap, here, home,
                                                              parent->minNodeDist, "Run", true, 4, replan);
            // Having no path counts as arriving as well. Otherwise an enemy whose home cannot be
            // reached would stay in this state, asking for a path again and again.
            arrived = progress != PathProgress::OnTheWay;
        }
        if (!arrived) return;
        parent->movement->EndMovement();
        // Here it stays in GoBack while standing still, so this update goes on looking for a
        // target and for the object it follows without passing through Idle.
        if (parent->forceChaseState) return PlayDirSimple(parent->anim, "IdleDown");
        fsm->ChangeState("Idle");
    }
};

// Two slashes of wind, the second harder; it may break off the second into an arcana that is ready.
class Contestant::AttackState : public State<Contestant> {
public:
    using State::State;

    void OnEnter() override {
        const TargetInfo& target = parent->UpdateTargetInfo(parent->escapeRadius);
        if (!target) return fsm->ChangeState("GoBack");
        // Begun by hand after the target check, as the field is declared with `AsItBegins`. Until
        // this line `slash1` must not be relied on for the new run.
        slashes.Begin();
        parent->FaceTarget(target.position, 4);
        parent->PlayFacing("Slash1");
        PlaySound("LightSlash", parent->Position());
        // The first slash uses the second level's row. Update raises it to the third for the
        // heavier blow, on the same attack and without setting the category again.
        if (parent->attack) parent->attack->SetAttackInfo(parent->ArcanaCategory(), "WindSlashBasic", 2);
        parent->movement->EndMovement();
    }

    // `slash1` tells which clip the time belongs to. At 0.6 of the first clip the second starts;
    // from 0.6 to 0.9 of the second an arcana may cut in; from 0.9 on the attack is over.
    void Update() override {
        const float t = GetAnimTime(parent->anim);
        if (t >= 0.6f && !slashes->slash1) {
            slashes->slash1 = true;
            parent->PlayFacing("Slash2");
            if (parent->attack) parent->attack->ChangeAttackInfoLevel(3);
            PlaySound("HeavySlash", parent->Position());
        } else if (slashes->slash1 && t >= 0.6f && t < 0.9f) {
            const TargetInfo& target = parent->UpdateTargetInfo(parent->escapeRadius);
            if (!target) return fsm->ChangeState("GoBack");
            parent->FaceTarget(target.position, 4);
            // These follow readiness alone, without the distance limits of CloseIn, and in another
            // order: the sword first and the tornado last.
            if (parent->swordThrowReady) return fsm->ChangeState("SwordThrow");
            if (parent->fireballReady) return fsm->ChangeState("Fireball");
            if (parent->tornadoReady) return fsm->ChangeState("Tornado");
        } else if (slashes->slash1 && t >= 0.9f) {
            parent->HandleExitTransitions();
        }
    }

    void OnExit() override { parent->movement->EndMovement(); }

    float distanceToTarget = 0;
    // Of one run, which begins once it has a target.
    struct Slashes {
        bool slash1 = false;
    };
    Fresh<Slashes> slashes{*this, Fresh<Slashes>::AsItBegins{}};
};

// Darts along the dash direction, over pits too.
class Contestant::DashState : public State<Contestant> {
public:
    using State::State;

    // Expects `movement->dashVector` to be set by whoever asked for the dash. The charge is spent
    // at the start, so a dash that is cut short still costs one.
    void OnEnter() override {
        parent->dashAvailable = false;
        --parent->dashCharges;
        const Vec2 direction = parent->movement->dashVector;
        parent->FaceTarget(parent->Position() + direction, 4);
        parent->PlayFacing("Dash");
        PlaySound("StandardDash", parent->Position());
        // The dust flies back the way it came from.
        if (parent->dustEmitter) {
            const float angle = Geometry::Vector3AngleWithPivot(Vec3::Up, {}, Vec3(direction.x, -direction.y, 0));
            parent->dustEmitter->EmitDirBurst(17, angle);
        }
        const Vec2 facing = GetFacingDirectionVector(parent->facingDirection);
        const bool wallAhead = !SpaceQueries::CheckLine(
            parent->HurtBoxPosition(), parent->HurtBoxPosition() + facing * 2, ChaosCollisions::layerAllWall);
        DashAirBurst::Spawn(parent->HurtBoxPosition(), facing, !wallAhead);
        // With this collider off the dash can cross a pit's edge. OnExit turns it on again, so it
        // is restored however the dash ends; the two calls must stay paired.
        parent->TogglePreventFallCollider(false);
    }
    void FixedUpdate() override {
        // The movement runs in the physics step and the change of state in Update. The flag
        // carries the result between them and keeps a finished dash from being moved again in a
        // further step.
        if (!run->dashCompleted) run->dashCompleted = parent->movement->DashToTarget();
    }
    void Update() override {
        if (run->dashCompleted) parent->HandleExitTransitions();
    }
    void OnExit() override {
        parent->movement->EndMovement();
        parent->dashPauseStopwatchID = TimerService::Begin(parent->dashPause);
        parent->TogglePreventFallCollider(true);
    }

    // What each run of it begins without.
    struct Run {
        bool dashCompleted = false;
    };
    Fresh<Run> run{*this};
};

// What the three arcana share: it stands, casts, lets go at a fifth of the clip and goes on near its end.
class Contestant::CastState : public State<Contestant> {
public:
    using State::State;

    void OnEnter() override {
        parent->movement->EndMovement();
        if (parent->HasLiveTarget()) parent->FaceTarget(parent->closestTargetInfo().hurtBoxPosition, 4);
        parent->PlayFacing("Cast");
        const Vec2 from = parent->HurtBoxPosition();
        // The aim is fixed as the cast begins, between the two hurt boxes, so a target that moves
        // before the release can step out of the line. With no live target the shot goes the way
        // the enemy faces.
        targetVector = parent->HasLiveTarget() ? (parent->closestTargetInfo().hurtBoxPosition - from).Normalized()
                                               : GetFacingDirectionVector(parent->facingDirection);
    }
    void Update() override {
        const float t = GetAnimTime(parent->anim);
        // The release is tested first and the end in the else branch, so a long frame cannot skip
        // it: if the first time seen is 0.95, that frame lets go and the next one leaves the
        // state.
        if (!cast->released && t >= 0.2f) {
            cast->released = true;
            Release();
        } else if (t >= 0.9f) {
            parent->HandleExitTransitions();
        }
    }

protected:
    virtual void Release() {}

    Vec2 targetVector;
    // Of one cast.
    struct Cast {
        bool released = false;
    };
    Fresh<Cast> cast{*this};
};

class Contestant::TornadoState : public CastState {
public:
    using CastState::CastState;

    void OnEnter() override {
        CastState::OnEnter();
        // The tornado appears on entering, at the caster itself and without an aim. Marking the
        // cast as released leaves Update just the wait for the clip's end.
        cast->released = true;
        tornadoScript = Spawning::MakeCopy<Tornado>(Tornado::Template(), nullptr, parent->HurtBoxPosition());
        if (tornadoScript) tornadoScript->attackBox->SetAttackInfo(parent->ArcanaCategory(), "SummonTornado", 1);
    }
    void OnExit() override {
        parent->tornadoReady = false;
        parent->tornadoStopwatchID = TimerService::Begin(parent->tornadoCooldown);
    }

    Ref<Tornado> tornadoScript;
};

class Contestant::SwordThrowState : public CastState {
public:
    using CastState::CastState;

    // The cooldown starts on leaving, whatever the reason. A cast broken off before 0.2 of the
    // clip throws nothing and still has to wait, and the same holds for the fireball.
    void OnExit() override {
        parent->swordThrowReady = false;
        parent->swordThrowStopwatchID = TimerService::Begin(parent->swordThrowCooldown);
    }

    Ref<SwordThrowProjectile> swordThrowScript;

private:
    void Release() override {
        swordThrowScript = Projectile::CreateProjectile<SwordThrowProjectile>(parent, SwordThrowProjectile::Template(),
                                                                              parent->HurtBoxPosition());
        if (!swordThrowScript) return;
        swordThrowScript->parentObject = parent->Object();
        swordThrowScript->moveVector = targetVector;
        swordThrowScript->destroyOnDisable = true;
        swordThrowScript->attackBox->SetAttackInfo(parent->ArcanaCategory(), "SwordThrow", 1);
        PlaySound("WindBoomerang", parent->HurtBoxPosition());
    }
};

class Contestant::FireballState : public CastState {
public:
    using CastState::CastState;

    void OnExit() override {
        parent->fireballReady = false;
        parent->fireballStopwatchID = TimerService::Begin(parent->fireballCooldown);
    }

    Ref<Fireball> fireballScript;

private:
    void Release() override {
        // The direction is given twice: the rotation turns the fireball itself, and `moveVector`
        // below sets its course. Both come from `targetVector` and have to agree.
        fireballScript = Projectile::CreateProjectile<Fireball>(parent, Fireball::Template(), parent->HurtBoxPosition(),
                                                                Geometry::GetRotationQuaternion(targetVector));
        if (!fireballScript) return;
        fireballScript->Object().SetName(parent->skillCategory + "Fireball");
        fireballScript->parentObject = parent->Object();
        fireballScript->moveVector = targetVector;
        fireballScript->attackBox->SetAttackInfo(parent->ArcanaCategory(), "ShootFireball", 1);
    }
};

// A hit may end in a dash away from its target.
class Contestant::ContestantHurtState : public State<Contestant, Enemy::EnemyHurtState> {
public:
    using State::State;

    void ExitTransition() override {
        // Another hit is already waiting to be played, so no exit is chosen that would replace it.
        if (fsm->QueuedStateName() == "Hurt") return;
        if (parent->dashAvailable && parent->HasLiveTarget() &&
            parent->CalculateDashVector(false, parent->closestTargetInfo().gameObject.Get()))
            return fsm->ChangeState("Dash");
        EnemyHurtState::ExitTransition();
    }
};

// Climbs out where it first stood, and takes up the chase again.
class Contestant::ContestantFallState : public State<Contestant, Entity::FallState> {
public:
    using State::State;

    void OnEnter() override {
        FallState::OnEnter();
        parent->TrackFollowTransform();
    }
    void Update() override {
        FallState::Update();
        if (!FinishedFalling()) return;
        parent->SetPosition(parent->myOrigin);
        fsm->ChangeState("Chase");
    }
};

class Contestant::ContestantDeadState : public State<Contestant, Enemy::EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override {
        if (parent->healthBar) parent->healthBar->Object().SetActive(false);
        // Leaves the allies' list at once, though the body remains for a while, so that those who
        // look for targets there no longer find it.
        if (parent->targetEnemyGroup) RemoveFirst(Roster::allies, &parent->Object());
        destroyTimer.Begin(destroyTime);
        EnemyDeadState::OnEnter();
    }
    void Update() override {
        // Calls DeadState directly, past EnemyDeadState, whose own update is held back until the
        // death clip has played and the ten seconds are over. Both must be true: a short clip
        // still leaves the body lying for the full time.
        DeadState::Update();
        if (!DeathPlayed() || !destroyTimer.Done()) return;
        EnemyDeadState::Update();
        parent->DestroyContestant();
    }

    float destroyTime = 10;
    StateTimer destroyTimer{*this};
};

// The strings are the keys by which a template sets these values, so renaming a member is harmless
// but changing its string cuts it off from the template.
void Contestant::Bind(Fields& f) {
    Enemy::Bind(f);
    f("targetEnemyGroup", targetEnemyGroup)("forceChaseState", forceChaseState)("followTransform", followTransform);
    f("useTornadoRange", useTornadoRange)("tornadoCooldown", tornadoCooldown);
    f("useSwordThrowMinRange", useSwordThrowMinRange)("useSwordThrowMaxRange", useSwordThrowMaxRange);
    f("swordThrowCooldown", swordThrowCooldown)("useFireBallMaxRange", useFireBallMaxRange);
    f("fireballCooldown", fireballCooldown)("maxDashCharges", maxDashCharges)("dashPause", dashPause);
    f("dashCooldown", dashCooldown)("pitDashCooldown", pitDashCooldown);
}

// The names given here are the ones that ChangeState, IsInState and the queue use as plain strings
// throughout, so a renamed state has to be changed in all those places.
void Contestant::InitFSM() {
    attackSkillID = "ContestantWindSlashBasic";
    AddState<ContestantIdleState>("Idle").multiAnimIdle = true;
    AddState<ContestantGoBackState>("GoBack");
    AddState<ContestantChaseState>("Chase");
    AddState<AttackState>("Attack");
    AddState<ContestantHurtState>("Hurt");
    AddState<ContestantDeadState>("Dead").destroyTime = 10;
    AddState<ContestantFallState>("Fall");
    AddState<EnemyFrozenState>("Frozen");
    AddState<DashState>("Dash");
    AddState<TornadoState>("Tornado");
    AddState<SwordThrowState>("SwordThrow");
    AddState<FireballState>("Fireball");
    auto& blizzard = AddSkill<BlizzardState>(
        "FrostMageSummonBlizzard", {.difficulty = 0, .priority = 10, .minRadius = 3, .maxRadius = 10, .cooldown = 10});
    blizzard.disablePowerUpEffect = true;
    blizzard.windupTime = 0;
    blizzard.maxHits = 10;
    // Read once as the states are built, so `targetEnemyGroup` must have its final value by then;
    // setting it later would leave the circle in the other side's colour.
    blizzard.castingCircleColor = targetEnemyGroup ? CastingCircle::defaultColor : CastingCircle::enemyColor;
}

void Contestant::Awake() {
    Enemy::Awake();
    multiAnimHurt = true;
    animFacingDirections = 4;
    // The bar and the dust emitter are made outside this object's own children, which is why
    // DestroyContestant has to destroy them one by one. `health` is handed over just below and
    // must exist by now, so the base Awake runs first.
    healthBar = Instantiate<HealthBar>(HealthBar::Template(), {.position = Position()});
    healthBar->parentTrans = Object();
    healthBar->parentHealth = health;
    // Centred over the head and a hair tall; the bar's sides are given as left, right, bottom, top.
    healthBar->SetBarDimensions(0.45f, 0.55f, 0.46f, 0.47f);
    dustEmitter =
        Instantiate<DustEmitter>(DustEmitter::Template(), {.position = Position(), .parent = Object().Parent()});
    dustEmitter->parentTrans = Object();
    dustEmitter->Object().SetName(Name() + "DustEmitter");
    destinationVector = Position();
    minNodeDist = 1;
    // A period of zero or less would have a path planned in each frame.
    if (requestPathTime <= 0) requestPathTime = 0.5f;
    traversableNodeMap = &Pathfinder::connectedNodeMap;
    chestLootTableID = "TreasureChestMiniBoss";
}

void Contestant::Start() {
    Enemy::Start();
    lineOfSightLayerMask = ChaosCollisions::layerAllWall;
    if (!targetEnemyGroup) return;
    // On the players' side: it is hit as they are, and hunts the enemies.
    if (const Ref<SceneObject> hurtBox = Find("EnemyHurtBox")) hurtBox->SetName(std::string(GameNumbers::allyHBStr));
    if (const Ref<SceneObject> feet = Find("EnemyFloorContact")) feet->SetName(std::string(GameNumbers::allyFCStr));
    // ArcanaCategory does not use this on the players' side, where it returns the players'
    // category. It still shows in the fireball's object name, which becomes "EnemyOnlyFireball".
    skillCategory = "EnemyOnly";
    for (SceneObject* child : Object().ChildList()) {
        if (child->GetLayer() == Layer("Enemy"))
            child->SetLayer("Player");
        else if (child->GetLayer() == Layer("EnemyFloorContact"))
            child->SetLayer("AllyFloorContact");
    }
    // The lists change together: whom it hunts, where others find it, and which group it counts as
    // its own. Changing one without the others would have it hunt its own side or be hunted by it.
    targetGroup = &Roster::enemies;
    RemoveFirst(Roster::enemies, &Object());
    AddUnique(Roster::allies, &Object());
    currentGroup = &Roster::allies;
    dropLoot = false;
}

void Contestant::Update() {
    Enemy::Update();
    HandleCooldowns();
}

void Contestant::OnDestroy() {
    Enemy::OnDestroy();
    // Covers an ally removed without dying, for example with its scene. For one that died the Dead
    // state has taken it out already, and one on the enemies' side was not added by Start, so
    // finding no entry is normal.
    RemoveFirst(Roster::allies, &Object());
}

// Its own colours, whatever the floor's element.
void Contestant::InitElement() {
    if (spriteRenderer) spriteRenderer->GetMaterial().paletteIndex = 24;
}

void Contestant::HandleCooldowns() {
    if (!tornadoReady && TimerService::Check(tornadoStopwatchID)) tornadoReady = true;
    if (!swordThrowReady && TimerService::Check(swordThrowStopwatchID)) swordThrowReady = true;
    if (!fireballReady && TimerService::Check(fireballStopwatchID)) fireballReady = true;
    // One timer serves the whole stock, so spent charges come back one at a time, `dashCooldown`
    // apart, rather than together.
    if (dashCharges < maxDashCharges - 1 && TimerService::Check(dashStopwatchID)) {
        dashStopwatchID = TimerService::Begin(dashCooldown);
        ++dashCharges;
    }
    // The pause runs from a dash's end, so a dash under way is no time for the next.
    if (!dashAvailable && dashCharges > 0 && !IsInState("Dash") && TimerService::Check(dashPauseStopwatchID))
        dashAvailable = true;
}

bool Contestant::LandingIsClear(Vec2 direction) const {
    const Vec2 here = Position();
    // Uses the sight test with the pit layer in place of walls, so "in sight" means no pit on the
    // stretch. Going right from (0, 0) it tests from (4.8, 0) to (6.3, 0). The direction must have
    // length one, or the stretch shifts and changes length.
    return HasLineOfSight(here + direction * dashLandingNear, here + direction * dashLandingFar, 8,
                          ChaosCollisions::layerPit);
}

bool Contestant::CalculateDashVector(bool dashingTowards, const SceneObject* targetTransform) {
    const Vec2 jitter{Draws().Range(-1.0f, 1.0f), Draws().Range(-0.75f, 0.75f)};
    std::optional<Vec2> target;
    if (targetTransform) {
        target = targetTransform->Position();
    } else if (HasLiveTarget()) {
        target = closestTargetInfo().position;
    }
    if (!target) {
        movement->dashVector = jitter;
        return true;
    }
    const Vec2 raw = dashingTowards ? *target - Position() : Position() - *target;
    // The swerve is added before normalising, so it counts for more up close: an offset of 0.75
    // across turns a dash by about 7 degrees with the target 6 away, and by about 37 degrees at 1.
    // The vector is stored even when the landing fails, so callers must heed the result.
    movement->dashVector = (raw + jitter).Normalized();
    return LandingIsClear(movement->dashVector);
}

bool Contestant::DashOverPits() {
    // Looks one unit along the last movement, so it needs the enemy to have been moving; it is
    // called before the frame's own step.
    const Vec2 ahead = movement->moveVector.Normalized();
    if (Physics::LineCast(Position(), Position() + ahead, ChaosCollisions::layerPit) == std::nullopt) return false;
    if (!TimerService::Check(pitDashStopwatchID)) return false;
    // Begun before the landing is tested, so a refused dash also waits out `pitDashCooldown`
    // before the next try. Neither the charges nor `dashAvailable` are asked here, as the dash is
    // its way across and not a dodge.
    pitDashStopwatchID = TimerService::Begin(pitDashCooldown);
    movement->dashVector = ahead == Vec2::Zero ? GetFacingDirectionVector(facingDirection) : ahead;
    if (!LandingIsClear(movement->dashVector)) return false;
    requestPathStopwatchID = noTimer;
    // Queued, not changed at once, so the caller finishes its update first. The dash vector set
    // above must stay untouched until the state begins.
    fsm->QueueChangeState("Dash");
    return true;
}

void Contestant::TrackFollowTransform() {
    // Up to 3 away it is left alone, which keeps it from trotting after each small move. Beyond
    // that the followed object's place becomes its new home, and GoBack walks there.
    if (!followTransform || Distance(Position(), followTransform->Position()) <= 3) return;
    destinationVector = followTransform->Position();
    fsm->ChangeState("GoBack");
}

void Contestant::PlayFacing(std::string_view baseName) const { PlayDirectional(anim, baseName, facingDirection); }

void Contestant::DestroyContestant() {
    if (dustEmitter) dustEmitter->Object().Destroy();
    if (healthBar) healthBar->Object().Destroy();
    Object().Destroy();
}
