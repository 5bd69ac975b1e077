/*
 * Drives small hovering enemies that share one loop: rest, drift for a while, then attack if
 * AttackIfInReach finds a target, or else fall back to the default state. A kind joins the loop by
 * naming its attack state in attackStateName and adding a state of that name. The attack states
 * start attackStopwatch as they end, and that is the cooldown which AttackIfInReach checks. The
 * charging orb can also be sent off by order, past the cooldown. The orb with motes names no
 * attack state, and uses the same stopwatch to time the widening and narrowing of its ring.
 */
#include "enemies/uniques/orb_familiars.h"

#include "areaeffects/attack_orb.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/target_line.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* OrbChargeFamiliar::Template() { return ::Template::Find("Enemies/OrbChargeFamiliar"); }
const ::Template* OrbShootFamiliar::Template() { return ::Template::Find("Enemies/OrbShootFamiliar"); }
const ::Template* OrbRevolveFamiliar::Template() { return ::Template::Find("Enemies/OrbRevolveFamiliar"); }
const ::Template* OrbMetalFamiliar::Template() { return ::Template::Find("Enemies/OrbMetalFamiliar"); }

REGISTER_ENEMY(OrbChargeFamiliar);
REGISTER_ENEMY(OrbShootFamiliar);
REGISTER_ENEMY(OrbRevolveFamiliar);

namespace {

void PlayQuietly(std::string_view audioID, const Enemy& orb, float volume, float pitch = 1) {
    Sounds::PlayAudioWithDistance(audioID, orb.Position(), nullptr, Sounds::standardMaxDistance, volume, pitch);
}

// The sight and sound of an attack's beginning.
void WindUp(Enemy& orb, std::string_view clip) {
    constexpr Color outline{0, 1, 1, 1};
    PlayDirectional(orb.anim, clip);
    // Whoever calls this must clear the outline again. Both attack states do so when they strike
    // and once more in OnExit, so an orb hit while charging does not keep its glow.
    orb.SetOutlineColor(outline);
    PlayQuietly("LaserOrbWindup", orb, 0.1f, Sounds::StandardPitchRange());
}

Vec2 DirectionToTarget(const Enemy& orb) { return (orb.closestTargetInfo().position - orb.Position()).Normalized(); }

}  // namespace

// -- All orbs

class OrbFamiliar::OrbIdleState : public State<OrbFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "Idle");
        delayTimer.Begin(1);
    }
    void Update() override {
        if (delayTimer.Done()) fsm->ChangeState("Roam");
    }

private:
    StateTimer delayTimer{*this};
};

class OrbFamiliar::OrbRoamState : public State<OrbFamiliar> {
public:
    using State::State;

    // Picks a spot in one of eight directions, up to attackRadius from the target, or from the orb
    // itself if there is no target. With the target at (10, 4), a direction of (1, 0) and a draw
    // of 3, it heads for (13, 4). The drift lasts 1 to 2 s, unless it arrives sooner.
    void OnEnter() override {
        constexpr int directionCount = 8;
        constexpr float roamDuration = 2;
        PlayDirectional(parent->anim, "Idle");
        const TargetInfo& target = parent->UpdateTargetInfo(0, true);
        Rng& draws = parent->Draws();
        const Vec2 direction = Geometry::GetCirclePositionVector(directionCount, draws.Range(0, directionCount));
        targetLocation =
            (target ? target.position : parent->Position()) + direction * draws.Range(0.0f, parent->attackRadius);
        roamTimer.Begin(draws.Range(0.5f * roamDuration, roamDuration));
    }
    void FixedUpdate() override {
        // Once MoveToTarget reports arrival the flag stays down for the rest of the run, which
        // stops further steps and lets Update end the state before its timer does.
        if (run->roaming) run->roaming = !parent->movement->MoveToTarget(targetLocation);
    }
    void Update() override {
        if (run->roaming && roamTimer.Running()) return;
        if (!parent->AttackIfInReach()) fsm->ChangeState(fsm->defaultStateName);
    }

private:
    Vec2 targetLocation;
    StateTimer roamTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool roaming = true;
    };
    Fresh<Run> run{*this};
};

class OrbFamiliar::OrbHurtState : public EnemyHurtState {
public:
    using EnemyHurtState::EnemyHurtState;

    // The orbs add no Chase or GoBack state, so a stagger leads back to the default state.
    void ExitTransition() override { fsm->ChangeState(fsm->defaultStateName); }
};

void OrbFamiliar::Bind(Fields& f) {
    Enemy::Bind(f);
    f("attackCooldown", attackCooldown);
}

void OrbFamiliar::Awake() {
    disablePreventFallCollider = true;
    Enemy::Awake();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    auraEmitter = Find<ParticleSystem>("EnemySprite/BaseAura");
    attackStopwatch.SetDelay(attackCooldown);
}

void OrbFamiliar::InitFSM() {
    AddState<OrbIdleState>("Idle");
    AddState<OrbRoamState>("Roam");
    AddState<OrbHurtState>("Hurt");
    AddState<EnemyDeadState>("Dead");
}

// On true the state has already been changed, so the caller must not change it again. The tests
// run from cheap to dear: the target search is made only by an orb that has an attack and is not
// cooling down. For the orb with motes the empty name ends it at once, so its stopwatch is never
// taken for a cooldown here.
bool OrbFamiliar::AttackIfInReach() {
    if (attackStateName.empty() || attackStopwatch.IsRunning() || !UpdateTargetInfo(attackRadius, true)) return false;
    fsm->ChangeState(attackStateName);
    return true;
}

// -- The charging orb

class OrbChargeFamiliar::OrbChargeAttackState : public State<OrbChargeFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->movement->EndMovement();
        if (parent->auraEmitter) parent->auraEmitter->Stop();
        chargeTimer.Begin(chargeTime);
        // A guest's copy can be put in this state without a target of its own, and would then have
        // nothing to aim at. The charge timer is begun above, so Update still has its timing.
        if (fsm->isNetEnemy && !parent->closestTargetInfo()) return;

        // The exchange uses the order up, so it steers this one charge and not the next. Zero
        // stands for no order, and the orb then aims at its target.
        const Vec2 ordered = std::exchange(parent->attackVector, {});
        targetVector = ordered == Vec2::Zero ? DirectionToTarget(*parent) : ordered;
        targetAngle = Geometry::GetRotationAngle(targetVector);
        parent->movement->dashVector = parent->targetLine->aimVector = targetVector;
        parent->movement->dashDurationStat.AddMod(dashDurationMod);
        parent->targetLine->IsVisible(true);
        WindUp(*parent, "ChargeWindup");
    }
    // Goes through the run in stages: the warning while the timer runs, one call of Launch, a wait
    // while FixedUpdate carries the dash and Brake ends it, then the slide.
    void Update() override {
        if (chargeTimer.Running()) return HandleTargetLine();
        if (!run->attackStarted) return Launch();
        if (!run->attackComplete) return;
        // Rights the sprite in the first half of the slide: half tilted at its start, a quarter at
        // a share of 0.25, upright from 0.5 on, which is 0.25 s into a rest of 0.5 s.
        Tilt(1 - Math::Clamp01(restTimer.Share() + 0.5f));
        if (restTimer.Done()) fsm->ChangeState(fsm->defaultStateName);
    }
    void FixedUpdate() override {
        if (run->attackStarted && !run->attackComplete && parent->movement->DashToTarget()) Brake();
    }
    // Also runs for a charge that a blow cuts short, so it takes back the line, the hit box, the
    // tilt and the dash modifier whatever stage was reached. The cooldown is spent even if the
    // dash never began.
    void OnExit() override {
        EndWarning();
        parent->attack->Object().SetActive(false);
        parent->attackStopwatch.SetIsRunning(true);
        Tilt(0);
        parent->movement->dashDurationStat.RemoveMod(dashDurationMod);
        if (parent->auraEmitter) parent->auraEmitter->Play();
    }

protected:
    float chargeTime = 0.75f, restTime = 0.5f;  // The rest is the slide after the dash.
    StateTimer chargeTimer{*this}, restTimer{*this};
    NumVarStatMod dashDurationMod{"dashOverride", 0.25f, 10, VarStatModType::OverrideWithMods};

private:
    // The line tells how near the dash is. Up to a share of 0.8 it is red and as opaque as the
    // charge is complete, 0.4 at a share of 0.4; from 0.8 to 0.9 it flickers between white and
    // red; after that it is solid red. In a charge of 0.75 s the flicker lasts from 0.6 s to 0.675
    // s.
    void HandleTargetLine() {
        constexpr Color lineColorRed{0.8f, 0, 0, 1}, lineColorFlash{1, 1, 1, 0.75f};
        const float charge = chargeTimer.Share();
        Tilt(Math::Clamp01(charge + 0.5f));
        if (flashTimer.Done()) {
            flashTimer.Begin(0.02f);
            flashSwitch = !flashSwitch;
        }
        const bool white = charge >= 0.8f && charge < 0.9f && flashSwitch;
        parent->targetLine->line->SetColor(white ? lineColorFlash : lineColorRed.WithAlpha(charge < 0.8f ? charge : 1));
    }
    // So far from upright towards its aim.
    void Tilt(float share) const {
        // The sign follows the facing: with an aim of 40, a share of 0.5 turns the sprite by 20
        // when it faces right and by -20 when it faces left.
        parent->spriteRenderer->Object().SetLocalAngle((parent->isFacingRight ? share : -share) * targetAngle);
    }
    void EndWarning() const {
        parent->SetOutlineColor(Color::Clear);
        parent->targetLine->IsVisible(false);
    }
    void Launch() {
        run->attackStarted = true;
        EndWarning();
        parent->attack->Object().SetActive(true);
        EmitEffect("SpinningAirBurst", {1, parent->spriteRenderer->Position(), {}, Vec3{0, 0, targetAngle}});
        Sounds::PlayAt("ChaosFormShort", parent->Position());
    }
    void Brake() {
        constexpr float slideSpeed = 12;
        run->attackComplete = true;
        restTimer.Begin(restTime);
        // The hit box goes off before the slide begins, so it is the dash that hurts and not the
        // slide after it.
        parent->attack->Object().SetActive(false);
        PlayDirectional(parent->anim, "ChargeWinddown");
        parent->rigidbody2D->SetVelocity(targetVector * slideSpeed);
        PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(10, targetAngle, -1, -1, -1,
                                                              parent->spriteRenderer->Position());
        PlayQuietly("TornadoEnd", *parent, 0.15f, Random::Looks().Range(1.1f, 1.2f));
    }

    // The line flickers no faster than this, also from one charge to the next.
    StateTimer flashTimer{*this, StateTimer::AcrossRuns{}};
    Vec2 targetVector;
    float targetAngle = 0;
    bool flashSwitch = false;
    // What each run of it begins without.
    struct Run {
        bool attackStarted = false;
        bool attackComplete = false;
    };
    Fresh<Run> run{*this};
};

class OrbChargeFamiliar::OrbQueueAttackState : public OrbChargeAttackState {
public:
    using OrbChargeAttackState::OrbChargeAttackState;

    // With these values the warning takes a third of the usual time, 0.25 s for 0.75 s, and the
    // dash lasts 0.35 s in place of 0.25 s. After the half second that a delayed order waits, the
    // whole delay comes to 0.75 s, as for a plain charge.
    void SetVars() {
        chargeTime = 0.25f;
        restTime = 0.4f;
        dashDurationMod->modValue = 0.35f;
    }
    void OnEnter() override {
        parent->targetLine->maxRange = 16;
        OrbChargeAttackState::OnEnter();
    }
    void OnExit() override {
        // The plain charge uses the same line, so its reach is put back here; keep this number in
        // step with the line's ordinary range.
        parent->targetLine->maxRange = 12;
        OrbChargeAttackState::OnExit();
    }
};

void OrbChargeFamiliar::InitComponents() {
    OrbFamiliar::InitComponents();
    targetLine = Find<TargetLine>("TargetLine");
    attack = Find<Attack>("EnemyAttackBox");
}

void OrbChargeFamiliar::InitFSM() {
    attackStateName = "Attack";
    OrbFamiliar::InitFSM();
    AddState<OrbChargeAttackState>("Attack");
    AddState<OrbQueueAttackState>("QueuedAttack");
}

void OrbChargeFamiliar::Start() {
    OrbFamiliar::Start();
    attack->SetAttackInfo(globalEnemySkillCategory, "OrbChargeFamiliarAttack");
    attack->Object().SetActive(false);
    AttackIfInReach();
}

void OrbChargeFamiliar::Update() {
    OrbFamiliar::Update();
    if (!attackQueued || queueAtkStopwatch.IsRunning()) return;
    // Cleared before the tests below, so an order that comes due while the orb reels, is dead or
    // is already charging is dropped and not put off. An order with a direction needs no target.
    attackQueued = false;
    if (IsReeling() || IsInState(attackStateName)) return;
    if (attackVector != Vec2::Zero || UpdateTargetInfo()) fsm->ChangeState("QueuedAttack");
}

void OrbChargeFamiliar::QueueAttackState(std::optional<Vec2> givenVector, bool useDelay) {
    if (IsReeling() || (!givenVector && !UpdateTargetInfo())) return;
    // Going through the default state first ends a charge under way, OnExit and all, before the
    // new direction is stored. The cooldown is not asked about: an order overrides it.
    fsm->ChangeState(fsm->defaultStateName, true);
    attackVector = givenVector.value_or(Vec2::Zero);
    if (!useDelay) return fsm->ChangeState(attackStateName);
    attackQueued = true;
    queueAtkStopwatch.SetIsRunning(true);
}

// -- The shooting orb

class OrbShootFamiliar::OrbShootAttackState : public State<OrbShootFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->movement->EndMovement();
        chargeTimer.Begin(0.5f);
        made.Restart(fsm->FollowsHost());
        // The aim is fixed here, as the charge begins, and not taken again at the shot, so a
        // target has half a second to step out of the line.
        targetVector = DirectionToTarget(*parent);
        WindUp(*parent, "Charging");
    }
    void Update() override {
        if (chargeTimer.Running()) return;
        if (!std::exchange(run->attackComplete, true)) {
            PlayDirectional(parent->anim, "Idle");
            parent->SetOutlineColor(Color::Clear);
            ShootFireball();
            restTimer.Begin(0.25f);
        }
        if (restTimer.Done()) fsm->ChangeState(fsm->defaultStateName);
    }
    // A guest's copy, a moment behind, fires as it leaves if the host's orb fired and it has not yet; ahead, it takes
    // back a shot that the host's never fired, struck first.
    void OnExit() override {
        // If the host's orb fired once and this copy not at all, one shot is owed and is fired
        // now. If the copy fired and the host's did not, the balance is -1, and one shot is taken
        // back and struck from the count.
        if (parent->VolleysOwed(run->shots) > 0 && !std::exchange(run->attackComplete, true)) ShootFireball();
        if (parent->VolleysOwed(run->shots) < 0) run->shots -= made.TakeBack(-parent->VolleysOwed(run->shots), parent);
        if (!fsm->FollowsHost()) parent->volleysOnLeaving = run->shots;
        parent->SetOutlineColor(Color::Clear);
        parent->attackStopwatch.SetIsRunning(true);
    }

private:
    void ShootFireball() {
        ++run->shots;
        const auto shot =
            MakeShot<EnemyFireball>(parent, EnemyFireball::Template(), parent->attackOriginTrans->Position(),
                                    Geometry::GetRotationQuaternion(targetVector), parent->Object().Parent(), &made);
        made.EndVolley();
        shot->attackBox->SetAttackInfo(parent->skillCategory, parent->attackSkillID);
        shot->Aim(targetVector);
        shot->moveSpeed = 6;
        // At speed 6 for 2 s the fireball covers 12 units.
        shot->flyTime = 2;
        PlayDirectional(shot->anim, "Spawn");
        shot->SetColor(3);
        shot->Show();
        Sounds::PlayAudioWithDistance("MageFireballRelease", shot->Position());
    }

    StateTimer chargeTimer{*this}, restTimer{*this};
    HazardLedger made;  // On a copy, to take back.
    Vec2 targetVector;
    // What each run of it begins without.
    struct Run {
        bool attackComplete = false;
        int shots = 0;
    };
    Fresh<Run> run{*this};
};

void OrbShootFamiliar::InitComponents() {
    OrbFamiliar::InitComponents();
    attackOriginTrans = Find("AttackOrigin");
}

void OrbShootFamiliar::InitFSM() {
    attackStateName = "Attack";
    attackSkillID = "OrbShootFamiliarAttack";
    OrbFamiliar::InitFSM();
    AddState<OrbShootAttackState>("Attack");
}

void OrbShootFamiliar::Start() {
    OrbFamiliar::Start();
    AttackIfInReach();
}

// -- The orb with motes

class OrbRevolveFamiliar::OrbRevolveHurtState : public State<OrbRevolveFamiliar, OrbHurtState> {
public:
    using State<OrbRevolveFamiliar, OrbHurtState>::State;

    void OnEnter() override {
        OrbHurtState::OnEnter();
        parent->ToggleOrbits(false);
    }
    void OnExit() override {
        OrbHurtState::OnExit();
        parent->ToggleOrbits(true);
    }
};

class OrbRevolveFamiliar::OrbRevolveDeadState : public State<OrbRevolveFamiliar, EnemyDeadState> {
public:
    using State<OrbRevolveFamiliar, EnemyDeadState>::State;

    void OnEnter() override {
        EnemyDeadState::OnEnter();
        // The motes were made under the orb's parent and not under the orb, so they are destroyed
        // one by one. An entry may be empty if its mote has gone already.
        for (AttackOrb* orb : parent->atkOrbArray) {
            if (orb) orb->DestroyAttackOrb();
        }
    }
};

void OrbRevolveFamiliar::InitFSM() {
    attackSkillID = "OrbRevolveFamiliarAttack";
    OrbFamiliar::InitFSM();
    // These use names that the base has just added, so they must come after OrbFamiliar::InitFSM
    // to take the place of its Hurt and Dead.
    AddState<OrbRevolveHurtState>("Hurt");
    AddState<OrbRevolveDeadState>("Dead");
}

void OrbRevolveFamiliar::Start() {
    OrbFamiliar::Start();
    SummonOrbs();
    attackStopwatch.SetIsRunning(true);
}

void OrbRevolveFamiliar::SummonOrbs() {
    const Vec2 first = Draws().InsideUnitCircle().Normalized();
    for (int i = 0; i < atkOrbSpawnCount; ++i) {
        const Vec2 spot = HurtBoxPosition() + Geometry::GetRotatedCircleVector(atkOrbSpawnCount, i, first);
        const auto orb = atkOrbArray[i] = MakeHazard<AttackOrb>(AttackOrb::Template(), Object().Parent(), spot);
        orb->attack->SetAttackInfo(skillCategory, attackSkillID);
        orb->orbitTrans = hurtBoxTransform;
    }
}

void OrbRevolveFamiliar::Update() {
    OrbFamiliar::Update();
    if (!IsInState("Dead")) HandleOrbSpin();
}

void OrbRevolveFamiliar::HandleOrbSpin() {
    constexpr float narrowest = 0.5f, widest = 2.5f;
    // The share of the current breath that has passed. At 0.25 the radius is 1 while widening and
    // 2 while narrowing. At the turn the direction flips as the share goes back to 0, so the
    // radius carries on from the same end, 2.5 or 0.5, without a jump.
    const float breath = attackStopwatch.TimePercentage();
    for (AttackOrb* orb : atkOrbArray) {
        if (orb) orb->movement->orbitRadius = Math::Lerp(narrowest, widest, expanding ? breath : 1 - breath);
    }
    if (allowOrbit && breath >= 1) {
        expanding = !expanding;
        attackStopwatch.SetIsRunning(true);
    }
    if (sfxStopwatch.IsRunning()) return;
    sfxStopwatch.SetIsRunning(true);
    PlayQuietly("AirWindup", *this, 0.05f);
}

void OrbRevolveFamiliar::ToggleOrbits(bool status) {
    allowOrbit = status;
    for (AttackOrb* orb : atkOrbArray) {
        if (orb) orb->allowOrbit = status;
    }
    // Paused and not stopped, so that after a stagger the ring goes on from the radius it had.
    attackStopwatch.SetIsPaused(!status);
}
