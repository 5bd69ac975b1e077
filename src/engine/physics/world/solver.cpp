#include "engine/physics/world/solver.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/ask_ahead.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/physics.h"
#include "engine/physics/world/box2d_reach.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/solver_mover.h"
#include "engine/physics/world/wedge_hold.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

class Component;

namespace {

constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;
// Below this speed, drag brings a body to a full stop.
constexpr float restingSpeed = 0.01f;
// A body that goes further in a step is swept against other moving bodies too; against the rest, all are.
constexpr float longStride = 0.25f;
// Rounding in world positions stays below this.
constexpr float noise = 0.0005f;

b2Vec2 ToBox2D(Vec2 v) { return {v.x, v.y}; }
Vec2 FromBox2D(b2Vec2 v) { return {v.x, v.y}; }
bool Near(Vec2 a, Vec2 b, float reach) { return (a - b).LengthSquared() <= reach * reach; }

b2BodyType TypeOf(const Body& body) {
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

bool InOrder(const Contact& a, const Contact& b) { return a.pair < b.pair; }

bool HoldsImpulse(const b2Contact& contact) {
    const b2Manifold& manifold = *contact.GetManifold();
    for (int point = 0; point < manifold.pointCount; ++point) {
        if (manifold.points[point].normalImpulse != 0.0f || manifold.points[point].tangentImpulse != 0.0f) return true;
    }
    return false;
}

}  // namespace

struct Solver::Simulation : b2ContactFilter, b2ContactListener {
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
        if (const auto* body = reinterpret_cast<const Body*>(twin.GetUserData().pointer); body && body->solverSlot >= 0)
            movers[static_cast<size_t>(body->solverSlot)].paired = true;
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
        const Vec2 normal = FromBox2D(manifold.normal);
        touches.push_back({TicketPair::Of(a.ticket, b.ticket), Contact::Phase::Stay, true,
                           FromBox2D(manifold.points[0]), a.ticket < b.ticket ? normal : -normal});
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
                if (edge->contact->IsTouching()) pressed = pressed || HoldsImpulse(*edge->contact);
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
        std::sort(touches.begin(), touches.end(), InOrder);
        touches.erase(std::unique(touches.begin(), touches.end(), samePair), touches.end());
        // Both lists are in the order of their pairs, so each is walked once beside the other, where each touch was
        // sought in the other: a crowd pressed together touches in many more pairs than it has members.
        const auto reportNew = [&](const std::vector<Contact>& listed, const std::vector<Contact>& known,
                                   Contact::Phase phase, bool andStays) {
            auto other = known.begin();
            for (const Contact& touch : listed) {
                while (other != known.end() && InOrder(*other, touch)) ++other;
                if (other == known.end() || InOrder(touch, *other)) {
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
    std::vector<Mover*> besides;  // Those that may lie asleep through the step, in Rest.
    WedgeHold wedges;
};

Solver::Solver() : simulation(std::make_unique<Simulation>()) {}

Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

bool Solver::IsEmpty() const {
    return simulation->movers.empty() &&
           std::ranges::none_of(simulation->solids, [](const Solid& solid) { return solid.holder != nullptr; });
}

void Solver::Add(Body& body) {
    b2BodyDef definition;
    definition.type = TypeOf(body);
    definition.position = ToBox2D(body.Position());
    definition.fixedRotation = true;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.solverSlot = static_cast<int>(simulation->movers.size());
    Mover& mover = simulation->movers.emplace_back(Mover{.body = &body,
                                                         .twin = simulation->world.CreateBody(&definition),
                                                         .object = &body.Object(),
                                                         .bodyId = body.InstanceId(),
                                                         .birth = ++simulation->births});
    for (Component* component : body.Object().AllComponents()) {
        const auto* other =
            component != &body && typeid(*component) == typeid(Body) ? static_cast<Body*>(component) : nullptr;
        if (other && other->solverSlot >= 0) mover.shared = simulation->movers[other->solverSlot].shared = true;
    }
}

void Solver::Remove(Body& body) {
    Mover& mover = simulation->movers[body.solverSlot];
    simulation->wedges.Forget(mover);
    if (mover.twin->GetType() == b2_staticBody) ++simulation->groundChanges;
    for (b2Fixture* fixture = mover.twin->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const auto slot = static_cast<size_t>(fixture->GetUserData().pointer);
        simulation->fixtures[slot].Forget(simulation->solids[slot]);
    }
    // Box2D takes it off its list itself.
    if (mover.gliding) Box2DReach::LinkBefore(simulation->world, *mover.twin, *simulation->world.GetBodyList());
    simulation->world.DestroyBody(mover.twin);
    mover = simulation->movers.back();
    mover.body->solverSlot = body.solverSlot;
    simulation->movers.pop_back();
    body.solverSlot = -1;
}

void Solver::Unsettle(const Body& body) {
    if (body.solverSlot < 0) return;
    Mover& mover = simulation->movers[body.solverSlot];
    mover.steady = mover.dozing = mover.lies = false;
}

void Solver::Update(const Collider& collider, ColliderIndex& index, Affine placement) {
    simulation->MakeRoom(collider.ticket.slot);
    Solid& solid = simulation->solids[collider.ticket.slot];
    SolidFixtures& fixtures = simulation->fixtures[collider.ticket.slot];
    if (std::exchange(solid.layer, collider.Object().GetLayer()) != solid.layer) {
        for (b2Fixture* fixture : fixtures.list) fixture->Refilter();
        ++simulation->groundChanges;
    }

    // Where the body's object stands, from the mover's note of it, which the solver's walks have just read: through
    // the body it is found from a line of the body that holds nothing else that a move needs.
    const Body* body = collider.body;
    const Vec2 anchor = !body                   ? Vec2::Zero
                        : body->solverSlot >= 0 ? simulation->movers[body->solverSlot].object->Position()
                                                : body->Position();
    placement.origin -= anchor;
    if (!collider.reshaped && solid.IsPlacedAt(placement)) return;
    const Figure& figure = index.FigureOf(collider.ticket);

    Refresh(fixtures.Drop(solid));
    solid.ticket = collider.ticket;
    solid.holder = body ? simulation->movers[body->solverSlot].twin : simulation->ground;
    // Whether the holder is static after its next step's copying in, when Box2D next meets the fixtures.
    if (!body || body->IsStatic() || solid.holder->GetType() == b2_staticBody) ++simulation->groundChanges;
    // A body with nothing solid on it is left out of Box2D's step; it rejoins before its first fixture.
    if (Mover* mover = MoverOf(solid.holder); mover && mover->gliding) StopGliding(*mover);
    if (!solid.holder->IsEnabled()) solid.holder->SetEnabled(true);
    solid.Place(placement);
    if (collider.Outlines().empty() || figure.IsEmpty() || (body && body->IsDynamic())) {
        for (const Convex& piece : figure.Pieces()) fixtures.AddPiece(solid, piece, anchor);
    } else {
        for (const Outline& outline : collider.Outlines()) fixtures.AddLoop(solid, outline, figure, anchor);
    }
    Refresh(solid.holder);
}

void Solver::Remove(Ticket ticket) {
    b2Body* const lost = simulation->DropFixtures(ticket.slot);
    if (lost && lost->GetType() == b2_staticBody) ++simulation->groundChanges;
    Refresh(lost);
}

void Solver::AskAheadFor(Ticket ticket) const {
    if (ticket.slot < std::ssize(simulation->solids)) __builtin_prefetch(&simulation->solids[ticket.slot]);
}

uint64_t Solver::BirthOf(b2Body& twin) {
    const Mover* mover = MoverOf(&twin);
    return mover ? mover->birth : 0;
}

Solver::Mover* Solver::MoverOf(b2Body* twin) {
    if (!twin || twin == simulation->ground) return nullptr;
    return &simulation->movers[reinterpret_cast<Body*>(twin->GetUserData().pointer)->solverSlot];
}

void Solver::Refresh(b2Body* twin) {
    if (Mover* mover = MoverOf(twin)) {
        mover->holdsSolids = twin->GetFixtureList() != nullptr;
        // Its fixtures may have reset the twin's mass, and meet others.
        mover->dozing = mover->lies = false;
    }
}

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
    Box2DReach::Unlink(simulation->world, twin);
}

// In the order that leaves the twin as a glide of its own would have: its type, then its place and speed.
void Solver::StopGliding(Mover& mover) {
    b2Body& twin = *mover.twin;
    // Back where it stood among the others, which Box2D meets in that order as it makes their islands and contacts.
    b2Body* next = simulation->world.GetBodyList();
    while (BirthOf(*next) > mover.birth) next = next->GetNext();
    Box2DReach::LinkBefore(simulation->world, twin, *next);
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
            if (!mover.gliding) AskAhead(mover.twin);
        }
        if (i + objectAhead < movers.size() && !movers[i + objectAhead].late)
            askForObject(movers[i + objectAhead].object);
    };
    // After it, every mover moves its object, which marks its children. Each stage is asked for a few bodies after the
    // one that it is found from, so that this has come: one body ahead, the watchers still came late among a crowd.
    const auto askAheadAfter = [&movers, &askForBody, &askForObject](size_t i) {
        constexpr size_t bodyAhead = 16, objectAhead = 9, listAhead = 5, watchersAhead = 2;
        // One that dozes writes its body's velocity and reads its twin, which Box2D's step has just read, and nothing
        // of its object.
        const auto moves = [&movers](size_t ahead) { return ahead < movers.size() && !movers[ahead].dozing; };
        if (i + bodyAhead < movers.size()) {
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
    for (size_t i = 0; i < movers.size(); ++i) {
        if (i + parentAhead < movers.size()) askForParent(i + parentAhead);
        if (i + judgedAhead + 1 < movers.size()) judge(i + judgedAhead + 1);
        askAheadBefore(i);
        if (!movers[i].late) CopyIn(movers[i], seconds);
    }
    touchOne(placedGlider);
    // Box2D walks every body of its list several times in each step, for its islands and their flags, and finds each
    // body from the one before, so that the waits for them add up. Asked for all at once from the movers' list, which
    // is not a chain, the waits overlap. The twins of those that glide are not on its list.
    for (const Mover& mover : movers) {
        if (!mover.gliding) AskAhead(mover.twin);
    }
    if (simulation->wedges.Watches()) {
        simulation->wedges.Hold(movers, simulation->world, *simulation);
        simulation->HeldAsleep(movers);
    }
    if (simulation->restCount > 0) simulation->Rest(movers);
    simulation->AskForContacts();
    simulation->world.Step(seconds, velocityIterations, positionIterations);
    simulation->NoteContacts();
    simulation->wedges.Release();
    const Mover* glided = nullptr;
    for (size_t i = 0; i < movers.size(); ++i) {
        Mover& mover = movers[i];
        askAheadAfter(i);
        // Still asleep where it stood and touching nothing, it is left as its copying out and watching would leave
        // it: still, unwatched, with no velocity and no force.
        // One that Rest found clear and Box2D has paired with nothing since is still so: no contact of its woke it.
        if (mover.dozing && ((mover.clear && !mover.paired) ||
                             (!mover.twin->IsAwake() && Box2DReach::TouchesNothing(*mover.twin, false)))) {
            mover.body->velocity = mover.body->force = Vec2::Zero;
            mover.lies = false;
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
    if (body.destination && !Near(*body.destination, object.Position(), b2_maxTranslation))
        object.SetPosition(*body.destination);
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
