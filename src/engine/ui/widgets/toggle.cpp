/*
 * Flips toggles and keeps the choice within a group. Taps and both setters go through Change,
 * which applies the group's rule, and then through Switch, which sets a single toggle and
 * notifies. A group stores no list of members but searches the scene on each call.
 */
#include "engine/ui/widgets/toggle.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/widget.h"

struct PointerEvent;

REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Bind(Fields& f) { f("allowAllOff", allowAllOff); }

std::vector<Ref<Toggle>> ToggleGroup::Toggles() const {
    // From the root, since a toggle can name a group that is not above it.
    std::vector<Ref<Toggle>> toggles = Object().Root().GetAllInChildren<Toggle>(Inactive::Include);
    std::erase_if(toggles, [&](const Ref<Toggle>& toggle) { return toggle->Group() != this; });
    return toggles;
}

Ref<Toggle> ToggleGroup::Current() const {
    for (const Ref<Toggle>& toggle : Toggles()) {
        if (toggle->IsOn()) return toggle;
    }
    return nullptr;
}

void Toggle::Bind(Fields& f) {
    Widget::Bind(f);
    f("isOn", on)("mark", mark)("group", group)("onValueChanged", onValueChanged);
}

void Toggle::OnFieldsSet() {
    Widget::OnFieldsSet();
    if (mark) mark->SetActive(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (Interactable()) SetOn(!on);
}

void Toggle::SetOn(bool value) { Change(value, true); }
void Toggle::SetOnSilently(bool value) { Change(value, false); }
Ref<ToggleGroup> Toggle::Group() const { return group ? group : GetInParents<ToggleGroup>(Inactive::Include); }

void Toggle::Change(bool value, bool notify) {
    if (value == on) return;
    if (const Ref<ToggleGroup> peers = Group()) {
        // Tapping the toggle that is on does nothing, unless the group allows all to be off.
        if (!value && !peers->allowAllOff && peers->Current() == this) return;
        // The list holds this toggle too, but it is still off, so Switch skips it. With A on and B
        // tapped, A reports false before B reports true.
        for (const Ref<Toggle>& other : value ? peers->Toggles() : std::vector<Ref<Toggle>>()) {
            if (other) other->Switch(false, notify);
        }
    }
    Switch(value, notify);
}

void Toggle::Switch(bool value, bool notify) {
    // The new state is stored before the event, so handlers already read it from IsOn.
    if (std::exchange(on, value) == value) return;
    if (mark) mark->SetActive(on);
    if (notify) onValueChanged(on);
}
