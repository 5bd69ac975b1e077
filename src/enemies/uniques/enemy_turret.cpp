#include "attacks/hazards.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"

// A stone eye that never moves. It follows the nearest target in sight with its iris, flares, and spits a fireball,
// then rests. Neither ice nor pits can touch it.
class EnemyTurret : public Enemy {
public:
    class TurretIdleState;
    class TurretAttackState;
    class TurretHurtState;

    void InitComponents() override;
    void Start() override;
    void Flip() override {}

    // The iris sits this far from the eye's centre, towards what it looks at, and the muzzle where the iris would be
    // if the clips left the picture still.
    void LookAlong(Vec3 direction) const {
        turretIris->SetLocalPosition(direction * eyeOffsetMultiplier);
        turretMuzzle->SetLocalPosition(direction * eyeOffsetMultiplier);
    }
    Vec3 EyeToward(const TargetInfo& target) const {
        return Vec3(target.hurtBoxTransform->Position() - turretEyeInner->Position(), 0);
    }
    void StartCooldown() { attackCDStopwatchID = TimerService::Begin(attackCDTime); }
    bool CooledDown() const { return TimerService::Check(attackCDStopwatchID); }

    Ref<SceneObject> turretEyeInner, turretMuzzle, turretIris;
    int attackCDStopwatchID = noTimer;
    float attackCDTime = 1.5f;
    float eyeOffsetMultiplier = 0.0825f;

protected:
    void InitFSM() override;
    void InitAudio() override;
};

REGISTER_ENEMY(EnemyTurret);

class EnemyTurret::TurretIdleState : public State<EnemyTurret, IdleState> {
public:
    using State::State;

    void Update() override {
        const TargetInfo& target = parent->UpdateTargetInfo(parent->attackRadius, true);
        if (target && target.hurtBoxTransform) parent->LookAlong(parent->EyeToward(target).Normalized());
        if (parent->CooledDown()) IdleState::Update();
    }
};

// It flares for a moment, and fires where the target is, or was when it slipped out of sight.
class EnemyTurret::TurretAttackState : public State<EnemyTurret> {
public:
    using State::State;

    void OnEnter() override {
        made.Restart(fsm->FollowsHost());
        atkCDReady = parent->CooledDown();
        if (atkCDReady) Prepare();
    }
    void Update() override {
        const TargetInfo& target = parent->UpdateTargetInfo(parent->attackRadius, true);
        if (!atkCDReady) return Wait(target);
        if (target && target.hurtBoxTransform) {
            lastValidTargetInfo = target;
            useLastValidTargetInfo = false;
        } else if (lastValidTargetInfo.hurtBoxTransform) {
            useLastValidTargetInfo = true;
        } else {
            return fsm->ChangeState(fsm->defaultStateName);
        }
        Aim(useLastValidTargetInfo ? lastValidTargetInfo : target);
        if (warningTimer.Running()) return;
        if (!std::exchange(barrageTimerStarted, true)) barrageTimer.BeginTicks(barrageCount, shotDelay);
        const StopwatchState tick = barrageTimer.Tick();
        if (tick == StopwatchState::Ready) Shoot();
        if (tick == StopwatchState::Done) fsm->ChangeState(fsm->defaultStateName);
    }
    // A guest's copy, a moment behind, fires as it leaves what the host's turret fired and it has not yet; ahead, it
    // takes back a shot that the host's never fired, struck first.
    void OnExit() override {
        for (int owed = parent->VolleysOwed(run->shots); owed > 0 && run->shots < barrageCount; --owed) Shoot();
        if (parent->VolleysOwed(run->shots) < 0) run->shots -= made.TakeBack(-parent->VolleysOwed(run->shots), parent);
        if (!fsm->FollowsHost()) parent->volleysOnLeaving = run->shots;
        parent->StartCooldown();
    }

private:
    static constexpr float attackWarningTime = 0.75f, shotDelay = 0.25f;
    static constexpr int barrageCount = 1;

    void Prepare() {
        warningTimer.Begin(attackWarningTime);
        PlayDirectional(parent->anim, "Alert");
        lastValidTargetInfo = {};
        useLastValidTargetInfo = barrageTimerStarted = false;
    }
    // Entered while resting: it waits out the rest, or gives up when the target is gone.
    void Wait(const TargetInfo& target) {
        if (!target) fsm->ChangeState(fsm->defaultStateName);
        atkCDReady = parent->CooledDown();
        if (atkCDReady && fsm->IsIn(name)) Prepare();
    }
    void Aim(const TargetInfo& aim) {
        const Vec3 toAim = parent->EyeToward(aim);
        const float length = toAim.Length();
        shootVector = length > 0.00001f ? Vec2(toAim.x, toAim.y) / length : Vec2::Zero;
        parent->LookAlong(Vec3(shootVector, 0));
    }
    void Shoot() {
        ++run->shots;
        const auto shot = MakeShot<EnemyFireball>(parent, EnemyFireball::Template(), parent->turretMuzzle->Position(),
                                                  {}, nullptr, &made);
        made.EndVolley();
        shot->parentObject = parent->Object();
        shot->attackBox->SetAttackInfo(parent->skillCategory, "NeutralTurretFireball");
        shot->Show();
        shot->SetColor(Enemy::elitePaletteIndex);
        PlayDirectional(shot->anim, "Spawn");
        shot->Aim(shootVector);
        shot->attackBox->collider->SetEnabled(true);
        PlayDirectional(parent->anim, "Attack");
        Sounds::PlayAudioWithDistance(parent->attackAudioID, parent->Position());
        Sounds::PlayAudioWithDistance("MageFireballForm", parent->Position());
    }

    TargetInfo lastValidTargetInfo;
    Vec2 shootVector;
    HazardLedger made;  // On a copy, to take back.
    StateTimer warningTimer{*this};
    StateTimer barrageTimer{*this};
    bool useLastValidTargetInfo = false, barrageTimerStarted = false, atkCDReady = false;
    // What each run of it begins without.
    struct Run {
        int shots = 0;
    };
    Fresh<Run> run{*this};
};

// A flinch: no push and no stun, and then a rest.
class EnemyTurret::TurretHurtState : public State<EnemyTurret> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "Attack");
        Sounds::PlayAudioWithDistance("BubblePopAlt", parent->Position(), nullptr, Sounds::standardMaxDistance, 1,
                                      Random::Looks().Range(0.8f, 0.9f));
    }
    void Update() override {
        if (std::exchange(run->firstFrame, false) || !AnimPlayed(parent->anim)) return;
        parent->StartCooldown();
        fsm->ChangeState(fsm->defaultStateName);
    }

private:
    // What each run of it begins without.
    struct Run {
        bool firstFrame = true;
    };
    Fresh<Run> run{*this};
};

void EnemyTurret::InitComponents() {
    Enemy::InitComponents();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    turretEyeInner = Find("TurretAim/TurretEyeInner");
    turretMuzzle = Find("TurretAim/TurretMuzzle");
    turretIris = Find("EnemySprite/TurretEye/TurretIrisSprite");
}

void EnemyTurret::InitAudio() {
    attackAnimAudioPlayTime = 0.4f;
    attackAudioID = "TurretAttack";
    deadAudioIDs = {"TurretDead"};
}

void EnemyTurret::InitFSM() {
    AddState<TurretIdleState>("Idle");
    AddState<TurretAttackState>("Attack");
    AddState<TurretHurtState>("Hurt");
    AddState<EnemyDeadState>("Dead");
}

void EnemyTurret::Start() {
    Enemy::Start();
    Sounds::PlayAudioWithDistance("TurretSpawn", Position());
}
