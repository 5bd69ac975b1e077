#include "engine/scene/scenes.h"

#include <algorithm>
#include <span>

#include "engine/assets/assets.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

// A scene is built at the end of the frame that asks for it, and added to the world at the start of the next one, so
// that no frame does both: the hub took 8 to 14 ms to read and build, and as long again to wake.
struct Request {
    std::string name;
    bool additive;
    std::unique_ptr<SceneObject> scene;  // Once built, not yet in the world.
    std::vector<std::string> problems;
};

struct SceneState {
    std::vector<Request> requests;
    std::vector<std::string> loaded;
    std::string active;
    Event<const std::string&> loadedEvent;
};

SceneState& State() {
    static auto& state = *new SceneState;
    return state;
}

constexpr std::string_view folder = "Scenes/", extension = ".scene";

std::string AssetPath(std::string_view name) { return Format("{}{}{}", folder, name, extension); }

void RequestLoad(std::string_view name, bool additive) {
    if (!Scenes::Exists(name)) return Log::Error("there is no scene \"{}\"", name);
    State().requests.push_back({std::string(name), additive, nullptr, {}});
}

// Visits the active objects depth first, until `visit` returns true.
template <class Visit>
bool VisitActive(std::span<SceneObject* const> objects, const Visit& visit) {
    return std::any_of(objects.begin(), objects.end(), [&](SceneObject* object) {
        return object && object->IsActive() && (visit(*object) || VisitActive(object->ChildList(), visit));
    });
}

int CountObjects(std::span<SceneObject* const> objects) {
    int count = 0;
    for (const SceneObject* object : objects) count += object ? 1 + CountObjects(object->ChildList()) : 0;
    return count;
}

}  // namespace

void Scenes::Load(std::string_view name) { RequestLoad(name, false); }
void Scenes::LoadAdditive(std::string_view name) { RequestLoad(name, true); }
bool Scenes::IsLoading() { return !State().requests.empty(); }
bool Scenes::Exists(std::string_view name) { return Assets::Exists(AssetPath(name)); }
const std::string& Scenes::Active() { return State().active; }
Event<const std::string&>& Scenes::Loaded() { return State().loadedEvent; }

std::vector<std::string> Scenes::Names() {
    std::vector<std::string> names = Assets::List(folder);
    for (std::string& name : names) name = name.substr(folder.size(), name.size() - folder.size() - extension.size());
    return names;
}

bool Scenes::IsLoaded(std::string_view name) {
    return std::find(State().loaded.begin(), State().loaded.end(), name) != State().loaded.end();
}

Ref<SceneObject> Scenes::Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash), rest = slash == path.npos ? "" : path.substr(slash + 1);
    Ref<SceneObject> found;
    const auto matches = [&](SceneObject& object) {
        return object.Name() == name && (found = object.Find(rest)) && found->IsActive();
    };
    return VisitActive(World::Get().Roots(), matches) ? found : nullptr;
}

std::vector<Ref<SceneObject>> Scenes::FindAllWithTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> found;
    VisitActive(World::Get().Roots(), [&](SceneObject& object) {
        if (object.Tag() == tag) found.push_back(&object);
        return false;
    });
    return found;
}

std::vector<Ref<SceneObject>> Scenes::Roots() {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : World::Get().Roots()) {
        if (root) roots.push_back(root);
    }
    return roots;
}

int Scenes::ObjectCount() { return CountObjects(World::Get().Roots()); }

std::vector<Component*> Scenes::AllComponents(Inactive inactive) { return World::Get().AllComponents(inactive); }

void Scenes::BuildPendingLoads() {
    for (Request& request : State().requests) {
        if (!request.scene)
            request.scene = ObjectBuilder::Build(Assets::ReadData(AssetPath(request.name)), request.problems);
    }
}

void Scenes::RunPendingLoads() {
    // A load asked for between frames is built now.
    BuildPendingLoads();
    for (Request& request : std::exchange(State().requests, {})) {
        LoadNow(request.name, request.additive, *request.scene, request.problems);
    }
}

void Scenes::LoadNow(const std::string& name, bool additive, SceneObject& scene,
                     const std::vector<std::string>& problems) {
    SceneState& state = State();
    if (!additive) Unload(false);
    if (state.loaded.empty()) state.active = name;
    state.loaded.push_back(name);
    // Only the survivors' components that have the callback are told, which are few of the thousands that survive.
    const std::vector<Ref<Component>> survivors = SceneObject::AllOf<Component>(World::Get().ComponentsHearingLoads());

    for (const std::string& problem : problems) Log::Error("scene {}", problem);
    Log::Info("Scene {} loaded{}", name, additive ? " beside the others" : "");
    World::Get().AdmitTogether(ObjectBuilder::TakeChildren(scene));

    Guarded("a handler of the scene's load", [&] { state.loadedEvent(name); });
    if (additive) return;
    for (const Ref<Component>& survivor : survivors) {
        if (!survivor || !survivor->HasAwoken()) continue;
        // The class's name is looked up only for the log.
        try {
            survivor->OnSceneLoaded(name);
        } catch (const std::exception& error) {
            Log::Error("{}: {}", survivor->ClassName(), error.what());
        }
    }
}

void Scenes::Unload(bool survivorsToo) {
    // What the destroy hooks spawn goes too, in a further round.
    constexpr int maxRounds = 8;
    for (int round = 0; round < maxRounds; ++round) {
        std::vector<SceneObject*> doomed;
        for (SceneObject* root : World::Get().Roots()) {
            if (root && (survivorsToo || !root->SurvivesLoads())) doomed.push_back(root);
        }
        if (doomed.empty()) break;
        World::Get().DestroyNow(doomed);
    }
    World::Get().FreeDestroyed();
    State().loaded.clear();
}

void Scenes::Reset() {
    Unload(true);
    State().requests.clear();
    State().active.clear();
}
