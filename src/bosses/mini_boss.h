#pragma once

#include "bosses/stagger_combo.h"
#include "core/animation/animation_tools.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/reaction_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Animator;
struct AttackInfo;
class EnemyHealthBar;
class FSM;
class Fields;
class MiniBossAura;
struct SkillRules;

// When an elite's swing leaves it open to a stagger: once its clip passes a given time, never in the swing's first
// frame.
class SwingOpening {
public:
    void Begin() { open = false, firstFrame = true; }
    // True in the one frame in which the opening comes.
    bool Reached(const Animator* anim, float openAt) {
        if (std::exchange(firstFrame, false) || open || !AnimPlayed(anim, openAt)) return false;
        return open = true;
    }

private:
    bool open = false, firstFrame = false;
};

// The base of the elites that guard a floor's exit: a named health bar, a fixed health that grows with the difficulty,
// an aura, and armour. While the armour is up (outlined) a hit neither staggers nor pushes it; each of its skills opens
// a window with AllowHurtState, and a stagger that is let in counts its hits like a boss's. Its summons die with it.
class MiniBoss : public Enemy {
public:
    class MiniBossReadyState;
    class MiniBossHurtState;
    class MiniBossDeadState;
    class MiniBossRegenState;

    using MiniBossSpawnEvent = Event<MiniBoss*>;
    using MiniBossComboEvent = Event<MiniBoss*, int>;  // mini-boss, hits

    static constexpr int BaseHealthValue = 750, DiffHealthInc = 75;
    static constexpr int miniBossPaletteIndex = elitePaletteIndex;
    static constexpr int miniBossAuraEmitRate = 2;

    void Bind(Fields& f) override;
    void Awake() override;
    void InitComponents() override;
    void Start() override;
    void OnDestroy() override;

    virtual void StartAura();
    // True opens a stagger window, breaking the armour with a puff of shards; false closes it.
    virtual void AllowHurtState(bool status, bool skipBreakEffect = false, bool skipOutline = false);
    // The armour's outline fades in, or goes.
    virtual void SetOutlineColor(bool status);
    void CatchUpWithHost(std::string_view nextState) override;
    // On a guest's copy, a choice that the host's elite made by what only the host can tell, which comes just before
    // the word of the state that makes it. False where it makes no such choice.
    virtual bool FollowHostsChoice(int /*choice*/) { return false; }
    using Enemy::SetOutlineColor;

    static inline MiniBossSpawnEvent globalMiniBossSpawnEventHandlers;
    static inline MiniBossComboEvent miniBossComboEventHandlers;

    std::string bossDisplayName;
    // Set by its template: its health at difficulty 0, and what each level adds.
    int baseHealth = BaseHealthValue;
    int healthPerDifficulty = DiffHealthInc;
    Ref<EnemyHealthBar> healthBar;
    Ref<MiniBossAura> auraEmitter;
    Shared<SummonState::Minions> summonedEnemies = Shared<SummonState::Minions>::Make();
    Shared<SummonState::Minions> summonedLaserOrbs = Shared<SummonState::Minions>::Make();
    bool isFinalRoom = false;  // It guards the last boss.

protected:
    // The elites' own frame: "Summon", "LaserSummon" in the last boss's room, and "Ready", "Hurt" and "Dead" last.
    struct EliteFrame {
        std::string summonKey;  // Empty for none.
        std::string summonAnim, laserSummonAnim, readyAnim;
    };
    void AddSummonStates(const EliteFrame& frame);
    void AddClosingStates(const EliteFrame& frame);

private:
    BoolVarStatMod bossIgnoreMod{"BossIgnoreMod", true, 0};
};

// The pause before each of its moves, armoured.
class MiniBoss::MiniBossReadyState : public State<MiniBoss> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;

    std::string animName;
    StateTimer readyTimer{*this};
};

// A stagger: the hits that follow lengthen it, and from five on they are a combo. It ends in "Ready".
class MiniBoss::MiniBossHurtState : public State<MiniBoss, Enemy::EnemyHurtState> {
public:
    MiniBossHurtState(std::string stateName, FSM* parentFSM, MiniBoss* owner);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    void ExitTransition() override;

    std::string animName = "Hurt";
    int hitCounter() const { return combo.hitCounter; }

protected:
    virtual void SetHurtVars();
    virtual void Reset();
    virtual void HandleDurationIncrease(bool first);
    virtual void HandleStunEffect();
    // The combo's banner, its event and its achievement, as the stagger ends.
    void TellOfCombo();

    static constexpr float durationIncreaseMultiplier = 0.75f, stunOverrideValue = 2;
    StaggerCombo combo{0, 0, durationIncreaseMultiplier};
    Shared<AttackInfo> lastAttackInfo;
    NumVarStatMod kbMod{"BossKnockback", 0.25f, 10, VarStatModType::Override};
    bool varsSet = false;
};

// Stops the aura and takes its summons along.
class MiniBoss::MiniBossDeadState : public State<MiniBoss, Enemy::EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override;
};

// Heals behind a shield while its armour is broken.
class MiniBoss::MiniBossRegenState : public State<MiniBoss, Enemy::RegenState> {
public:
    MiniBossRegenState(std::string stateName, FSM* parentFSM, MiniBoss* owner, const SkillRules& rules);

    void OnEnter() override;
    void ExitTransition() override;
    void OnExit() override;

    int shieldValue = 100;
    NumVarStatMod shieldMod{"FinalBossShield", static_cast<float>(shieldValue), 10, VarStatModType::Override, true};
    float baseCDTime;
};

// Calls in plain enemies, a wave at a time, up to a limit; each gets `healthAdded` to its health.
class MiniBossSummonState : public State<MiniBoss, Enemy::SummonState> {
public:
    MiniBossSummonState(std::string stateName, FSM* parentFSM, MiniBoss* owner, const SkillRules& rules);

    bool IsReady() override;
    void OnEnter() override;
    void SummonEnemies() override;

    int healthAdded = 0;
    int spawnCountPerWave = 1;
    float baseCDValue;
};

// In the last boss's room: five one-hit laser orbs around the elite's post, each wave replacing the last.
class MiniBossLaserSummonState : public MiniBossSummonState {
public:
    MiniBossLaserSummonState(std::string stateName, FSM* parentFSM, MiniBoss* owner, std::string castAnimName);

    void OnEnter() override;
    void SummonEnemies() override;

    Vec2 currentOri, offsetVec;
};
