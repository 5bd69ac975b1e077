#include "engine/ui/canvas_walk.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets/widget.h"

namespace {

template <class T>
bool Take(T*& slot, Component* component) {
    T* match = dynamic_cast<T*>(component);
    if (!slot) slot = match;
    return match;
}

void Walk(const Canvas& canvas, const SceneObject& object, GraphicContext context,
          const std::function<void(Graphic&, const GraphicContext&)>& visit) {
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

CanvasParts::CanvasParts(const SceneObject& object) {
    for (Component* c : object.AllComponents()) {
        Take(layout, c) || Take(graphic, c) || Take(widget, c) || Take(rule, c) || Take(canvas, c) || Take(mask, c) ||
            Take(group, c);
    }
}

void WalkCanvas(const Canvas& canvas, const std::function<void(Graphic&, const GraphicContext&)>& visit) {
    if (canvas.DrawsItself()) Walk(canvas, canvas.Object(), {.area = Layout::AreaOf(canvas.Object())}, visit);
}
