/*
 * Keeps a pointer sprite and its outline on one player, turned by that player's input vector and
 * tinted from the colour it was given. Initialize must come first: without a player, Update,
 * LateUpdate and Activate do nothing. Update sets the angle and LateUpdate the position, which is
 * the lock point while one is set. Showing is separate from following, so a hidden marker still
 * moves and can still be locked.
 */
#include "player/player_marker.h"

#include "core/geometry.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/figure_ring.h"
#include "game/game_screens.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"

REGISTER_COMPONENT(PlayerMarker);

namespace {

// Capes too drab to tell players apart by, and what stands for them.
constexpr std::pair<std::array<int, 3>, Color> standInColors[] = {
    {{96, 115, 117}, Color::FromBytes(170, 167, 160)}, {{80, 75, 95}, Color::FromBytes(57, 153, 192)},
    {{76, 49, 61}, Color::FromBytes(66, 58, 78)},      {{103, 77, 93}, Color::FromBytes(136, 165, 173)},
    {{66, 125, 74}, Color::FromBytes(30, 117, 152)},
};

// The same hue with more saturation and value, either of which may pass 1.
Color Brightened(Color color) {
    // For {0.5, 0.25, 0.25} the saturation goes from 0.5 to 0.62 and the value from 0.5 to 0.6,
    // which gives {0.6, 0.228, 0.228}.
    constexpr float addedSaturation = 0.12f, addedValue = 0.1f;
    const auto [low, high] = std::minmax({color.r, color.g, color.b});
    // Black has a high of 0, so the guard avoids a division by zero and leaves it with just the
    // added saturation.
    const float saturation = (high > 0 ? (high - low) / high : 0) + addedSaturation;
    // A grey has no hue, and counts as red.
    const Color hue = high > low ? Color{color.r - low, color.g - low, color.b - low} * (1 / (high - low)) : Color::Red;
    return ((Color::White + (hue - Color::White) * saturation) * (high + addedValue)).WithAlpha(color.a);
}

Color ShownColorOf(Color cape) {
    const std::array bytes{Math::ToInt(cape.r * 255), Math::ToInt(cape.g * 255), Math::ToInt(cape.b * 255)};
    for (const auto& [drab, standIn] : standInColors) {
        if (bytes == drab) return standIn;
    }
    return Brightened(cape);
}

}  // namespace

const Template* PlayerMarker::PlayerMarkerTemplate() { return &Template::Require("Player/PlayerMarker"); }

void PlayerMarker::Bind(Fields& f) {
    f("spriteRenderer", spriteRenderer)("outlineRenderer", outlineRenderer)("glowSprite", glowSprite);
}

// The pointer lies over its player, which is drawn again above the effects.
void PlayerMarker::Awake() {
    // Both parts rise by the same amount, so their order relative to each other is kept.
    for (SpriteRenderer* part : {spriteRenderer.Get(), outlineRenderer.Get()}) {
        if (part) part->SetSortingOrder(FigureRing::aboveFigures + part->SortingOrder());
    }
}

void PlayerMarker::Initialize(Player* givenPlayer, Color color) {
    player = givenPlayer;
    ogCoopColor = color;
    SetColors(color);
}

void PlayerMarker::SetColors(Color color) {
    spriteRenderer->color = coopColor = ShownColorOf(color);
    outlineRenderer->color = coopOutlineColor;
    outlineRenderer->sprite = glowSprite;
    // The renderers are coloured by now for any player, but only the local player's colour is
    // passed on to the shared screen state.
    if (!player || !player->IsLocal()) return;
    const auto [r, g, b, a] = coopColor;
    GameScreens::currentEquipColor = Color::FromBytes(UnitToByte(r), UnitToByte(g), UnitToByte(b), UnitToByte(a));
}

void PlayerMarker::SetShown(bool shown) {
    isActive = shown;
    spriteRenderer->SetEnabled(shown);
    outlineRenderer->SetEnabled(shown);
}

void PlayerMarker::Activate() {
    if (!player) return;
    // Starts again from the colour as given. Feeding coopColor back in would brighten it further
    // on each activation.
    SetColors(ogCoopColor);
    SetShown(true);
}

void PlayerMarker::Disable() { SetShown(false); }

void PlayerMarker::SetLockPosition(Vec2 position, bool activate) {
    lockPosition = position;
    if (activate) Activate();
}

void PlayerMarker::ReleasePositionLock(bool disable) {
    // With no lock point, the next LateUpdate puts the marker back on its player.
    lockPosition.reset();
    if (disable) Disable();
}

void PlayerMarker::Update() {
    if (!player || TimeScaleController::paused) return;
    // In these states the marker keeps its last angle, though LateUpdate still moves it.
    if (player->IsInState("Pause") || player->IsInState("Dead") || player->IsInState("Fall")) return;
    Object().SetAngle(Geometry::GetRotationAngle(player->GetInputVector(false)));
}

void PlayerMarker::LateUpdate() {
    if (player) SetPosition(lockPosition.value_or(player->Position()));
}
