#pragma once

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "player/player.h"

// How the player gets about between casts.

class Player::IdleState : public State<Player> {
public:
    using State::State;

    void OnEnter() override;
    void Update() override;
};

// Held by a menu or a scene change, until the holder changes the state again.
class Player::PausedState : public State<Player> {
public:
    using State::State;

    void OnEnter() override;
};

// After a while the run becomes a sprint, which ends in a slide. Setting off and turning about open the parry window.
class Player::RunState : public State<Player> {
public:
    static constexpr std::string_view modStrID = "PlayerRunState";

    using State::State;

    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    static constexpr float animRetune = 0.25f;

    struct Run {
        bool sprinting = false;
    };

    void Stop() const;
    void BeginSprint();
    void MatchAnimToSpeed();
    void OpenParryWindow();

    // Until the run becomes a sprint; while the parry window is open. The clip's pace follows the speed this often,
    // from one run to the next.
    StateTimer speedup{*this}, parryWindow{*this}, animPace{*this, StateTimer::AcrossRuns{}};
    Fresh<Run> run{*this};
    NumVarStatMod moveSpeedMod{modStrID, 0.4f, 10, VarStatModType::LateMultiplicative};
    NumVarStatMod animSpeedMod{modStrID, 1, 1, VarStatModType::Override};
    // The last two steps, which tell an about-turn. A run compares its first with the last of the run before.
    Vec2 currMoveVec, lastMoveVec;
};

// The skid after a sprint or a dash, along the movement's `dashVector`. A relic lets further dashes start from it.
class Player::SlideState : public State<Player> {
public:
    static constexpr std::string_view staticID = "PlayerSlide";
    static constexpr float slideSpeed = 5;
    static constexpr int maxIgnoreCount = 2;

    using State::State;

    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    static constexpr float slideTime = 0.25f;

    StateTimer skid{*this};
    Fresh<bool> finished{*this};
    bool ignoreSlide = false;    // This slide may be cut short by a dash.
    int currentIgnoreCount = 0;  // Dashes chained so far.
    Ref<SkillState> dashSkill;
    float dustAngle = 0;
    NumVarStatMod slideMoveSpeedMod{staticID, 0, 10, VarStatModType::OverrideWithMods};
    BoolVarStatMod airborneMod{staticID, true};
};

// The recoil from a parried attack, along the movement's `dashVector`.
class Player::ParryState : public State<Player> {
public:
    static constexpr std::string_view staticID = "PlayerParry";

    using State::State;

    void OnEnter() override;
    void FixedUpdate() override;
    void OnExit() override;

private:
    static constexpr float recoilTime = 0.25f;

    StateTimer recoil{*this};
    NumVarStatMod parryMoveSpeedMod{staticID, 7, 10, VarStatModType::OverrideWithMods};
};
