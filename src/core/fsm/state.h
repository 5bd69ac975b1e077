#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/ref.h"

class Component;
class FSM;
class Routine;
class RoutineHandle;

// One state of an actor's machine. It lives as long as the machine does. Being Referable, it can subscribe to events
// with `event.Add(this, &MyState::OnSomething)` and be held in a Ref.
class IState : public Referable {
public:
    IState(std::string newStateName, FSM* parentFSM, Component* owner)
        : name(std::move(newStateName)), fsm(parentFSM), owner(owner) {}
    IState(const IState&) = delete;

    virtual void OnEnter() {}
    // The machine's NextStateName() says where it is going.
    virtual void OnExit() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Before the change to this state: a host's enemy seeds the draws that the state will make.
    void OnNetEnter();
    // After OnEnter: a host tells its guest which state an enemy has entered, and with which seed.
    void OnNetStart();

    bool IsCurrent() const;
    // Whether the latest change left this state only to enter it again.
    bool WasReentered() const;
    // Runs on the owner, and so goes on after the state has been left.
    RoutineHandle StartRoutine(Routine routine) const;

    // Its key in the machine: not to be changed once the state has been added.
    std::string name;
    FSM* const fsm;

    // The steps that a state's class has of its own, a bit each. The machine runs only those, as the rest do nothing:
    // most states have no FixedUpdate or LateUpdate, and a crowd of actors would ask each of them in every frame.
    enum Step : uint8_t { UpdateStep = 1, FixedUpdateStep = 2, LateUpdateStep = 4, EveryStep = 7 };
    template <class S>
    static constexpr uint8_t StepsOf() {
#define STATE_HAS_STEP(S, step) !requires { requires std::same_as<decltype(&S::step), decltype(&IState::step)>; }
        return (STATE_HAS_STEP(S, Update) ? UpdateStep : 0) | (STATE_HAS_STEP(S, FixedUpdate) ? FixedUpdateStep : 0) |
               (STATE_HAS_STEP(S, LateUpdate) ? LateUpdateStep : 0);
#undef STATE_HAS_STEP
    }
    // Every step, unless the machine was given the state as what it is.
    uint8_t steps = EveryStep;

private:
    Component* const owner;
};

// The base of every state class, which is nested in its owner's class T:
//
//     class Turret::Idle : public State<Turret> {
//     public:
//         using State::State;
//         void Update() override { if (parent->target) fsm->ChangeState("Shoot"); }
//     };
//
// To extend another state and still see the owner as a T, name that state second: State<Turret, Entity::HurtState>. Its
// constructor must begin with (name, machine, owner), and is given any further arguments.
template <class T, class Base = IState>
class State : public Base {
public:
    template <class... Args>
    State(std::string newStateName, FSM* parentFSM, T* parentEntity, Args&&... args)
        : Base(std::move(newStateName), parentFSM, parentEntity, std::forward<Args>(args)...), parent(parentEntity) {}

    T* const parent;
};
