#pragma once

#include "core/fsm/state.h"
#include "enemies/enemy.h"

class FSM;

// The basic attack: one play of the clip "Attack", which switches the enemy's own hit box on and off.
class Enemy::AttackState : public State<Enemy> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    virtual void ExitTransition() { parent->HandleExitTransitions(true); }
    // Once in each attack, when the clip has come far enough.
    void PlayAttackAudio();

    bool multiAnimAttack = true;  // The clip's name ends in the facing.
    float atkAnimStartTime = 0;
    bool ignoreEndMovement = false;  // It slides on into the attack, and out of it.
    bool soundPlayed = false;

protected:
    // Plays the clip the way that the enemy faces, and arms the hit box.
    void BeginSwing();
};

// The same with the hit box turned towards the target. It has one clip unless `multiAnimAttack` is set.
class Enemy::AttackStateRotational : public AttackState {
public:
    AttackStateRotational(std::string stateName, FSM* parentFSM, Enemy* owner);

    void OnEnter() override;

    bool ignoreRotation = false;
};
