#pragma once

// The Earth boss's seven skills. Those that carry him or his rocks at a player are in strike_skills.cpp, those that
// raise the ground in ground_skills.cpp.

#include "bosses/boss_skill.h"
#include "bosses/earth/earth_boss.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Boss;
class Boulder;
class EarthClap;
class EarthDrill;
class Entity;
class FSM;
class KnockbackWall;
class PillarWave;
class PoisonBomb;
class SceneObject;

// A leap onto a player that erupts where he lands; as his ultimate, a higher leap into the arena's middle that sends
// out a star of spike waves.
class EarthBoss::EarthBossLeapAttackState : public State<EarthBoss, BossUltimateState> {
public:
    using State::State;

    void SetVars() override;
    void OnEnter() override;
    void ExecuteSkill() override;
    void OnExit() override;

    static constexpr std::string_view ultSkillID = "EarthBossEarthWave";
    static constexpr float attackRadius = 3;

private:
    void StartLeap();
    void OnLanding();
    void HasLanded() const;
    void CreateEarthExplosion(Vec2 position, float delay) const;
    void CreateEarthWaves(Vec2 position);

    Vec2 targetLocation;
    // What each run of it begins with.
    struct Run {
        bool leapStarted = false;
        bool fallStarted = false;
        int ultWaveCount = 0;
        int ultSpawnCount = 0;
        float ultSpawnRate = 0;
        int ultHomingBias = 7;
    };
    Fresh<Run> run{*this};
};

// Three cubes of stone that rise beside him one after another, each punched at a player as a fist of rock. Any boss
// may use it, and one that does may change its clips and pace.
class EarthBoss::EarthBossRockThrowState : public BossSkillState {
public:
    EarthBossRockThrowState(std::string stateName, FSM* parentFSM, Boss* owner);

    void OnEnter() override;
    void WindupUpdate() override { HandleRockSpawnMove(); }
    void ExecuteSkill() override;

protected:
    // The punch for the way that it faces: from its start during the wind-up, else from `animActiveTime`; a switch
    // alternates the two punches.
    virtual void PlayAnim(bool switchAnim);

    std::string animOption0 = "Hook", animOption1 = "Hook2";
    float animActiveTime = 0.33f;
    int maxSpawnCount = 3;

private:
    void HandleRockSpawnMove();
    void CreateRock();
    void ThrowRock();

    static constexpr float spawnRange = 1.5f;

    Vec2 riseVector;  // Where the boss's attack origin lies.
    bool forehandAnim = false;
    StateTimer punchTimer{*this};
    // What each run of it begins with.
    struct Run {
        Ref<Boulder> currentBoulder;
        int currentSpawnCount = 0;
        bool rockCreated = false;
        bool rockThrown = false;
        float punchDelay = 0;
        float rockSpeed = 32;
        Vec2 spawnPosition, readyPosition;
    };
    Fresh<Run> run{*this};
};

// A charge behind a spinning drill of rock; a player it catches is ground and then punched away.
class EarthBoss::EarthBossDrillAttackState : public State<EarthBoss, BossSkillState> {
public:
    using State::State;

    void SetVars() override { useTargetHurtBox = false; }
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    void PlayAnim(float normalizedTime) const;
    void CreateDrill();
    void DashStopped();
    void OnTargetHit(Entity* entity);

    std::string punchAnimStr;
    Ref<EarthDrill> currentEarthDrill;
    StateTimer dustTimer{*this};
    // What each run of it begins with.
    struct Run {
        bool chargeUpComplete = false;
        bool dashInitiated = false;
        bool isDashing = false;
        bool targetHit = false;
        bool drillStopped = false;
        bool finalHit = false;
        float dustEmitAngle = 0;
    };
    Fresh<Run> run{*this};
};

// A clap that lobs a ring of six poison bombs round a player.
class EarthBoss::EarthBossPoisonBombState : public State<EarthBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void ExecuteSkill() override;
    void OnExit() override;

private:
    static constexpr float spawnRange = 3, spawnDelay = 0.05f, bombPoisonDuration = 3, bombAttackRadius = 1.5f;
    static constexpr int maxSpawnCount = 6;

    void ThrowBomb(Vec2 position);

    Vec2 targetLocation;
    StateTimer spawnTimer{*this};
    Ref<PoisonBomb> currentPoisonBomb;
    // What each run of it begins with.
    struct Run {
        int spawnIndex = 0;
        bool targetLocked = false;
    };
    Fresh<Run> run{*this};
};

// Lines of pillars that sweep in from behind him on both flanks, and three more that run straight at the players.
class EarthBoss::EarthBossEarthPillarState : public State<EarthBoss, BossSkillState> {
public:
    using State::State;

    void SetVars() override;
    void OnEnter() override;
    void WindupUpdate() override { EmitDust(); }
    void ExecuteSkill() override;
    void OnExit() override;

private:
    static constexpr int spawnCount = 3, pillarCount = 25, poolSize = 5;
    static constexpr float pillarSpawnRate = 0.025f, pillarSpacing = 1.5f;

    void SetBossPoolVars() const;
    void EmitDust();
    void CreatePillarWave(Vec2 position, Vec2 direction, bool isOffset);

    StateTimer spawnTimer{*this};
    Ref<PillarWave> currentPillarWave;
    // What each run of it begins with.
    struct Run {
        float perpendWeight = 0;
        Vec2 perpendVector;
        bool offsetPillarsSpawned = false;
        bool animDustEmitted = false;
    };
    Fresh<Run> run{*this};
};

// A dash that stops short of a player, and two hands of stone that clap shut on him.
class EarthBoss::EarthBossEarthClapState : public State<EarthBoss, BossSkillState> {
public:
    using State::State;

    void SetVars() override { useTargetHurtBox = false; }
    void OnEnter() override;
    void WindupUpdate() override { PlayFacing(animStr); }
    void ExecuteSkill() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    static constexpr float shortOfTarget = 2.5f;

    void CreateEarthClap();

    std::string animStr;
    NumVarStatMod dashDurationMod{name, 0, 10, VarStatModType::OverrideWithMods};
    Ref<SceneObject> clapRotator;
    Ref<EarthClap> currentEarthClap;
    // What each run of it begins with.
    struct Run {
        bool dashStarted = false;
        bool dashComplete = false;
        bool modAdded = false;
    };
    Fresh<Run> run{*this};
};

// A row of five stone walls raised before him and punched at the players.
class EarthBoss::EarthBossWallWaveState : public State<EarthBoss, BossSkillState> {
public:
    using State::State;

    void SetVars() override { useTargetHurtBox = false; }
    void OnEnter() override;
    void Update() override;

private:
    static constexpr int wallCount = 5, wallDamage = 10;
    static constexpr float spawnDistance = 1.5f, wallForce = 1000;

    void SummonWall();

    // The walls rise over the wind-up, and the punch that sends them winds up as long again.
    StateTimer summonTimer{*this}, punchTimer{*this};
    // What each run of it begins with.
    struct Run {
        std::vector<Ref<KnockbackWall>> walls;
        bool summoned = false;
        bool punched = false;
    };
    Fresh<Run> run{*this};
};
