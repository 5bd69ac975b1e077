// The solver's bookkeeping: bodies and solid colliders brought into Box2D's world, kept up to date and taken out.
// Its step is in solver_step.cpp.
#include "engine/physics/world/solver.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/solver_mover.h"
#include "engine/physics/world/solver_simulation.h"
#include "engine/scene/scene_object.h"

class Component;

using namespace solver_parts;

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
    simulation->Rouse(mover);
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
    simulation->Rouse(mover);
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
    // Its body's object may have moved, which its next step must read.
    if (body && body->solverSlot >= 0) simulation->Rouse(simulation->movers[body->solverSlot]);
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

Solver::Mover* Solver::MoverOf(b2Body* twin) {
    if (!twin || twin == simulation->ground) return nullptr;
    return &simulation->movers[reinterpret_cast<Body*>(twin->GetUserData().pointer)->solverSlot];
}

void Solver::Refresh(b2Body* twin) {
    if (Mover* mover = MoverOf(twin)) {
        mover->holdsSolids = twin->GetFixtureList() != nullptr;
        // Its fixtures may have reset the twin's mass, and meet others.
        simulation->Rouse(*mover);
        mover->dozing = mover->lies = false;
    }
}
