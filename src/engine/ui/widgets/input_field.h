#pragma once

#include "engine/base/ref.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"

class Fields;
struct PointerEvent;
class SceneObject;
class Text;

// One line that the player types after a tap. Enter, Escape or a press elsewhere ends the edit.
class InputField : public Widget {
public:
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(const PointerEvent&) override { BeginEdit(); }

    const std::string& Value() const { return value; }
    // Drops what the field does not accept, and notifies only of a change.
    void SetValue(std::string_view newValue);
    bool IsEditing() const { return editing; }
    void BeginEdit();
    void EndEdit();

    Ref<Text> text;
    Ref<SceneObject> placeholder;  // Active while the field is empty and idle.
    int maxLength = 0;             // In UTF-16 units; 0 for no limit.
    bool digitsOnly = false;
    WidgetEvent<const std::string&> onValueChanged;
    WidgetEvent<const std::string&> onEndEdit;

private:
    void Show();

    std::string value;
    bool editing = false;
};
