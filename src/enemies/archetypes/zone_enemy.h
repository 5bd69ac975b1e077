#pragma once

#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "enemies/enemy.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class SceneObject;

// The area caster: it keeps to the place where it was put, and casts from one spot after another. It has no neutral
// kind. An heir calls this InitFSM, and adds an "Attack" that extends ZoneAttackState, and a "Fall".
class ZoneEnemy : public Enemy {
public:
    class ZoneIdleState;
    class ZoneRepositionState;
    class ZoneAttackState;
    class ZoneHurtState;
    class ZoneDeadState;

    static inline const NumVarStatMod stationaryHealthMod{"ZoneEnemyMod", 25, 10, VarStatModType::Additive, true};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    Ref<SceneObject> atkTrans;  // Where its attacks begin.
    bool isStationary = false;  // It is sturdier, and until it is hurt stands still and casts faster.

protected:
    void InitFSM() override;
    // It has no voice.
    void InitAudio() override {}
};

class ZoneEnemy::ZoneIdleState : public State<ZoneEnemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    virtual bool TargetFound() { return static_cast<bool>(parent->UpdateTargetInfo()); }

    // It looks no oftener than this, also across its runs.
    float lookInterval = parent->Draws().Range(0.75f, 1.0f);
    StateTimer lookTimer{*this, StateTimer::AcrossRuns{}};
    bool firstUpdate = true;
};

// Walks to a spot near its origin, and attacks from there.
class ZoneEnemy::ZoneRepositionState : public State<ZoneEnemy> {
public:
    using State::State;

    void OnEnter() override;
    void FixedUpdate() override;

    float maxRange = 6;
    Vec2 targetLocation;

private:
    // Something that it cannot see may stand in the way.
    StateTimer giveUpTimer{*this};
};

// Holds the first pose of "Attack", casts in ExecuteAttack, and rests.
class ZoneEnemy::ZoneAttackState : public State<ZoneEnemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    // Each is drawn anew.
    virtual float EnterTime() const;
    virtual float ExitTime() const;
    virtual void ExecuteAttack();

    bool freezeAnimOnWindup = true;

protected:
    // The first pose held, then the rest after the cast; the cast is made once in each run.
    StateTimer windupTimer{*this}, restTimer{*this};
    Fresh<bool> cast{*this};
};

class ZoneEnemy::ZoneHurtState : public State<ZoneEnemy, Enemy::EnemyHurtState> {
public:
    using State::State;

    void OnEnter() override;
};

class ZoneEnemy::ZoneDeadState : public Enemy::EnemyDeadState {
public:
    using EnemyDeadState::EnemyDeadState;

    void PlayDeadAudio() override;
};
