#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text/font.h"

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(Mask);
REGISTER_COMPONENT(GraphicGroup);

namespace {

std::vector<Canvas*> enabledCanvases;

// Asked many times a frame, so it tells classes apart as the interface's walks do, without casts.
const Canvas* CanvasAbove(const Canvas& canvas) {
    for (const SceneObject* above = canvas.Object().Parent(); above; above = above->Parent()) {
        if (const Canvas* found = CanvasParts(*above).canvas) return found;
    }
    return nullptr;
}

void LayOutCanvases() {
    FontFace::TrimCache();
    for (Canvas* canvas : enabledCanvases) {
        if (canvas->IsRoot()) Layout::Refresh(canvas->Object(), Inactive::Skip);
    }
}

}  // namespace

ENGINE_HOOK(Phase::Settle, 0, LayOutCanvases);

Canvas::Canvas() { SetSortingLayer("UI"); }

void Canvas::Bind(Fields& f) {
    Renderer::Bind(f);
    f("space", space)("camera", camera)("overInterface", overInterface)("upright", upright).Copied(fitted);
}

void Canvas::Awake() {
    WatchObject();
    FitToScreen();
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    enabledCanvases.insert(std::ranges::upper_bound(enabledCanvases, InstanceId(), {}, &Canvas::InstanceId), this);
    Layout::Refresh(Object());
}

void Canvas::OnDisable() {
    Renderer::OnDisable();
    std::erase(enabledCanvases, this);
}

void Canvas::OnParentChanged() { FitToScreen(); }

namespace {

// Whole numbers keep pixel art even, and are worth a somewhat smaller interface.
float WholeWhereItCan(float fit) {
    constexpr float leastShare = 0.78f;
    return std::floor(fit) >= fit * leastShare ? std::floor(fit) : fit;
}

}  // namespace

float Canvas::ScreenScale() {
    const Vec2 screen = Screen::Size();
    // A screen held upright turns the least size, but keeps at least the width of a 4:3 screen as tall: as narrow as
    // the least size across, its texts would show at little more than half their size.
    const Vec2 least = screen.x < screen.y ? Vec2{uprightWidth, referenceSize.x} : referenceSize;
    return WholeWhereItCan(std::min(screen.x / least.x, screen.y / least.y));
}

float Canvas::Scale() const {
    const float scale = ScreenScale();
    const Vec2 screen = Screen::Size();
    if (screen.x >= screen.y || upright.x <= 0 || upright.y <= 0) return scale;
    return std::min(scale, WholeWhereItCan(std::min(screen.x / upright.x, screen.y / upright.y)));
}

std::span<Canvas* const> Canvas::All() { return enabledCanvases; }

// Asked many times a frame of canvases deep in the floor's tree, so what a walk up to the top found is kept while the
// top stands as it was.
const Canvas& Canvas::Root() const {
    if (const SceneObject* top = knownTop.Get();
        knownRoot && top && !top->ParentAddress() && top->ComponentsStamp() == knownTopStamp)
        return *knownRoot;
    const Canvas* above = CanvasAbove(*this);
    const Canvas& root = above ? above->Root() : *this;
    SceneObject& top = Object().Root();
    knownRoot = &root;
    knownTop = &top;
    knownTopStamp = top.ComponentsStamp();
    return root;
}

bool Canvas::DrawsItself() const {
    for (const Canvas* above = CanvasAbove(*this); above; above = CanvasAbove(*above)) {
        if (SortingOrder() == 0 || !above->Enabled()) return false;
    }
    return true;
}

const Camera* Canvas::PointerCamera() const {
    if (IsOnScreen()) return nullptr;
    return Root().camera ? Root().camera : Camera::Main();
}

Vec2 Canvas::ScreenToWorld(Vec2 pixel) const {
    const Camera* through = PointerCamera();
    return through ? through->ScreenToWorld(pixel) : pixel;
}

Vec2 Canvas::WorldToScreen(Vec2 point) const {
    const Camera* through = PointerCamera();
    return through ? through->WorldToScreen(point) : point;
}

Rect Canvas::DefaultArea() const {
    return IsOnScreen() ? Rect::FromCenter(Vec2::Zero, Screen::Size() / Root().Scale()) : Rect();
}

void Canvas::FitToScreen() {
    const bool fits = space == Space::screen && IsRoot();
    if (!std::exchange(fitted, fits) && !fits) return;
    // One that has been put inside another gives up the pose that it had on the screen.
    const Ref<SceneObject> parent = Object().Parent();
    const Vec2 position = fits ? Screen::Size() / 2 - (parent ? parent->Position() : Vec2::Zero) : Vec2::Zero;
    const Vec2 scale = Vec2::One * (fits ? Scale() : 1.0f);
    if (Object().LocalPosition() != position) Object().SetLocalPosition(position);
    if (Object().LocalScale() != scale) Object().SetLocalScale(scale);
}

Rect Canvas::Bounds() const {
    // Children may lie well outside the canvas's own rectangle.
    constexpr float reach = 8;
    return Grown(WorldPose().Apply(Layout::AreaOf(Object())), reach);
}

std::optional<FlatPose> Canvas::ScreenPose() const {
    const Camera* through = PointerCamera();
    if (!through) return {};
    const Rect view = through->DrawnView(), pixels = through->PixelRect();
    const float scale = pixels.width / view.width;
    return FlatPose{pixels.Min() - view.Min() * scale, {scale, 0}, {0, scale}};
}

void Canvas::Draw(DrawList& list) {
    // One of the world drawn over the interface is drawn in screen pixels, where its camera shows it, and not at all
    // where that is off the screen.
    std::optional<FlatPose> toScreen;
    if (!IsOnScreen() && Root().overInterface) {
        toScreen = ScreenPose();
        if (!toScreen || !toScreen->Apply(Bounds()).Overlaps(Rect::FromCorners({}, Screen::Size()))) return;
    }
    const auto placed = [&](const FlatPose& pose) {
        if (!toScreen) return pose;
        return FlatPose{toScreen->Apply(pose.origin), pose.right * toScreen->right.x, pose.up * toScreen->up.y};
    };
    WalkCanvas(*this, [&](Graphic& graphic, const GraphicContext& context) {
        const Color tint = context.tint * graphic.FadeColor();
        if (tint.a <= 0 || graphic.color.a <= 0) return;
        list.SetClip(toScreen && context.clip ? std::optional(toScreen->Apply(*context.clip)) : context.clip);
        graphic.Draw(list, placed(PoseOf(graphic.Object())), context.area, tint);
    });
    list.SetClip(std::nullopt);
}

void GraphicGroup::Bind(Fields& f) { f("alpha", alpha)("tint", tint)("hitTest", hitTest); }
