/*
 * Saves Box2D the repeated sweeping of bodies jammed among static solids, by replaying the result
 * of an earlier step. After a step, Watch notes the velocity a body was given and the one it was
 * left. Before a later step, Hold looks up the body's present velocity among those notes and, if
 * nothing around it has changed, takes it out of the work; Release then writes the noted velocity
 * back. A mover's `watched` flag says that `wedges` has an entry for its twin, and Forget clears
 * both together.
 */
#include "engine/physics/world/wedge_hold.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/world/box2d_reach.h"
#include "engine/physics/world/solver_mover.h"

Solver::WedgeHold::Wedge* Solver::WedgeHold::WedgeOf(const b2Body* twin) {
    const auto found = std::ranges::find(wedges, twin, &Wedge::twin);
    return found == wedges.end() ? nullptr : &*found;
}

void Solver::WedgeHold::Forget(Mover& mover) {
    if (!std::exchange(mover.watched, false)) return;
    std::erase_if(wedges, [&](const Wedge& wedge) { return wedge.twin == mover.twin; });
}

void Solver::WedgeHold::Watch(Mover& mover, b2Vec2 given) {
    b2Body& twin = *mover.twin;
    bool swept = false;
    // The contacts are read into a list kept from call to call, as a wedged body is watched at every step.
    contacts.clear();
    // Box2D lists a contact as soon as the margins of two boxes overlap, so a moving body that is
    // merely near already ends the watch.
    for (const b2ContactEdge* edge = twin.GetContactList(); edge; edge = edge->next) {
        if (edge->other->GetType() != b2_staticBody) return Forget(mover);
        swept = swept || Box2DReach::SweepCount(*edge->contact) > 0;
        contacts.push_back(edge->contact);
    }
    if (!swept) return Forget(mover);
    Wedge* wedge = WedgeOf(&twin);
    if (!wedge) {
        mover.watched = true;
        wedge = &wedges.emplace_back(Wedge{.twin = &twin});
    }
    // A new wedge has no contacts, while the list read here has at least one, so it is filled in
    // here too. Any difference drops both outcomes, as they hold only for this exact place.
    if (wedge->position != twin.GetPosition() || wedge->damping != twin.GetLinearDamping() ||
        wedge->mass != twin.GetMass() || wedge->contacts != contacts) {
        // The old list's storage is carried over, so that a reset seldom allocates.
        std::vector<const b2Contact*> kept = std::move(wedge->contacts);
        kept.assign(contacts.begin(), contacts.end());
        *wedge = Wedge{.twin = &twin,
                       .position = twin.GetPosition(),
                       .damping = twin.GetLinearDamping(),
                       .mass = twin.GetMass(),
                       .contacts = std::move(kept)};
    }
    auto outcome =
        std::ranges::find_if(wedge->outcomes, [&](const Wedge::Outcome& o) { return o.seen && o.given == given; });
    // Velocities a, b, then c: a goes to slot 0, b to slot 1, and c replaces a. A velocity already
    // noted is refreshed in its own slot, and `older` stays.
    if (outcome == wedge->outcomes.end()) {
        outcome = wedge->outcomes.begin() + static_cast<std::ptrdiff_t>(wedge->older);
        wedge->older = 1 - wedge->older;
    }
    *outcome = {given, twin.GetLinearVelocity(), true};
}

void Solver::WedgeHold::Hold(std::vector<Mover>& movers, b2World& world, b2ContactFilter& filter) {
    held.clear();
    for (size_t i = 0; i < wedges.size(); ++i) {
        Wedge& wedge = wedges[i];
        // Cleared up front, so a body that is watched but not held in this step counts as newly
        // held the next time.
        const bool heldBefore = std::exchange(wedge.heldLast, false);
        b2Body& twin = *wedge.twin;
        Mover& mover = movers[reinterpret_cast<const Body*>(twin.GetUserData().pointer)->solverSlot];
        bool stands = !mover.gliding && twin.GetType() == b2_dynamicBody && twin.GetPosition() == wedge.position &&
                      twin.GetLinearDamping() == wedge.damping && twin.GetMass() == wedge.mass;
        auto contact = wedge.contacts.begin();
        for (const b2ContactEdge* edge = twin.GetContactList(); stands && edge; edge = edge->next, ++contact)
            stands = contact != wedge.contacts.end() && *contact == edge->contact;
        stands = stands && contact == wedge.contacts.end();
        // The query costs the most, so it comes last, and is skipped while the previous answer
        // still holds.
        if (stands && !(wedge.alone && !Box2DReach::MovesWaiting(world)))
            stands = wedge.alone = MeetsOnlyStatic(twin, world, filter);
        if (!stands) {
            Forget(mover);
            // Forget has erased this entry and the next has moved into its place. At i = 0 the
            // unsigned index wraps round, and the loop's ++i brings it back to 0.
            --i;
            continue;
        }
        const auto outcome = std::ranges::find_if(
            wedge.outcomes, [&](const Wedge::Outcome& o) { return o.seen && o.given == twin.GetLinearVelocity(); });
        // A velocity not noted yet goes through a normal step, and the body stays watched.
        if (outcome == wedge.outcomes.end()) continue;
        twin.SetLinearVelocity(b2Vec2_zero);
        mover.held = true;
        wedge.heldLast = true;
        held.push_back({&twin, outcome->left, heldBefore});
    }
}

bool Solver::WedgeHold::MeetsOnlyStatic(b2Body& twin, b2World& world, b2ContactFilter& filter) {
    struct Query : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            const b2Body* body = fixture->GetBody();
            // `met` is overwritten by each fixture reported, so the query must end at the first
            // hit, which returning false does, and both loops below must stop on it too.
            met = body != mine->GetBody() && body->GetType() != b2_staticBody && filter->ShouldCollide(mine, fixture);
            return !met;
        }
        b2ContactFilter* filter = nullptr;
        b2Fixture* mine = nullptr;
        bool met = false;
    } query;
    query.filter = &filter;
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    for (b2Fixture* fixture = twin.GetFixtureList(); fixture && !query.met; fixture = fixture->GetNext()) {
        query.mine = fixture;
        for (int child = 0; child < fixture->GetShape()->GetChildCount() && !query.met; ++child) {
            // The proxy's box is its first member, so the box's address is also the proxy's, which
            // gives the id needed to ask for the box with its margin.
            const auto& proxy = reinterpret_cast<const b2FixtureProxy&>(fixture->GetAABB(child));
            world.QueryAABB(&query, broadPhase.GetFatAABB(proxy.proxyId));
        }
    }
    return !query.met;
}

void Solver::WedgeHold::Release() {
    for (const Held& hold : held) hold.twin->SetLinearVelocity(hold.left);
    // Hold runs only while a body is watched, so what it held here must not reach a later step: a twin held now may
    // be gone by then, and its memory another body's.
    held.clear();
}
