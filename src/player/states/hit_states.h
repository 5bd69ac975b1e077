#pragma once

#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/fsm/state.h"
#include "core/stats/stat_mod.h"
#include "player/player.h"

class FSM;

// Hit-stun, during which the player cannot evade.
class Player::PlayerHurtState : public State<Player, Entity::HurtState> {
public:
    PlayerHurtState(std::string stateName, FSM* parentFSM, Player* player);

    void OnEnter() override;
    void OnExit() override;

private:
    NumVarStatMod evadeMod{"PlayerHurt", -1, 10, VarStatModType::Override};
};

// Encased in ice. Shaking the stick breaks out sooner.
class Player::PlayerFrozenState : public State<Player, Entity::FrozenState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

private:
    FacingDirection lastInputDir = FacingDirection::Neutral;
};
