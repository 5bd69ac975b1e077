#include "engine/physics/world/physics_world.h"

#include <typeinfo>

#include "engine/base/keeper_flag.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/solver.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

namespace {

void StepPhysics() { PhysicsWorld::Get().Step(Time::StepLength()); }
ENGINE_HOOK(Phase::Physics, 0, StepPhysics);

void RestartPhysics() { PhysicsWorld::Get().Restart(); }
ENGINE_HOOK(Phase::Reset, 0, RestartPhysics);

ContactCallback CallbackFor(const Contact& contact) {
    switch (contact.phase) {
        case Contact::Phase::Enter:
            return contact.solid ? ContactCallback::CollisionEnter : ContactCallback::TriggerEnter;
        case Contact::Phase::Stay: return contact.solid ? ContactCallback::CollisionStay : ContactCallback::TriggerStay;
        case Contact::Phase::Exit: return contact.solid ? ContactCallback::CollisionExit : ContactCallback::TriggerExit;
    }
    return ContactCallback::TriggerStay;
}

void Notify(Component& listener, ContactCallback callback, const Collision& view) {
    switch (callback) {
        case ContactCallback::TriggerEnter: return listener.OnTriggerEnter(view.other);
        case ContactCallback::TriggerStay: return listener.OnTriggerStay(view.other);
        case ContactCallback::TriggerExit: return listener.OnTriggerExit(view.other);
        case ContactCallback::CollisionEnter: return listener.OnCollisionEnter(view);
        case ContactCallback::CollisionStay: return listener.OnCollisionStay(view);
        case ContactCallback::CollisionExit: return listener.OnCollisionExit(view);
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Made() { return *new PhysicsWorld; }

void PhysicsWorld::Remove(Ticket ticket) {
    solver.Remove(ticket);
    index.Remove(ticket);
    if (ticket.slot < std::ssize(heard)) heard[ticket.slot] = {};
    if (ticket.slot < std::ssize(interests)) interests[ticket.slot] = {};
}

void PhysicsWorld::Add(Body& body) {
    solver.Add(body);
    RelinkColliders(body.Object());
}

void PhysicsWorld::Remove(Body& body) {
    solver.Remove(body);
    RelinkColliders(body.Object());
}

void PhysicsWorld::RelinkColliders(const SceneObject& root) {
    if (!root.IsActive()) return;
    for (Component* component : root.AllComponents()) {
        if (auto* collider = SceneObject::Cast<Collider>(component)) collider->OnParentChanged();
    }
    for (const SceneObject* child : root.ChildList()) RelinkColliders(*child);
}

ColliderIndex& PhysicsWorld::CurrentIndex() {
    // The colliders that moved lie all over memory. Each one asks early for the index's whereabouts of one further on,
    // and for the two lines of the collider and the two of its object that catching up reads and writes of one nearer,
    // from where the queue noted them, with the entry of one whose figure is not a circle: asked for through the entry,
    // each had to wait for the one before it, so that the waits added up. Whether a collider's body still lives is read
    // from the table of all living things, far from anything else: that is asked for nearer still, through the
    // collider, which has come by then, and so is the solver's note of a solid collider, which a move of a crowd's
    // feet reads in a table that the shots' walks have pushed out. While its ticket holds, the queue's note of the
    // collider is the collider that holds it, so the entry is not read for it.
    constexpr size_t entryAhead = 8, colliderAhead = 4, bodyAhead = 2;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (i + entryAhead < queue.size()) index.AskAheadFor(queue[i + entryAhead].ticket.slot);
        if (i + colliderAhead < queue.size()) {
            const Queued& later = queue[i + colliderAhead];
            const char* collider = reinterpret_cast<const char*>(later.collider);
            const char* object = reinterpret_cast<const char*>(later.object);
            for (size_t line = 0; line < 2; ++line) {
                __builtin_prefetch(collider + line * 64);
                __builtin_prefetch(object + line * 64);
            }
            index.AskAheadForFigure(later.ticket.slot);
        }
        if (i + bodyAhead < queue.size()) {
            if (const Queued& later = queue[i + bodyAhead]; index.Holds(later.ticket)) {
                const Handle body = later.collider->body.TargetHandle();
                if (body.id != 0) __builtin_prefetch(&Handle::occupants[body.slot]);
                if (!later.collider->trigger) solver.AskAheadFor(later.ticket);
            }
        }
        if (index.Holds(queue[i].ticket)) CatchUpWith(*queue[i].collider);
    }
    queue.clear();
    return index;
}

void PhysicsWorld::CatchUpWith(Collider& collider) {
    if (std::exchange(collider.bodyIsStale, false)) {
        collider.body = collider.AttachedBody();
        if (collider.body && !collider.body->IsActiveAndEnabled()) collider.body = nullptr;
        if (collider.ticket.slot < std::ssize(heard)) heard[collider.ticket.slot] = {};
        if (!collider.kindTold)
            collider.kind = static_cast<uint8_t>(std::countr_zero(ColliderKinds::Of(collider.Object().Name())));
        List(collider);
    }
    Settle(collider, collider.body);
}

void PhysicsWorld::Settle(Collider& collider, const Body* body) {
    const ColliderIndex::Filter filter{.body = body,
                                       .group = collider.group,
                                       .seeks = Seeking(collider),
                                       .layer = collider.Object().GetLayer(),
                                       .trigger = collider.trigger,
                                       .kind = collider.kind};
    // Nearly every collider that moves is a circle, which the index keeps beside its filter until its figure is read.
    // It is placed from its object's matrix at once, with no placement made for it that only a solid reads.
    if (typeid(collider) == typeid(CircleCollider)) {
        const auto [center, radius] =
            CircleOf(static_cast<const CircleCollider&>(collider), collider.Object().WorldMatrix(), collider.offset);
        if (radius > 0.0f) {
            index.MoveCircle(collider.ticket, center, radius, filter);
        } else {
            index.FigureToChange(collider.ticket).Clear();
            index.Update(collider.ticket, filter);
        }
        if (!collider.trigger) solver.Update(collider, index, collider.ShapePlacement());
    } else {
        const Affine placement = collider.ShapePlacement();
        collider.Shape(index.FigureToChange(collider.ticket), placement);
        index.Update(collider.ticket, filter);
        if (!collider.trigger) solver.Update(collider, index, placement);
    }
    if (collider.trigger && collider.reshaped) solver.Remove(collider.ticket);
    collider.queued = collider.reshaped = false;
}

// The colliders that the solver's move of a body queues are caught up with a few bodies later, in the same walk, with
// their lines and those of their objects asked for as they are queued: after the walk over 3,200 shots, they were read
// from memory again. Only a trigger that keeps its shape and its link to that body is settled so: it touches nothing of
// the solver's, and nothing later in the step moves it, as the body's object has no parent and no other body. The rest
// stay queued in their order for the catching up after the walk. Which is caught up first changes only how the index's
// grids are filled, never what they find nor what touches.
void PhysicsWorld::Moved(const Body& body, int bodyId) {
    following = true;
    Carrier& slot = carriers[nextCarrier];
    if (carriersKept == carriersWaiting) CatchUpCarried(slot);
    slot = {&body, bodyId, queue.size()};
    nextCarrier = (nextCarrier + 1) % carriersWaiting;
    carriersKept = std::min(carriersKept + 1, carriersWaiting);
}

void PhysicsWorld::AllMoved() {
    for (size_t i = carriersWaiting - carriersKept; i < carriersWaiting; ++i)
        CatchUpCarried(carriers[(nextCarrier + i) % carriersWaiting]);
    // Those caught up with were struck off.
    std::erase_if(queue, [](const Queued& queued) { return !queued.collider; });
    following = false;
    carriedFrom = carriersKept = nextCarrier = 0;
}

void PhysicsWorld::CatchUpCarried(const Carrier& carrier) {
    for (; carriedFrom < carrier.queuedTo; ++carriedFrom) {
        Queued& queued = queue[carriedFrom];
        if (!index.Holds(queued.ticket)) {
            queued.collider = nullptr;
            continue;
        }
        Collider& collider = *queued.collider;
        if (collider.trigger && !collider.reshaped && !collider.bodyIsStale &&
            collider.body.InstanceId() == carrier.bodyId) {
            Settle(collider, carrier.body);
            queued.collider = nullptr;
        }
    }
}

void PhysicsWorld::AskAheadForCarried(Ticket ticket, const SceneObject& object) const {
    // The collider's own lines are at hand, as queueing it has just read them.
    index.AskAheadFor(ticket.slot);
    const char* const objectBytes = reinterpret_cast<const char*>(&object);
    __builtin_prefetch(objectBytes);
    __builtin_prefetch(objectBytes + 64);
}

PhysicsWorld::Interest& PhysicsWorld::InterestOf(Ticket ticket) {
    if (ticket.slot >= std::ssize(interests)) interests.resize(ticket.slot + 1);
    Interest& interest = interests[ticket.slot];
    if (interest.serial != ticket.serial) interest = {.serial = ticket.serial};
    return interest;
}

ColliderKinds::Mask PhysicsWorld::Seeking(const Collider& collider) {
    if (collider.kind == 0 || collider.seeking != ColliderKinds::all) return collider.seeking;
    constexpr uint8_t triggerCallbacks = 1u << static_cast<int>(ContactCallback::TriggerEnter) |
                                         1u << static_cast<int>(ContactCallback::TriggerStay) |
                                         1u << static_cast<int>(ContactCallback::TriggerExit);
    const uint8_t known = KnownHearing(collider.ticket);
    return ((known != unknownHearing ? known : Hearing(collider)) & triggerCallbacks) != 0 ? ColliderKinds::all : 0;
}

void PhysicsWorld::Seek(Collider& collider, ColliderKinds::Mask kinds) {
    if (collider.ticket.serial == 0) {
        // Told otherwise while off, it forgets what it was told as it is switched on.
        if (collider.seeking != kinds) collider.toldHolds = false;
        return;
    }
    if (std::exchange(collider.seeking, kinds) == kinds) return;
    collider.keeper.Clear();
    collider.Queue();
    List(collider);
}

void PhysicsWorld::Retell(Collider& collider, uint8_t kind, ColliderKinds::Mask kinds) {
    if (collider.ticket.serial == 0) {
        collider.toldHolds = false;
        return;
    }
    // Only what differs from what it holds comes here.
    collider.keeper.Clear();
    collider.kindTold = true;
    const bool kindChanged = std::exchange(collider.kind, kind) != kind;
    if (std::exchange(collider.seeking, kinds) == kinds && !kindChanged) return;
    collider.Queue();
    List(collider);
}

void PhysicsWorld::List(const Collider& collider) {
    if (collider.kind != 0 && collider.seeking == ColliderKinds::all &&
        !std::exchange(InterestOf(collider.ticket).listed, true))
        kinded.push_back(collider.ticket);
}

// A crowd of shots is told what it seeks, and stays off the list: the list is walked whenever anything anywhere comes
// to hear otherwise, as when a shot is made.
void PhysicsWorld::Rehear() {
    if (std::exchange(hearingSeen, SceneObject::HearingChanges()) == SceneObject::HearingChanges()) return;
    std::erase_if(kinded, [this](Ticket ticket) {
        Collider* collider = index.Holder(ticket);
        if (!collider) return true;
        if (collider->kind == 0 || collider->seeking != ColliderKinds::all) {
            InterestOf(ticket).listed = false;
            return true;
        }
        collider->Queue();
        return false;
    });
}

void PhysicsWorld::Restart() {
    if (solver.IsEmpty()) solver = Solver();
}

void PhysicsWorld::Step(float seconds) {
    contacts.clear();
    Rehear();
    CurrentIndex();
    solver.Step(seconds, contacts, *this);
    CurrentIndex().FindContacts(contacts);
    // As the pairs' colliders are all over the table, each contact asks for what a later one will read.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (i + ahead < contacts.size()) {
            const TicketPair& later = contacts[i + ahead].pair;
            if (later.first.slot < std::ssize(heard)) __builtin_prefetch(&heard[later.first.slot]);
            if (later.second.slot < std::ssize(heard)) __builtin_prefetch(&heard[later.second.slot]);
        }
        Send(contacts[i]);
    }
}

// A contact is dropped if an earlier handler has switched either collider off. Once begun it goes to both sides, so
// that a shot which disarms itself is still felt by what it struck.
void PhysicsWorld::Send(const Contact& contact) {
    const ContactCallback callback = CallbackFor(contact);
    const auto bit = static_cast<uint8_t>(1u << static_cast<int>(callback));
    // Most stays are heard by no one, and cost no more than this.
    const uint8_t firstHears = KnownHearing(contact.pair.first), secondHears = KnownHearing(contact.pair.second);
    if (!((firstHears | secondHears) & bit)) return;
    Collider* first = index.Holder(contact.pair.first);
    Collider* second = index.Holder(contact.pair.second);
    if (!first || !second) return;
    const auto hears = [this](uint8_t known, const Collider& side) {
        return known != unknownHearing ? known : Hearing(side);
    };
    if (!((hears(firstHears, *first) | hears(secondHears, *second)) & bit)) return;
    const std::pair<Collision, Ref<Body>> sides[] = {{{*first, *second, contact.point, -contact.normal}, first->body},
                                                     {{*second, *first, contact.point, contact.normal}, second->body}};
    for (const auto& [view, body] : sides) {
        Tell(view.own.Object(), callback, view);
        if (body && &body->Object() != &view.own.Object()) Tell(body->Object(), callback, view);
    }
}

uint8_t PhysicsWorld::KnownHearing(Ticket ticket) const {
    if (ticket.slot >= std::ssize(heard)) return unknownHearing;
    const Heard& known = heard[ticket.slot];
    return known.serial == ticket.serial && known.changes == SceneObject::HearingChanges() ? known.callbacks
                                                                                           : unknownHearing;
}

uint8_t PhysicsWorld::Hearing(const Collider& collider) {
    uint8_t callbacks = collider.Object().HeardCallbacks();
    if (collider.body) callbacks |= collider.body->Object().HeardCallbacks();
    if (collider.ticket.slot >= std::ssize(heard)) heard.resize(collider.ticket.slot + 1);
    heard[collider.ticket.slot] = {collider.ticket.serial, SceneObject::HearingChanges(), callbacks};
    return callbacks;
}

void PhysicsWorld::Tell(SceneObject& receiver, ContactCallback callback, const Collision& view) {
    if (!receiver.Hears(callback)) return;
    // A snapshot, so that handlers may add and remove components. Those that leave the callback as it is are passed
    // over, which spares most of them the stay of every contact.
    listeners.clear();
    for (Component* component : receiver.AllComponents()) {
        if (component->Overrides(callback)) listeners.push_back(component);
    }
    for (Component* listener : listeners) {
        if (!receiver.IsActive() || !view.other.IsAlive()) return;
        if (!listener->IsAlive()) continue;
        try {
            Notify(*listener, callback, view);
        } catch (const std::exception& error) {
            Log::Error("{} on {}, touching {}: {}", listener->ClassName(), receiver.Path(), view.other.Name(),
                       error.what());
        }
    }
}
