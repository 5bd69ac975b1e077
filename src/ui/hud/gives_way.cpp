/*
 * Once a frame each part takes the area it shows, asks WayComes whether a way stands or will soon
 * stand behind it, and turns the answer into an opacity through Eased, which ShowAt writes to its
 * groups. `seen` and `clearFor` carry over from frame to frame, so OnDisable resets both.
 * ShownEdgeBoxes reads the opacities of all enabled parts through the shared `parts` list.
 */
#include "ui/hud/gives_way.h"

#include <algorithm>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "game/camera/camera_controller.h"
#include "game/camera/view_clearance.h"
#include "ui/hud/clear_of_hud.h"

REGISTER_COMPONENT(GivesWay);

bool GivesWay::WayComes(const Rect& area, WaysSeen& seen) {
    const Ref<CameraController> controller = CameraController::Instance();
    const Ref<Camera> view = controller ? controller->Get<Camera>() : nullptr;
    const float dt = Time::UnscaledDelta();
    if (!view || view->PixelsPerUnit() <= 0) {
        // Positions from before the view was lost must not be measured against later ones, or the
        // gap would read as a sudden leap.
        seen.clear();
        return false;
    }
    // At a `dt` of 0.02 this is 0.12 s, six frames' worth, so a way that moved 5 pixels since the
    // last frame is looked for 30 pixels further on.
    const float ahead = fadeSeconds + dt;
    WaysSeen now;
    bool comes = false;
    for (const Ref<SceneObject>& way : ClearOfHud::Ways()) {
        const Vec2 place = way->Position();
        const Rect drawn = Rect::FromCorners(view->WorldToScreen(place + ViewClearance::wayBody.Min()),
                                             view->WorldToScreen(place + ViewClearance::wayBody.Max()));
        const Rect body =
            Rect::FromCenter(drawn.Center(), {std::max(drawn.width - 2, 0.f), std::max(drawn.height - 2, 0.f)});
        Rect swept = body;
        const auto last = std::ranges::find(seen, way.Get(), &WaysSeen::value_type::first);
        if (last != seen.end() && dt > 0)
            swept = Enclose(
                body, Rect::FromCenter(body.Center() + (body.Center() - last->second) * (ahead / dt), body.Size()));
        now.emplace_back(way.Get(), body.Center());
        // The loop runs on after a hit, since `now` needs the place of each way for the next
        // frame.
        comes |= swept.Overlaps(area);
    }
    seen = std::move(now);
    return comes;
}

float GivesWay::Eased(float opacity, bool wayComes, float& clearFor) {
    const float dt = Time::UnscaledDelta();
    clearFor = wayComes ? 0 : clearFor + dt;
    const float step = dt / fadeSeconds;
    if (wayComes) return std::max(opacity - step, 0.f);
    // Until the wait is over the opacity holds where it is, even halfway through a fade.
    return clearFor >= comeBackAfter ? std::min(opacity + step, 1.f) : opacity;
}

std::vector<Rect> GivesWay::ShownEdgeBoxes() {
    std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    for (const GivesWay* part : parts) {
        if (part->opacity > 0) continue;
        if (const std::optional<Rect> area = ClearOfHud::ShownArea(&part->Object())) {
            if (const auto found = std::ranges::find(boxes, *area); found != boxes.end()) boxes.erase(found);
        }
    }
    return boxes;
}

void GivesWay::Awake() {
    if (const Ref<GraphicGroup> own = Get<GraphicGroup>()) {
        groups.push_back(own);
    } else {
        groups = GetAllInChildren<GraphicGroup>(Inactive::Include);
    }
}

void GivesWay::OnEnable() { parts.push_back(this); }

void GivesWay::OnDisable() {
    std::erase(parts, this);
    seen.clear();
    // As if the wait were already over, to match the full opacity set next.
    clearFor = comeBackAfter;
    ShowAt(1);
}

void GivesWay::LateUpdate() {
    const std::optional<Rect> area = ClearOfHud::ShownArea(&Object());
    if (!area) {
        seen.clear();
        return ShowAt(1);
    }
    ShowAt(Eased(opacity, WayComes(*area, seen), clearFor));
}

void GivesWay::ShowAt(float shown) {
    if (shown == opacity) return;
    opacity = shown;
    for (const Ref<GraphicGroup>& group : groups) {
        if (group) group->tint.a = opacity;
    }
}
