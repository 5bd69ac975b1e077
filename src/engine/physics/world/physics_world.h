#pragma once

#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/solver.h"

class Component;
class SceneObject;
enum class ContactCallback : uint8_t;

// Keeps the index and the solver in line with the scene, and runs the physics step. Internal to the physics module.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    Ticket Add(Collider& collider) { return index.Add(collider); }
    void Remove(Ticket ticket);
    void Add(Body& body);
    void Remove(Body& body);

    // Changes are only noted as they happen; the next query or step catches up with them.
    void Queue(Ticket ticket) { queue.push_back(ticket); }
    // Has the colliders of a tree look for their body again.
    static void RelinkColliders(const SceneObject& root);
    ColliderIndex& CurrentIndex();

    void Step(float seconds);

private:
    void CatchUpWith(Collider& collider);
    void Send(const Contact& contact);
    void Tell(SceneObject& receiver, ContactCallback callback, const Collision& view);

    ColliderIndex index;
    Solver solver;
    std::vector<Ticket> queue;
    // Kept between steps for their memory.
    std::vector<Contact> contacts;
    std::vector<Component*> listeners;
};
