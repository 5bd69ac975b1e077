#pragma once

#include "core/timers/stopwatch.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"

class CastingCircle;
class LanceStrike;
class SortSpriteLayer;
class ThrownItem;

// The spearman: it thrusts from a distance, and at higher difficulties leaps onto its target.
class Lancer : public Enemy {
public:
    class LancerAttackStateRotational;
    class LancerLeapAttackState;

    void InitComponents() override;
    using Enemy::InitElement;
    void InitElement() override;

    Ref<ThrownItem> throwScript;  // Carries it through a leap.
    Ref<SortSpriteLayer> lanceSorter;

protected:
    void InitFSM() override;
    void InitAudio() override;
    // All but its skills.
    void AddLancerStates();
};

// The thrust. A downward one is drawn in front of the lancer.
class Lancer::LancerAttackStateRotational : public State<Lancer, Enemy::AttackStateRotational> {
public:
    using State::State;

    void OnEnter() override;
    void OnExit() override;
};

// Leaps at the target, out of anyone's reach, and drives a lance into the ground as it comes down.
class Lancer::LancerLeapAttackState : public State<Lancer, Enemy::SkillState> {
public:
    LancerLeapAttackState(std::string stateName, FSM* parentFSM, Lancer* owner, const SkillRules& rules);

    bool IsReady() override { return parent->MovementEnabled() && SkillState::IsReady(); }
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    virtual void OnLanding();
    // Off, it is in the air: it cannot be hit, and touches neither floor nor pit.
    virtual void ToggleObjects(bool status);
    virtual void CreateLanceStrike();

    float jumpOffset = -0.25f;  // Along the aim, from the target.
    float lanceAtkRadius = 2;
    bool useCastingCircle = true;
    bool emitFloorCrater = true;
    bool useAltJumpAnim = true;
    RivuzEraviVirezozuv landingStopwatch{0.5f};

    Vec2 jumpLocation;  // Where the target stood and, once landed, where the lancer does.
    bool hasJumped = false, hasLanded = false, attackCreated = false;
    Ref<CastingCircle> castingCircle;
    Ref<LanceStrike> currentLS;
    BoolVarStatMod airborneStatMod{skillID, true, 3};

protected:
    void Jump();
    void HideCircle();

private:
    void StrikeOnce();
};
