/*
 * Keeps arrows around the view's centre that point to far places. Callers reach it through the
 * static Activate and Deactivate, which look up the live instance's arrow by type and set or clear
 * its target. LateUpdate then moves the compass to the camera and has the active arrows place
 * themselves with PointFrom, which pulls an arrow inward until CompassInterface finds it clear of
 * the HUD. A scene load switches the arrows off, so a target has to be set again afterwards.
 */
#include "ui/hud/compass.h"

#include "core/geometry.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/camera/view_fit.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_type.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(Compass);
START_UP_OBJECT(Later, 100, "Compass", "Assets/Templates/UI/Compass.template", GameScreens::compass);

void CompassIndicator::Bind(Fields& f) {
    f("indicatorID", indicatorID)("spriteRenderer", spriteRenderer);
    f("maxPointerDist", maxPointerDist)("minPointerDist", minPointerDist)("pointerHideDist", pointerHideDist);
}

void CompassIndicator::Activate(Vec2 position, SceneObject* movingTarget) {
    active = true;
    spriteRenderer->SetEnabled(true);
    targetPosition = position;
    targetTransform = movingTarget;
}

void CompassIndicator::Deactivate() {
    active = false;
    spriteRenderer->SetEnabled(false);
    targetPosition = {};
    targetTransform = nullptr;
}

// Needs the compass already moved to `centre`, because the arrow is placed in local coordinates.
// An arrow hidden here stays active, so it comes back once its target is beyond pointerHideDist
// again.
void CompassIndicator::PointFrom(Vec2 centre, const CompassInterface& hud) const {
    constexpr float reachPerDistance = 0.75f;
    const Vec2 offset = (targetTransform ? Vec2(targetTransform->Position()) : targetPosition) - centre;
    const float distance = offset.Length();
    spriteRenderer->SetEnabled(distance > pointerHideDist);
    if (distance <= pointerHideDist) return;

    // With the default distances of 24 and 1, a target 16 away gives 16 / 24 * 0.75 = 0.5 and so a
    // furthest point of 12.5; from 32 away on, the arrow sits at the full 24.
    const float reach = std::min(distance / maxPointerDist * reachPerDistance, 1.0f);
    SceneObject& arrow = spriteRenderer->Object();
    arrow.SetLocalAngle(-Geometry::Vector2AngleWithPivot({0, 1}, {}, offset));
    // Out along its bearing as far as the distance gives, but no further than it stays clear of the interface at the
    // screen's edges: an arrow to a place far below would otherwise sit on the bar's key caps.
    const Vec2 bearing = offset.Normalized();
    const float furthest = std::lerp(minPointerDist, maxPointerDist, reach);
    // Testing a distance also moves the arrow there, since the bounds can only be read in place.
    // The last call therefore decides where the arrow stays.
    const auto clearAt = [&](float along) {
        arrow.SetLocalPosition(bearing * along);
        return hud.Clear(spriteRenderer->Bounds());
    };
    if (clearAt(furthest)) return;
    float clear = minPointerDist, under = furthest;
    // If even the nearest point is covered, no search can help, and the arrow goes back to its
    // furthest point.
    if (!clearAt(clear)) return (void)clearAt(furthest);
    // `clear` stays a free distance and `under` a covered one. Eight halvings shrink a gap of 23
    // to about 0.09.
    for (int halve = 0; halve < 8; ++halve) {
        const float half = (clear + under) / 2;
        (clearAt(half) ? clear : under) = half;
    }
    // The last distance tried may have been a covered one, so the arrow is put back on the best
    // free one.
    clearAt(clear);
}

void Compass::Activate(CompassIndicatorType type, Vec2 position, SceneObject* movingTarget) {
    if (Level::isBossRushMode) return;
    if (CompassIndicator* indicator = IndicatorOf(type)) indicator->Activate(position, movingTarget);
}

void Compass::Deactivate(CompassIndicatorType type) {
    if (CompassIndicator* indicator = IndicatorOf(type)) indicator->Deactivate();
}

// Null without a live compass or a matching arrow; of two arrows with the same type, the first is
// used.
CompassIndicator* Compass::IndicatorOf(CompassIndicatorType type) {
    if (!instance) return nullptr;
    const auto found = std::ranges::find(instance->compassIndicators, type, &CompassIndicator::indicatorID);
    return found == instance->compassIndicators.end() ? nullptr : &*found;
}

void Compass::Bind(Fields& f) { f("compassIndicators", compassIndicators); }

void Compass::Awake() { Menus::BecomeInstance(instance, *this); }

bool CompassInterface::Clear(const Rect& world) const {
    if (!camera) return true;
    const Rect drawn = Rect::FromCorners(camera->WorldToScreen(world.Min()), camera->WorldToScreen(world.Max()));
    return std::ranges::none_of(boxes, [&](const Rect& box) { return box.Overlaps(drawn); }) &&
           std::ranges::none_of(discs, [&](const ClearOfHud::Disc& disc) {
               // Measures from the disc's centre to the nearest point of the drawn rectangle, so
               // merely touching the rim still counts as clear.
               return Distance(ViewFit::NearestIn(drawn, disc.center), disc.center) < disc.radius;
           });
}

void Compass::LateUpdate() {
    if (!GameScreens::cameraController) return;
    const Vec2 centre = GameScreens::cameraController->Position();
    SetPosition(centre);
    if (std::ranges::none_of(compassIndicators, &CompassIndicator::active)) return;
    // Gathered once per frame and shared by the arrows, after the early return has spared the work
    // when none is active.
    const CompassInterface hud{ClearOfHud::WayBoxes(), ClearOfHud::OnScreenControls(),
                               GameScreens::cameraController->Get<Camera>().Get()};
    for (const CompassIndicator& indicator : compassIndicators) {
        if (indicator.active) indicator.PointFrom(centre, hud);
    }
}

void Compass::OnSceneLoaded(const std::string&) {
    for (CompassIndicator& indicator : compassIndicators) indicator.Deactivate();
}
