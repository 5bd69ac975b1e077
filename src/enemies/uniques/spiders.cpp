#include "areaeffects/ice/ice_bomb.h"
#include "attacks/hazards.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"

// Two spiders of the quarry's crevices.
//
// The frost spider runs at its target once it has seen one, faster and faster while a fuse burns and its light blinks
// ever quicker; then it stops, no blow can stagger it, and it bursts in a blast of ice that it does not survive.
//
// The spike spider roams, rams its spiked body into whoever comes near, and is dazed for a moment by every blow that
// lands. Once hurt it scuttles half as fast again, until it settles back to roaming.

class Spider : public Enemy {
public:
    class ChaseState;
    class PauseState;
    class AttackState;

    void Bind(Fields& f) override {
        Enemy::Bind(f);
        f("explosionPauseTime", explosionPauseTime)("speedRamp", speedRamp);
    }
    void Awake() override {
        Enemy::Awake();
        explosionTime = defaultFuse;
        iceBombTemplate = IceBomb::Template();
        spiderSpeedUpMod = NumVarStatMod("SpiderSpeedUpMod", movement ? movement->moveSpeedStat.ModifiedValue() : 0, 10,
                                         VarStatModType::OverrideWithMods);
    }
    void InitComponents() override {
        Enemy::InitComponents();
        spiderLight = Find<Light>("SpiderLight");
    }
    // A target found before the fuse has burnt down sends it after that target, and lights the fuse if it is not yet.
    void HandleExitTransitions(bool setAlert = false) override {
        if (!useExitTransitions) return;
        if (!fuseEnded && fsm->HasState("Chase")) {
            if (setAlert) alerted = true;
            if (UpdateTargetInfo()) return fsm->ChangeState("Chase");
        }
        Enemy::HandleExitTransitions(setAlert);
    }

    // The body glows with its light, so that the blinks show by day too.
    void SetLight(float intensity) const {
        if (spiderLight) spiderLight->intensity = intensity;
        if (spriteRenderer) spriteRenderer->GetMaterial().flashAmount = std::min(intensity, litIntensity) * bodyGlow;
    }
    bool IsDownOrFalling() const { return IsInState("Dead") || IsInState("Fall"); }
    void LightFuse() {
        if (!std::exchange(timerStarted, true)) StartRoutine(Fuse());
    }

    static constexpr float defaultFuse = 3.5f;
    static constexpr float blinkShare = 0.08f;  // Of the fuse that is left, for each blink.
    static constexpr float litIntensity = 1.6f, burstIntensity = 3;
    static constexpr float bodyGlow = 0.3f;  // Of the flash, for each unit of light.

    float explosionTime = defaultFuse;
    float explosionPauseTime = 0.5f;
    float timeUntilFlash = 0;
    int explosionStopwatchID = noTimer, pauseStopwatchID = noTimer, flashStopwatchID = noTimer;
    float speedRamp = 2;
    NumVarStatMod spiderSpeedUpMod;
    Ref<Light> spiderLight;
    Ref<CastingCircle> castingCircle;
    const ::Template* iceBombTemplate = nullptr;
    bool timerStarted = false;
    bool fuseEnded = false;

protected:
    void InitFSM() override;
    // The common sounds of an enemy, with a chitter of its own when struck.
    void InitAudio() override {
        Enemy::InitAudio();
        hurtAudioIDs = {"SpiderHurt"};
        minPitch = 0.9f;
        maxPitch = 1.3f;
    }

private:
    Routine Fuse();
    void Burst();
};

REGISTER_ENEMY(Spider);

// Its own chase: it turns and runs at the nearest target, however far, and lights the fuse the first time.
class Spider::ChaseState : public State<Spider> {
public:
    using State::State;

    void OnEnter() override {
        const TargetInfo& target = parent->closestTargetInfo();
        if (target) parent->FaceTarget(target.position, 2);
        PlayDirectional(parent->anim, "Run", parent->facingDirection);
        parent->LightFuse();
    }
    void Update() override {
        if (!parent->targetGroup) return;
        const TargetInfo found = Entity::GetClosestTarget(*parent->targetGroup, parent->Position(), farthest);
        parent->SetClosestTargetInfo(found);
        if (!found) return;
        const FacingDirection before = parent->facingDirection;
        if (parent->FaceTarget(found.position, 2) != before)
            PlayDirectional(parent->anim, "Run", parent->facingDirection);
        if (parent->movement && parent->CanMove()) parent->movement->MoveToTarget(found.position, parent->attackRadius);
    }

private:
    static constexpr float farthest = 9999;
};

// The fuse is out: it holds still, and blows no longer stagger it.
class Spider::PauseState : public State<Spider> {
public:
    using State::State;

    void OnEnter() override {
        parent->health->ignoreHurtVarStat.Modify(Health::baseIgnoreMod, true);
        PlayDirectional(parent->anim, "Idle", parent->facingDirection);
        if (parent->movement) parent->movement->EndMovement();
    }
};

// It bursts; the blast is the ice bomb's, and the spider dies as its clip ends.
class Spider::AttackState : public State<Spider> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "Attack");
        if (parent->movement) parent->movement->EndMovement();
    }
    void Update() override {
        if (!AnimPlayed(parent->anim)) return;
        parent->health->SetCurrentHealthValue(0);
        fsm->ChangeState("Dead");
        parent->health->ignoreHurtVarStat.Modify(Health::baseIgnoreMod, false);
    }
};

void Spider::InitFSM() {
    AddState<IdleState>("Idle").multiAnimIdle = true;
    AddState<AttackState>("Attack");
    AddState<ChaseState>("Chase");
    AddState<PauseState>("Pause");
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyHurtState>("Hurt");
    AddState<EnemyFallState>("Fall");
    AddState<EnemyFrozenState>("Frozen");
}

// Blinks faster as it burns down, while the spider gathers speed; then a pause, and the burst.
Routine Spider::Fuse() {
    timeUntilFlash = explosionTime * blinkShare;
    explosionStopwatchID = TimerService::Begin(explosionTime);
    flashStopwatchID = TimerService::Begin(timeUntilFlash);
    bool lit = true;
    SetLight(litIntensity);
    float speed = movement ? movement->moveSpeedStat.ModifiedValue() : 0;
    spiderSpeedUpMod->modValue = speed;
    if (movement) movement->moveSpeedStat.Modify(spiderSpeedUpMod, true);
    const auto* attackCircle = attack ? dynamic_cast<const CircleCollider*>(attack->collider.Get()) : nullptr;
    castingCircle =
        CastingCirclePool::Spawn("DrawInsideOut", Position(),
                                 {.parentObj = Object(),
                                  .unitSizeX = Object().LocalScale().x * (attackCircle ? attackCircle->Radius() : 1),
                                  .color = CastingCircle::enemyColor,
                                  .drawTime = explosionPauseTime + explosionTime});

    while (!TimerService::Check(explosionStopwatchID) && !IsDownOrFalling()) {
        speed += speedRamp * Time::Delta();
        spiderSpeedUpMod->modValue = speed;
        if (movement) movement->moveSpeedStat.Recalculate();
        if (TimerService::Check(flashStopwatchID)) {
            explosionTime -= timeUntilFlash;
            timeUntilFlash = blinkShare * explosionTime;
            flashStopwatchID = TimerService::Begin(timeUntilFlash);
            lit = !lit;
            SetLight(lit ? litIntensity : 0);
        }
        co_await NextFrame();
    }

    fuseEnded = true;
    if (movement) {
        movement->moveSpeedStat.Modify(spiderSpeedUpMod, false);
        movement->EndMovement();
    }
    SetLight(burstIntensity);
    if (!IsDownOrFalling()) fsm->ChangeState("Pause");
    pauseStopwatchID = TimerService::Begin(explosionPauseTime);
    while (!TimerService::Check(pauseStopwatchID) && !IsDownOrFalling()) co_await NextFrame();

    if (IsDownOrFalling()) {
        SetLight(0);
        CastingCirclePool::Release(castingCircle, Object());
        co_return;
    }
    Burst();
}

void Spider::Burst() {
    fsm->QueueChangeState("Attack");
    if (const auto bomb = MakeHazard<IceBomb>(iceBombTemplate, &Object(), Position())) {
        bomb->fuseDuration = 0;
        bomb->startHidden = true;
        if (bomb->attackBox) bomb->attackBox->SetAttackInfo(skillCategory, "FrostSpiderExplosion", 1);
        bomb->attackAllies = true;
    }
    SetLight(0);
    CastingCirclePool::Release(castingCircle, Object());
    ShakeCamera(2);
}

class SpikeSpider : public Enemy {
public:
    class SpiderIdleRoamState;
    class SpiderHurtState;
    class SpiderDazedState;

    static constexpr std::string_view speedUpString = "alertedSpeedUpMod";
    static constexpr float speedUpValue = 1.5f;

    void Awake() override {
        Enemy::Awake();
        alertedSpeedUpMod =
            NumVarStatMod(speedUpString, movement ? movement->moveSpeedStat.ModifiedValue() * speedUpValue : 0, 10,
                          VarStatModType::OverrideWithMods);
    }
    void Start() override {
        Enemy::Start();
        if (!attack) return;
        attack->attackCollisionEventHandlers.Add(this, &SpikeSpider::OnAttackCollision);
        attack->SetAttackInfo(skillCategory, attackSkillID, 1);
    }
    void ToggleMoveSpeedUp(bool status) {
        if (movement) movement->moveSpeedStat.Modify(alertedSpeedUpMod, status);
    }

    NumVarStatMod alertedSpeedUpMod;

protected:
    void InitFSM() override;
    // Its chitter when struck; its death has only the common sound.
    void InitAudio() override {
        hurtAudioIDs = {"SpiderHurt"};
        deadAudioIDs.clear();
        minPitch = 0.9f;
        maxPitch = 1.1f;
    }

private:
    void OnAttackCollision() { fsm->QueueChangeState("Dazed"); }
};

REGISTER_ENEMY(SpikeSpider);

class SpikeSpider::SpiderIdleRoamState : public State<SpikeSpider, IdleRoamState> {
public:
    using State::State;

    void OnEnter() override {
        IdleRoamState::OnEnter();
        parent->ToggleMoveSpeedUp(false);
    }
};

class SpikeSpider::SpiderHurtState : public State<SpikeSpider, EnemyHurtState> {
public:
    using State::State;

    void OnEnter() override {
        EnemyHurtState::OnEnter();
        parent->ToggleMoveSpeedUp(true);
    }
};

// Its blow has landed and it reels for a moment.
class SpikeSpider::SpiderDazedState : public State<SpikeSpider> {
public:
    using State::State;

    void OnEnter() override {
        dazedTimer.Begin(dazedDuration);
        PlayDirectional(parent->anim, "IdleDown");
        if (parent->movement) parent->movement->EndMovement();
    }
    void Update() override {
        if (!dazedTimer.Done()) return;
        fsm->ChangeState(parent->alerted ? "Chase" : fsm->defaultStateName);
    }

    float dazedDuration = 1;
    StateTimer dazedTimer{*this};
};

void SpikeSpider::InitFSM() {
    AddState<RoamState>("Roam");
    attackSkillID = "NeutralSpiderSpikes";
    AddState<AttackState>("Attack");
    AddState<ChaseState>("Chase");
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyFallState>("Fall");
    AddState<EnemyFrozenState>("Frozen");
    AddState<SpiderIdleRoamState>("Idle").multiAnimIdle = true;
    AddState<SpiderHurtState>("Hurt");
    AddState<SpiderDazedState>("Dazed").dazedDuration = 1;
    LungeState& lunge =
        AddSkill<LungeState>("Lunge", {.difficulty = 0, .priority = 1, .minRadius = 0, .maxRadius = 3, .cooldown = 0});
    lunge.attackSkillID = "NeutralSpiderSpikeLunge";
    lunge.appendFacingDirectionToAtkAnim = false;
    lunge.castingAnimName = "IdleDown";
    lunge.attackAnimName = "IdleDown";
    lunge.dashSpeed = 20;
    lunge.dashDuration = 0.2f;
}
