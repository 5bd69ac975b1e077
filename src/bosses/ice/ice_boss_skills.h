#pragma once

// The Ice boss's seven skills. The water barrage, the ice lance, the water bomb and the blizzard are in
// ranged_skills.cpp; the ice sword, the aqua beam and the ice dash in close_skills.cpp.

#include "bosses/boss_skill.h"
#include "bosses/ice/ice_boss.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AquaBeam;
class Boss;
class CastingCircle;
class FSM;
class IceLance;
class IceSword;
class IceWaveBase;
class ParticleEffect;
class SceneObject;
class WaterBarrage;
class WaterBomb;
class WaterBounceProjectile;

// A ring of water drops that circle her, widening, and fly at a player one by one. As her ultimate, a ring of twenty
// or more drops of ice, each bursting into twelve arrows where it ends.
class IceBoss::IceBossWaterBarrageState : public State<IceBoss, BossUltimateState> {
public:
    IceBossWaterBarrageState(std::string stateName, FSM* parentFSM, IceBoss* owner);

    void OnEnter() override;
    void WindupUpdate() override { Play("BackhandDown"); }
    void ExecuteSkill() override;

    static constexpr int barragePoolSize = 35, arrowPoolSize = 50, ultSpawnCount = 12;

private:
    void SetBossPoolVars();
    void CreateWaterBarrageRing();
    void CreateWaterBarrage(int index, int offset);
    void CreateUltBurst(Vec2 position);

    int spawnCount = 0;
    Vec2 spawnPosition;
    Ref<SceneObject> spawnTransform;
    StateTimer releaseTimer{*this};
    float moveSpeed = 0;
    std::vector<Ref<WaterBarrage>> wbList;
    int attackLevel = 1;
    Rng burstDraws;  // Its own, as its drops burst after it is over.
    struct Run {
        bool spinStarted = false;
        bool finalSpinStarted = false;
        bool releaseDue = false;  // A charge has been taken and waits for its release.
    };
    Fresh<Run> run{*this};
};

// She glides to where a player stood, a sword of ice forming behind her, and sweeps it round.
class IceBoss::IceBossIceSwordState : public State<IceBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void WindupUpdate() override { run->moving ? PlayFacing("Dash") : Play("BackhandRight"); }
    void ExecuteSkill() override;
    void FixedUpdate() override;

private:
    void CreateRotator();
    void CreateIceSword();

    Ref<IceSword> currentIceSword;
    Ref<SceneObject> rotatorTrans;  // The sword's pivot, kept for the next use.
    Vec2 startLocation, targetLocation;
    StateTimer glideTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool moving = true;
    };
    Fresh<Run> run{*this};
};

// A row of lances of ice that forms before her, spreads and keeps its aim on a player, flashes, and flies.
class IceBoss::IceBossIceLanceState : public State<IceBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void WindupUpdate() override { RetargetLances(); }
    void ExecuteSkill() override;

private:
    void SpawnLances();
    void RetargetLances();
    void AimLances(Vec2 aim);
    Ref<IceLance> CreateLance(Vec2 localPosition) const;

    int halfCount = 1;
    float spawnRange = 2;
    Vec2 spawnPosition;
    Ref<SceneObject> spawnTransform;  // The lances' moving spawn point, kept for the next use.
    Vec2 offsetVector;
    std::vector<Ref<IceLance>> lanceList;
    std::vector<Vec2> vecList;  // Each lance's place in the spread row.
    float lanceSpeed = 32;
    float delayTime = 0;
    StateTimer delayTimer{*this};
    Vec2 lastTargetPos;
    struct Run {
        bool delayStarted = false;
    };
    Fresh<Run> run{*this};
};

// Three bombs of water circle her, widening, and are lobbed to land around a player.
class IceBoss::IceBossWaterBombState : public State<IceBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;

private:
    static constexpr int spawnCount = 3, positionCount = 12, positionOffset = 4;
    static constexpr float spawnRange = 1, orbitRadius = 3;

    void CreateWaterBombs();
    void ThrowWaterBombs();

    Vec2 spawnPosition;
    float throwTime = 0.7f;
    std::vector<Ref<WaterBomb>> wbList;
};

// She points, two circles are drawn on the far side of a player, and two blizzards drift from them across the arena.
class IceBoss::IceBossBlizzardState : public State<IceBoss, BossSkillState> {
public:
    IceBossBlizzardState(std::string stateName, FSM* parentFSM, IceBoss* owner);

    void OnEnter() override;
    void OnExit() override;
    void WindupUpdate() override { PlayPoint(0); }
    void ExecuteSkill() override;

private:
    static constexpr float spawnRange = 10, offsetRange = 4;
    static constexpr int blizzardHitCount = 16;
    static constexpr float blizzardDuration = 4;

    // "Point" and the way that she faces, with its own clip for the left.
    void PlayPoint(float normalizedTime) const;
    void CreateCastingCircle(Vec2 position);
    void CreateBlizzard(Vec2 position, Vec2 direction, const Ref<CastingCircle>& circle) const;

    Fresh<std::vector<Ref<CastingCircle>>> ccList{*this};
    Vec2 spawnLocation, perpendVec;
    NumVarStatMod blizzardSpeedMod{"IceBossBlizzard", 6, 10, VarStatModType::Override};  // Sets the drift speed.
};

// Water forms in her hands and leaves as two beams along the aim, which hold and then sweep apart.
// It reads only what every boss has, so that the last boss can borrow it.
class IceBoss::IceBossAquaBeamState : public BossSkillState {
public:
    IceBossAquaBeamState(std::string stateName, FSM* parentFSM, Boss* owner);

    void OnEnter() override;
    void OnExit() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;
    void FixedUpdate() override;

protected:
    virtual void PlayWaterFormEffect();
    virtual void PlayAnim(float normalizedTime) { PlayFacing("TwoHandSplitCast", normalizedTime); }

private:
    static constexpr float overShootValue = 0.2f, spawnRange = 1.375f;
    // The beams hold along the aim so long before they sweep apart, and sweep for so long.
    static constexpr float holdTime = 0.5f, sweepTime = 1;

    void StopWaterFormEffect();
    Ref<AquaBeam> CreateAquaBeam(Vec2 position, Vec2 direction) const;
    void UpdateArmAngles() const;

    Ref<AquaBeam> leftBeam, rightBeam;
    Vec2 atkTransPos, spawnPos, leftEndVector, rightEndVector;
    StateTimer holdTimer{*this}, sweepTimer{*this};
    std::array<Ref<ParticleEffect>, 2> waterFormEffects;
    std::array<Ref<WaterBounceProjectile>, 2> waterBounceProjs;

protected:
    // What each run of it begins without; the beams' share of their sweep is read by the forms that borrow it.
    struct Run {
        float lerpValue = 0;
        bool lerpStarted = false;
        bool lerpComplete = false;
        bool beamsCreated = false;
        bool formEffectStarted = false;
    };
    Fresh<Run> run{*this};
};

// Frozen in ice, she rides the head of a homing wave of ice spikes, with five more in an arrowhead about it.
class IceBoss::IceBossIceDashState : public State<IceBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void ExecuteSkill() override;
    void FixedUpdate() override;

private:
    static constexpr int spawnCount = 5, waveCount = 40;

    void CreateContainer();
    void CreateAllIceWaves();
    Ref<IceWaveBase> CreateIceWave(const Ref<SceneObject>& follow, bool sideWave) const;
    void OnWaveActivate() { catchUpTimer.Begin(run->spikeGap); }

    Vec2 movementVector;
    Ref<SceneObject> targetTransform;
    Ref<IceWaveBase> mainIW;
    std::vector<Ref<IceWaveBase>> iwList;
    Ref<SceneObject> containerTrans;  // The arrowhead's frame, kept for the next use.
    std::vector<Ref<SceneObject>> followTransList;
    StateTimer catchUpTimer{*this};  // From one spike of the main wave to the next.
    struct Run {
        float spikeGap = 1;
        bool iceWaveSpawned = false;
        bool iceWaveDone = false;
        bool followWave = true;
    };
    Fresh<Run> run{*this};
};
