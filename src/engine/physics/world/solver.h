#pragma once

#include <memory>
#include <vector>

struct Affine;
class Body;
class Collider;
class ColliderIndex;
struct Contact;
struct Ticket;
class b2Body;

// Moves the bodies and keeps solid colliders apart, through Box2D. The components hold the truth: it is copied in
// before each step, and positions and velocities are copied back after it.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;

    // Whether it holds no body and no solid. Box2D numbers what it is given from where its last use left it, and pairs
    // and solves it in that order, so a game that follows another plays the same only in a new solver.
    bool IsEmpty() const;

    void Add(Body& body);
    void Remove(Body& body);
    // Brings a solid collider, which covers its figure in the index where `placement` puts it, into the simulation or
    // up to date.
    void Update(const Collider& collider, ColliderIndex& index, Affine placement);
    void Remove(Ticket ticket);
    // Asks for what Update reads of the solid in the ticket's slot, for a walk that brings many up to date.
    void AskAheadFor(Ticket ticket) const;
    // Notes that the body was sent somewhere or given another kind, which its next step reads before Box2D's.
    void Unsettle(const Body& body);

    // Told of each body that the step has moved, as soon as it has moved it and while what the move wrote is still
    // at hand: only of a body on an object that has no parent and holds no other body, which nothing later in the step
    // moves again.
    class Follower {
    public:
        virtual void Moved(const Body& body, int bodyId) = 0;
        // Once the last body is moved.
        virtual void AllMoved() = 0;

    protected:
        ~Follower() = default;
    };

    // Appends what has become of the pairs of solids.
    void Step(float seconds, std::vector<Contact>& contacts, Follower& follower);

private:
    struct Simulation;
    struct Mover;
    struct WedgeHold;

    void CopyIn(Mover& mover, float seconds);
    // Whether the body of one off the walks has been given anything that its copying in would read.
    static bool GivenAny(const Mover& mover);
    static void Glide(Mover& mover, float seconds);
    // After a body's copying out: has the simulation watch one that Box2D's step left where it was, or forget it.
    void Watch(Mover& mover, bool moved);
    // Whether it moved the body's object.
    static bool CopyOut(const Mover& mover);
    // A body with nothing solid on it and not static is left out of Box2D's step: it glides by itself, on a copy of
    // its twin's state, and the twin is brought up to date once it stops.
    // While it glides, its twin is off Box2D's list of bodies, which each step walks whole.
    void StartGliding(Mover& mover);
    void StopGliding(Mover& mover);
    // The mover of a twin, or null for the ground.
    Mover* MoverOf(b2Body* twin);
    // Notes whether the twin, if any, still holds a fixture, once its fixtures have changed.
    void Refresh(b2Body* twin);

    std::unique_ptr<Simulation> simulation;
    const Mover* placedGlider = nullptr;  // One that CopyIn set in its place, this step.
};
