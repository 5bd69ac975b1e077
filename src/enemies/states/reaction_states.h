#pragma once

#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/fsm/state.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/vector.h"

struct AttackInfo;

// What happens to an enemy. The hit pipeline and the pits enter these by the names "Hurt", "Frozen", "Dead" and "Fall".

class Enemy::EnemyHurtState : public State<Enemy, Entity::HurtState> {
public:
    using State::State;

    void OnEnter() override;
    void ExitTransition() override;
    virtual void PlayHurtAudio();
};

class Enemy::EnemyFrozenState : public State<Enemy, Entity::FrozenState> {
public:
    using State::State;

    void Update() override;
};

// Drops the loot and counts the kill, once however often it is entered, and removes the enemy when the clip is over.
class Enemy::EnemyDeadState : public State<Enemy, Entity::DeadState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    virtual void EnemyDropLoot();
    virtual void PlayDeadAudio();

    Vec2 lootSpawnLocation;  // Zero for where it dies.
    bool playDeadEffectAudio = true;
    bool isDead = false;
    Shared<AttackInfo> lastAtk;  // The killing hit, if there was one.

private:
    void RecordKill();
};

// Ends in "Dead".
class Enemy::EnemyFallState : public State<Enemy, Entity::FallState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    // It does not come back, so nothing is restored.
    void OnExit() override {}
};
