#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

// Loads the scenes of assets/Scenes/<name>.scene and searches what is in play. A load happens before the next frame.
class Scenes {
public:
    // Replaces everything but the objects that survive loads.
    static void Load(std::string_view name);
    // Adds a scene's objects to those in play.
    static void LoadAdditive(std::string_view name);
    // Whether a load is still to happen.
    static bool IsLoading();
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();

    // The latest scene that was loaded singly.
    static const std::string& Active();
    static bool IsLoaded(std::string_view name);
    // Raised with the name, after the new objects' Awake and OnEnable and before their Start.
    static Event<const std::string&>& Loaded();

    // An active object by name, or by a path that begins at any active object.
    static Ref<SceneObject> Find(std::string_view path);
    static std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);
    template <class T>
    static Ref<T> FindComponent(Inactive inactive = Inactive::Skip) {
        const std::vector<Ref<T>> all = FindComponents<T>(inactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    static std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip) {
        return SceneObject::AllOf<T>(AllComponents(inactive));
    }
    static std::vector<Ref<SceneObject>> Roots();
    // Inactive objects count too.
    static int ObjectCount();

private:
    friend class Engine;

    static std::vector<Component*> AllComponents(Inactive inactive);
    // Builds the scenes asked for, which the next RunPendingLoads puts in the world.
    static void BuildPendingLoads();
    static void RunPendingLoads();
    static void LoadNow(const std::string& name, bool additive, SceneObject& scene,
                        const std::vector<std::string>& problems);
    static void Unload(bool survivorsToo);
    static void Reset();
};
