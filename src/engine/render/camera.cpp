/*
 * Turns a camera's size and viewport into whole screen pixels, a scale and the part of the world
 * in view, and converts positions between them. PixelRect comes first, and its height and `size`
 * give the scale that the view and the screen conversions share. Nothing is cached, so a change to
 * a field or to the screen shows in the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Camera);
REGISTER_COMPONENT(Blur);

namespace {

// Scales close to a whole number become that number, which is the crispest; the rest are stretched to close the gap,
// so that a zoom never jumps.
float EaseTowardsWhole(float scale) {
    constexpr float reach = 0.02f;
    constexpr float longestReach = 0.25f;
    const float whole = Math::Round(scale);
    // The cap keeps the pull below a half; without it a scale of 25 would make the divisor below
    // 0.
    const float pull = std::min(whole * reach, longestReach);
    const float offset = scale - whole;
    // With a scale of 3.05 the pull is 0.06, more than the offset, so the result is 3. With 3.3 it
    // is 3 + 0.24 * 0.5 / 0.44, about 3.27. An offset of a half stays a half, so the curves of
    // neighbouring whole numbers meet.
    return whole + Math::Sign(offset) * std::max(std::abs(offset) - pull, 0.0f) * 0.5f / (0.5f - pull);
}

// Whole pixels of the screen to a unit of the world, for a camera of this half height that draws on this many rows.
float PixelsPerUnitFor(float pixelRows, float size) {
    constexpr float smallestSize = 0.01f;
    // For example, 1080 rows and a size of 7.5 give 1080 / 15 = 72. The lower limits keep an empty
    // viewport or a size of 0 from dividing by zero or giving a scale of 0.
    const float exact = std::max(pixelRows, 1.0f) / (2 * std::max(size, smallestSize));
    return EaseTowardsWhole(exact / Sprite::defaultPixelsPerUnit) * Sprite::defaultPixelsPerUnit;
}

}  // namespace

void Camera::Bind(Fields& f) {
    f("size", size)("viewport", viewport)("layerMask", layerMask)("depth", depth)("clearColor", clearColor)("vignette",
                                                                                                            vignette);
}

Ref<Camera> Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : AllLive()) {
        if (!first || camera->DrawsBefore(*first)) first = camera;
    }
    return first;
}

bool Camera::DrawsBefore(const Camera& other) const {
    // The id breaks ties, so cameras of equal depth keep one order and Main does not depend on the
    // order of the live list.
    return depth != other.depth ? depth < other.depth : InstanceId() < other.InstanceId();
}

Rect Camera::PixelRect() const {
    const auto toPixel = [](Vec2 share) {
        return Vec2(Math::Round(Math::Clamp01(share.x) * Screen::Size().x),
                    Math::Round(Math::Clamp01(share.y) * Screen::Size().y));
    };
    // Rounds the edges rather than the size, so cameras whose viewports share an edge meet at the
    // same pixel, without a gap or an overlap.
    return Rect::FromCorners(toPixel(viewport.Min()), toPixel(viewport.Max()));
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

float Camera::PixelsPerUnit() const { return PixelsPerUnitFor(PixelRect().height, size); }

// These work out the camera's pixels once, where asking PixelsPerUnit() would work them out again.
Rect Camera::View() const {
    const Rect pixelRect = PixelRect();
    const Vec2 pixels = pixelRect.Size();
    // Follows from the eased scale, so the height may differ slightly from twice `size`. At least
    // one pixel each way keeps WorldToViewport from dividing by zero.
    const Vec2 extent =
        Vec2(std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)) / PixelsPerUnitFor(pixelRect.height, size);
    const Vec2 corner = Position() - extent / 2;
    return {corner.x, corner.y, extent.x, extent.y};
}

Rect Camera::DrawnView() const {
    const float scale = PixelsPerUnit();
    Rect view = View();
    view = Rect::FromCenter(view.Center() + Object().DrawOffset(), view.Size());
    // At 64 pixels to a unit, a corner at 1.01 becomes 65 / 64. Only the corner moves; the size
    // stays.
    view.x = Math::Round(view.x * scale) / scale;
    view.y = Math::Round(view.y * scale) / scale;
    return view;
}

Vec2 Camera::WorldToViewport(Vec2 world) const {
    const Rect view = View();
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height};
}

Vec2 Camera::ViewportToWorld(Vec2 point) const {
    const Rect view = View();
    return view.Min() + point * view.Size();
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Rect pixels = PixelRect();
    // The camera's position falls on the middle of its pixels. The draw offset is left out, so a
    // shake does not disturb the conversion; ScreenToWorld is the exact reverse.
    return pixels.Center() + (world - Position()) * PixelsPerUnitFor(pixels.height, size);
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
    const Rect pixels = PixelRect();
    return Position() + (pixel - pixels.Center()) / PixelsPerUnitFor(pixels.height, size);
}

void Blur::Bind(Fields& f) { f("radius", radius); }
