#pragma once

// The Fire boss's seven skills. Those that carry her at a player are in rush_skills.cpp, the rest in ranged_skills.cpp.

#include "bosses/boss_skill.h"
#include "bosses/fire/fire_boss.h"
#include "core/directions.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"

class Boss;
class Entity;
class FSM;
class FireBurst;
class Fireball;

// A leap that lands in three waves of fire or, as her ultimate, in the arena's middle under a rain of meteors.
class FireBoss::FireBossHeelDropState : public State<FireBoss, BossUltimateState> {
public:
    using State::State;

    void SetVars() override;
    void OnEnter() override;
    void ExecuteSkill() override;
    void ExitTransition() override;
    void OnExit() override;

private:
    void StartJump();
    void OnLanding();
    void HasLanded();
    void CreateCombustionWave(Vec2 position, Vec2 direction, bool playSound);
    Routine MeteorRain(FacingDirection facing);
    Vec2 MeteorSpot(bool aimed);

    Vec2 landing;
    RoutineHandle meteorRain;
    // The rain's own numbers, drawn once as it begins, so that a copy's rain that runs on after the host's word
    // drops its meteors where the host's fell and leaves the next state's numbers alone. Its looks at the players are
    // its own too.
    Rng rainDraws;
    uint32_t rainKey = 0;
    int rainLooks = 0;
    // What each run of it begins without.
    struct Run {
        bool jumpStarted = false;
    };
    Fresh<Run> run{*this};
};

// She crosses the arena through its middle, and volleys of weaving flames follow her.
// It reads only what every boss has, so that the last boss can borrow it.
class FireBoss::FireBossDragonLineState : public BossSkillState {
public:
    FireBossDragonLineState(std::string stateName, FSM* parentFSM, Boss* owner);

    void SetVars() override { SetBossPoolVars(); }
    void OnEnter() override;
    void WindupUpdate() override { PlayAnim(0); }
    void ExecuteSkill() override;
    void FixedUpdate() override;

protected:
    // 0 is the crouch, 1 the dash and 2 the slide after it.
    virtual void PlayAnim(int status);

private:
    static constexpr int shotCount = 10, arcsInVolley = 5, totalIntDistance = 20;
    static constexpr float shotInterval = 0.1f, travelDistance = 10, arcSpacing = 0.75f;

    void SetBossPoolVars();
    void DrawWarningLine() const;
    void CreateFireArcs(Vec2 position, Vec2 direction, bool side);

    Vec2 startPosition, endPosition;
    StateTimer lerpTimer{*this};
    StateTimer shotTimer{*this};
    bool shotArc = false;
    // What each run of it begins with.
    struct Run {
        bool isLerping = false;
        bool shotStarted = false;
    };
    Fresh<Run> run{*this};
};

// She runs a player down, kicks three times and hops back.
class FireBoss::FireBossFireComboState : public State<FireBoss, BossSkillState> {
public:
    using State::State;

    void SetVars() override { useTargetHurtBox = false; }
    void OnEnter() override;
    void FixedUpdate() override;
    void ExecuteSkill() override;

private:
    static constexpr float chaseMoveSpeed = 32, atkMoveSpeed = 20, kickRange = 2, longestChase = 3;
    // How long she glides on after a kick, and how often she trails flame as she runs.
    static constexpr float kickGlide = 0.1f, flameGap = 0.0625f;
    static constexpr int maxComboCount = 3;

    void Chase();
    void EndChase();
    void Kick();
    void CreateFlameCombo();

    StateTimer comboTimer{*this}, glideTimer{*this}, flameTimer{*this}, chaseTimer{*this};
    Ref<FireBurst> currentFireBurst;
    // What each run of it begins with.
    struct Run {
        bool chasing = true;
        int comboCounter = 0;
    };
    Fresh<Run> run{*this};
};

// Three dashes at a player, each ending in a burst. One that hits is the last.
class FireBoss::FireBossFireDashState : public State<FireBoss, BossSkillState> {
public:
    using State::State;

    void SetVars() override { useTargetHurtBox = false; }
    void OnEnter() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    static constexpr float dashSpeed = 32, dashDuration = 0.25f;
    static constexpr int maxDashCount = 3;

    void StartDash();
    void EndDash();
    void CreateFireBurst(Vec2 position);
    void OnTargetHit(Entity* entity);

    // What each run of it begins with.
    struct Run {
        int dashCounter = 0;
        bool dashStarted = false;
        bool isDashing = false;
    };
    Fresh<Run> run{*this};
};

// Five fireballs that wait in a fan, and leave from the middle outwards.
class FireBoss::FireBossFireBarrageState : public State<FireBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void WindupUpdate() override;
    void ExecuteSkill() override;

private:
    static constexpr int spawnCount = 5;
    static constexpr std::array<int, spawnCount> fireSequence{2, 1, 3, 0, 4};
    static constexpr float spawnRange = 3, fireballSpeed = 32;

    Ref<Fireball> CreateFireball(Vec2 position, Vec2 direction) const;
    static void ShootFireball(Fireball* fireball);

    std::array<Ref<Fireball>, spawnCount> fbList;
    StateTimer barrageTimer{*this};
    // What each run of it begins without.
    struct Run {
        int counter = 0;
    };
    Fresh<Run> run{*this};
};

// She slips away towards the middle, and throws five stars that curve in on a player.
class FireBoss::FireBossFlareFadeState : public State<FireBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void WindupUpdate() override { PlayFacing("Backhand"); }
    void ExecuteSkill() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    static constexpr float dashSpeed = 32, dashDuration = 0.125f, homingDuration = 0.5f;

    void ThrowFlares();
    void CreateFlare(Vec2 direction) const;

    // What each run of it begins with.
    struct Run {
        bool dashStarted = false;
        bool isDashing = false;
    };
    Fresh<Run> run{*this};
};

// A stamp that sets a delayed blast on a player, and four more around.
class FireBoss::FireBossVacuumExplosionState : public State<FireBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override;
    void WindupUpdate() override { Play("Stomp"); }
    void ExecuteSkill() override;

private:
    void CreateVacuumExplosion(Vec2 position) const;
};
