#include "ui/hud/makes_way.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "game/camera/camera_controller.h"
#include "game/camera/view_clearance.h"
#include "ui/hud/clear_of_hud.h"

REGISTER_COMPONENT(MakesWay);

void MakesWay::Awake() { group = Object().GetOrAdd<GraphicGroup>(); }

float MakesWay::Shown() const { return group ? group->alpha : 1; }

void MakesWay::LateUpdate() {
    if (!group) return;
    const float dt = Time::UnscaledDelta();
    // Where the part stands, shown or not, and where each way is drawn once the camera has moved for the frame.
    const std::optional<Rect> place = ClearOfHud::ShownArea(&Object(), ClearOfHud::Reckoned::asKept);
    const Ref<CameraController> controller = CameraController::Instance();
    const Ref<Camera> camera = controller ? controller->Get<Camera>() : nullptr;
    bool meets = false, headsIn = false;
    std::vector<Seen> now;
    if (place && camera && camera->PixelsPerUnit() > 0) {
        const Rect wayBody = ViewClearance::wayBody;
        // A unit of a view of the camera's own size, as the screen shows it: a view widened for two moves the
        // picture by less for a unit's step.
        const float ownPixelsPerUnit = Screen::Size().y / (2 * CameraController::originalCameraSize);
        for (const Ref<SceneObject>& way : ClearOfHud::Ways()) {
            const Vec2 at = way->Position();
            const Rect drawn =
                Rect::FromCorners(camera->WorldToScreen(at + wayBody.Min()), camera->WorldToScreen(at + wayBody.Max()));
            // A pixel's rounding apart, as what stands beside the part touches it.
            if (Grown(drawn, 1).Overlaps(*place)) {
                meets = true;
            } else if (const auto last = std::ranges::find(seen, way, &Seen::way); last != seen.end() && dt > 0) {
                // Along its path on the screen at the pace it came in the last frame, where that is a rush's: the
                // camera carries a way across the bar's band so, and one that creeps up as the players walk on it
                // holds below the screen, for which the part need not fade.
                const Vec2 step = drawn.Center() - last->drawn.Center();
                if (step.Length() / ownPixelsPerUnit / dt >= leastSpeed) {
                    const Vec2 by = step * framesAhead;
                    const Rect ahead = {drawn.x + by.x, drawn.y + by.y, drawn.width, drawn.height};
                    const Rect path = Rect::FromCorners(
                        {std::min(drawn.x, ahead.x), std::min(drawn.y, ahead.y)},
                        {std::max(drawn.Max().x, ahead.Max().x), std::max(drawn.Max().y, ahead.Max().y)});
                    headsIn = headsIn || path.Overlaps(*place);
                }
            }
            now.push_back({way, drawn});
        }
    }
    seen = std::move(now);
    sinceWay = meets || headsIn ? 0 : sinceWay + dt;
    // Once it has begun to fade it goes out whole and waits there, rather than stopping halfway as a way slows.
    if (meets) {
        group->alpha = 0;
    } else if (headsIn || (sinceWay < waitSeconds && group->alpha < 1)) {
        group->alpha = std::max(0.0f, group->alpha - dt / fadeOutSeconds);
    } else {
        group->alpha = std::min(1.0f, group->alpha + dt / fadeInSeconds);
    }
    // Nor does a pointer find it while it has faded out.
    group->hitTest = group->alpha > 0;
}
