/*
 * Builds the scenes that physics tests share. The makers put a collider and a ContactLog on one
 * object, RunSteps advances the physics, and LogOf finds the log again from the collider that a
 * maker returned, so a test can act, step and then read what the callbacks recorded.
 */
#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

// Counts what its object is told.
class ContactLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        // Logged before onEnter runs, so a handler that destroys the other object cannot lose its
        // name.
        entered.push_back(other.Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(const Collision& collision) override { bumps.push_back({collision.point, collision.normal}); }
    // Shares its counter with OnTriggerExit, so exits does not tell which kind of contact ended.
    void OnCollisionExit(const Collision&) override { ++exits; }

    struct Bump {
        Vec2 point, normal;
    };

    std::function<void(Collider&)> onEnter;
    std::vector<std::string> entered;
    std::vector<Bump> bumps;
    int stays = 0, exits = 0;
};

inline void RunSteps(int count) {
    for (int i = 0; i < count; ++i) Engine::RunPhysicsStep();
}

// An object with a solid collider of the default size, one unit across, and a ContactLog.
template <class Shape = CircleCollider>
Ref<Shape> MakeSolid(std::string name, Vec2 position, Layer layer = {}, SceneObject* parent = nullptr) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    // An offset from the parent where there is one.
    object->SetLocalPosition(position);
    object->SetLayer(layer);
    object->Add<ContactLog>();
    return object->Add<Shape>();
}

template <class Shape = CircleCollider>
Ref<Shape> MakeTrigger(std::string name, Vec2 position, Layer layer = {}, SceneObject* parent = nullptr) {
    const Ref<Shape> collider = MakeSolid<Shape>(std::move(name), position, layer, parent);
    collider->SetTrigger(true);
    return collider;
}

// The component's object must hold a ContactLog, since the result is dereferenced unchecked.
inline ContactLog& LogOf(const Component* component) { return *component->Get<ContactLog>(); }

inline Outline Square(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

// Rock from -20 to 20 with an L-shaped room in it: 0 to 10 both ways, less the quarter beyond (5, 5).
inline Ref<PolygonCollider> MakeCave() {
    const Ref<PolygonCollider> cave = MakeSolid<PolygonCollider>("Cave", {}, "Wall");
    // The room's outline lies inside the square's, so the even-odd rule makes it a hole: (2, 2) is
    // within both and open, (7, 7) is within the square alone and rock.
    cave->SetPaths({Square({-20, -20}, {20, 20}), {{0, 0}, {4, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}});
    return cave;
}
