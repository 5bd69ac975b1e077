#pragma once

#include "core/fsm/state.h"
#include "enemies/enemy.h"
#include "enemies/skills/movement_skills.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/skills/utility_skills.h"
#include "enemies/states/attack_states.h"    // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/states/reaction_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "engine/base/ref.h"

class FSM;
struct SkillRules;

// The ambusher: it creeps up unseen and stabs twice, and answers a hit from afar by vanishing and lunging back.
class Rogue : public Enemy {
public:
    class RogueAttackState;
    class RogueHurtState;
    class RogueStealthState;
    class RogueTeleportState;
    class RogueLungeState;

    void Update() override;
    bool IsStealthed() const { return stealthState && stealthState->isStealthed; }

    float stealthCDTime = 8;  // From the end of the stealth.
    // A kind may lack either.
    Ref<StealthState> stealthState;
    Ref<SkillState> teleportState;

protected:
    void InitFSM() override;
    void InitAudio() override;

private:
    void HandleStealthCooldown();

    bool queueStealthCooldown = false;
};

// A stab, or a quick pair: out of stealth, and always from difficulty 2.
class Rogue::RogueAttackState : public State<Rogue, Enemy::AttackStateRotational> {
public:
    RogueAttackState(std::string stateName, FSM* parentFSM, Rogue* owner);

    void OnEnter() override;
    void Update() override;

    bool alwaysDouble = CurrentDifficulty() > 1;
    bool queueDoubleAttack = false;  // This is the first of a pair,
    bool doubleAttack = false;       // or the second.
    float calcExitTime = 0;          // In plays of the clip.

private:
    void OnAttackHit();
};

class Rogue::RogueHurtState : public State<Rogue, Enemy::EnemyHurtState> {
public:
    using State::State;

    void OnEnter() override;

private:
    bool CanEscape() const;
};

// The fade into stealth for a minute, needing no line of sight, for any owner: the rogue and, through a state of her
// own built on it, the elite rogue. One who is hidden already only begins the wait for the next time.
class Rogue::RogueStealthState : public Enemy::StealthState {
public:
    RogueStealthState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    bool IsReady() override { return !isStealthed && StealthState::IsReady(); }
    void OnEnter() override;

protected:
    // What an owner's state adds to a fade that begins.
    virtual void OnFade() {}
};

// Vanishes in smoke, and goes on to "Lunge".
class Rogue::RogueTeleportState : public State<Rogue, Enemy::RandomTeleportState> {
public:
    RogueTeleportState(std::string stateName, FSM* parentFSM, Rogue* owner, const SkillRules& rules);

    void OnEnter() override;
    void ExitTransition() override;
};

// Ends at its first hit.
class Rogue::RogueLungeState : public State<Rogue, Enemy::LungeState> {
public:
    RogueLungeState(std::string stateName, FSM* parentFSM, Rogue* owner, const SkillRules& rules);

    void OnLungeComplete() override;

private:
    void StopLunge();
};
