/*
 * Colours a player's marker and keeps it at the player's position: Awake finds the two sprites,
 * Initialize needs them to tint and bind, and LateUpdate then follows.
 */
#include "level/minimap/player_minimap_portrait.h"

#include "engine/base/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* PlayerMinimapPortrait::Template() { return ::Template::Find("Player/PlayerMinimapPortrait"); }

REGISTER_COMPONENT(PlayerMinimapPortrait);

namespace {

constexpr float circleBrightness = 0.4f, hoodBrightness = 1.4f;

}  // namespace

void PlayerMinimapPortrait::Awake() {
    portraitCircleRenderer = Find<SpriteRenderer>("PortraitCircle");
    portraitHoodRenderer = Find<SpriteRenderer>("PlayerPortraitHood");
}

void PlayerMinimapPortrait::Initialize(SceneObject* playerTrans, Color playerCapeColor) {
    // Unless both sprites were found no player is bound, and LateUpdate leaves the marker where it
    // is.
    if (!portraitCircleRenderer || !portraitHoodRenderer) return;
    portraitCircleRenderer->color = (playerCapeColor * circleBrightness).WithAlpha(1);
    portraitHoodRenderer->color = playerCapeColor * hoodBrightness;
    playerTransform = playerTrans;
    // Places the marker at once, rather than at the next update.
    LateUpdate();
}

void PlayerMinimapPortrait::LateUpdate() {
    if (playerTransform) SetPosition(playerTransform->Position());
}
