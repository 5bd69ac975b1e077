#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class Entity;
class HazardLedger;
class Projectile;
class Template;

// Whatever a fight leaves in the world that can hurt: an enemy's shot, zone, wall or summons, a boss's leftover, a
// trap's throw, a barrel's blast. Each is made one way, by MakeHazard, or by MakeShot for a shot that its pool lends,
// and taken back one way, by TakeBackHazard, whatever it turned out to be. A maker that may have to take back what it
// made names its ledger.
//
//     const auto wall = MakeHazard<FireWall>(FireWall::Template(), &Object(), Mouth(), {}, &ledger);

// A copy of a template at that place in the world, under the parent, as Spawning::MakeCopy makes it.
template <class T = SceneObject, class Source>
Ref<T> MakeHazard(const Source& source, SceneObject* parent = nullptr, Vec2 position = {}, Quat rotation = {},
                  HazardLedger* ledger = nullptr);

// The owner's projectile from its pool, not yet armed or aimed.
Ref<Projectile> MakeShot(Entity* owner, const Template* source, Vec2 position, Quat rotation = {},
                         SceneObject* parent = nullptr, HazardLedger* ledger = nullptr);
template <class Kind>
Ref<Kind> MakeShot(Entity* owner, const Template* source, Vec2 position, Quat rotation = {},
                   SceneObject* parent = nullptr, HazardLedger* ledger = nullptr) {
    return MakeShot(owner, source, position, rotation, parent, ledger).template As<Kind>();
}

// A shot that is still out goes back to its pool, unless it is no longer the owner's; anything else is destroyed.
void TakeBackHazard(SceneObject& made, const Entity* owner = nullptr);

// What one maker made, volley by volley, while it keeps a record: a guest's copy of an enemy keeps one, so that it can
// take back the volleys that the host's enemy never loosed.
class HazardLedger {
public:
    // A fresh record, for a new run of a skill; it records only if `keep`.
    void Restart(bool keep);
    // What was made by a creator of its own, for the volley in progress.
    void Keep(SceneObject& made);
    void Keep(Component& made) { Keep(made.Object()); }
    // The volley in progress is complete.
    void EndVolley();
    // Takes back what is left of the latest volleys, up to `count` of them, and says how many it took back.
    int TakeBack(int count, const Entity* owner);

private:
    bool keeping = false;
    std::vector<Ref<SceneObject>> inProgress;
    std::vector<std::vector<Ref<SceneObject>>> volleys;
};

// What MakeHazard makes, before it is looked at as a T. The source is a template or its path.
Ref<SceneObject> MakeHazardObject(const Template* source, SceneObject* parent, Vec2 position, Quat rotation);
Ref<SceneObject> MakeHazardObject(std::string_view source, SceneObject* parent, Vec2 position, Quat rotation);

template <class T, class Source>
Ref<T> MakeHazard(const Source& source, SceneObject* parent, Vec2 position, Quat rotation, HazardLedger* ledger) {
    const Ref<SceneObject> object = MakeHazardObject(source, parent, position, rotation);
    Ref<T> made;
    if constexpr (std::is_same_v<T, SceneObject>) {
        made = object;
    } else if (object) {
        made = object->template Get<T>();
    }
    if (made && ledger) ledger->Keep(*made);
    return made;
}
