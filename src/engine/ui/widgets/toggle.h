#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"

class Fields;
struct PointerEvent;
class SceneObject;
class Toggle;

// Lets only one of the toggles under it be on: tabs, or a choice.
class ToggleGroup : public Component {
public:
    void Bind(Fields& f) override;

    std::vector<Ref<Toggle>> Toggles() const;
    // The one that is on, if any.
    Ref<Toggle> Current() const;

    bool allowAllOff = false;
};

// A switch that a tap flips.
class Toggle : public Widget {
public:
    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void OnPointerClick(const PointerEvent& event) override;

    bool IsOn() const { return on; }
    // Notifies only of a change. The others of its group are switched off first.
    void SetOn(bool value);
    void SetOnSilently(bool value);
    // The group given, or else the nearest one above.
    Ref<ToggleGroup> Group() const;

    Ref<SceneObject> mark;  // Active while it is on.
    Ref<ToggleGroup> group;
    WidgetEvent<bool> onValueChanged;

private:
    friend class ToggleGroup;

    void Change(bool value, bool notify);
    void Switch(bool value, bool notify);

    bool on = false;
};
