#pragma once

#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"

class DrawList;
class Fields;

// A band along a path, whose width and colour change from its start to its end. The material's texture, if it has
// one, is stretched along it.
class RibbonRenderer : public Renderer {
public:
    RibbonRenderer();
    void Bind(Fields& f) override;

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }

    float startWidth = 0.125f;
    float endWidth = 0.125f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

protected:
    Rect RibbonBounds(std::span<const Vec2> path, const FlatPose& pose) const;
    void DrawRibbon(DrawList& list, std::span<const Vec2> path, const FlatPose& pose) const;
};

// A line through points.
class LineRenderer : public RibbonRenderer {
public:
    void Bind(Fields& f) override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // Grows the list of points if it is too short.
    void SetPoint(int index, Vec2 point);

    std::vector<Vec2> points{{0, 0}, {0, 0}};
    bool worldSpace = true;  // Otherwise the points are local to the object.

private:
    FlatPose PointPose() const { return worldSpace ? FlatPose{} : WorldPose(); }
};

// The path that its object took lately. It starts at the object and is forgotten when disabled.
class TrailRenderer : public RibbonRenderer {
public:
    TrailRenderer();
    void Bind(Fields& f) override;
    void OnDisable() override;
    void LateUpdate() override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // Forgets the path, as after a teleport.
    void Clear();

    float time = 0.25f;  // Game seconds for which a place stays on the trail.
    float minPointDistance = 0.125f;
    bool emitting = true;

private:
    void Extend(Vec2 position, float now);
    void Expire(float oldest);

    // Newest first.
    std::vector<Vec2> path;
    std::vector<float> passedAt;
};
