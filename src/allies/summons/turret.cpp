/*
 * Drives a standing gun that serves either side, with isEnemy choosing its numbers, names, layers
 * and list. Awake builds the state machine and enters Spawn; Start then settles the side before it
 * uses that side's numbers. From there the turret alternates between Idle and Attack, both of
 * which refresh closestTargetInfo through TrackClosestTarget and turn the iris with LookAtTarget.
 * Leaving Attack starts the rest that Idle waits out. A player's turret also runs a life timer,
 * which Update turns into the Dead state.
 */
#include "allies/summons/turret.h"

#include "allies/ally_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "ui/hud/world_bars.h"

const ::Template* Turret::Template() { return ::Template::Find("Allies/Turret"); }

REGISTER_COMPONENT(Turret);

namespace {
// How far the thud of its arrival and the sound of its bolts are given to carry.
constexpr float soundRange = 24;
}

// Rises out of the floor.
class Turret::SpawnState : public State<Turret> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Spawn", 0);
        if (!parent->isEnemy) Sounds::PlayAudioWithDistance("Thud", parent->Position(), nullptr, soundRange);
    }
    void Update() override {
        if (AnimPlayed(parent->anim)) fsm->ChangeState("Idle");
    }
};

// Watches for a hostile, and glares at it once its last barrage has rested.
class Turret::IdleState : public State<Turret> {
public:
    using State::State;

    // Each turret starts the clip at a random point up to 0.5, so several of them do not move in
    // step. The draw comes from Random::Looks and not from the turret's own draws, which decide
    // how its shots stray and must not be advanced for show.
    void OnEnter() override { parent->anim->Play("Idle", Random::Looks().Range(0.0f, 0.5f)); }
    void Update() override {
        parent->TrackClosestTarget();
        const TargetInfo& target = parent->closestTargetInfo;
        // With no target the zero point is passed, which LookAtTarget takes as the order to centre
        // the iris.
        parent->LookAtTarget(target ? target.hurtBoxTransform->Position() : Vec2::Zero);
        if (target && TimerService::Check(parent->barrageDelayStopwatchID)) fsm->ChangeState("Attack");
    }
};

// A warning, then a barrage at the target, or where it was last seen if it slips away.
class Turret::AttackState : public State<Turret> {
public:
    using State::State;

    // The eye turns red only on an enemy's turret; OnExit restores the usual colour for both
    // sides.
    void OnEnter() override {
        warningTimer.Begin(parent->curTurretProp.attackWarningTime);
        parent->anim->Play("Alert", 0);
        if (parent->isEnemy && parent->eyeLight) parent->eyeLight->color = redLightColor;
    }
    // Follows the target through the warning and the barrage alike. With the default numbers the
    // warning lasts 0.5 seconds and three shots follow 0.2 seconds apart, at about 0.5, 0.7 and
    // 0.9 seconds after entry.
    void Update() override {
        parent->TrackClosestTarget();
        if (parent->closestTargetInfo && parent->closestTargetInfo.hurtBoxTransform) {
            // A copy is kept because TrackClosestTarget empties closestTargetInfo on each call.
            // When the target slips out of view, the aim still reads the position of the kept hurt
            // box.
            run->lastValidTargetInfo = parent->closestTargetInfo;
            run->useLastValidTargetInfo = false;
        } else if (!run->lastValidTargetInfo || !run->lastValidTargetInfo.hurtBoxTransform) {
            // Nothing to aim at: either no target was seen during this run or the hurt box of the
            // last one is gone.
            fsm->ChangeState("Idle");
            return;
        } else {
            run->useLastValidTargetInfo = true;
        }
        const Vec2 aim = run->lastValidTargetInfo.hurtBoxTransform->Position();
        parent->LookAtTarget(aim);
        shootVector = (aim - parent->turretIris->Position()).Normalized();
        if (warningTimer.Running()) return;
        const TurretProperties& props = parent->curTurretProp;
        // Begins the shots on the first update after the warning and not again; beginning them on
        // each update would start the barrage over.
        if (!std::exchange(run->barrageTimerStarted, true))
            shotTimer.BeginTicks(props.shotsPerBarrage, props.shotDelayTime);
        switch (shotTimer.Tick()) {
            case StopwatchState::Ready: return Shoot(props);
            case StopwatchState::Done:
                // The last shot's clip is allowed to finish before the turret goes back to
                // watching.
                if (AnimPlayed(parent->anim)) fsm->ChangeState("Idle");
                return;
            case StopwatchState::Running: return;
        }
    }
    void OnExit() override {
        // Runs on every way out of the state, so the turret rests for barrageDelayTime even when
        // it lost its target during the warning and fired nothing.
        parent->barrageDelayStopwatchID = TimerService::Begin(parent->curTurretProp.barrageDelayTime);
        if (parent->eyeLight) parent->eyeLight->color = ogLightColor;
    }

private:
    void Shoot(const TurretProperties& props) {
        const float spread = props.barrageAccuracy;
        Rng& draws = parent->draws();
        // Each axis strays on its own by up to the spread. With an aim of (1, 0) and a spread of
        // 0.1 the vector ends between (0.9, -0.1) and (1.1, 0.1), about 6 degrees off at worst.
        // Update works the aim out afresh before each shot, so the errors do not add up.
        shootVector += Vec2(draws.Range(-spread, spread), draws.Range(-spread, spread));
        const auto bolt =
            Projectile::CreateProjectile(parent, parent->laserBoltTemplate, parent->turretIris->Position());
        bolt->parentObject = parent->Object();
        bolt->moveVector = shootVector;
        bolt->attackBox->SetAttackInfo(parent->skillCategory, parent->skillID, 1);
        parent->anim->Play("Attack", 0);
        Sounds::PlayAudioWithDistance("LaserBolt", parent->Position(), nullptr, soundRange);
    }

    Vec2 shootVector;
    // The warning before the barrage, and its shots, the first at once.
    StateTimer warningTimer{*this}, shotTimer{*this};
    // What each run of it begins without.
    struct Run {
        TargetInfo lastValidTargetInfo;
        bool useLastValidTargetInfo = false, barrageTimerStarted = false;
    };
    Fresh<Run> run{*this};
};

// Leaves its side and goes at once.
class Turret::TurretDeadState : public State<Turret> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Dead", 0);
        RemoveFirst(parent->OwnList(), &parent->Object());
        // The exchange empties durationBar before the bar is ended, so nothing can reach it
        // through the turret afterwards. An enemy's turret has no bar and skips this.
        if (const Ref<CastBar> bar = std::exchange(parent->durationBar, nullptr)) {
            bar->EndCast();
            bar->Object().Destroy();
        }
        parent->Object().Destroy();
    }
};

void Turret::TurretProperties::Bind(Fields& f) {
    f("propType", propType)("attackRange", attackRange)("shotsPerBarrage", shotsPerBarrage);
    f("barrageDelayTime", barrageDelayTime)("attackWarningTime", attackWarningTime)("shotDelayTime", shotDelayTime);
    f("barrageAccuracy", barrageAccuracy)("lifeTime", lifeTime);
}

void Turret::Bind(Fields& f) {
    Entity::Bind(f);
    f("turretProperties", turretProperties)("isEnemy", isEnemy)("laserBoltTemplate", laserBoltTemplate);
}

void Turret::InitComponents() {
    Entity::InitComponents();
    // These are the names the objects carry in the template. InitAlignment renames the hurt box
    // for its side, so later code should go through the hurtBox reference instead of looking it up
    // by name.
    turretIris = Object().Find("TurretEye/TurretIrisSprite");
    hurtBox = Object().Find("AllyHurtBox");
    if (const Ref<SceneObject> light = Object().Find("TurretEye/Point light")) eyeLight = light->Get<Light>();
}

void Turret::Awake() {
    Entity::Awake();
    InitFSM();
    // Only a template that names no bolt of its own gets this one.
    if (!laserBoltTemplate) laserBoltTemplate = ::Template::Find("Projectiles/LaserBoltFriend");
}

void Turret::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<SpawnState>("Spawn", this);
    fsm->AddState<TurretDeadState>("Dead", this);
    fsm->AddState<AttackState>("Attack", this);
    fsm->ChangeState("Spawn");
}

void Turret::Start() {
    Entity::Start();
    // Has to come before the life timer below, which reads the lifeTime that InitAlignment copies
    // into curTurretProp.
    InitAlignment();
    lineOfSightLayerMask = ChaosCollisions::layerUpperWall;
    if (!isEnemy) lifeTimeStopwatchID = TimerService::Begin(curTurretProp.lifeTime);
}

ObjectList& Turret::OwnList() const { return isEnemy ? Roster::enemies : Roster::allies; }

// Picks entry 0 for an enemy's turret and entry 1 for a player's; if the list is too short,
// curTurretProp keeps its defaults. Each side joins its own list and leaves the other, so the
// turret is not taken for friend and foe at once. The hurt box must have been found by now, as it
// is used unchecked.
void Turret::InitAlignment() {
    const size_t side = isEnemy ? 0 : 1;
    if (side < turretProperties.size()) curTurretProp = turretProperties[side];
    if (isEnemy) {
        hurtBox->SetName(std::string(GameNumbers::enemyHBStr));
        if (floorContact) floorContact->SetName(std::string(GameNumbers::enemyFCStr));
        for (SceneObject* object : {hurtBox.Get(), &Object()}) {
            object->SetTag("Untagged");
            object->SetLayer("Enemy");
        }
        Enemy::AddEnemy(&Object());
        RemoveFirst(Roster::allies, &Object());
        skillCategory = Enemy::globalEnemySkillCategory;
        skillID = "LaserBolt";
    } else {
        hurtBox->SetName(std::string(GameNumbers::allyHBStr));
        if (floorContact) floorContact->SetName(std::string(GameNumbers::allyFCStr));
        for (SceneObject* object : {hurtBox.Get(), &Object()}) {
            object->SetTag("Ally");
            object->SetLayer("Default");
        }
        AddUnique(Roster::allies, &Object());
        RemoveFirst(Roster::enemies, &Object());
        durationBar = Instantiate<CastBar>(CastBar::Template(), {.position = Position()});
        durationBar->parentTrans = Object();
        durationBar->SetBarDimensions(0.44f, 0.56f, 0.45f, 0.46f);
        // The bar counts on a stopwatch of its own, while Start begins another of the same length
        // that ends the turret. A change to the lifetime has to reach both, or the bar will not
        // match the end.
        durationBar->StartCast(TimerService::Begin(curTurretProp.lifeTime), false);
    }
    barrageDelayStopwatchID = noTimer;
}

void Turret::Update() {
    Entity::Update();
    // The test on the state keeps Dead from being queued again once the turret is in it.
    if (!isEnemy && TimerService::Check(lifeTimeStopwatchID) && !IsInState("Dead")) fsm->QueueChangeState("Dead");
}

// The nearest of the hostiles in reach whose view no upper wall blocks. One pass over what was gathered: searching
// again after ruling one out would gather the extra targets of versus mode anew, and pick the unseen one forever.
void Turret::TrackClosestTarget() {
    // A player's turret passes over the other summons of its player; a null list means that
    // nothing is excluded.
    const ObjectList* exclusions = !isEnemy && parentPlayer ? &parentPlayer->playerSummonsList : nullptr;
    const ObjectList& candidates = isEnemy ? Roster::allies : Roster::enemies;
    const float range = curTurretProp.attackRange;
    const ObjectList inRange = GetAllTargetsInRange(candidates, Position(), range, {.excludeList = exclusions});
    closestTargetInfo = {};
    float nearest = 0;
    for (const Ref<SceneObject>& object : inRange) {
        const float distance = Distance(Position(), object->Position());
        // The cheap distance test comes before the sight test. With hostiles at 3, 5 and 4 units
        // and the first behind a wall, 3 is ruled out, 5 is taken, and 4 then replaces it. On a
        // tie the earlier one stays.
        if (closestTargetInfo && distance >= nearest) continue;
        if (!HasLineOfSight(Position(), object->Position(), range, lineOfSightLayerMask)) continue;
        closestTargetInfo = GetTargetInfoFromObject(object.Get(), distance);
        nearest = distance;
    }
}

void Turret::LookAtTarget(Vec2 position) {
    if (!turretIris) return;
    if (position == Vec2::Zero) return turretIris->SetLocalPosition(Vec2::Zero);
    // The direction is cut to unit length and divided by 9, so the iris sits about 0.11 from its
    // centre however far away the target is.
    turretIris->SetLocalPosition((position - turretIris->Position()).Normalized() / 9.0f);
}
