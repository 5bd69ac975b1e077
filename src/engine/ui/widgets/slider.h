#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"

class Fields;
class Layout;

// A value between two ends, set by pressing or dragging along the handle's parent.
class Slider : public Widget, public DragHandler {
public:
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    float Value() const { return value; }
    // Clamps, and notifies only of a change.
    void SetValue(float newValue);
    void SetValueSilently(float newValue);
    // 0 at the low end and 1 at the high one.
    float Share() const { return Math::InverseLerp(min, max, value); }
    void SetShare(float share) { SetValue(Math::Lerp(min, max, share)); }
    float Min() const { return min; }
    float Max() const { return max; }

    Ref<Layout> fill;    // Stretched from the low end of its parent to the value.
    Ref<Layout> handle;  // Anchored at the value.
    bool wholeNumbers = false;
    bool vertical = false;
    WidgetEvent<float> onValueChanged;

private:
    float min = 0, max = 1, value = 0;
};
