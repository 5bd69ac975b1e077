#pragma once

// The Lightning boss's seven skills. The tele-strike, the shock net and the sky javelin are in strike_skills.cpp; the
// thunder drum, the shrink box, the shock blender and the chain spin in drum_skills.cpp.

#include <array>

#include "bosses/boss_skill.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "bosses/lightning/lightning_boss.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class LightningChain;
class MetalOrb;
class OrbMetalFamiliar;
class ShockBox;
class ShockBurstOrb;
class ThunderJavelin;
class ThunderWave;

// He swings orbs of brass with his bat, past a player, and she tele-strikes from orb to orb, a stream along each dash
// and each orb bursting as she reaches it. As his ultimate, fifty orbs zigzag over the arena's grid and the arena's
// border is struck again and again.
class LightningBoss::LightningBossTeleStrikeState : public State<LightningBoss, BossUltimateState> {
public:
    using State::State;

    static constexpr int UltAtkCount = 50;

    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void ExecuteSkill() override;

    // 0 with no maximum; otherwise it runs up to the maximum and back down, over and over.
    static int GetPingPong(int value, int max);
    // The warning laid on each orb covers this many segments ahead of it.
    int warningCount = 2;

private:
    void DeterminePath();
    void QueueWarning(int first, int count);
    Vec2 GetOverShootPosition(Vec3 from);
    void CreateLightningCorners(bool strike);
    void CreateBurstOrb(Vec2 point);

    std::array<Vec2, UltAtkCount> ultPathArr{};
    Fresh<std::vector<Ref<ShockBurstOrb>>> orbList{*this};
    Ref<ShockBurstOrb> currentShockBurstOrb;
    Vec2 prevOrbLocation, currOrbLocation;
    int atkCount = 7;
    float atkInterval = 0.35f;
    float overShootValue = 3;
    StateTimer orbTimer{*this}, dashTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool dashToPosCompleted = false;  // In place: it left for no dash first.
        int ultSpawnCounter = 0, ultDashCounter = 0;
        bool ultAnimPlayed = false;
        bool timersStarted = false;
        bool batThrown = false;
        bool orbCompleted = false;
        bool dashCompleted = false;
    };
    Fresh<Run> run{*this};
};

// Five brass spires rise round where a player is heading; she lands in the middle and they strike a net of streams
// between them.
class LightningBoss::LightningBossShockNetState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void ExecuteSkill() override;

    // Slot `index` of the five round `center`, turned by this use's draw.
    Vec2 GetCalculatedPosition(int index, Vec2 center) const;

    int orbCount = 5;
    int randomSeed = 0;
    Vec2 spawnPosition, targetPosition;
    std::vector<Ref<MetalOrb>> moList;

private:
    void CreateAllOrbs();
    Ref<MetalOrb> CreateMetalOrb(Vec2 point, std::string_view id, int count);

    static constexpr float landTime = 0.25f;  // From her landing to the net's striking.

    ParticleSystemOverride lfOverride{.radius = 5};
    StateTimer landTimer{*this};
    Ref<MetalOrb> currentMetalOrb;
    // What each run of it begins without.
    struct Run {
        bool slamPlayed = false;
        bool standPlayed = false;
        bool crossArmPlayed = false;
        bool landStarted = false;
        bool landCompleted = false;
    };
    Fresh<Run> run{*this};
};

// He spins five discs of brass at a player one by one, each landing as a target on the floor; floating above them,
// she hurls a javelin of lightning down onto each.
class LightningBoss::LightningBossSkyJavelinState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void ExecuteSkill() override;

    int atkCount = 5;
    float atkInterval = 0.35f;

private:
    void SpawnOrbs();
    void ThrowOrb();
    void UpdateTargetPosition();
    void CreateThunderJavelin(Vec2 start, Vec2 end);
    Vec2 GetMovePosition(Vec2 point);
    void CreateMetalTarget(Vec2 point) const;
    Vec2 HandPoint() const;

    Ref<ThunderJavelin> currentThunderJavelin;
    Vec2 curTargetPos, prevTargetPos;
    StateTimer atkTimer{*this};
    Vec3 orbStartPos;
    Fresh<std::vector<Ref<ShockBurstOrb>>> orbList{*this};
    float atkTimePercent = 0;
    // What each run of it begins without.
    struct Run {
        bool atkStarted = false;
        bool orbsSpawned = false;
        int curOrbIndex = 0;
        int javelinsThrown = 0;
        bool windupPlayed = false;
        bool throwStarted = false;
    };
    Fresh<Run> run{*this};
};

// He and she beat a great drum of brass six times, side to side, and each beat sends a wave of lightning toward a
// player. Only she can be struck while they drum.
class LightningBoss::LightningBossThunderDrumState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void ExecuteSkill() override;

    int atkCount = 6;
    // The side of the last beat; the next use goes on from it.
    bool isRight = false;

private:
    void CreateThunderWave(Vec2 origin, Vec2 direction);

    Ref<ThunderWave> currentThunderWave;
    Vec2 currentPosition;
    StateTimer beatTimer{*this};

public:
    // What each run of it begins without, the waves sent among them.
    struct Run {
        bool dashToPosCompleted = false;  // In place: it left for no dash first.
        bool atkStarted = false;
        bool windupPlayed = false;
        bool waitForHitAnim = false;
        bool frameSkipped = false;
        int wavesSent = 0;
    };
    Fresh<Run> run{*this};
};

// Four boxes of brass posts open round a player and strike their sides from the outermost inward; she leaps out of
// the arena and lands on their middle.
class LightningBoss::LightningBossShrinkBoxState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;

    float rangeSpread = 3;
    int boxCount = 4;
    Vec2 targetPosition;

private:
    void CreateShockBox(Vec2 center, int ringIndex);

    Ref<ShockBox> currentShockBox;
    // What each run of it begins without.
    struct Run {
        bool slamPlayed = false;
        bool standPlayed = false;
        bool crossArmPlayed = false;
    };
    Fresh<Run> run{*this};
};

// He slams the floor and three bladed orbs of brass rise round him and burst; those left from the last use burst and
// are gone.
class LightningBoss::LightningBossShockBlenderState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;

    void CleanOrbList();
    void BurstAllOrbs(bool selfDestruct, float delay, bool hitEffect);
    void SummonAllOrbs();
    void SummonMetalOrb(Vec2 point);
    // Kills every minion that is left.
    void ResetAllMinions();

    std::vector<Ref<OrbMetalFamiliar>> orbList;
    int spawnCount = 3;
    float spawnRange = 3;

private:
    Ref<OrbMetalFamiliar> currentOrbMetalFamiliar;
    Vec2 currentPosition;
    NumVarStatMod healthMod{name, 25, 10, VarStatModType::Override, true};
    // What each run of it begins without.
    struct Run {
        bool dashToPosCompleted = false;  // In place: it left for no dash first.
        bool orbsSpawned = false;
        bool standPlayed = false;
        bool crossArmPlayed = false;
    };
    Fresh<Run> run{*this};
};

// He stands in the middle as a pillar holding a chain of lightning; she runs along the walls at its other end,
// a stream along each run, and the chain sweeps the arena.
class LightningBoss::LightningBossChainSpinState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;

    int moveCount = 10;
    float moveInterval = 0.5f;
    bool moveClockwise = false;
    Fresh<std::vector<Vec2>> dashDirections{*this};  // Of this run.
    Ref<LightningChain> currentLightningChain;

private:
    void CreateLine();
    void EmpowerLine();
    void EndLine();

    static constexpr float sparkGap = 0.08f;

    StateTimer moveTimer{*this}, sparkTimer{*this};
    Vec2 moveVec;
    Vec2 partnerVec;
    Vec2 currentPosition, nextPosition;
    // What each run of it begins without.
    struct Run {
        bool dashToPosCompleted = false;  // In place: it left for no dash first.
        bool pullPlayed = false;
        bool frameSkipped = true;
        bool isFirstDash = true;
        bool isSecondDash = true;
        bool moveStarted = false;
        bool moveCompleted = false;
    };
    Fresh<Run> run{*this};
};
