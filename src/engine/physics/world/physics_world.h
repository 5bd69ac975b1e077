#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/solver.h"

class Body;
class Component;
class SceneObject;
enum class ContactCallback : uint8_t;

// Keeps the index and the solver in line with the scene, and runs the physics step. Internal to the physics module.
class PhysicsWorld final : private Solver::Follower {
public:
    // Asked for at every move of a collider and every telling of a shot's parts, so kept within reach of the call.
    static PhysicsWorld& Get() {
        static PhysicsWorld& world = Made();
        return world;
    }

    // The circle that a circle collider covers where `placement` puts it: of no size where it covers nothing. It
    // stays a circle under any scale, the larger axis counting.
    static std::pair<Vec2, float> CircleOf(const CircleCollider& collider, const Affine& placement) {
        const float scale = std::sqrt(std::max(placement.xAxis.LengthSquared(), placement.yAxis.LengthSquared()));
        return {placement.origin.XY(), collider.Radius() * scale};
    }
    // The same for the placement that `offset` in the object's matrix gives, read from the matrix itself: the placement
    // copied out and read back at once had each read wait for the writes that it spanned.
    static std::pair<Vec2, float> CircleOf(const CircleCollider& collider, const Affine& matrix, Vec2 offset) {
        const float scale = std::sqrt(std::max(matrix.xAxis.LengthSquared(), matrix.yAxis.LengthSquared()));
        return {matrix.Point(offset), collider.Radius() * scale};
    }

    Ticket Add(Collider& collider) { return index.Add(collider); }
    void Remove(Ticket ticket);
    void Add(Body& body);
    void Remove(Body& body);
    // After the body was sent somewhere or given another kind.
    void Unsettle(const Body& body) { solver.Unsettle(body); }

    // Changes are only noted as they happen; the next query or step catches up with them. The note is made in place:
    // one made beside the queue and copied in had the copy wait for the writes that made it.
    void Queue(Ticket ticket, Collider& collider, const SceneObject& object) {
        queue.emplace_back(ticket, &collider, &object);
        // Caught up with a few bodies on, in the solver's walk: what that reads is asked for now.
        if (following) AskAheadForCarried(ticket, object);
    }
    // Has the colliders of a tree look for their body again.
    static void RelinkColliders(const SceneObject& root);
    ColliderIndex& CurrentIndex();
    // The index's LastChange while no change waits to be caught up with, and 0 while one does: a number that stays the
    // same for as long as no collider anywhere comes, goes, moves or changes its shape, read without catching up.
    uint64_t SettledChange() const { return queue.empty() ? index.LastChange() : 0; }
    void Seek(Collider& collider, ColliderKinds::Mask kinds);
    // The kind as the index of its bit, in place of its object's name's, and what it seeks. A shot tells its parts at
    // every step, mostly what it told them before.
    void TellKind(Collider& collider, uint8_t kind, ColliderKinds::Mask kinds) {
        if (!collider.kindTold || collider.kind != kind || collider.seeking != kinds) Retell(collider, kind, kinds);
    }

    void Step(float seconds);
    // At an engine reset: the solver starts again as a new process has it, once nothing solid is left in it.
    void Restart();

private:
    // Apart from Get, so that Get is only a test and a load wherever it is asked for: with the making inside it, a
    // collider's every move called it.
    [[gnu::noinline]] static PhysicsWorld& Made();
    void Retell(Collider& collider, uint8_t kind, ColliderKinds::Mask kinds);
    void CatchUpWith(Collider& collider);
    // The part of it that follows finding the collider's body.
    void Settle(Collider& collider, const Body* body);
    // What the solver's walk tells of the bodies that it moves.
    void Moved(const Body& body, int bodyId) override;
    void AllMoved() override;
    // A body that the solver has moved, and the end of what its move queued.
    struct Carrier {
        const Body* body = nullptr;
        int bodyId = 0;
        size_t queuedTo = 0;
    };
    // Catches up at once with what the carrier's move queued, as far as it can.
    void CatchUpCarried(const Carrier& carrier);
    void AskAheadForCarried(Ticket ticket, const SceneObject& object) const;
    void Send(const Contact& contact);
    void Tell(SceneObject& receiver, ContactCallback callback, const Collision& view);
    // The callbacks that a live ticket's collider and its body hear, or all of them if that is not known.
    static constexpr uint8_t unknownHearing = 0xff;
    uint8_t KnownHearing(Ticket ticket) const;
    uint8_t Hearing(const Collider& collider);
    // Whether the collider in each slot is listed among those of a kind. What it is and seeks the collider keeps.
    struct Interest {
        uint32_t serial = 0;  // Of the ticket, or 0.
        bool listed = false;  // In `kinded`.
    };
    Interest& InterestOf(Ticket ticket);
    // What its pairs are sought by. A collider of a kind seeks nothing while its side hears no trigger callbacks, until
    // it is told what it seeks.
    ColliderKinds::Mask Seeking(const Collider& collider);
    // Puts a collider of a kind that seeks what its side hears on the list of those to look again.
    void List(const Collider& collider);
    // Has the colliders of a kind that have not been told what they seek look again at whether their sides hear, once
    // anything has come to hear otherwise.
    void Rehear();

    // What the collider in each slot and its body were last found to hear. Most contacts are heard by no one, and
    // this spares reading both sides' objects to find that out.
    struct Heard {
        uint32_t serial = 0;   // Of the ticket, or 0.
        uint32_t changes = 0;  // SceneObject::HearingChanges at the time.
        uint8_t callbacks = 0;
    };

    ColliderIndex index;
    Solver solver;
    // A collider to catch up with, and where it and its object lay as it was queued. The object is only asked for
    // ahead, never read through, as it may be gone by the time the collider is caught up with; the collider is read
    // only while the ticket holds, which it gives up as it goes.
    struct Queued {
        Queued(Ticket ticket, Collider* collider, const SceneObject* object)
            : ticket(ticket), collider(collider), object(object) {}
        Ticket ticket;
        Collider* collider;
        const SceneObject* object;
    };
    std::vector<Queued> queue;
    // While the solver's walk moves the bodies: the queue's entries before `carriedFrom` have been looked at, and the
    // last few carriers wait, the oldest at `carriers[nextCarrier]` once all are there, for what was asked for to come.
    bool following = false;
    size_t carriedFrom = 0;
    static constexpr size_t carriersWaiting = 4;
    std::array<Carrier, carriersWaiting> carriers;
    size_t carriersKept = 0, nextCarrier = 0;
    // Kept between steps for their memory.
    std::vector<Contact> contacts;
    std::vector<Component*> listeners;
    std::vector<Heard> heard;         // By slot.
    std::vector<Interest> interests;  // By slot.
    // The colliders of a kind that seek what their sides hear, some perhaps gone or told what they seek since.
    std::vector<Ticket> kinded;
    uint32_t hearingSeen = 0;  // SceneObject::HearingChanges when they last looked.
};
