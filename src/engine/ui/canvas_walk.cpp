#include "engine/ui/canvas_walk.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets/widget.h"

class Component;

namespace {

// The part of CanvasParts that a component fills, if any. A component fills the first that its class derives from.
enum class Part : uint8_t { None, Layout, Graphic, Widget, Rule, Canvas, Mask, Group };

template <class T>
bool IsA(const Component& component) {
    return dynamic_cast<const T*>(&component);
}

Part PartOf(const Component& component) {
    if (IsA<Layout>(component)) return Part::Layout;
    if (IsA<Graphic>(component)) return Part::Graphic;
    if (IsA<Widget>(component)) return Part::Widget;
    if (IsA<LayoutRule>(component)) return Part::Rule;
    if (IsA<Canvas>(component)) return Part::Canvas;
    if (IsA<Mask>(component)) return Part::Mask;
    if (IsA<GraphicGroup>(component)) return Part::Group;
    return Part::None;
}

// The part depends on the class alone, and the interface is laid out every frame, so it is worked out once for each
// class: a cast across the libraries compares the names of classes. The few classes of an interface are found in a
// small table by the address of their type, before the map is searched.
Part KnownPartOf(const Component& component) {
    struct Recent {
        const std::type_info* type = nullptr;
        Part part = Part::None;
    };
    static std::array<Recent, 64> recent;
    static std::unordered_map<const std::type_info*, Part> known;
    const std::type_info* type = &typeid(component);
    Recent& slot = recent[std::hash<const std::type_info*>{}(type) / alignof(std::type_info) % recent.size()];
    if (slot.type == type) return slot.part;
    const auto [entry, isNew] = known.try_emplace(type, Part::None);
    if (isNew) entry->second = PartOf(component);
    slot = {type, entry->second};
    return entry->second;
}

template <class T>
void Take(T*& slot, Component* component) {
    if (!slot) slot = static_cast<T*>(component);
}

void Walk(const Canvas& canvas, const SceneObject& object, GraphicContext context, GraphicVisit visit) {
    const CanvasParts parts(object);
    if (parts.canvas && parts.canvas != &canvas && (!parts.canvas->Enabled() || parts.canvas->DrawsItself())) return;
    if (parts.layout && parts.canvas != &canvas) context.area = parts.layout->AreaIn(context.area);
    if (parts.group && parts.group->Enabled()) {
        context.tint = context.tint * parts.group->tint * Color::White.WithAlpha(parts.group->alpha);
        context.hitTest &= parts.group->hitTest;
    }
    if (parts.widget) context.tint = context.tint * parts.widget->Tint();
    if (parts.graphic && parts.graphic->Enabled()) visit(*parts.graphic, context);
    if (parts.mask && parts.mask->Enabled()) {
        const Rect window = PoseOf(object).Apply(context.area);
        context.clip = context.clip ? Intersection(*context.clip, window) : window;
    }
    for (const SceneObject* child : object.ChildList()) {
        if (child->IsActiveSelf()) Walk(canvas, *child, context, visit);
    }
}

}  // namespace

// What an object's components make of its parts holds while its components stay the same, which its stamp tells: the
// layout, the drawing and the search for a canvas above each ask it of the same objects in every frame. An object
// without components has the stamp 0 and no parts, like every other such object.
CanvasParts::CanvasParts(const SceneObject& object) {
    struct Known {
        uint64_t stamp = 0;
        CanvasParts parts;
    };
    static std::array<Known, 512> known;
    Known& slot = known[object.ComponentsStamp() % known.size()];
    if (slot.stamp == object.ComponentsStamp()) {
        *this = slot.parts;
        return;
    }
    Find(object);
    slot = {object.ComponentsStamp(), *this};
}

void CanvasParts::Find(const SceneObject& object) {
    for (Component* c : object.AllComponents()) {
        switch (KnownPartOf(*c)) {
            case Part::None: break;
            case Part::Layout: Take(layout, c); break;
            case Part::Graphic: Take(graphic, c); break;
            case Part::Widget: Take(widget, c); break;
            case Part::Rule: Take(rule, c); break;
            case Part::Canvas: Take(canvas, c); break;
            case Part::Mask: Take(mask, c); break;
            case Part::Group: Take(group, c); break;
        }
    }
}

void WalkCanvas(const Canvas& canvas, GraphicVisit visit) {
    if (canvas.DrawsItself()) Walk(canvas, canvas.Object(), {.area = Layout::AreaOf(canvas.Object())}, visit);
}
