/*
 * Shows and hides squares of the minimap and keeps a shared count of those shown. A touch by a
 * player's revealer, or a direct call, leads to Reveal, and Hide takes the square away again. Both
 * change the count and raise the event only when visibility really changes.
 */
#include "level/minimap/minimap_section.h"

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "level/minimap/minimap.h"

REGISTER_COMPONENT(MinimapSection);

namespace {

constexpr Color unvisitedTint{0.5f, 0.55f, 0.8f, 1};

}  // namespace

std::vector<Ref<MinimapSection>> MinimapSection::MinimapSections() {
    const Ref<Minimap> minimap = Minimap::Instance();
    if (!minimap || !minimap->minimapTrans) return {};
    return minimap->minimapTrans->GetAllInChildren<MinimapSection>();
}

void MinimapSection::Awake() {
    meshRenderer = Get<MeshRenderer>();
    minimapCol = Get<BoxCollider>();
}

void MinimapSection::OnTriggerEnter(Collider& other) {
    if (other.Name() == minimapRevealerName) Reveal(true);
}

bool MinimapSection::IsShown() const { return meshRenderer->Enabled(); }

// After Reveal(false) a hidden square is tinted and counted; a later Reveal(true) turns it white
// without counting it or raising the event again.
void MinimapSection::Reveal(bool collidedWithPlayer) {
    if (!IsShown()) {
        meshRenderer->SetEnabled(true);
        ++Minimap::revealedSectionCount;
        minimapRevealEventHandlers(collidedWithPlayer);
    }
    // A tinted reveal leaves the collider on, so that a player's later touch can still register.
    if (collidedWithPlayer && !std::exchange(revealedByPlayer, true)) minimapCol->SetEnabled(false);
    const Ref<Minimap> minimap = Minimap::Instance();
    meshRenderer->color =
        (revealedByPlayer ? Color::White : unvisitedTint).WithAlpha(minimap ? minimap->SectionAlpha() : 1);
}

void MinimapSection::Hide(bool excludePlayerReveals) {
    if (!IsShown() || (excludePlayerReveals && revealedByPlayer)) return;
    meshRenderer->SetEnabled(false);
    minimapCol->SetEnabled(true);
    --Minimap::revealedSectionCount;
    minimapRevealEventHandlers(false);
}
