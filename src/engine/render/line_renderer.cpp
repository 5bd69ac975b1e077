/*
 * Turns a path of points into a band of quads, and keeps the path of a trail up to date. Both
 * kinds of ribbon hand their points and a pose to the same two base methods, one for the bounds
 * and one for drawing; a trail passes an empty pose because it records positions in the world. A
 * trail's points and their times lie in two parallel lists, which have to grow and shrink
 * together.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(LineRenderer);
REGISTER_COMPONENT(TrailRenderer);

namespace {

// Measured after the pose is applied, as the drawing measures its steps, so that the share
// travelled comes to 1 at the last point.
float PathLength(std::span<const Vec2> path, const FlatPose& pose) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += Distance(pose.Apply(path[i - 1]), pose.Apply(path[i]));
    return length;
}

// The unit vector across the path at one of its points, halfway between those of the two segments that meet there.
Vec2 Across(std::span<const Vec2> path, size_t index, const FlatPose& pose) {
    const Vec2 here = pose.Apply(path[index]);
    // At the first point the neighbour is the point itself and this difference is zero, so the
    // leaving segment alone gives the direction; at the last point it is the other way round.
    const Vec2 arriving = (here - pose.Apply(path[index > 0 ? index - 1 : index])).Normalized();
    const Vec2 leaving = (pose.Apply(path[std::min(index + 1, path.size() - 1)]) - here).Normalized();
    return (arriving + leaving).Normalized().Perpendicular();
}

}  // namespace

RibbonRenderer::RibbonRenderer() { material = Material::Unlit(); }

void RibbonRenderer::Bind(Fields& f) {
    Renderer::Bind(f);
    f("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)("endColor", endColor);
}

Rect RibbonRenderer::RibbonBounds(std::span<const Vec2> path, const FlatPose& pose) const {
    if (path.empty()) return {};
    // A square as wide as the widest end around each point leaves half that width on either side
    // of the path.
    const Vec2 size = Vec2::One * std::max(startWidth, endWidth);
    Rect bounds = Rect::FromCenter(pose.Apply(path.front()), size);
    for (const Vec2 point : path) bounds = Enclose(bounds, Rect::FromCenter(pose.Apply(point), size));
    return bounds;
}

void RibbonRenderer::DrawRibbon(DrawList& list, std::span<const Vec2> path, const FlatPose& pose) const {
    const float length = PathLength(path, pose);
    // Catches a path that is empty, has one point or has all its points in one place, before the
    // length is divided by.
    if (length <= 0) return;
    const Texture& texture = material.texture ? *material.texture : Texture::White();
    list.SetBrush(texture, material);

    Quad quad;
    float travelled = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 point = pose.Apply(path[i]);
        if (i > 0) travelled += Distance(pose.Apply(path[i - 1]), point);
        const float t = travelled / length;
        const Vec2 halfWidth = Across(path, i, pose) * (Math::Lerp(startWidth, endWidth, t) / 2);
        const Color color = Lerp(startColor, endColor, t);
        // In texels, not shares: halfway along a ribbon with a texture 64 wide is column 32.
        const float column = t * texture.Size().x;
        // The far edge of the last quad becomes the near edge of this one, so neighbours share
        // their corners without a gap. It is taken in reverse to keep the corners running around
        // the quad. The first point only fills the far edge, hence nothing is added for it.
        quad = {quad[3],
                quad[2],
                {point - halfWidth, {column, texture.Size().y}, color},
                {point + halfWidth, {column, 0}, color}};
        if (i > 0) list.AddQuad(quad);
    }
}

void LineRenderer::Bind(Fields& f) {
    RibbonRenderer::Bind(f);
    f("points", points)("worldSpace", worldSpace);
}

Rect LineRenderer::Bounds() const { return RibbonBounds(points, PointPose()); }

void LineRenderer::Draw(DrawList& list) { DrawRibbon(list, points, PointPose()); }

void LineRenderer::SetPoint(int index, Vec2 point) {
    const auto slot = static_cast<size_t>(std::max(index, 0));
    // New places in between are filled with the same point: setting index 4 of a list of two puts
    // 2, 3 and 4 there.
    if (slot >= points.size()) points.resize(slot + 1, point);
    points[slot] = point;
}

TrailRenderer::TrailRenderer() {
    endWidth = 0;
    endColor.a = 0;
}

void TrailRenderer::Bind(Fields& f) {
    RibbonRenderer::Bind(f);
    f("time", time)("minPointDistance", minPointDistance)("emitting", emitting);
    f.Method("Clear", this, &TrailRenderer::Clear);
}

void TrailRenderer::OnDisable() {
    RibbonRenderer::OnDisable();
    Clear();
}

// The head gets its time before old points are dropped. Once emitting stops, the path is no longer
// extended and wears away from its tail.
void TrailRenderer::LateUpdate() {
    if (emitting) Extend(Position(), Time::Now());
    Expire(Time::Now() - time);
}

Rect TrailRenderer::Bounds() const { return RibbonBounds(path, {}); }

void TrailRenderer::Draw(DrawList& list) { DrawRibbon(list, path, {}); }

void TrailRenderer::Clear() {
    path.clear();
    passedAt.clear();
}

// The first point follows the object, and is left behind once it is far enough from the second.
void TrailRenderer::Extend(Vec2 position, float now) {
    // An object at rest does not renew the head's time, so its trail runs out completely.
    if (!path.empty() && path.front() == position) return;
    // With a distance of 0.125 and steps of 0.05 from 0, the head moves on to 0.15 while the
    // second point stays at 0. The next step finds them 0.15 apart and puts a new head at 0.2,
    // leaving 0.15 behind.
    if (path.size() < 2 || Distance(path[0], path[1]) >= minPointDistance) {
        path.insert(path.begin(), position);
        passedAt.insert(passedAt.begin(), now);
    }
    path.front() = position;
    passedAt.front() = now;
}

// The last point slides along its segment, so that the tail shrinks smoothly.
void TrailRenderer::Expire(float oldest) {
    while (!path.empty() && passedAt.back() < oldest) {
        const size_t last = path.size() - 1;
        // With the last point passed at 0.9, the one before at 1.1 and the limit at 1.0, the last
        // moves halfway towards its neighbour and takes the time 1.0, which ends the loop. If the
        // neighbour is no younger than the limit, the last point is dropped whole.
        if (last > 0 && passedAt[last - 1] > oldest) {
            path[last] =
                Lerp(path[last], path[last - 1], Math::InverseLerp(passedAt[last], passedAt[last - 1], oldest));
            passedAt[last] = oldest;
        } else {
            path.pop_back();
            passedAt.pop_back();
        }
    }
}
