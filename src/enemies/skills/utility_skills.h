#pragma once

#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "fx/markers/casting_circle.h"

struct AttackInfo;
class Entity;
class FSM;
struct SkillRules;
class SpriteRenderer;

// Ready-made skills other than dashes.

// Draws a circle at the target, or as near as it reaches, and calls a blizzard down on it.
class Enemy::BlizzardState : public SkillState {
public:
    using SkillState::SkillState;

    void OnEnter() override;
    void ExecuteSkill() override;
    void OnExit() override;

    float blizzardRadius = 4;
    int maxHits = 10;
    float castRange = 5;
    Color castingCircleColor = CastingCircle::enemyColor;

    Vec2 targetLocation;
    Ref<CastingCircle> castingCircle;

private:
    void CastBlizzard();
};

// Fades to an outline and leaves the list of enemies, so that nothing aims at it. The stealth outlasts the state, until
// its time is up or the enemy attacks or is hit.
class Enemy::StealthState : public SkillState {
public:
    StealthState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // It shows again in the next frame.
    void EndStealth();
    // With `ignoreFlash` the sprite's flash is left to the hit that has set it.
    virtual void ToggleStealthEffects(bool status, bool ignoreFlash = false);
    virtual void ToggleStealth(bool status, bool ignoreFlash = false);
    // Whether the current state, or else the next, lets it stay hidden.
    virtual bool StealthCheck(bool checkCurrentState = true) const;
    // What the sprite shows again when the stealth ends.
    void SetRememberedOutline(Color color) { prevOutlineColor = color; }
    void SetRememberedFlash(Color color, float amount) { prevFlashColor = color, prevFlashAmount = amount; }

    float stealthEnterTime = 1;
    float stealthDuration = 3;
    float stealthMoveSpeedReduction = -0.25f;
    Color stealthColor = Color::FromBytes(0, 0, 0, 30);
    Color outlineColor = Color::FromBytes(200, 200, 200, 30);
    std::vector<std::string> interruptStates{"Attack", "Hurt", "Dead", "Fall"};
    std::vector<std::string> flashAlteringStates{"Hurt", "Dead", "Fall"};
    bool ignoreFlashAlteringStates = false;

    // What is switched off meanwhile.
    Ref<SpriteRenderer> parentSprite, parentShadowSprite;
    bool disableParentSprite = false, disableShadowSprite = true;
    bool disableHurtBox = false, disableFloorCollider = false;

    bool isStealthed = false;
    // The fade into hiding, and the hiding itself, which goes on after the state.
    StateTimer fadeTimer{*this}, hiddenTimer{*this, StateTimer::AcrossRuns{}};

protected:
    virtual Routine StealthMode();
    // Hides it now, if it is not hidden yet.
    void BeginStealth();

    bool noHitStunInterrupt = false;

private:
    void OnTakeDamage(AttackInfo& hit, Entity* attacker);

    RoutineHandle stealthRoutine;
    Color prevFlashColor, prevOutlineColor;
    float prevFlashAmount = 0;
    // Of one run; the kinds built on it keep their own beside it.
    struct Stealth {
        bool endStealth = false;
        bool effectDeactivated = false;
    };
    Fresh<Stealth> stealth{*this};
};

// Jumps to a free spot some way from the target.
class Enemy::RandomTeleportState : public SkillState {
public:
    RandomTeleportState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    bool IsReady() override { return SkillState::IsReady() && LocationIsReady(); }
    void OnEnter() override;
    void ExecuteSkill() override;
    void OnExit() override;

    // Looks for `teleportLocation`.
    bool LocationIsReady();
    Vec2 GetTeleportLocation(Vec2 center) const;
    void CreatePortalEffect(std::optional<Vec2> position = {}) const;

    float teleportRange = 6.5f;
    bool spawnInitialPortal = true, spawnExitPortal = true;

    Vec2 targetPosition, teleportLocation;

private:
    // False for a guest's copy that has found no spot.
    bool PlanWithSharedDraws();
};

// Stands and heals in steps, when badly hurt.
class Enemy::RegenState : public SkillState {
public:
    using SkillState::SkillState;

    bool IsReady() override;
    void OnEnter() override;
    void Update() override;

    float healThreshold = 0.5f;  // The share of its health below which it is ready.
    int healthPerInterval = 5;
    float intervalTime = 1;
    StateTimer healTimer{*this};
};

// Calls as many minions as it lacks into a ring around the enemy, which then flees or steps aside.
class Enemy::SummonState : public SkillState {
public:
    using Minions = std::vector<Ref<Entity>>;

    SummonState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    void OnEnter() override;
    void ExecuteSkill() override;
    void ExitTransition() override;
    // A guest's copy still in its wind-up as the host's enemy, having summoned, moves on summons as it leaves: the
    // host's summons would otherwise find no copies here to follow them.
    void OnExit() override;

    // Whether it summons now; a wave that it holds back is no volley.
    virtual bool MaySummon() const { return true; }
    virtual void SummonEnemies();
    virtual void SummonEnemy(Vec2 position);
    // When one has been killed.
    virtual void RemoveMinion(Entity* minion);

    std::string enemyTemplateKey;
    int maxMinionCount = 1;
    int healthValue = 25;
    float spawnRange = 2;
    bool summonOnExecute = false;  // After the wind-up, not before it.
    bool useCDResetTime = true;    // The loss of a minion restarts the cooldown,
    float cdResetTime;             // with this length.

    Shared<Minions> minions = Shared<Minions>::Make();
    Shared<Minions> parentSummonsList;  // If set, it gets them too.
    int curMinionCount = 0;
    NumVarStatMod healthMod{name, 0, 10, VarStatModType::Override, true};

protected:
    void AddMinion(Entity* minion);

private:
    void SummonWave();
};
