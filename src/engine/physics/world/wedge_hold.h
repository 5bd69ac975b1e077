#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/physics/world/solver.h"

// A dynamic body pressed into a gap narrower than itself, among static solids only, comes to rest there deeper in
// them than Box2D's sweeps aim for, and then each step sweeps it against every one of them as often as its sweeps may
// go, a solve of its island each time, to leave it where it was: one dove wedged so on a floor cost Box2D as much as
// all the rest of a crowded frame. Once a step given a velocity has left it where it was, among the same contacts with
// static solids only, the next given that velocity is taken to do so too: while it stands there, is given that
// velocity and has no other body near, it is held, its contacts are switched off for the step and it is left with the
// velocity that the step left it. A body given two velocities by turns, as a critter that walks into the gap in one
// step of each frame and is stopped in the other, is held for each of them. One step is waited for, not two: each
// is a whole series of sweeps, and a wedged dove is given a new velocity at each hop and meets the walls by new
// contacts at each turn, which remakes its feet.
struct Solver::WedgeHold {
    // Whether it keeps a note of any body.
    bool Watches() const { return !wedges.empty(); }
    // Whether it holds any body, or that twin's, in this step.
    bool HoldsAny() const { return !held.empty(); }
    bool IsHeld(const b2Body* twin) const {
        return std::ranges::any_of(held, [twin](const Held& hold) { return hold.twin == twin; });
    }

    void Forget(Mover& mover);
    // After a step of Box2D's that did not hold it, before its copying out: notes what the step left of a body that it
    // left where it was, touching only static solids and swept against them.
    void Watch(Mover& mover, b2Vec2 given);
    // Before Box2D's step, after every mover's copying in: holds each watched body that stands where it stood, among
    // the same contacts and no other body, and is given a velocity that the last step given it left it there, and
    // forgets those that have moved or met something. The filter is the world's.
    void Hold(std::vector<Mover>& movers, b2World& world, b2ContactFilter& filter);
    struct Held {
        b2Body* twin;
        b2Vec2 left;   // The velocity that it is left.
        bool settled;  // Held in the step before too, in which Box2D worked its contacts out where it stands.
    };
    // The bodies held in this step.
    const std::vector<Held>& HeldBodies() const { return held; }
    // After Box2D's step: a held body is left with what Box2D left it the steps before, and is held no longer.
    void Release();

private:
    struct Wedge {
        // What a step given one velocity left it.
        struct Outcome {
            b2Vec2 given, left;
            bool seen = false;
        };

        b2Body* twin = nullptr;
        b2Vec2 position;
        float damping = 0.0f, mass = 0.0f;
        std::vector<const b2Contact*> contacts;
        std::array<Outcome, 2> outcomes;
        size_t older = 0;       // The outcome to replace next.
        bool heldLast = false;  // In the step before.
        // Whether the last look found no other body where Box2D would pair it. While no move waits to be paired, one
        // that came near since would be among its contacts, and so the look need not be taken again.
        bool alone = false;
    };

    Wedge* WedgeOf(const b2Body* twin);
    // Whether no fixture that the twin's may meet, of another body than a static one, lies where Box2D would find a
    // new contact with it: where their margins overlap.
    static bool MeetsOnlyStatic(b2Body& twin, b2World& world, b2ContactFilter& filter);

    std::vector<Wedge> wedges;               // Of the watched movers.
    std::vector<Held> held;                  // In this step.
    std::vector<const b2Contact*> contacts;  // Watch's reading of a body's contacts.
};
