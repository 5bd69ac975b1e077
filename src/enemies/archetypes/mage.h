#pragma once

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Projectile;
class Template;

// The caster: from a distance it conjures a fan of orbs, looses them together, and moves on.
class Mage : public Enemy {
public:
    class BaseAttackCheckState;
    class BaseSpreadShotState;
    class MageSpreadShotState;
    class MageDelayShotState;

    void Start() override;

protected:
    void InitFSM() override;
    void InitAudio() override;
    // The standard states, "Reposition", and an "Attack" that leads to the state of that name.
    BaseAttackCheckState& AddCasterStates(std::string_view attackStateName);
};

// A caster's "Attack": it stands in range, free to choose a skill, until its next cast is due.
class Mage::BaseAttackCheckState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    virtual void StartCooldownTimer();

    std::string attackStateName = "AttackExecute";
    float attackCD = 4;  // From its return here after a cast. Full difficulty takes a quarter off.
    StateTimer cooldownTimer{*this, StateTimer::AcrossRuns{}};
    bool queueAttackCD = false;
};

// Conjures projectiles one by one in a fan about its aim, holds them a moment and fires them, in one wave or several.
class Mage::BaseSpreadShotState : public Enemy::SkillState {
public:
    using SkillState::SkillState;

    void OnEnter() override;
    void ExecuteSkill() override;
    void ExitTransition() override;
    void OnExit() override;

    // Aims at a target in sight or, with none, leaves the state.
    virtual bool TargetFound();
    // Begins a wave.
    virtual void InitializeAttack();
    // Called every frame; true once the wave is complete.
    virtual bool CreateAllProjectiles();
    virtual Ref<Projectile> CreateProjectile(Vec2 direction);
    virtual void OnProjectileHold();
    virtual void RefreshAllProjectiles();
    virtual void FireAllProjectiles();
    virtual void FireProjectile(Projectile& shot);
    virtual void ExtraCreateSettings(Projectile&) {}
    virtual void ExtraFireSettings(Projectile&) {}
    // The fireball, unless a kind names another shot.
    static const Template* StandardShot();

    const Template* projectileTemplate = StandardShot();
    int projectileCount = 1;
    int totalPositionCount = 12;  // Places on the full circle; the fan takes those nearest to the aim.
    float spawnRange = 1.5f;
    int waveCount = 1;
    float waveTime = 0.2f;
    // To conjure a wave, and to hold it. Below 0, the first cast sets them.
    float castTime = -1, holdTime = -1;
    bool trackTarget = true;  // Aims each wave anew.
    bool loopingCastingAnim = false;

    std::vector<Ref<Projectile>> projectileList;  // Those that are held.
    int waveCountdown = 0;
    int positionCount = 0;  // The place of the next.
    float originalMoveSpeed = -1;
    bool projectilesCreated = false;
    StateTimer castTimer{*this}, holdTimer{*this}, waveTimer{*this};
    // Of one run, which begins once a target is in sight: whether the wave in hand is begun and loosed.
    struct Waves {
        bool attackInitialized = false, projectilesFired = false;
    };
    Fresh<Waves> waves{*this, Fresh<Waves>::AsItBegins{}};

protected:
    // Paces so many over the cast time, in the places around the first.
    void BeginFan(int count);
    // Conjures the next of them if it is due, or all that are left while the copy catches up; true when there are no
    // more.
    bool ConjureFan(Vec2 middle);

private:
    // True once the wave is on its way.
    bool AdvanceWave();
    void LooseWave();
    // A guest's copy, leaving a moment behind the host: the wave in hand, and any that the host's enemy loosed after
    // it, each conjured whole and loosed at once.
    void LooseOwedWaves();

    int fanLeft = 0;  // Of the fan begun last.
    bool conjureAtOnce = false;
};

// The same with the neutral mage's orbs and sounds.
class Mage::MageSpreadShotState : public BaseSpreadShotState {
public:
    using BaseSpreadShotState::BaseSpreadShotState;

    void ExtraCreateSettings(Projectile& shot) override;
    void ExtraFireSettings(Projectile& shot) override;
};

// Adds rows of half as many orbs farther out, in the gaps of the fan.
class Mage::MageDelayShotState : public MageSpreadShotState {
public:
    using MageSpreadShotState::MageSpreadShotState;

    void OnEnter() override;
    void InitializeAttack() override;
    bool CreateAllProjectiles() override;

    int extraWaveCount = 1;

private:
    void BeginHalfWave();

    int delayProjCount = 0;
    Vec2 delayVector;
    // What each run of it begins without.
    struct Run {
        int currentWaveCount = 0;
    };
    Fresh<Run> run{*this};
};
