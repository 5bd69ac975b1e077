#pragma once

#include "core/entity/entity.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class FSM;
class FrozenOverlay;
class SpriteRenderer;
class StunEffect;

// Dropping into a pit: a short delay, then the actor shrinks and sinks below the floor. It never leaves by itself; a
// subclass watches `FinishedFalling`. Leaving restores everything.
class Entity::FallState : public State<Entity> {
public:
    FallState(std::string stateName, FSM* parentFSM, Entity* parentEntity);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    float fallDelayTime = 0.05f;
    float fallDuration = 0.3f;
    Vec3 fallScale{0.75f, 0.75f, 1};
    bool lerpRotation = false;
    bool lerpScale = true;
    bool lerpPosition = true;

    bool FinishedFalling() const { return descent->finishedFalling; }

protected:
    // How far one fall has come.
    struct Descent {
        bool finishedDelay = false, finishedFalling = false, sortingLayerChanged = false;
    };

    StateTimer fallDelayTimer{*this}, fallTimer{*this};
    Fresh<Descent> descent{*this};

private:
    struct SortedSprite {
        Ref<SpriteRenderer> renderer;
        std::string sortingLayer;
    };

    void DisableColliders();
    float ChooseSortingLayerChange() const;
    void ShowProgress(float progress);

    std::vector<SortedSprite> sprites;
    std::vector<Ref<Collider>> alteredColliders;
    Vec2 originalPos;
    float sortingLayerChangePercentage = 0.5f;
};

// Plays the clip that has the state's name. It never leaves by itself; a subclass watches `DeathPlayed`.
class Entity::DeadState : public State<Entity> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;

    bool DeathPlayed() const { return death->animPlayed; }

protected:
    // A subclass that lets a death go by, for one who is dead already, keeps what the last one left.
    struct Death {
        bool animPlayed = false, firstFrame = true;
    };

    Fresh<Death> death{*this, Fresh<Death>::AsItBegins{}};
};

// Encased in ice, for a multiple of the last hit's freeze duration.
class Entity::FrozenState : public State<Entity> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    float durationMultiplier = 1.5f;
    float freezeDuration = 1;
    StateTimer freezeTimer{*this};
    Ref<FrozenOverlay> currentFrozenOverlay;
};

// Hit-stun. It lasts `hitStunDurationModifier` plays of the hurt clip, and a new hit never shortens it.
class Entity::HurtState : public State<Entity> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    // Where it goes when the stun is over: by default, to the machine's default state.
    virtual void ExitTransition();

    // Whether stars are circling.
    bool IsStunned() const { return stunEffect != nullptr; }

    // Without a clip the stun lasts two frames.
    bool playHurtAnim = true;
    bool useStunRecoveryFX = false;

    float hurtAnimDuration = 0;  // In seconds.
    Ref<StunEffect> stunEffect;

protected:
    // Of one stun; a hit that comes during it begins another.
    struct Stagger {
        bool exitHurtState = false, firstFrame = true;
    };

    Fresh<Stagger> stagger{*this};
    // The stun's length must not depend on slows.
    NumVarStatMod animSpeedMod{"HurtState", 1, 0, VarStatModType::Override};
    float prevHitStunDuration = parent->hitStunDurationModifier;

private:
    void BeginStun();
    void ShowStars();

    float animLength = 0;
};
