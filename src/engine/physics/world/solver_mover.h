#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/base/vector.h"
#include "engine/physics/world/solver.h"

class Body;
class SceneObject;

struct Solver::Mover {
    Body* body = nullptr;
    b2Body* twin = nullptr;
    // The body's. The walks reach the object through it, where the body would be read only for where its object is:
    // most of a body's fields lie on one of its lines, and its link to its object on the line before in half of them.
    SceneObject* object = nullptr;
    int bodyId = 0;  // The body's instance number, which its colliders' links to it hold.
    // Whether the step may copy it in after Box2D's, with its glide and its copying out: it glided in its last step,
    // and has not been sent anywhere nor given another kind since. A step then also has it wait only if its object
    // has no parent, which no other body's move could carry along, and holds no other body.
    bool steady = false;
    bool late = false;    // This step.
    bool shared = false;  // Its object holds another body too.
    // Its twin's place in Box2D's list, which is newest first: the later, the nearer the head.
    uint64_t birth = 0;
    Vec2 start;                // Where the step began.
    bool holdsSolids = false;  // Whether the twin holds a fixture.
    bool gliding = false;
    // Whether the simulation keeps a note of it as perhaps wedged (WedgeHold), and whether it holds it in this step.
    bool watched = false;
    bool held = false;
    // Whether its last step in Box2D left it where it found it, so that Box2D's own note of where it was before that
    // step is where it is.
    bool stood = false;
    // Whether its last step left it asleep where it stood, touching nothing, with no velocity; and what its twin was
    // last given of mass and damping. While it dozes and is given nothing new, a step neither reads nor writes its
    // twin.
    bool dozing = false;
    // Whether, dozing, it touched nothing at the last Rest, and whether Box2D has paired one of its fixtures anew
    // since: one that dozes on, still clear and unpaired, among static solids that have not changed since, touches
    // nothing still, and neither Rest nor the walk after Box2D's step reads its twin.
    bool clear = false;
    bool paired = false;
    // Whether it is off the walks, and its twin off Box2D's list: found clear and unpaired after a step, it dozes on
    // untouched until something changes what its step reads. Its copying in then reads only its body, and Rest and the
    // walk after Box2D's step pass over it. A move of its object reaches the solver as its solid is brought up to date,
    // or, within the walk before Box2D's step, as a body sent far is set in its place; a new pair comes through the
    // contact filter, a change of fixtures or of the static solids as they are made; its body is read once a step for
    // what its setters may have given it.
    bool sleeping = false;
    float givenMass = 0.0f, givenDamping = 0.0f;
    // Whether its last step left it touching static solids only, none of them swept against, with no impulse between
    // them, and in the margins of dynamic bodies at most; and whether that step, given no velocity, also left it where
    // it stood with none, after one that left it so too, while the static solids stayed as they were: a step that
    // begins as that one did ends as it did, so it may sleep through the next that gives it no velocity and finds it
    // among the same solids (Simulation::Rest).
    bool calm = false;
    bool lies = false;
    bool beside = false;      // While Rest finds whether all that it lies beside lie still too.
    uint64_t groundSeen = 0;  // The static solids' changes (Simulation::groundChanges) at its last step's end.
    // While it glides, what the twin would hold, as Box2D keeps it: a crowd of shots so never reads or writes its
    // twins. Otherwise the velocity is what its twin was given for the step.
    bool bullet = false;
    b2BodyType type = b2_staticBody;
    float damping = 0.0f;
    b2Vec2 position, center, velocity;
};
