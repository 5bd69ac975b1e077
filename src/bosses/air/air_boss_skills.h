#pragma once

// The Air boss's seven skills. The air rail, the gale blast and the tornado dash are in rail_skills.cpp; the twister
// slide, the vortex, the pressure wave and the wind arrow ball in wind_skills.cpp.

#include <array>

#include "bosses/air/air_boss.h"
#include "bosses/boss_skill.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AirBossVortex;
class AudioSource;
class Boss;
class Entity;
class FSM;
class GaleBlast;
class ParticleEffect;
class PressureWave;
class Routine;
class SceneObject;
class Tornado;
class Twister;
class WindArcherChargedArrow;
class WindArrowBall;

// Three times he dashes toward the middle of the arena, backs off along a line of aim and lunges with one heavy
// arrow. As his ultimate, volleys of eight rail arrows cross the arena at a player, each from a new side of a circle
// of twelve, their streaks of warning drawn just before them.
class AirBoss::AirBossAirRailState : public State<AirBoss, BossUltimateState> {
public:
    AirBossAirRailState(std::string stateName, FSM* parentFSM, AirBoss* owner);

    void OnEnter() override;
    void OnExit() override;
    void ExecuteSkill() override;
    void FixedUpdate() override;

    // Toward a random point within 3 units of the arena's middle.
    Vec2 GetDashVector();
    void ShootRailArrow(Vec2 position, Vec2 direction);

    static constexpr int poolSize = 20;
    static constexpr int shotsPerWave = 8, maxShotCount = 3, ultMaxIndex = 12;
    static constexpr float waveInterval = 0.55f, ultWidthRange = 1.75f, atkSpeed = 100;

    int waveCount = 0;
    int atkLevel = 1;
    int ultAimIndex = 0;

private:
    void InitLockOn();
    Routine CreateRailVolley(uint32_t key, int look);
    void CreateRailEffect(Vec2 position, Vec2 direction);
    void SetBossPoolVars();
    void StopChargeEffect();

    // The volleys of the ultimate; each shot's lock-on, and the pauses after it.
    StateTimer waveTimer{*this}, lockTimer{*this}, pauseTimer{*this};
    Ref<ParticleEffect> railEffect, chargeEffect;
    Ref<WindArcherChargedArrow> currentWindArcherChargedArrow;
    Vec2 currentPosition, currAirPos;
    Rng volleyDraws;  // Its own, as volleys run on after it.
    uint32_t volleyKey = 0;
    struct Run {
        int volleyLooks = 0;
        bool waveStarted = false;
        int shotCounter = 0;
        bool lockStarted = false, lockCompleted = false, moveCompleted = false;
        bool dashStarted = false, isDashing = false;
    };
    Fresh<Run> run{*this};
};

// He chases a player down on the wind and, once close, lunges with a backhand that gathers a gale before him.
// It reads only what every boss has, so that the last boss can borrow it.
class AirBoss::AirBossGaleBlastState : public BossSkillState {
public:
    AirBossGaleBlastState(std::string stateName, FSM* parentFSM, Boss* owner);

    void OnEnter() override;
    void OnExit() override;
    void ExecuteSkill() override;
    void FixedUpdate() override;

    void UpdateTargetPos();
    void CreateGaleBlast(Vec2 position, Vec2 direction, float delay, float range);

    static constexpr float chaseRadius = 6.5f, chaseSpeed = 40, attackSpeed = 10;

    Ref<GaleBlast> currentGaleBlast;

protected:
    virtual void PlayDashAnim() { PlayFacing("Dash"); }
    virtual void PlayChaseAnim();
    virtual void PlayWindupAnim() { PlayFacing("Backhand"); }
    virtual void PlayExecuteAnim() { PlayFacing("Backhand", 0.5f); }

private:
    static constexpr float gustGap = 0.05f;  // How often the air bursts behind him as he chases.

    StateTimer gustTimer{*this};
    Vec2 targetPosition, currentPosition;
    struct Run {
        bool isChasing = true;
        bool atkCreated = false;
    };
    Fresh<Run> run{*this};
};

// Twice he dashes at a player carrying a tornado, which he lets go where the dash ends; a player caught in it ends
// the skill, and the tornado stays a moment longer.
class AirBoss::AirBossTornadoDashState : public State<AirBoss, BossDashSkillState> {
public:
    AirBossTornadoDashState(std::string stateName, FSM* parentFSM, AirBoss* owner);

    void OnEnter() override;
    void OnExit() override;
    void FixedUpdate() override;

    void CreateTornadoDash();
    void ResetTornado(bool fullReset);
    void OnTargetHit(Entity* entity);

    Ref<Tornado> currentTornado;

protected:
    bool StartDash() override;
    bool EndDash() override;
    void ResetReadyVars() override;
    void UpdateMovementVars() override;

private:
    static constexpr int tornadoHits = 16, caughtHits = 5;

    StateTimer createTimer{*this};
    bool createStarted = false;
};

// He slides to the far side of the arena from a player and throws three twisters at them, one from each hand in turn.
class AirBoss::AirBossTwisterSlideState : public State<AirBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    void ExecuteSkill() override;
    void FixedUpdate() override;

    void CreateTwister(Vec2 position, Vec2 direction);

    static constexpr int shotCount = 3;
    static constexpr float shotInterval = 0.25f, pivotOffset = 8, holdRadius = 4.5f, orbitSpeed = 5;
    static constexpr float twisterEmitRate = 40;

    Vec2 orbitPos;
    bool moveStageRight = false, moveAcrossStage = false, orbitCC = false;
    float twisterSpeed = 24, twisterTime = 2.5f;
    Ref<Twister> currentTwister;

private:
    void HandleBallEffect();
    void PlayHandEffect(Ref<ParticleEffect>& effect, const Ref<SceneObject>& hand) const;
    void StopHandEffects(bool clear);

    static constexpr float easeInTime = 0.3f;

    StateTimer shotTimer{*this}, easeInTimer{*this};
    Vec2 currentPosition, moveVec;
    Vec3 atkPosition;
    float orbitLerpValue = 0, orbitRadius = 0;
    Ref<SceneObject> targetTrans;
    Ref<ParticleEffect> leftTwisterEffect, rightTwisterEffect;
    struct Run {
        bool moveCompleted = false;
        bool exitAnimPlayed = false;
        bool useForehand = true;
        int shotCounter = 0;
    };
    Fresh<Run> run{*this};
};

// He spins up a vortex that draws players in; one caught in its eye is held in a tornado until it has struck six times.
class AirBoss::AirBossVortexState : public State<AirBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void ExecuteSkill() override;

    void OnHit(Entity* entity);
    void StopVortexEffects();

    static constexpr float vortexPullForce = 10.5f, initialPull = 2.5f;
    static constexpr int caughtHits = 6;

    float vortexDuration = 1.25f;
    Ref<AirBossVortex> curVortex;
    Ref<Tornado> currentTornado;

private:
    static constexpr float whipGap = 0.1f;  // How often the whip of the wind sounds while it spins.

    StateTimer vortexTimer{*this}, whipTimer{*this};
    Ref<ParticleEffect> vortexEffect;
    Ref<AudioSource> loopAudio;
    struct Run {
        bool vortexStarted = false;
        bool tornadoStarted = false;
    };
    Fresh<Run> run{*this};
};

// He slams the floor, and two rolling waves of air leave from either side of him to meet where a player stood.
class AirBoss::AirBossPressureWaveState : public State<AirBoss, BossSkillState> {
public:
    AirBossPressureWaveState(std::string stateName, FSM* parentFSM, AirBoss* owner);

    void OnEnter() override;
    void WindupUpdate() override { Play("PBAoEDown"); }
    void ExecuteSkill() override;

    void CreatePressureWave(Vec2 position);

    static constexpr int waveCount = 36;

    float waveMaxSpeed = 2.5f;
    Ref<PressureWave> currentPressureWave;

private:
    Vec2 perpendVec, targetLocation;
};

// He throws three balls of wind in a fan, wide against a near player and narrow against a far one, then shoots a fast
// arrow at each; a ball struck by his arrow bursts into a ring of twelve.
class AirBoss::AirBossWindArrowBallState : public State<AirBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void WindupUpdate() override { PlayWindupAnim(); }
    void ExecuteSkill() override;

    void PlayWindupAnim();
    Ref<WindArrowBall> CreateWindArrowBall(Vec2 position, Vec2 direction);
    void CreateWindArrow(Vec2 position, Vec2 direction);

    static constexpr int MaxProjCount = 3;

    std::array<Ref<WindArrowBall>, MaxProjCount> projRefs;
    float calcMoveSpeed = 1, calcFlyTime = 1, diffMultiplier = 1, spawnDelay = 0.5f, distLerpValue = 1;

private:
    Ref<WindArrowBall> currentWindArrowBall;
    Ref<WindArcherChargedArrow> currentWindArcherChargedArrow;
    Vec2 spawnPosition, perpendVec;
    StateTimer throwTimer{*this};
    struct Run {
        bool throwCompleted = false;
    };
    Fresh<Run> run{*this};
};
