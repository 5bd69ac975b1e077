#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class BoxCollider;
class Collider;
class MeshRenderer;

// The name of the collider around a player that uncovers the minimap.
inline constexpr std::string_view minimapRevealerName = "AllyMinimapRevealer";

// A square of the minimap. It is hidden until a player comes near, or until a map shows it, tinted.
class MinimapSection : public Component {
public:
    // Those of the current floor.
    static std::vector<Ref<MinimapSection>> MinimapSections();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    void Reveal(bool collidedWithPlayer);
    void Hide(bool excludePlayerReveals);
    bool IsShown() const;

    // Raised whenever a section is shown or hidden, with whether a player showed it.
    static inline Event<bool> minimapRevealEventHandlers;

    bool revealedByPlayer = false;

private:
    Ref<MeshRenderer> meshRenderer;
    Ref<BoxCollider> minimapCol;
};
