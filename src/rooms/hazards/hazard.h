#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Collider;
class Fields;

// The base of the traps. One rests, winds up and strikes, with its child "Attack", by its own timer, by one of three
// cycles that all traps share, or when it is stepped on. Its hits reach players and enemies alike.
class Hazard : public Component {
public:
    NESTED_ENUM(ActivationType, Always, Timer, Trigger, Disabled);
    NESTED_ENUM(ActivationState, Deactivated, Windup, Activated);
    // In GlobalAlt and GRapidAlt two groups take turns; in the rapid cycle neither rests.
    NESTED_ENUM(TimerType, Local, Global, GlobalAlt, GRapidAlt);

    static constexpr std::string_view hazardSkillCategory = "EnemyFFA";
    static constexpr float globalDeactivatedTime = 2, globalWindupTime = 1, globalActivatedTime = 2;
    static constexpr float globalAltOpen = 0.75f, globalAltClosed = 2, gRapidTime = 0.75f;

    // Moves the shared cycles on, once in each physics step.
    static void HandleGlobalTime();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override { Initialize(); }
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Starts it, or starts it again, as `activationType` says.
    virtual void Initialize();
    virtual void Disable();

    ActivationType activationType = ActivationType::Disabled;
    TimerType timerType = TimerType::Local;
    bool isGlobalAltPrimary = false;
    std::string skillID;
    float windupTime = 1, activatedTime = 2, deactivatedTime = 2;
    ActivationState currentState = ActivationState::Deactivated;

protected:
    virtual void HandleTimer();
    virtual void HandleStateChange(ActivationState state);
    virtual void OnWindup() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

    // How long its windups last under its timer.
    float WindupLength() const;

private:
    static constexpr float pulseTime = 1;

    void Pulse();
    void QueueState(ActivationState state);
    void SetAtkColEnabled(bool enabled) const;
    void SetActivationColEnabled(bool enabled) const;

    Ref<Attack> attack;
    Ref<Collider> atkCollider, activationCollider;
    int instStopwatchID = noTimer, atkStopwatch = noTimer;
    bool stateCleared = false;  // It has joined its shared cycle.
    bool atkTimerStarted = false, hazardTriggered = false, queueStateChange = false;
};

class HazardTrigger;

// Keeps the traps under it dormant until a player crosses one of its triggers; crossing another stops them for good.
class HazardRoom : public Component {
public:
    void Start() override;

    void AddTrigger(HazardTrigger* trigger);
    // Starts the traps, or shuts them down if they run. With the override, even after a shutdown.
    void HazardTriggered(bool overrideShutdown = false);
    void ForceShutdown();

    bool isActivated = false, shutdown = false;

private:
    // Each with the activation that it was placed with.
    std::vector<std::pair<Ref<Hazard>, Hazard::ActivationType>> hazards;
    std::vector<Ref<HazardTrigger>> triggerList;
};

// A tripwire of the HazardRoom above it. It works once.
class HazardTrigger : public Component {
public:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void Disable() const { DestroyObject(); }

private:
    Ref<HazardRoom> parentHR;
    bool triggered = false;
};
