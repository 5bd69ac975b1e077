/*
 * Keeps one entry per template id, builds its object tree from the asset when it is first needed,
 * and puts copies of it in the world. Find only registers the id; Original does the reading, and
 * builds anew when the file's version has changed, unless the tree was handed out through Root
 * since the last reload. Instantiate passes the original on to Clone, which admits the copy to the
 * world.
 */
#include "engine/scene/template.h"

#include <map>

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

std::map<std::string, Template, std::less<>>& Templates() {
    static auto& templates = *new std::map<std::string, Template, std::less<>>;
    return templates;
}

std::string AssetPath(std::string_view id) { return Format("Templates/{}.template", id); }

}  // namespace

const Template* Template::Find(std::string_view id) {
    if (const auto found = Templates().find(id); found != Templates().end()) return &found->second;
    if (!Assets::Exists(AssetPath(id))) return nullptr;
    // Map nodes stay put as others are added, and entries are never erased, so pointers handed out
    // by Find remain valid.
    Template& added = Templates()[std::string(id)];
    added.id = id;
    return &added;
}

const Template& Template::Require(std::string_view id) {
    const Template* found = Find(id);
    return found ? *found : throw std::runtime_error(Format("there is no template \"{}\"", id));
}

std::vector<std::string> Template::Validate(const Data& tree) {
    std::vector<std::string> problems;
    ObjectBuilder::Build(tree, problems);
    return problems;
}

void Template::ReloadAll() {
    for (auto& [id, loaded] : Templates()) {
        if (loaded.root && loaded.written) {
            ObjectBuilder::ForgetPlanOf(*loaded.root);
            loaded.root.reset();
        }
        loaded.written = loaded.problemsLogged = false;
    }
}

// If the count of asset changes goes from 5 to 6 because of another file, the version still equals
// builtFrom, so the tree is kept and only checkedAt moves to 6.
const SceneObject& Template::Original() const {
    // Once written, it is what it is until the next reload, whatever the file holds meanwhile.
    if (root && (written || checkedAt == Assets::Changes())) return *root;
    const std::string path = AssetPath(id);
    checkedAt = Assets::Changes();
    std::string version = Assets::Version(path);
    if (!root || version != builtFrom) {
        if (root) ObjectBuilder::ForgetPlanOf(*root);
        problems.clear();
        root = ObjectBuilder::Build(Assets::ReadData(path), problems);
        builtFrom = std::move(version);
        problemsLogged = false;
    }
    if (!std::exchange(problemsLogged, true)) {
        for (const std::string& problem : problems) Log::Error("template {}: {}", id, problem);
    }
    return *root;
}

void Template::Amend(const std::function<void(SceneObject&)>& change) const {
    Original();
    change(*root);
}

SceneObject& Template::Root() const {
    Original();
    // Set only after Original has run: set earlier, it would make Original return a tree whose
    // file has changed since.
    written = true;
    return *root;
}

Ref<SceneObject> Clone(const SceneObject& original, const Placement& placement) {
    SceneObject* copy = ObjectBuilder::Copy(original).release();
    SceneObject* parent = placement.parent;
    if (!parent && original.Parent()) {
        // The copy of a child goes in as a root, where its old local place would no longer have
        // the parent to build on.
        copy->SetLocalPosition(original.Position3());
        copy->SetLocalRotation(original.Rotation());
    }

    // It is placed while still inactive, so that Awake sees it where it belongs.
    const bool active = copy->IsActiveSelf();
    // Admit would wake an active copy at once. The saved flag is put back last, so a copy of an
    // original that is itself switched off stays asleep.
    copy->SetActive(false);
    World::Get().Admit(*copy, parent);
    if (placement.position) copy->SetPosition(*placement.position);
    if (placement.rotation) copy->SetRotation(*placement.rotation);
    copy->SetActive(active);
    return copy;
}

Ref<SceneObject> Instantiate(const Template* source, const Placement& placement) {
    if (!source) throw std::runtime_error("there is no template to instantiate");
    // Goes through Original and not Root, so that making copies does not mark the template as
    // written.
    return Clone(source->Original(), placement);
}

Ref<SceneObject> Instantiate(std::string_view templateId, const Placement& placement) {
    return Instantiate(&Template::Require(templateId), placement);
}
