/*
 * Reaches hidden fields of Box2D's world, bodies, contacts and broad phase, and builds the
 * solver's questions and list changes on them. Each tag below has one Reach instantiation, which
 * defines the Member that the functions call for the field's pointer. TouchesNothing and Calm walk
 * a body's contacts and change nothing, while Unlink and LinkBefore rewrite the world's body list
 * and its count together.
 */
#include "engine/physics/world/box2d_reach.h"

#include <box2d/box2d.h>

namespace {

// Box2D's fields are reached the one way that the language leaves open: a pointer to a member named in an explicit
// instantiation, where access is not checked. Each field is a tag that names its type; Member(tag) gives the pointer.
template <class Link, typename Link::Type member>
struct Reach {
    // Instantiating Reach defines the function that the tag declares as a friend, and a call finds
    // it through the tag's type.
    friend typename Link::Type Member(Link) { return member; }
};
// How many times the last step's sweeps stopped at the contact.
struct ContactSweeps {
    using Type = int32 b2Contact::*;
    friend Type Member(ContactSweeps);
};
template struct Reach<ContactSweeps, &b2Contact::m_toiCount>;
struct FirstBody {
    using Type = b2Body* b2World::*;
    friend Type Member(FirstBody);
};
struct BodyCount {
    using Type = int32 b2World::*;
    friend Type Member(BodyCount);
};
struct PreviousBody {
    using Type = b2Body* b2Body::*;
    friend Type Member(PreviousBody);
};
// Its Type is the same as PreviousBody's; only the tag tells the two apart.
struct NextBody {
    using Type = b2Body* b2Body::*;
    friend Type Member(NextBody);
};
struct NewContacts {
    using Type = bool b2World::*;
    friend Type Member(NewContacts);
};
struct MoveCount {
    using Type = int32 b2BroadPhase::*;
    friend Type Member(MoveCount);
};
// A tag without its line here has no Member to call. A field whose name or type no longer fits its
// tag stops the build here.
template struct Reach<FirstBody, &b2World::m_bodyList>;
template struct Reach<BodyCount, &b2World::m_bodyCount>;
template struct Reach<PreviousBody, &b2Body::m_prev>;
template struct Reach<NextBody, &b2Body::m_next>;
template struct Reach<NewContacts, &b2World::m_newContacts>;
template struct Reach<MoveCount, &b2BroadPhase::m_moveCount>;

}  // namespace

namespace Box2DReach {

bool TouchesNothing(b2Body& twin, bool asFoundNow) {
    for (b2ContactEdge* edge = twin.GetContactList(); edge; edge = edge->next) {
        b2Contact& contact = *edge->contact;
        // A body that is not static fails the test even where only the margins overlap.
        if (edge->other->GetType() != b2_staticBody || contact.IsTouching()) return false;
        if (!asFoundNow) continue;
        // Evaluate fills this local manifold, so the contact keeps its own points and impulses.
        b2Manifold manifold;
        contact.Evaluate(&manifold, contact.GetFixtureA()->GetBody()->GetTransform(),
                         contact.GetFixtureB()->GetBody()->GetTransform());
        if (manifold.pointCount > 0) return false;
    }
    return true;
}

bool Calm(b2Body& twin) {
    for (b2ContactEdge* edge = twin.GetContactList(); edge; edge = edge->next) {
        const b2Contact& contact = *edge->contact;
        const b2BodyType other = edge->other->GetType();
        if (SweepCount(contact) > 0) return false;
        // A static body may touch, a dynamic one may only be near, and a kinematic one fails
        // either way.
        if (other != b2_staticBody && (other != b2_dynamicBody || contact.IsTouching())) return false;
        const b2Manifold& manifold = *contact.GetManifold();
        for (int point = 0; point < manifold.pointCount; ++point) {
            // Compared with zero exactly: two points with impulses 0 and 0.2 fail at the second.
            if (manifold.points[point].normalImpulse != 0.0f || manifold.points[point].tangentImpulse != 0.0f)
                return false;
        }
    }
    return true;
}

// The body must be on this world's list: a second call would find both links null and still lower
// the count. Taking B from A, B, C joins A and C; taking A makes B the head.
void Unlink(b2World& world, b2Body& body) {
    b2Body* const previous = body.*Member(PreviousBody{});
    b2Body* const next = body.*Member(NextBody{});
    if (previous) previous->*Member(NextBody{}) = next;
    if (next) next->*Member(PreviousBody{}) = previous;
    if (world.*Member(FirstBody{}) == &body) world.*Member(FirstBody{}) = next;
    body.*Member(PreviousBody{}) = body.*Member(NextBody{}) = nullptr;
    --(world.*Member(BodyCount{}));
}

void LinkBefore(b2World& world, b2Body& body, b2Body& next) {
    // Read before the link of `next` is overwritten below. Putting B before C in A, C gives A, B,
    // C; with no previous body, B becomes the head.
    b2Body* const previous = next.*Member(PreviousBody{});
    body.*Member(PreviousBody{}) = previous;
    body.*Member(NextBody{}) = &next;
    (previous ? previous->*Member(NextBody{}) : world.*Member(FirstBody{})) = &body;
    next.*Member(PreviousBody{}) = &body;
    ++(world.*Member(BodyCount{}));
}

int SweepCount(const b2Contact& contact) { return contact.*Member(ContactSweeps{}); }

// Given by reference, so that a caller can set the flag as well as read it.
bool& LooksForNewContacts(b2World& world) { return world.*Member(NewContacts{}); }

bool MovesWaiting(const b2World& world) { return world.GetContactManager().m_broadPhase.*Member(MoveCount{}) > 0; }

}  // namespace Box2DReach
