#pragma once

// What the solver's two files share: the solids as Box2D's contacts read them, and the simulation that holds Box2D's
// world, its bodies' movers and what its contact filter and listener note. Only solver.cpp and solver_step.cpp
// include it.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/ask_ahead.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/physics.h"
#include "engine/physics/world/box2d_reach.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/solver.h"
#include "engine/physics/world/solver_mover.h"
#include "engine/physics/world/wedge_hold.h"
#include "engine/scene/layer.h"

namespace solver_parts {

constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;
// Below this speed, drag brings a body to a full stop.
constexpr float restingSpeed = 0.01f;
// A body that goes further in a step is swept against other moving bodies too; against the rest, all are.
constexpr float longStride = 0.25f;
// Rounding in world positions stays below this.
constexpr float noise = 0.0005f;

inline b2Vec2 ToBox2D(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromBox2D(b2Vec2 v) { return {v.x, v.y}; }
inline bool Near(Vec2 a, Vec2 b, float reach) { return (a - b).LengthSquared() <= reach * reach; }

inline b2BodyType TypeOf(const Body& body) {
    return body.IsDynamic() ? b2_dynamicBody : body.IsKinematic() ? b2_kinematicBody : b2_staticBody;
}

// What Box2D's contacts and catching up with a move read of one solid collider, on one cache line: its ticket, its
// layer, its holder, and where it lies on its holder. Box2D's bodies never turn, so fixtures are shaped as in the
// world, less the position of their body, and are made anew when the collider turns or shifts on it. The fixtures
// themselves, which only such a change reads, are kept apart.
struct alignas(64) Solid {
    // Of the collider, from its holder: the axes and origin of its placement, all that shaping a loop and telling a
    // shift read of it.
    Affine Placement() const { return {xAxis, yAxis, Vec3::Forward, {origin.x, origin.y, 0.0f}}; }
    void Place(const Affine& placement) {
        xAxis = placement.xAxis;
        yAxis = placement.yAxis;
        origin = placement.origin.XY();
    }
    bool IsPlacedAt(const Affine& other) const {
        return Near(origin, other.origin.XY(), noise) && xAxis == other.xAxis && yAxis == other.yAxis;
    }

    Ticket ticket;
    b2Body* holder = nullptr;  // The twin of the collider's body, or the ground.
    Vec3 xAxis = Vec3::Right, yAxis = Vec3::Up;
    Vec2 origin;
    Layer layer;
};
static_assert(sizeof(Solid) == 64);

// The fixtures that make up one solid collider, in the order of their making.
struct SolidFixtures {
    void AddFixture(const Solid& solid, const b2Shape& shape) {
        b2FixtureDef definition;
        definition.shape = &shape;
        definition.friction = 0.0f;
        definition.userData.pointer = static_cast<uintptr_t>(solid.ticket.slot);
        list.push_back(solid.holder->CreateFixture(&definition));
    }

    void AddPiece(const Solid& solid, const Convex& piece, Vec2 anchor) {
        if (piece.IsCircle()) {
            b2CircleShape circle;
            circle.m_p = ToBox2D(piece.Center() - anchor);
            circle.m_radius = piece.Radius();
            return AddFixture(solid, circle);
        }
        // Box2D cannot take slivers.
        const auto [a, b, c, d] = piece.Corners();
        if (Cross(c - a, d - b) < 4 * b2_linearSlop * (Distance(a, c) + Distance(b, d))) return;
        const b2Vec2 corners[] = {ToBox2D(a - anchor), ToBox2D(b - anchor), ToBox2D(c - anchor), ToBox2D(d - anchor)};
        b2PolygonShape polygon;
        polygon.Set(corners, 4);
        AddFixture(solid, polygon);
    }

    // Unlike a row of pieces, a loop has no seams for a sliding body to catch on.
    void AddLoop(const Solid& solid, const Outline& outline, const Figure& figure, Vec2 anchor) {
        constexpr float shortestEdge = 2 * b2_linearSlop;
        const Affine placement = solid.Placement();
        std::vector<b2Vec2> loop;
        for (Vec2 local : outline) {
            const Vec2 point = placement.Point(local);
            if (loop.empty() || !Near(point, FromBox2D(loop.back()), shortestEdge)) loop.push_back(ToBox2D(point));
        }
        while (loop.size() > 1 && Near(FromBox2D(loop.front()), FromBox2D(loop.back()), shortestEdge)) loop.pop_back();
        if (loop.size() < 3) return;

        // A loop stops what comes from its right, so the filled side must be on its left.
        const Vec2 from = FromBox2D(loop[0]), to = FromBox2D(loop[1]);
        const Vec2 onTheLeft = anchor + (from + to) / 2 + (to - from).Normalized().Perpendicular() * b2_linearSlop;
        if (!figure.Overlaps(Convex::Circle(onTheLeft, 0.0f))) std::reverse(loop.begin(), loop.end());
        b2ChainShape chain;
        chain.CreateLoop(loop.data(), static_cast<int>(loop.size()));
        AddFixture(solid, chain);
    }

    // Returns the holder that lost them, or null where there were none: a holder that keeps none of them may be gone.
    b2Body* Drop(Solid& solid) {
        b2Body* const lost = list.empty() ? nullptr : solid.holder;
        for (b2Fixture* fixture : list) solid.holder->DestroyFixture(fixture);
        Forget(solid);
        return lost;
    }

    void Forget(Solid& solid) {
        list.clear();
        solid.holder = nullptr;
    }

    std::vector<b2Fixture*> list;
};

inline bool InOrder(const Contact& a, const Contact& b) { return a.pair < b.pair; }

inline bool HoldsImpulse(const b2Contact& contact) {
    const b2Manifold& manifold = *contact.GetManifold();
    for (int point = 0; point < manifold.pointCount; ++point) {
        if (manifold.points[point].normalImpulse != 0.0f || manifold.points[point].tangentImpulse != 0.0f) return true;
    }
    return false;
}

}  // namespace solver_parts

struct Solver::Simulation : b2ContactFilter, b2ContactListener {
    using Solid = solver_parts::Solid;
    using SolidFixtures = solver_parts::SolidFixtures;

    Simulation() {
        world.SetAllowSleeping(false);
        // Forces reach Box2D only as velocities, so its own stay zero and need no clearing after each step, which
        // would walk every body.
        world.SetAutoClearForces(false);
        world.SetContactFilter(this);
        world.SetContactListener(this);
        const b2BodyDef definition;
        ground = world.CreateBody(&definition);
    }

    Solid& SolidOf(b2Fixture* fixture) { return solids[fixture->GetUserData().pointer]; }
    // Makes room for a solid in the slot.
    void MakeRoom(int slot) {
        if (slot >= std::ssize(solids)) {
            solids.resize(slot + 1);
            fixtures.resize(slot + 1);
        }
    }
    b2Body* DropFixtures(int slot) { return slot < std::ssize(solids) ? fixtures[slot].Drop(solids[slot]) : nullptr; }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!Physics::LayersMeet(SolidOf(a).layer, SolidOf(b).layer)) return false;
        Pair(*a->GetBody());
        Pair(*b->GetBody());
        return true;
    }

    // Notes that Box2D pairs a fixture of the twin anew, which may come to touch it, if it dozes. Box2D has just read
    // the twin's type and flags to pair it.
    void Pair(b2Body& twin) {
        if (twin.GetType() != b2_dynamicBody || twin.IsAwake()) return;
        const auto* body = reinterpret_cast<const Body*>(twin.GetUserData().pointer);
        if (!body || body->solverSlot < 0) return;
        Mover& mover = movers[static_cast<size_t>(body->solverSlot)];
        mover.paired = true;
        // Paired before Rest, it is among those that Rest looks at, as its copying in would have let it rest; paired
        // in Box2D's step, the walk after it looks at it.
        if (Rouse(mover)) woken.push_back(&mover);
    }

    // Takes a mover off the walks, and its twin off Box2D's list of bodies, which each step walks four times and
    // writes to at each body: asleep and paired with nothing, the twin takes no part in the step, and the walks would
    // only clear flags that it does not hold and a sweep's start that is still nought. It holds its fixtures, so a body
    // that comes near pairs with it as before, and so rouses it.
    void Sleep(Mover& mover) {
        mover.sleeping = true;
        ++sleepers;
        Unlist(mover);
    }
    // Brings a mover back onto the walks, and its twin onto Box2D's list where it stood. Whether it was off them.
    bool Rouse(Mover& mover) {
        if (!mover.sleeping) return false;
        mover.sleeping = false;
        --sleepers;
        List(mover);
        return true;
    }

    // Puts a twin that is off Box2D's list back on it where it stood among the others, which Box2D meets in that
    // order as it makes their islands and contacts: the list is newest first, and ends with the ground.
    void List(const Mover& mover) {
        b2Body* next = world.GetBodyList();
        while (BirthOf(*next) > mover.birth) next = next->GetNext();
        Box2DReach::LinkBefore(world, *mover.twin, *next);
    }
    void Unlist(const Mover& mover) { Box2DReach::Unlink(world, *mover.twin); }
    // Where the twin stands in the order of the bodies' making, the ground first.
    uint64_t BirthOf(b2Body& twin) const {
        const auto* body = reinterpret_cast<const Body*>(twin.GetUserData().pointer);
        return body ? movers[static_cast<size_t>(body->solverSlot)].birth : 0;
    }

    // The bounce of the body whose twin holds the fixture, which Box2D has at hand: a reference to the body kept with
    // the solid would be looked up in the table of living things first.
    static float BounceOf(b2Fixture& fixture) {
        const auto* body = reinterpret_cast<const Body*>(fixture.GetBody()->GetUserData().pointer);
        return body ? body->Bounce() : 0.0f;
    }

    // Comes in every step for each pair of fixtures that touch.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        contact->SetRestitution(std::max(BounceOf(*contact->GetFixtureA()), BounceOf(*contact->GetFixtureB())));
        Touch(*contact);
        if (wedges.HoldsAny() &&
            (wedges.IsHeld(contact->GetFixtureA()->GetBody()) || wedges.IsHeld(contact->GetFixtureB()->GetBody())))
            contact->SetEnabled(false);
    }

    // Notes that the pair touches in this step, where its manifold puts it.
    void Touch(b2Contact& contact) {
        const Solid& a = SolidOf(contact.GetFixtureA());
        const Solid& b = SolidOf(contact.GetFixtureB());
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        const Vec2 normal = solver_parts::FromBox2D(manifold.normal);
        touches.push_back({TicketPair::Of(a.ticket, b.ticket), Contact::Phase::Stay, true,
                           solver_parts::FromBox2D(manifold.points[0]), a.ticket < b.ticket ? normal : -normal});
    }

    // Before Box2D's step, after the holding: puts to sleep each body that may rest and touches nothing, once the
    // contacts that the step would begin by finding are found. Box2D then passes over it in its islands, its sweeps
    // and in bringing the bodies' places in its tree up to date, where it would have solved an island of one body
    // given no velocity, left it there, with no velocity, swept it nowhere and left its place in the tree as it stood
    // after the step before. A contact that comes to touch in the step wakes it as it would be woken. A floor's doves
    // pecking about cost Box2D more than a crowd. One that dozes (CopyIn) is asleep already, and is woken here only
    // where it would not have been put to sleep.
    void Rest(std::vector<Mover>& movers) {
        if (Box2DReach::LooksForNewContacts(world)) {
            const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
            Box2DReach::LooksForNewContacts(world) = false;
        }
        // One that dozes was let rest in every step since it was found clear, so the static solids are as they were
        // then if they are as they were at the last Rest.
        const bool groundStood = std::exchange(groundAtRest, groundChanges) == groundChanges;
        // Those off the walks would have been let rest too: the ones that a new pair brought back, or all where the
        // static solids have changed, join the others in their order among the movers.
        if (!groundStood && sleepers > 0) {
            for (Mover& mover : movers) {
                if (Rouse(mover)) woken.push_back(&mover);
            }
        }
        if (!woken.empty()) {
            std::ranges::sort(woken);
            std::ranges::copy(woken, resters.begin() + static_cast<std::ptrdiff_t>(restCount));
            std::inplace_merge(resters.begin(), resters.begin() + static_cast<std::ptrdiff_t>(restCount),
                               resters.begin() + static_cast<std::ptrdiff_t>(restCount + woken.size()));
            restCount += woken.size();
            woken.clear();
        }
        // Only those that CopyIn let rest, in their order among the movers, where the walk read every mover's lines.
        for (size_t i = 0; i < restCount; ++i) {
            Mover& mover = *resters[i];
            // Asleep where it was, its contacts stay as they were, but for those that Box2D has paired anew since: all
            // with static solids that have stayed as they were, none touching, and so it touches nothing still.
            if (mover.dozing && mover.clear && !mover.paired && groundStood && !mover.held && !mover.watched) continue;
            mover.clear = mover.paired = false;
            // One watched as perhaps wedged stays awake, so that its watch goes on as it did.
            if (!mover.held && !mover.watched && Box2DReach::TouchesNothing(*mover.twin, true)) {
                if (!mover.dozing) mover.twin->SetAwake(false);
                mover.clear = mover.dozing;
            } else if (mover.lies && !mover.held && mover.groundSeen == groundChanges &&
                       Box2DReach::Calm(*mover.twin)) {
                // As a dove that pecks against a wall: the step would begin from all that the last began from, and
                // leave it where it lies, if the bodies in whose margins it lies stay where they lie too.
                mover.beside = true;
                besides.push_back(&mover);
            } else if (!mover.held) {
                Wake(mover);
            }
        }
        // Those beside a body that may move are woken, until each left lies beside none.
        for (bool woken = true; std::exchange(woken, false);) {
            for (Mover* mover : besides) {
                if (mover->beside && !AmongLying(movers, *mover->twin)) {
                    mover->beside = false;
                    woken = true;
                }
            }
        }
        for (Mover* mover : besides) {
            if (!std::exchange(mover->beside, false)) {
                Wake(*mover);
                continue;
            }
            // Asleep, its contacts are not brought up to date, and are told as they stood.
            if (!mover->dozing) mover->twin->SetAwake(false);
            for (b2ContactEdge* edge = mover->twin->GetContactList(); edge; edge = edge->next) {
                if (edge->contact->IsTouching()) Touch(*edge->contact);
            }
        }
        besides.clear();
    }

    // Notes that CopyIn lets the mover rest in this step, if it touches nothing.
    void LetRest(Mover& mover) { resters[restCount++] = &mover; }

    // A held body given no velocity and left none sleeps through the step, once a held step has had Box2D work out
    // its contacts where it stands: Box2D would solve it alone, its contacts switched off, and sweep it against those
    // that do not touch, to leave it there with each contact as it found it. Its touching contacts are told as they
    // stand. Only one that holds an impulse against a solid sleeps, so that the step leaves it as uncalm as Box2D's
    // would, which the sweeps alone may make it. One asleep that may not sleep through this step is woken, still
    // given no velocity while it is held.
    void HeldAsleep(std::vector<Mover>& movers) {
        for (const auto& [twin, left, settled] : wedges.HeldBodies()) {
            Mover& mover =
                movers[static_cast<size_t>(reinterpret_cast<const Body*>(twin->GetUserData().pointer)->solverSlot)];
            bool sleeps = settled && left == b2Vec2_zero && mover.velocity == b2Vec2_zero;
            bool pressed = false;
            for (b2ContactEdge* edge = twin->GetContactList(); sleeps && edge; edge = edge->next) {
                if (edge->contact->IsTouching()) pressed = pressed || solver_parts::HoldsImpulse(*edge->contact);
            }
            if (!sleeps || !pressed) {
                if (std::exchange(mover.dozing, false)) twin->SetAwake(true);
                continue;
            }
            twin->SetAwake(false);
            for (b2ContactEdge* edge = twin->GetContactList(); edge; edge = edge->next) {
                if (edge->contact->IsTouching()) Touch(*edge->contact);
            }
        }
    }

    static void Wake(Mover& mover) {
        if (!std::exchange(mover.dozing, false)) return;
        // What its copying in left out, as it would have been woken and given its velocity there.
        mover.twin->SetAwake(true);
        mover.twin->SetLinearVelocity(mover.velocity);
    }

    // Whether each body other than a static one that the twin meets lies beside it still.
    static bool AmongLying(const std::vector<Mover>& movers, b2Body& twin) {
        for (b2ContactEdge* edge = twin.GetContactList(); edge; edge = edge->next) {
            if (edge->other->GetType() == b2_staticBody) continue;
            const int slot = reinterpret_cast<const Body*>(edge->other->GetUserData().pointer)->solverSlot;
            if (!movers[static_cast<size_t>(slot)].beside) return false;
        }
        return true;
    }

    void ReportTouches(std::vector<Contact>& contacts) {
        const auto samePair = [](const Contact& a, const Contact& b) { return a.pair == b.pair; };
        std::sort(touches.begin(), touches.end(), solver_parts::InOrder);
        touches.erase(std::unique(touches.begin(), touches.end(), samePair), touches.end());
        // Both lists are in the order of their pairs, so each is walked once beside the other, where each touch was
        // sought in the other: a crowd pressed together touches in many more pairs than it has members.
        const auto reportNew = [&](const std::vector<Contact>& listed, const std::vector<Contact>& known,
                                   Contact::Phase phase, bool andStays) {
            auto other = known.begin();
            for (const Contact& touch : listed) {
                while (other != known.end() && solver_parts::InOrder(*other, touch)) ++other;
                if (other == known.end() || solver_parts::InOrder(touch, *other)) {
                    contacts.push_back(touch);
                    contacts.back().phase = phase;
                }
                if (andStays) contacts.push_back(touch);
            }
        };
        reportNew(lastTouches, touches, Contact::Phase::Exit, false);
        reportNew(touches, lastTouches, Contact::Phase::Enter, true);
        lastTouches.swap(touches);
        touches.clear();
    }

    // Box2D's step begins with a walk over its contacts, a list that it finds each contact of from the one before,
    // and reads of each its fixtures, their proxies, the proxies' nodes in its tree and the shapes: lines all over its
    // blocks, which the rest of a crowded frame has pushed out of the cache since the last step, and whose waits add
    // up. The last step leaves the list at hand, so where each of those lies is noted then, and all of them are asked
    // for at once before the next, so that the waits overlap. What was destroyed meanwhile is only asked for, never
    // read, and what was made meanwhile is not asked for.
    struct NotedContact {
        const b2Contact* contact;
        const b2Fixture* fixtures[2];
        const b2FixtureProxy* proxies[2];
        const b2AABB* nodes[2];
        // Where its piece begins to read each shape: a circle or a polygon at its start, a loop at the corner before
        // the piece's.
        const char* shapes[2];
    };

    void NoteContacts() {
        noted.resize(static_cast<size_t>(world.GetContactCount()));
        const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
        NotedContact* note = noted.data();
        const NotedContact* const end = note + noted.size();
        for (b2Contact* contact = world.GetContactList(); contact && note != end;
             contact = contact->GetNext(), ++note) {
            note->contact = contact;
            for (int side = 0; side < 2; ++side) {
                b2Fixture& fixture = side == 0 ? *contact->GetFixtureA() : *contact->GetFixtureB();
                const int child = side == 0 ? contact->GetChildIndexA() : contact->GetChildIndexB();
                const auto& proxy = reinterpret_cast<const b2FixtureProxy&>(fixture.GetAABB(child));
                note->fixtures[side] = &fixture;
                note->proxies[side] = &proxy;
                note->nodes[side] = &broadPhase.GetFatAABB(proxy.proxyId);
                const b2Shape* shape = fixture.GetShape();
                note->shapes[side] =
                    shape->GetType() != b2Shape::e_chain
                        ? reinterpret_cast<const char*>(shape)
                        : reinterpret_cast<const char*>(
                              &static_cast<const b2ChainShape*>(shape)->m_vertices[std::max(child - 1, 0)]);
            }
        }
    }

    void AskForContacts() const {
        for (const NotedContact& note : noted) {
            AskAhead(note.contact);
            for (int side = 0; side < 2; ++side) {
                AskAhead(note.fixtures[side]);
                AskAhead(note.proxies[side]);
                AskAhead(note.nodes[side]);
                // Two lines: all of a circle and of the corners that a loop's piece reads.
                __builtin_prefetch(note.shapes[side]);
                __builtin_prefetch(note.shapes[side] + 63);
            }
        }
    }

    b2World world{b2Vec2(0.0f, 0.0f)};
    b2Body* ground = nullptr;  // Holds the solids that have no body. The first made, so always last in the list.
    uint64_t births = 0;
    std::vector<Mover> movers;
    std::vector<Solid> solids;            // By the slots of their tickets.
    std::vector<SolidFixtures> fixtures;  // By slot, as the solids.
    std::vector<Contact> touches, lastTouches;
    std::vector<NotedContact> noted;  // By the last step, in the order of Box2D's list.
    // Counts the changes to static solids, which a body lying among them may meet anew: fixtures made or dropped on a
    // static holder, a static body sent elsewhere, and any solid's change of layer.
    uint64_t groundChanges = 0;
    uint64_t groundAtRest = 0;  // As they stood at the last Rest.
    // Those that CopyIn let rest, this step, in order: the first `restCount`, in room for every mover.
    std::vector<Mover*> resters;
    size_t restCount = 0;
    size_t sleepers = 0;  // Movers off the walks.
    // Brought back onto them by a new pair since the walk before Box2D's step, or by a change of the static solids.
    std::vector<Mover*> woken;
    std::vector<Mover*> besides;  // Those that may lie asleep through the step, in Rest.
    WedgeHold wedges;
};
