#include "core/pools/players_effects.h"

#include <string_view>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

class Component;

namespace {

// The layers of flames, sparks, smoke and trails, the blasts sorted among the actors by height among them; what lies
// on others, as a number or a warning, never gives way.
bool IsEffect(const Renderer& renderer) {
    const std::string_view layer = renderer.SortingLayer();
    return layer == "Effect" || layer == "Actor" || layer == "Trail";
}

}  // namespace

void PlayersEffects::Mark(SceneObject& object, bool players) {
    for (Component* component : object.AllComponents()) {
        if (Renderer* renderer = SceneObject::Cast<Renderer>(component); renderer && IsEffect(*renderer))
            renderer->SetGivesWay(players);
    }
    for (SceneObject* child : object.ChildList()) Mark(*child, players);
}
