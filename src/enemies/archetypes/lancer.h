#pragma once

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "enemies/enemy.h"
#include "enemies/skills/leap_state.h"
#include "enemies/states/attack_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/states/shared_state.h"
#include "engine/base/ref.h"

class CastingCircle;
class FSM;
class LanceStrike;
struct SkillRules;
class SortSpriteLayer;
class ThrownItem;

// What a thrust needs of its owner: the lance, which a downward thrust draws in front of the body.
class Spearman {
public:
    virtual SortSpriteLayer* LanceSorter() = 0;

protected:
    ~Spearman() = default;
};

// The thrust, for any owner that is a Spearman.
class ThrustState : public SharedState<Spearman, Enemy::AttackStateRotational> {
public:
    using SharedState::SharedState;

    void OnEnter() override;
    void OnExit() override;
};

// The spearman: it thrusts from a distance, and at higher difficulties leaps onto its target.
class Lancer : public Enemy, public Leaper, public Spearman {
public:
    class LancerLeapAttackState;

    void InitComponents() override;
    using Enemy::InitElement;
    void InitElement() override;
    ThrownItem& LeapCarrier() override { return *throwScript; }
    SortSpriteLayer* LanceSorter() override { return lanceSorter.Get(); }

    Ref<ThrownItem> throwScript;  // Carries it through a leap.
    Ref<SortSpriteLayer> lanceSorter;

protected:
    void InitFSM() override;
    void InitAudio() override;
    // All but its skills.
    void AddLancerStates();
};

// Leaps at the target and drives a lance into the ground as it comes down.
class Lancer::LancerLeapAttackState : public State<Lancer, LeapState> {
public:
    LancerLeapAttackState(std::string stateName, FSM* parentFSM, Lancer* owner, const SkillRules& rules);

    void OnEnter() override;
    void OnExit() override;
    void OnLanding() override;
    virtual void CreateLanceStrike();

    float jumpOffset = -0.25f;  // Along the aim, from the target.
    float lanceAtkRadius = 2;
    bool useCastingCircle = true;
    Ref<CastingCircle> castingCircle;
    Ref<LanceStrike> currentLanceStrike;

protected:
    // It strikes as it begins to fall.
    void Airborne() override;
    void HideCircle();

private:
    void StrikeOnce();

    Fresh<bool> struck{*this};
};
