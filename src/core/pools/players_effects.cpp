#include "core/pools/players_effects.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/scene_object.h"

class Component;

namespace {

// The layers of flames, sparks, smoke and trails, the blasts sorted among the actors by height among them; what lies
// on others, as a number or a warning, never gives way. Told apart by their ranks, found once: every item that a pool
// hands out is walked, renderer by renderer.
bool IsEffect(const Renderer& renderer) {
    static const std::array<std::optional<SortingLayerId>, 3> effects = {
        SortingLayerId::Named("Effect"), SortingLayerId::Named("Actor"), SortingLayerId::Named("Trail")};
    const int rank = renderer.SortingLayerKey().Rank();
    return std::ranges::any_of(effects, [rank](const auto& layer) { return layer && layer->Rank() == rank; });
}

void AddRenderers(const SceneObject& object, std::vector<Renderer*>& renderers) {
    for (Component* component : object.AllComponents()) {
        if (Renderer* renderer = SceneObject::Cast<Renderer>(component)) renderers.push_back(renderer);
    }
    for (const SceneObject* child : object.ChildList()) AddRenderers(*child, renderers);
}

}  // namespace

void PlayersEffects::Mark(SceneObject& object, bool players) {
    for (Component* component : object.AllComponents()) {
        if (Renderer* renderer = SceneObject::Cast<Renderer>(component); renderer && IsEffect(*renderer))
            renderer->SetGivesWay(players);
    }
    for (SceneObject* child : object.ChildList()) Mark(*child, players);
}

// A renderer's layer may change while the tree stands, so each is asked again.
void PlayersEffects::Kept::Mark(SceneObject& object, bool players) {
    if (!found || stamp != object.ComponentsStamp()) {
        renderers.clear();
        AddRenderers(object, renderers);
        found = true;
        stamp = object.ComponentsStamp();
    }
    for (Renderer* renderer : renderers) {
        if (IsEffect(*renderer)) renderer->SetGivesWay(players);
    }
}
