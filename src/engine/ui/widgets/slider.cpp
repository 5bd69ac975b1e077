/*
 * Turns a press or a drag into a value and shows it by moving anchors. The pointer's place goes
 * through OnDrag, SetShare and SetValue to SetValueSilently, which rounds, clamps and draws in one
 * go. OnEnable enters at that last step, so that a loaded value is clamped and drawn without
 * notifying.
 */
#include "engine/ui/widgets/slider.h"

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/widget.h"

REGISTER_COMPONENT(Slider);

void Slider::Bind(Fields& f) {
    Widget::Bind(f);
    f("min", min)("max", max)("value", value)("wholeNumbers", wholeNumbers)("vertical", vertical);
    f("fill", fill)("handle", handle)("onValueChanged", onValueChanged);
}

void Slider::OnEnable() {
    Widget::OnEnable();
    SetValueSilently(value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Widget::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!Interactable()) return;
    // The handle moves with the value, so its parent is measured instead; a handle must therefore
    // have a parent.
    const SceneObject& track = handle ? *handle->Object().Parent() : Object();
    const Rect area = Layout::AreaOf(track);
    const Vec2 point = event.LocalPosition(track);
    SetShare(vertical ? Math::InverseLerp(area.y, area.Max().y, point.y)
                      : Math::InverseLerp(area.x, area.Max().x, point.x));
}

void Slider::SetValue(float newValue) {
    const float before = value;
    SetValueSilently(newValue);
    // Compared after clamping: on a slider from 0 to 1 that stands at 1, dragging past the end
    // raises nothing.
    if (value != before) onValueChanged(value);
}

void Slider::SetValueSilently(float newValue) {
    // Steps of a tenth from the keys must end on the ends exactly.
    const float slack = (max - min) * 1e-5f;
    if (wholeNumbers) newValue = Math::Round(newValue);
    value = newValue >= max - slack ? max : newValue > min + slack ? newValue : min;

    float Vec2::*axis = vertical ? &Vec2::y : &Vec2::x;
    const auto span = [&](Layout& layout, float from) {
        Anchor anchor = layout.GetAnchor();
        anchor.min.*axis = from;
        anchor.max.*axis = Share();
        layout.SetAnchor(anchor);
    };
    // With ends 0 and 10 and a value of 4, the fill spans 0 to 0.4 and the handle 0.4 to 0.4.
    if (fill) span(*fill, 0);
    if (handle) span(*handle, Share());
}
