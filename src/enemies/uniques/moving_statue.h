#pragma once

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"    // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/states/attack_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "engine/base/ref.h"

class Attack;
class CastingCircle;
class DustEmitter;
class Fields;
class HealthBar;

// A carved guardian that walks: slow, heavy blows, and never staggered by a hit. It can still be frozen or pushed into
// a pit.
class MovingStatue : public Enemy {
public:
    class MovingStatueAttackState;

    void Bind(Fields& f) override;
    void InitComponents() override;

    // Called by its walk, at each footfall.
    void EmitFootstepDust();

    Ref<DustEmitter> dustEmitter;

protected:
    void InitAudio() override;
    void InitFSM() override;
    void AddStatueStates();
};

class MovingStatue::MovingStatueAttackState : public State<MovingStatue, Enemy::AttackState> {
public:
    using State::State;

    void OnEnter() override;
};

// The hall's colossus: the statue with a charged slam all round it, a health bar, and a chest for loot.
class SuperMovingStatue : public MovingStatue {
public:
    class GroundSlamState;

    void InitComponents() override;
    void Start() override;
    void OnDestroy() override;

    Ref<Attack> groundSlamAttackBox;
    Ref<HealthBar> healthBar;

protected:
    void InitFSM() override;
};

// A circle grows about it while it raises its fists; then the floor shakes and for a quarter of a second all within
// the circle are struck.
class SuperMovingStatue::GroundSlamState : public State<SuperMovingStatue, Enemy::SkillState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    float chargeTime = 1.25f;
    StateTimer chargeTimer{*this};
    float attackDisableTime = 0.25f;
    StateTimer attackDisableTimer{*this};
    // Its own, apart from the skill's exit delay, which it does not use.
    float slamExitTime = 1.75f;
    StateTimer slamExitTimer{*this};
    Ref<CastingCircle> castingCircle;
    float startScale = 0;  // The circle's size; 0 for the pool's own.
    float endScale = 1;
    float castTimeToChargeTimeRatio = 0.6f;

private:
    void Slam();
    void ToggleSlamBox(bool status) const;
    // What each run of it begins without.
    struct Run {
        bool slammed = false;
    };
    Fresh<Run> run{*this};
};
