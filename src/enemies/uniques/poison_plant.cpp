#include "attacks/hazards.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "game/sound/sounds.h"

// A bulb of poison on a rooted stalk. It sprouts, and every two seconds or so it swells, turns its head to the nearest
// target in sight and spits a ball of poison along one of eight lines. It never moves, and sheds leaves when struck.
class PoisonPlant : public Enemy {
public:
    class PoisonPlantSpawnState;
    class PoisonPlantIdleState;
    class PoisonPlantAttackState;
    class PoisonPlantHurtState;
    class PoisonPlantDeadState;

    static const ::Template* Template() { return ::Template::Find("Enemies/PoisonPlant"); }

    void InitComponents() override {
        Enemy::InitComponents();
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    }
    void Start() override {
        Enemy::Start();
        Sounds::PlayAudioWithDistance("TurretSpawn", Position());
    }

    void RestartShotTimer() { attackStopwatch = TimerService::Begin(shotInterval); }
    bool ShotTimerRuns() const { return !TimerService::Check(attackStopwatch); }
    // Green leaves that fall from half a unit above its hurt box.
    void ShedLeaves(int count) const {
        const Vec2 at = HurtBoxPosition() + Vec2(0, 0.5f);
        PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter")->EmitSingle({count, at});
    }

    static constexpr float shotInterval = 2;
    int attackStopwatch = noTimer;

protected:
    void InitFSM() override;
    void InitAudio() override {
        attackAudioID = "TurretAttack";
        deadAudioIDs = {"TurretDead"};
        hurtAudioIDs.clear();
    }
};

REGISTER_ENEMY(PoisonPlant);

// It pushes up out of the ground; the first shot waits a full interval after that.
class PoisonPlant::PoisonPlantSpawnState : public State<PoisonPlant> {
public:
    using State::State;

    void OnEnter() override { PlayDirectional(parent->anim, "Spawn"); }
    void Update() override {
        if (!AnimPlayed(parent->anim)) return;
        parent->RestartShotTimer();
        fsm->ChangeState("Idle");
    }
};

class PoisonPlant::PoisonPlantIdleState : public State<PoisonPlant, IdleState> {
public:
    using State::State;

    void Update() override {
        if (parent->ShotTimerRuns()) return;
        IdleState::Update();
    }
    // For the idle clip: takes the nearest target in reach and sight, and turns to it.
    void UpdateAndFaceTarget() {
        const TargetInfo& target = parent->UpdateTargetInfo(parent->attackRadius, true);
        if (target && target.hurtBoxTransform) parent->FaceTarget(target.hurtBoxTransform->Position(), 2);
    }
};

// The head turns along the shot and swells; halfway through the clip the ball flies.
class PoisonPlant::PoisonPlantAttackState : public State<PoisonPlant> {
public:
    using State::State;

    void OnEnter() override {
        made.Restart(fsm->FollowsHost());
        const TargetInfo& target = parent->UpdateTargetInfo(parent->attackRadius, true);
        if (!target || !target.hurtBoxTransform) return fsm->ChangeState(fsm->defaultStateName);
        const Vec2 toTarget = target.hurtBoxTransform->Position() - MouthBase();
        shootVector = toTarget.Normalized();
        const std::string direction =
            Geometry::DirToAnimDir(Geometry::GetDirFromAngle(SignedAngle(Vec2::Up, shootVector)));
        parent->facingDirection = Contains(direction, "Left") ? FacingDirection::Left : FacingDirection::Right;
        parent->SetXScale();
        PlayDirectional(parent->anim, "Shoot" + direction);
    }
    void Update() override {
        if (!run->projReleased && AnimPlayed(parent->anim, releaseTime)) Release();
        if (run->projReleased && AnimPlayed(parent->anim)) fsm->ChangeState(fsm->defaultStateName);
    }
    // A guest's copy, a moment behind the host's plant, spits as it leaves what the host's spat and it had not yet;
    // ahead, it takes back a ball that the host's never spat, struck first.
    void OnExit() override {
        if (!run->projReleased && parent->VolleysOwed(0) > 0) Release();
        if (run->projReleased && parent->VolleysOwed(1) < 0) run->projReleased = made.TakeBack(1, parent) == 0;
        if (!fsm->FollowsHost()) parent->volleysOnLeaving = run->projReleased ? 1 : 0;
        parent->RestartShotTimer();
    }

    Vec2 shootVector;

private:
    static constexpr float releaseTime = 0.5f;

    Vec2 MouthBase() const { return parent->Position() + Vec2::Up; }
    void Release() {
        run->projReleased = true;
        const auto ball =
            MakeShot<PoisonBall>(parent, PoisonBall::Template(), MouthBase() + shootVector, {}, nullptr, &made);
        made.EndVolley();
        if (!ball) return;
        ball->parentObject = parent->Object();
        ball->attackBox->SetAttackInfo(parent->skillCategory, "PoisonBall", 1);
        if (ball->projectileSpriteRenderer)
            ball->projectileSpriteRenderer->GetMaterial().paletteIndex = static_cast<float>(Enemy::elitePaletteIndex);
        ball->Show();
        ball->Aim(shootVector);
        ball->attackBox->collider->SetEnabled(true);
        Sounds::PlayAudioWithDistance(parent->attackAudioID, parent->Position());
    }

    HazardLedger made;  // On a copy, to take back.
    // What each run of it begins without.
    struct Run {
        bool projReleased = false;
    };
    Fresh<Run> run{*this};
};

// A leaf falls; the wait for the next shot starts again in full.
class PoisonPlant::PoisonPlantHurtState : public State<PoisonPlant, EnemyHurtState> {
public:
    using State::State;

    void OnEnter() override {
        EnemyHurtState::OnEnter();
        parent->ShedLeaves(1);
    }
    void ExitTransition() override {
        parent->RestartShotTimer();
        fsm->ChangeState(fsm->defaultStateName);
    }
};

class PoisonPlant::PoisonPlantDeadState : public State<PoisonPlant, EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override {
        if (!std::exchange(wilted, true)) {
            parent->ShedLeaves(6);
            Sounds::PlayAt("VineWaveEnd", parent->Position());
        }
        EnemyDeadState::OnEnter();
    }

private:
    bool wilted = false;
};

void PoisonPlant::InitFSM() {
    AddState<PoisonPlantSpawnState>("Spawn");
    AddState<PoisonPlantIdleState>("Idle").multiAnimIdle = true;
    AddState<PoisonPlantAttackState>("Attack");
    AddState<PoisonPlantHurtState>("Hurt");
    AddState<PoisonPlantDeadState>("Dead");
    fsm->ChangeState("Spawn");
}
