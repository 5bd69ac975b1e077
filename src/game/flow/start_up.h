#pragma once

#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"  // IWYU pragma: keep (read in a template constructor)

// The objects that the game controller makes as the game starts, and that outlive every scene. Each is registered
// beside its class, in its .cpp file:
//
//     START_UP_OBJECT(Core, 120, "GameUI", "Assets/Templates/UI/GameUI.template", GameScreens::gameUI);
//
// makes the object "GameUI" from the template unless an object of that name is there already, and fills the
// reference with its GameUI. The core objects are made at once, in the order of their ranks; the later ones one a
// frame behind the title screen, likewise. `grep -rn START_UP_OBJECT src` lists them all.
class StartUpObject {
public:
    enum class Stage { Core, Later };
    // Given the object, made or found.
    using Keep = std::function<void(SceneObject& object)>;

    StartUpObject(Stage stage, int rank, std::string name, std::string templatePath, Keep keep = {});
    template <class T>
    StartUpObject(Stage stage, int rank, std::string name, std::string templatePath, Ref<T>& kept)
        : StartUpObject(stage, rank, std::move(name), std::move(templatePath),
                        [&kept](SceneObject& object) { kept = object.Get<T>(); }) {}

    // Those of a stage, by rank, then by name.
    static std::vector<const StartUpObject*> Of(Stage stage);
    // Makes it, or finds it, and keeps it.
    void Make() const;
    // Since Make: empty for a template that is listed as not built.
    Ref<SceneObject> Object() const { return made; }

    const Stage stage;
    const int rank;
    const std::string name, templatePath;

private:
    Keep keep;
    mutable Ref<SceneObject> made;
};

#define START_UP_OBJECT(stage, rank, name, templatePath, ...)                            \
    [[maybe_unused]] static const StartUpObject JOIN_TOKENS(startUpObject, __COUNTER__)( \
        StartUpObject::Stage::stage, rank, name, templatePath __VA_OPT__(, ) __VA_ARGS__)
