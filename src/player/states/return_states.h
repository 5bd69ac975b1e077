#pragma once

#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "player/player.h"

class FallMoveEffect;
class SceneObject;

// The states that take the player out of the fight, and bring it back.

// What follows the collapse: getting up again by a relic, a ghost while the partner fights on, or the run's summary.
class Player::DeadState : public State<Player> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // Goes on from where the body topples over, past the reeling from the blow: where two fall at once and a freeze
    // holds the moment, it shows both going down rather than both flinching.
    void Topple();

    // Where the collapse topples over, of the whole clip.
    static constexpr float toppling = 0.86f;

    Ref<SceneObject> currentGhost;

private:
    static constexpr float resurrectDelay = 1.5f, deathSummaryDelay = 1;

    // A death over a pit is turned down for a fall, and begins no run.
    struct Run {
        bool resAvailable = false, resQueued = false;
        bool deathSummaryQueued = false, deathSummaryActivated = false;
        bool kneesHitFloor = false, bodyHitFloor = false;
    };

    void SetCollidersEnabled(bool enabled) const;
    void SpawnGhost();
    void RaiseDustOnce(bool& raised, float animTime) const;
    void HandleResurrect();
    void ShowDeathSummary();

    StateTimer resurrectTimer{*this}, deathSummaryTimer{*this};
    Fresh<Run> run{*this, Fresh<Run>::AsItBegins{}};
};

// Down a pit, for some damage, and then back to firm ground.
class Player::PlayerFallState : public State<Player, Entity::FallState> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

private:
    // Says whether the player survived.
    bool TakeFallDamage() const;
    Vec2 ChooseRespawnPoint() const;
    std::optional<Vec2> FindDistantPartner() const;

    static constexpr float returnDelay = 1;

    struct Run {
        bool playerAlive = true, damageTaken = false;
    };

    Fresh<Run> run{*this};
    StateTimer returnTimer{*this};
};

// A short flight to `reqTeleLocation`, as a streak of light.
class Player::PlayerTeleToLocState : public State<Player> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    // False takes the body out of the world.
    void ToggleTeleVars(bool givenStatus) const;
    void EndStreak();

    static constexpr float flightTime = 0.2f;

    BoolVarStatMod airborneMod{name, true};
    Ref<FallMoveEffect> currentFMEffect;
    StateTimer flight{*this};
    Fresh<bool> moveCompleted{*this};
};
