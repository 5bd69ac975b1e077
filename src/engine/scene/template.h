#pragma once

#include <functional>
#include <string_view>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/scene/placement.h"  // IWYU pragma: keep (a default Placement)
#include "engine/scene/scene_object.h"

// A tree of objects to make copies of, from assets/Templates/<id>.template.
class Template {
public:
    // None if there is no such template.
    static const Template* Find(std::string_view id);
    // Throws if there is none.
    static const Template& Require(std::string_view id);
    // What is wrong with a baked template or scene, as "Child/Path: Component.field: cause".
    static std::vector<std::string> Validate(const Data& tree);
    // Forgets what was written into templates, as the engine resets: each is as its file has it again.
    static void ReloadAll();

    const std::string& Id() const { return id; }
    // The original, which is never active. Bound fields that are written here reach all later copies, until the
    // templates are reloaded.
    SceneObject& Root() const;
    template <class T>
    Ref<T> Get() const {
        return Root().Get<T>();
    }
    // The original, only to be read. A template that nothing has asked for through Root is kept past a reload while
    // its file's bytes stay the same, so that a new game reads and builds it no more.
    const SceneObject& Original() const;
    // Writes what every game has in the template alike, as if the file held it: unlike what is written through Root,
    // it outlives a reload while the file's bytes stay the same.
    void Amend(const std::function<void(SceneObject&)>& change) const;

private:
    std::string id;
    mutable std::unique_ptr<SceneObject> root;
    mutable bool written = false;               // through Root, since the last reload
    mutable std::string builtFrom;              // the version of the bytes that `root` was read from
    mutable uint64_t checkedAt = 0;             // the count of changes to the assets when that was last found the same
    mutable std::vector<std::string> problems;  // found in the file, logged again after each reload
    mutable bool problemsLogged = false;
};

// Copies an object tree with its bound fields; references inside the tree are pointed at the copies. Awake and OnEnable
// have run when it returns.
Ref<SceneObject> Clone(const SceneObject& original, const Placement& placement = {});

//     const Ref<Fireball> shot = Instantiate<Fireball>("Projectiles/Fireball", {.position = muzzle});
//
// A missing template throws.
Ref<SceneObject> Instantiate(const Template* source, const Placement& placement = {});
Ref<SceneObject> Instantiate(std::string_view templateId, const Placement& placement = {});
template <class T, class Source>
Ref<T> Instantiate(const Source& source, const Placement& placement = {}) {
    const Ref<SceneObject> object = Instantiate(source, placement);
    return object ? object->Get<T>() : nullptr;
}
