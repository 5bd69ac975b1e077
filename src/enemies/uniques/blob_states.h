#pragma once

// The blob's own states, shared by the kinds built on it.

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "enemies/states/attack_states.h"    // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/states/reaction_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "enemies/states/travel_states.h"
#include "enemies/uniques/blobs.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Blob::BlobIdleState : public IdleState {
public:
    using IdleState::IdleState;

    void OnEnter() override;
};

// One hop. It bounces back off whatever it strikes, and then rests longer.
class Blob::BlobAttackState : public State<Blob, AttackStateRotational> {
public:
    using State::State;

    void SetVars();
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // A random rest, or the one that is set.
    float AttackDelay() const;

    bool randomAttackDelay = true;
    float attackDelay = 0.5f;
    float collisionWaitTime = 1;

protected:
    // The normalised times of the clip "Attack" between which it is off the ground.
    static constexpr float beginJumpAnimTime = 0.45f, endJumpAnimTime = 0.9f;

    void SetStriking(bool status) const;
    bool InJumpWindow() const;
    // Follows the jump's line for a frame; true the first time.
    bool Jump();
    void CheckCollision();

    Vec2 jumpVector;
    StateTimer collisionTimer{*this, StateTimer::AcrossRuns{}};
    StateTimer attackDelayTimer{*this};
    // Of one hop.
    struct Hopping {
        bool collisionOccurred = false, idleAnimPlayed = false, jumpInitiated = false, firstFrame = true;
    };
    Fresh<Hopping> hop{*this};

private:
    void Hop();
};

// Splits into smaller blobs, unless it fell or does not divide.
class Blob::BlobDeadState : public State<Blob, EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override;
    // One child, at or thrown out from that spot.
    virtual Ref<Blob> SpawnBlob(Vec2 spawnLocation, bool spawnAsThrown, std::optional<Vec2> unNormalizedThrowVector);

    int blobSpawnCount = 2;
    bool divideMini = true;  // Else its children are whole blobs.

protected:
    // The effects of the end, and the framework's death.
    void Burst();

private:
    void ThrowChild(Blob& child, Vec2 from, Vec2 throwVector) const;
};
