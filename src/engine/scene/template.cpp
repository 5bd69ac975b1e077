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
    for (auto& [id, loaded] : Templates()) loaded.root.reset();
    ObjectBuilder::ForgetPlans();
}

SceneObject& Template::Root() const {
    if (!root) {
        std::vector<std::string> problems;
        root = ObjectBuilder::Build(Assets::ReadData(AssetPath(id)), problems);
        for (const std::string& problem : problems) Log::Error("template {}: {}", id, problem);
    }
    return *root;
}

Ref<SceneObject> Clone(const SceneObject& original, const Placement& placement) {
    SceneObject* copy = ObjectBuilder::Copy(original).release();
    SceneObject* parent = placement.parent;
    if (!parent && original.Parent()) {
        copy->SetLocalPosition(original.Position3());
        copy->SetLocalRotation(original.Rotation());
    }

    // It is placed while still inactive, so that Awake sees it where it belongs.
    const bool active = copy->IsActiveSelf();
    copy->SetActive(false);
    World::Get().Admit(*copy, parent);
    if (placement.position) copy->SetPosition(*placement.position);
    if (placement.rotation) copy->SetRotation(*placement.rotation);
    copy->SetActive(active);
    return copy;
}

Ref<SceneObject> Instantiate(const Template* source, const Placement& placement) {
    if (!source) throw std::runtime_error("there is no template to instantiate");
    return Clone(source->Root(), placement);
}

Ref<SceneObject> Instantiate(std::string_view templateId, const Placement& placement) {
    return Instantiate(&Template::Require(templateId), placement);
}
