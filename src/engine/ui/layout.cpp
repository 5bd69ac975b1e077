#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/layout_areas.h"

REGISTER_COMPONENT(Layout);

namespace {

constexpr std::pair<std::string_view, Anchor> namedAnchors[] = {
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
    {"left", {{0, 0.5f}, {0, 0.5f}}},
    {"right", {{1, 0.5f}, {1, 0.5f}}},
    {"top", {{0.5f, 1}, {0.5f, 1}}},
    {"bottom", {{0.5f, 0}, {0.5f, 0}}},
    {"topLeft", {{0, 1}, {0, 1}}},
    {"topRight", {{1, 1}, {1, 1}}},
    {"bottomLeft", {{0, 0}, {0, 0}}},
    {"bottomRight", {{1, 0}, {1, 0}}},
    {"fill", {{0, 0}, {1, 1}}},
    {"fillX", {{0, 0.5f}, {1, 0.5f}}},
    {"fillY", {{0.5f, 0}, {0.5f, 1}}},
    {"fillTop", {{0, 1}, {1, 1}}},
    {"fillBottom", {{0, 0}, {1, 0}}},
    {"fillLeft", {{0, 0}, {0, 1}}},
    {"fillRight", {{1, 0}, {1, 1}}},
};

// One, two or four numbers, repeated to make four.
std::array<float, 4> ReadFour(const Data& value, FieldReader& reader) {
    std::vector<float> numbers;
    if (value.IsNumber()) {
        numbers.push_back(value.Float());
    } else {
        FieldTraits<std::vector<float>>::Read(numbers, value, reader);
    }
    if (numbers.empty() || 4 % numbers.size() != 0) {
        reader.Fail("expected one, two or four numbers");
        return {};
    }
    return {numbers[0], numbers[1 % numbers.size()], numbers[2 % numbers.size()], numbers[3 % numbers.size()]};
}

// What Layout::AreaIn gives, with the canvas of the layout's own object, if any, already found: the walks that ask for
// the rectangles of a tree have each object's parts at hand, and would otherwise look them up again at each step.
Rect AreaAmong(const Layout& layout, const Canvas* ownCanvas, const std::optional<Rect>& parentArea) {
    if (!parentArea && ownCanvas && ownCanvas->IsOnScreen()) return ownCanvas->DefaultArea();
    const Anchor& anchor = layout.GetAnchor();
    const Vec2 full = layout.Size() + (anchor.max - anchor.min) * parentArea.value_or(Rect()).Size();
    return Rect::FromCorners(-full * layout.Pivot(), full * (Vec2::One - layout.Pivot()));
}

// None outside any canvas or layout.
std::optional<Rect> FindArea(const SceneObject* object) {
    for (; object; object = object->Parent()) {
        const CanvasParts parts(*object);
        // A root canvas has the screen's area or its own layout's, whatever lies above it.
        const bool isRoot = parts.canvas && parts.canvas->IsRoot();
        if (parts.layout)
            return AreaAmong(*parts.layout, parts.canvas, isRoot ? std::nullopt : FindArea(object->Parent()));
        if (isRoot) return parts.canvas->DefaultArea();
    }
    return std::nullopt;
}

}  // namespace

void FieldTraits<Anchor>::Read(Anchor& field, const Data& value, FieldReader& reader) {
    if (!value.IsString()) {
        const auto [minX, minY, maxX, maxY] = ReadFour(value, reader);
        field = {{minX, minY}, {maxX, maxY}};
        return;
    }
    for (const auto& [name, anchor] : namedAnchors) {
        if (name == value.String()) return void(field = anchor);
    }
    reader.Fail(Format("{} is no place of a rectangle, such as topLeft or center", value.Json()));
}

void FieldTraits<Align>::Read(Align& field, const Data& value, FieldReader& reader) {
    Anchor anchor;
    FieldTraits<Anchor>::Read(anchor, value, reader);
    if (anchor.min != anchor.max) reader.Fail("expected a point, not a span");
    field = anchor.min;
}

void FieldTraits<Margins>::Read(Margins& field, const Data& value, FieldReader& reader) {
    const auto [left, top, right, bottom] = ReadFour(value, reader);
    field = {left, top, right, bottom};
}

void Layout::Bind(Fields& f) {
    f("anchor", anchor)("pivot", pivot)("at", at)("size", size)("inset", inset);
    f.Copied(sizeIsFinal).Copied(placedAt);
}

void Layout::OnFieldsSet() {
    if (!pivot) pivot = (anchor.min + anchor.max) / 2;
    if (!std::exchange(sizeIsFinal, true)) {
        // A template that stretches its base does not mean to keep the base's size on top of that.
        if (anchor.min.x != anchor.max.x) size.x = std::min(size.x, 0.0f);
        if (anchor.min.y != anchor.max.y) size.y = std::min(size.y, 0.0f);
    }
    // An inset is only a way of writing `at` and `size`.
    at += Vec2(inset.left, inset.bottom) - inset.Total() * Pivot();
    size -= inset.Total();
    inset = {};
}

void Layout::Awake() {
    sizeIsFinal = true;
    WatchObject();
    Place(ParentArea());
    for (SceneObject* child : Object().ChildList()) {
        if (!child->IsActiveSelf()) Refresh(*child);
    }
}

void Layout::OnParentChanged() { Place(ParentArea()); }

Layout& Layout::Of(SceneObject& object) {
    if (const Ref<Layout> existing = object.Get<Layout>()) return *existing;
    const Vec2 position = object.LocalPosition();
    Layout& layout = *object.Add<Layout>();
    const Rect parent = layout.ParentArea().value_or(Rect());
    layout.anchor = {Vec2::Zero, Vec2::One};
    if (parent.width != 0 && parent.height != 0) layout.pivot = {-parent.x / parent.width, -parent.y / parent.height};
    layout.SetAt(position);
    return layout;
}

Rect Layout::AreaOf(const SceneObject& object) { return FindArea(&object).value_or(Rect()); }

// The canvas of its own object is found among the object's parts, which are kept while its components stand: a search
// by class would ask each component in turn at each of the many questions of a frame.
std::optional<Rect> Layout::ParentArea() const {
    const Canvas* canvas = CanvasParts(Object()).canvas;
    return canvas && canvas->IsRoot() ? std::nullopt : FindArea(Object().Parent());
}

Rect Layout::AreaIn(const std::optional<Rect>& parentArea) const {
    return AreaAmong(*this, parentArea ? nullptr : CanvasParts(Object()).canvas, parentArea);
}

Rect Layout::WorldArea() const { return PoseOf(Object()).Apply(Area()); }

Vec2 Layout::AnchorPoint(const Rect& parentArea) const {
    return parentArea.Min() + parentArea.Size() * (anchor.min + (anchor.max - anchor.min) * Pivot());
}

bool Layout::WasMovedByPose() const { return placedAt != Object().LocalPosition(); }

Vec2 Layout::At() const {
    return WasMovedByPose() ? Object().LocalPosition() - AnchorPoint(ParentArea().value_or(Rect())) : at;
}

void Layout::Place(const std::optional<Rect>& parentArea) {
    if (!parentArea) return;
    if (WasMovedByPose()) at = Object().LocalPosition() - AnchorPoint(*parentArea);
    placedAt = AnchorPoint(*parentArea) + at;
    if (placedAt != Object().LocalPosition()) Object().SetLocalPosition(placedAt);
}

void Layout::SetAt(Vec2 value) {
    at = value;
    placedAt = Object().LocalPosition();
    Place(ParentArea().value_or(Rect()));
}

void Layout::SetSize(Vec2 value) {
    if (std::exchange(size, value) != value) Refresh(Object());
}

void Layout::SetPivot(Vec2 value) {
    const Vec2 kept = At();
    pivot = value;
    SetAt(kept);
    Refresh(Object());
}

void Layout::SetAnchor(Anchor value) {
    if (value.min == anchor.min && value.max == anchor.max) return;
    const Vec2 kept = At();
    anchor = value;
    SetAt(kept);
    Refresh(Object());
}

void Layout::Resize(Vec2 exact) { SetSize(exact - (anchor.max - anchor.min) * ParentArea().value_or(Rect()).Size()); }

void Layout::SetOffsets(Vec2 min, Vec2 max) {
    SetAt(min + (max - min) * Pivot());
    SetSize(max - min);
}

void Layout::PinToEdge(Edge edge, float distance, float length) {
    float Vec2::*axis = edge == Edge::Left || edge == Edge::Right ? &Vec2::x : &Vec2::y;
    const bool high = edge == Edge::Right || edge == Edge::Top;
    Vec2 min = OffsetMin(), max = OffsetMax();
    min.*axis = high ? -distance - length : distance;
    max.*axis = min.*axis + length;
    anchor.min.*axis = anchor.max.*axis = high ? 1.0f : 0.0f;
    SetOffsets(min, max);
    Refresh(Object());
}

void Layout::Refresh(SceneObject& object, Inactive inactive) {
    if (object.IsTemplate()) return;
    // A root canvas has the screen's area or its own layout's, whatever lies above it.
    const Canvas* canvas = CanvasParts(object).canvas;
    RefreshIn(object, canvas && canvas->IsRoot() ? std::nullopt : FindArea(object.Parent()), inactive);
}

void Layout::RefreshIn(SceneObject& object, const std::optional<Rect>& parentArea, Inactive inactive) {
    const CanvasParts parts(object);
    std::optional<Rect> area = parentArea;
    if (parts.canvas && parts.canvas->IsRoot()) {
        parts.canvas->FitToScreen();
        area = AreaOf(object);
    } else if (parts.layout) {
        parts.layout->Place(parentArea);
        area = parts.layout->AreaIn(parentArea);
    }
    for (SceneObject* child : object.ChildList()) {
        if (child->IsActiveSelf() || inactive == Inactive::Include) RefreshIn(*child, area, inactive);
    }
    // Rules come last, when the children know their sizes. A rule that resizes its object comes back here once more.
    if (parts.rule && parts.rule->Enabled()) parts.rule->Apply();
}

namespace {

// The lists that earlier runs of questions filled, kept with their room: a run is made for each question, some fifty a
// frame, and would otherwise grow its list from nothing each time.
std::vector<std::vector<std::pair<const SceneObject*, std::optional<Rect>>>>& SpareLists() {
    static auto& spare = *new std::vector<std::vector<std::pair<const SceneObject*, std::optional<Rect>>>>;
    return spare;
}

}  // namespace

LayoutAreas::LayoutAreas() {
    if (auto& spare = SpareLists(); !spare.empty()) {
        kept = std::move(spare.back());
        spare.pop_back();
    }
}

LayoutAreas::~LayoutAreas() {
    kept.clear();
    SpareLists().push_back(std::move(kept));
}

Rect LayoutAreas::WorldArea(const Layout& layout) { return PoseOf(layout.Object()).Apply(Area(layout)); }

Rect LayoutAreas::WorldAreaOf(const SceneObject& object) { return PoseOf(object).Apply(Of(&object).value_or(Rect())); }

// As Layout::Area and FindArea, with each object's answer kept: objects are looked for from the newest, since a tree's
// objects are mostly asked about after their parents.
Rect LayoutAreas::Area(const Layout& layout) {
    const Canvas* canvas = CanvasParts(layout.Object()).canvas;
    return AreaAmong(layout, canvas, canvas && canvas->IsRoot() ? std::nullopt : Of(layout.Object().Parent()));
}

std::optional<Rect> LayoutAreas::Of(const SceneObject* object) {
    if (!object) return std::nullopt;
    for (auto known = kept.rbegin(); known != kept.rend(); ++known) {
        if (known->first == object) return known->second;
    }
    const CanvasParts parts(*object);
    std::optional<Rect> area;
    if (parts.layout) {
        area = Area(*parts.layout);
    } else if (parts.canvas && parts.canvas->IsRoot()) {
        area = parts.canvas->DefaultArea();
    } else {
        area = Of(object->Parent());
    }
    kept.emplace_back(object, area);
    return area;
}
