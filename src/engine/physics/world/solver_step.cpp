// The solver's step: each body copied into Box2D's world or left to glide, Box2D's step, and what it did copied back.
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/world/box2d_reach.h"
#include "engine/physics/world/solver.h"
#include "engine/physics/world/solver_mover.h"
#include "engine/physics/world/solver_simulation.h"
#include "engine/scene/scene_object.h"

using namespace solver_parts;

void Solver::StartGliding(Mover& mover) {
    b2Body& twin = *mover.twin;
    simulation->wedges.Forget(mover);
    mover.gliding = true;
    mover.bullet = twin.IsBullet();
    mover.type = twin.GetType();
    mover.damping = twin.GetLinearDamping();
    mover.position = twin.GetPosition();
    mover.center = twin.GetWorldCenter();
    mover.velocity = twin.GetLinearVelocity();
    twin.SetEnabled(false);
    // A switched-off body takes no part in Box2D's step and is only passed over by its walks, so nothing that Box2D
    // works out depends on whether it is on the list.
    simulation->Unlist(mover);
}

// In the order that leaves the twin as a glide of its own would have: its type, then its place and speed.
void Solver::StopGliding(Mover& mover) {
    b2Body& twin = *mover.twin;
    simulation->List(mover);
    mover.gliding = false;
    twin.SetType(mover.type);
    twin.SetBullet(mover.bullet);
    twin.SetLinearDamping(mover.damping);
    twin.SetTransform(mover.position, 0.0f);
    twin.SetLinearVelocity(mover.velocity);
}

void Solver::Step(float seconds, std::vector<Contact>& contacts, Follower& follower) {
    // A crowd of shots has as many bodies, each with its object and its twin, all over memory. Each body asks early for
    // what one further on will read, a level of the way there at a time, so that the waits overlap.
    std::vector<Mover>& movers = simulation->movers;
    // Only a body's second line, which holds all that the walks read of it: its first, the component's own fields, no
    // step reads, and asking for it took a wait for memory of each body in a crowd that is all over memory.
    const auto askForBody = [](const Body* body) {
        __builtin_prefetch(&body->kind);
        __builtin_prefetch(&body->destination);
    };
    // Only the lines of an object that a move reads: the first, with the parent, position and which children are
    // fresh, the second, with the matrix and the step's motion, and the third, with the children. Its names and its
    // lists of components, which fill the rest, no move reads.
    const auto askForObject = [](const SceneObject* object) {
        const char* bytes = reinterpret_cast<const char*>(object);
        for (size_t line = 0; line < 3; ++line) __builtin_prefetch(bytes + line * 64);
    };
    // Before Box2D's step, a mover that does not wait reads its body, its twin and where its object stands, and no
    // child: reading an object's children a few places on, to ask for them, held up a walk in which most movers are
    // passed over quickly. Bodies are asked for further on, all of them, before it is judged whether they wait: those
    // that wait read theirs after Box2D's step, which then waits less for them too.
    const auto askAheadBefore = [&movers, &askForBody, &askForObject](size_t i) {
        constexpr size_t bodyAhead = 24, objectAhead = 12;
        if (i + bodyAhead < movers.size()) {
            const Mover& mover = movers[i + bodyAhead];
            askForBody(mover.body);
            if (!mover.gliding && !mover.sleeping) AskAhead(mover.twin);
        }
        if (i + objectAhead < movers.size() && !movers[i + objectAhead].late && !movers[i + objectAhead].sleeping)
            askForObject(movers[i + objectAhead].object);
    };
    // After it, every mover moves its object, which marks its children. Each stage is asked for a few bodies after the
    // one that it is found from, so that this has come: one body ahead, the watchers still came late among a crowd.
    const auto askAheadAfter = [&movers, &askForBody, &askForObject](size_t i) {
        constexpr size_t bodyAhead = 16, objectAhead = 9, listAhead = 5, watchersAhead = 2;
        // One that dozes writes its body's velocity and reads its twin, which Box2D's step has just read, and nothing
        // of its object; one off the walks reads nothing.
        const auto moves = [&movers](size_t ahead) { return ahead < movers.size() && !movers[ahead].dozing; };
        if (i + bodyAhead < movers.size() && !movers[i + bodyAhead].sleeping) {
            askForBody(movers[i + bodyAhead].body);
            if (!movers[i + bodyAhead].gliding) AskAhead(movers[i + bodyAhead].twin);
        }
        if (moves(i + objectAhead)) askForObject(movers[i + objectAhead].object);
        // The list of the children that it tells for, found from its second line, and then the watchers that the list
        // names, found from the list. Asking for its children's list, from its third line, waited for that line at
        // every body, though a shot's and most of an enemy's children are told from the list alone.
        if (moves(i + listAhead)) movers[i + listAhead].object->AskAheadForMove(false);
        if (moves(i + watchersAhead)) movers[i + watchersAhead].object->AskAheadForMove(true);
    };
    // A glide that sets its twin's place has Box2D look for new contacts at its next step: so does one twin of those
    // that glide, at the place that it has reached, for all of them.
    const auto touchOne = [](const Mover* glider) {
        if (glider) glider->twin->SetTransform(glider->position, 0.0f);
    };
    // A glider's copying in reads and writes nothing of Box2D's but its twin's place, and that only so that Box2D
    // looks for new contacts at its next step. Where it will anyway, as after any step in which something glided, the
    // steady gliders are copied in after Box2D's step, as they glide and are copied out, and each body and object is
    // walked once. Their places are the same as before Box2D's step, as nothing else moves them meanwhile.
    const bool gliderMayWait = Box2DReach::LooksForNewContacts(simulation->world);
    const auto judge = [&movers, gliderMayWait](size_t i) {
        Mover& mover = movers[i];
        mover.late = gliderMayWait && mover.steady && mover.gliding && !mover.object->Parent();
    };
    // Its first two lines, which hold its parent.
    const auto askForParent = [&movers](size_t i) {
        if (movers[i].sleeping) return;
        const char* object = reinterpret_cast<const char*>(movers[i].object);
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
    };
    constexpr size_t judgedAhead = 12, parentAhead = 24;
    for (size_t i = 0; i < std::min(movers.size(), parentAhead); ++i) askForParent(i);
    for (size_t i = 0; i < std::min(movers.size(), judgedAhead + 1); ++i) judge(i);
    placedGlider = nullptr;
    if (simulation->resters.size() < movers.size()) simulation->resters.resize(movers.size());
    simulation->restCount = 0;
    simulation->woken.clear();
    for (size_t i = 0; i < movers.size(); ++i) {
        if (i + parentAhead < movers.size()) askForParent(i + parentAhead);
        if (i + judgedAhead + 1 < movers.size()) judge(i + judgedAhead + 1);
        askAheadBefore(i);
        if (movers[i].sleeping) {
            if (!GivenAny(movers[i])) continue;
            simulation->Rouse(movers[i]);
        }
        if (!movers[i].late) CopyIn(movers[i], seconds);
    }
    touchOne(placedGlider);
    // Those off the walks would have been let rest, and are looked at by Rest if a new pair or the static solids bring
    // them back.
    const bool anyRest = simulation->restCount > 0 || simulation->sleepers > 0;
    // Box2D walks every body of its list several times in each step, for its islands and their flags, and finds each
    // body from the one before, so that the waits for them add up. Asked for all at once from the movers' list, which
    // is not a chain, the waits overlap. The twins of those that glide or sleep are not on its list.
    for (const Mover& mover : movers) {
        if (!mover.gliding && !mover.sleeping) AskAhead(mover.twin);
    }
    if (simulation->wedges.Watches()) {
        simulation->wedges.Hold(movers, simulation->world, *simulation);
        simulation->HeldAsleep(movers);
    }
    if (anyRest) simulation->Rest(movers);
    simulation->AskForContacts();
    simulation->world.Step(seconds, velocityIterations, positionIterations);
    simulation->NoteContacts();
    simulation->wedges.Release();
    const Mover* glided = nullptr;
    for (size_t i = 0; i < movers.size(); ++i) {
        Mover& mover = movers[i];
        askAheadAfter(i);
        if (mover.sleeping) continue;
        // Still asleep where it stood and touching nothing, it is left as its copying out and watching would leave
        // it: still, unwatched, with no velocity and no force.
        // One that Rest found clear and Box2D has paired with nothing since is still so: no contact of its woke it.
        if (mover.dozing && ((mover.clear && !mover.paired) ||
                             (!mover.twin->IsAwake() && Box2DReach::TouchesNothing(*mover.twin, false)))) {
            mover.body->velocity = mover.body->force = Vec2::Zero;
            mover.lies = false;
            // Until something changes what its steps read, each would find as this one, and leave it as it is.
            if (mover.clear && !mover.paired) simulation->Sleep(mover);
            continue;
        }
        mover.dozing = mover.clear = false;
        if (std::exchange(mover.late, false)) CopyIn(mover, seconds);
        if (mover.gliding) {
            Glide(mover, seconds);
            glided = &mover;
        }
        const bool moved = CopyOut(mover);
        mover.stood = !mover.gliding && mover.twin->GetType() == b2_dynamicBody &&
                      mover.twin->GetPosition() == ToBox2D(mover.start);
        if (mover.stood && mover.velocity == b2Vec2_zero) {
            const bool wasCalm = std::exchange(mover.calm, Box2DReach::Calm(*mover.twin));
            mover.lies = wasCalm && mover.calm && !mover.held && mover.twin->GetLinearVelocity() == b2Vec2_zero &&
                         std::exchange(mover.groundSeen, simulation->groundChanges) == simulation->groundChanges;
        } else {
            mover.calm = mover.lies = false;
        }
        if (!moved || mover.watched) Watch(mover, moved);
        mover.steady = mover.gliding && !mover.shared;
        mover.dozing = mover.stood && !moved && !mover.shared && !mover.twin->IsAwake();
        if (moved && !mover.shared && !mover.object->Parent()) follower.Moved(*mover.body, mover.bodyId);
    }
    follower.AllMoved();
    touchOne(glided);
    simulation->ReportTouches(contacts);
}

void Solver::Watch(Mover& mover, bool moved) {
    if (mover.gliding || std::exchange(mover.held, false)) return;
    const b2Body& twin = *mover.twin;
    if (moved || twin.GetType() != b2_dynamicBody || !twin.GetContactList()) return simulation->wedges.Forget(mover);
    simulation->wedges.Watch(mover, mover.velocity);
}

namespace {

// What b2Body::SetTransform makes of a place without a turn: its centre is worked out from it as Box2D does.
void Place(b2Vec2& position, b2Vec2& center, b2Vec2 place) {
    b2Transform transform;
    transform.Set(place, 0.0f);
    position = transform.p;
    center = b2Mul(transform, b2Vec2_zero);
}

}  // namespace

bool Solver::GivenAny(const Mover& mover) {
    // As the copying in of one that dozes finds, less what it is told of: its place and what it holds. A velocity or
    // a force of -0 counts as given, as the step after Box2D's leaves +0.
    const Body& body = *mover.body;
    return body.destination || !body.IsDynamic() || body.Mass() != mover.givenMass ||
           std::max(body.drag, 0.0f) != mover.givenDamping || std::bit_cast<uint64_t>(body.velocity) != 0 ||
           std::bit_cast<uint64_t>(body.force) != 0;
}

void Solver::CopyIn(Mover& mover, float seconds) {
    const Body& body = *mover.body;
    SceneObject& object = *mover.object;
    // Given nothing new since it fell asleep, it would be woken, given no velocity and the mass, damping and kind that
    // it has, and put to sleep again (Simulation::Rest): its twin stays as it is.
    if (mover.dozing) {
        const Vec2 velocity = body.velocity + body.force * (seconds / body.Mass());
        if (!body.destination && body.IsDynamic() && mover.holdsSolids && body.Mass() == mover.givenMass &&
            std::max(body.drag, 0.0f) == mover.givenDamping && velocity == Vec2::Zero &&
            Near(object.Position(), mover.start, noise / 4)) {
            mover.velocity = ToBox2D(velocity);
            simulation->LetRest(mover);
            return;
        }
        mover.dozing = false;
    }
    b2Body& twin = *mover.twin;
    if (body.destination && !Near(*body.destination, object.Position(), b2_maxTranslation)) {
        object.SetPosition(*body.destination);
        // It may carry others along, which those still to be copied in would find moved.
        if (simulation->sleepers > 0) {
            for (auto later = simulation->movers.begin() + (&mover - simulation->movers.data());
                 later != simulation->movers.end(); ++later)
                simulation->Rouse(*later);
        }
    }
    // Most bodies, shots above all, have nothing solid on them. Each would be an island of its own, which costs Box2D
    // far more than the few sums of Glide.
    const bool glides = !body.IsStatic() && !mover.holdsSolids;
    if (glides != mover.gliding) glides ? StartGliding(mover) : StopGliding(mover);
    if (glides) {
        // As below, on the twin's copy.
        if (!Near(object.Position(), FromBox2D(mover.position), noise / 4)) {
            Place(mover.position, mover.center, ToBox2D(object.Position()));
            placedGlider = &mover;
        }
        mover.start = FromBox2D(mover.position);
        if (const b2BodyType type = TypeOf(body); type != mover.type) {
            mover.type = type;
            // Box2D's own reckoning of a centre for the new type.
            mover.center =
                type == b2_dynamicBody ? b2Mul(b2Transform(mover.position, b2Rot(0.0f)), b2Vec2_zero) : mover.position;
        }
        mover.velocity = ToBox2D(body.destination ? (*body.destination - mover.start) / seconds
                                                  : body.velocity + body.force * (seconds / body.Mass()));
        mover.damping = body.destination ? 0.0f : std::max(body.drag, 0.0f);
        mover.bullet = !Near(FromBox2D(mover.velocity) * seconds, Vec2::Zero, longStride);
        return;
    }
    if (!Near(object.Position(), FromBox2D(twin.GetPosition()), noise / 4)) {
        twin.SetTransform(ToBox2D(object.Position()), 0.0f);
        if (body.IsStatic() || twin.GetType() == b2_staticBody) ++simulation->groundChanges;
        mover.lies = false;
    }
    mover.start = FromBox2D(twin.GetPosition());

    if (const b2BodyType type = TypeOf(body); type != twin.GetType()) {
        if (type == b2_staticBody || twin.GetType() == b2_staticBody) ++simulation->groundChanges;
    }
    twin.SetType(TypeOf(body));
    twin.SetEnabled(true);
    if (body.IsStatic()) return;
    if (body.IsDynamic() && twin.GetMass() != body.Mass()) {
        const b2MassData mass{body.Mass(), {0.0f, 0.0f}, 0.0f};
        twin.SetMassData(&mass);
        mover.lies = false;
    }
    const Vec2 velocity = body.destination ? (*body.destination - mover.start) / seconds
                                           : body.velocity + body.force * (seconds / body.Mass());
    twin.SetAwake(true);
    if (mover.stood && body.IsDynamic() && velocity == Vec2::Zero) simulation->LetRest(mover);
    // Kept, as a glide's is, for the step's end to tell whether the body is wedged.
    mover.velocity = ToBox2D(velocity);
    twin.SetLinearVelocity(mover.velocity);
    mover.givenMass = body.Mass();
    const float damping = body.destination ? 0.0f : std::max(body.drag, 0.0f);
    if (std::exchange(mover.givenDamping, damping) != damping) mover.lies = false;
    twin.SetLinearDamping(mover.givenDamping);
    twin.SetBullet(!Near(velocity * seconds, Vec2::Zero, longStride));
}

// Box2D's own integration of a body that touches nothing, to the last rounding: velocity, damping, the cap on how far
// a step may carry it, then position.
void Solver::Glide(Mover& mover, float seconds) {
    b2Vec2 velocity = mover.velocity;
    if (mover.type == b2_dynamicBody) {
        // There is no gravity and no force, but adding their zero turns a velocity of -0 into 0, as Box2D does.
        velocity += b2Vec2_zero;
        velocity *= 1.0f / (1.0f + seconds * mover.damping);
    }
    const b2Vec2 translation = seconds * velocity;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared)
        velocity *= b2_maxTranslation / translation.Length();
    Place(mover.position, mover.center, mover.center + seconds * velocity);
    mover.velocity = velocity;
}

bool Solver::CopyOut(const Mover& mover) {
    Body& body = *mover.body;
    if (!std::exchange(body.destination, std::nullopt)) {
        const Vec2 velocity = FromBox2D(mover.gliding ? mover.velocity : mover.twin->GetLinearVelocity());
        const bool rests = body.drag > 0.0f && body.force == Vec2::Zero && Near(velocity, Vec2::Zero, restingSpeed);
        body.velocity = rests ? Vec2::Zero : velocity;
    }
    body.force = Vec2::Zero;
    // By the difference, so that a body under another is carried along whichever of them comes first.
    const Vec2 moved = FromBox2D(mover.gliding ? mover.position : mover.twin->GetPosition()) - mover.start;
    if (!(moved.LengthSquared() > 0.0f)) return false;
    mover.object->Translate(moved);
    return true;
}
