/*
 * Edits one line of text from the keyboard. BeginEdit claims the keyboard and the selection,
 * Update feeds typed characters through SetValue each frame, and EndEdit gives the keyboard back
 * and reports the value. `editedField` is shared by all fields, so that starting one edit ends
 * another.
 */
#include "engine/ui/widgets/input_field.h"

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"

REGISTER_COMPONENT(InputField);

namespace {

// Only one field has the keyboard.
Ref<InputField> editedField;

}  // namespace

void InputField::Bind(Fields& f) {
    Widget::Bind(f);
    f("value", value)("text", text)("placeholder", placeholder)("maxLength", maxLength)("digitsOnly", digitsOnly);
    f("onValueChanged", onValueChanged)("onEndEdit", onEndEdit);
}

void InputField::OnEnable() {
    Widget::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Widget::OnDisable();
    EndEdit();
}

void InputField::SetValue(std::string_view newValue) {
    std::u32string accepted;
    int length = 0;
    for (const char32_t character : DecodeUtf8(newValue)) {
        if (character < U' ' || (digitsOnly && (character < U'0' || character > U'9'))) continue;
        // Characters above 0xFFFF take two UTF-16 units. With a limit of 3, one such character
        // between two letters makes 1 + 2, and the last letter is cut.
        length += character > 0xFFFF ? 2 : 1;
        if (maxLength > 0 && length > maxLength) break;
        accepted += character;
    }
    const std::string before = std::exchange(value, EncodeUtf8(accepted));
    Show();
    if (value != before) onValueChanged(value);
}

void InputField::BeginEdit() {
    if (editing || !Interactable() || !IsActiveAndEnabled()) return;
    // The other field ends first, because its EndEdit turns typing off and would undo the
    // SetTyping(true) below.
    if (editedField) editedField->EndEdit();
    editedField = this;
    editing = true;
    Keyboard::SetTyping(true);
    Interface::Select(this);
    SetHighlighted(true);
}

void InputField::EndEdit() {
    // Makes repeated calls harmless: onEndEdit is sent once per edit, whether Update, OnDisable or
    // another field ends it.
    if (!std::exchange(editing, false)) return;
    Keyboard::SetTyping(false);
    SetHighlighted(false);
    Show();
    onEndEdit(value);
}

void InputField::Update() {
    if (!editing) return;
    std::u32string edited = DecodeUtf8(value);
    for (const char32_t character : DecodeUtf8(Keyboard::TypedText())) {
        if (character != U'\b') {
            edited += character;
        } else if (!edited.empty()) {
            edited.pop_back();
        }
    }
    // Runs before the check for leaving, so characters typed in the same frame as Enter are kept.
    // It also runs when nothing was typed, which keeps the caret blinking through Show.
    SetValue(EncodeUtf8(edited));

    const KeyCode key = Keyboard::PressedKey();
    const bool leaves = key == KeyCode::Return || key == KeyCode::KeypadEnter || key == KeyCode::Escape;
    if (leaves || Interface::Selected() != this) EndEdit();
}

void InputField::Show() {
    if (placeholder) placeholder->SetActive(value.empty() && !editing);
    if (!text) return;
    // The caret is visible for the first 0.6 of each second, and is added only to the shown text,
    // never to `value`.
    const bool caretShows = editing && Math::Repeat(Time::Real(), 1) < 0.6f;
    text->markup = false;
    text->SetText(caretShows ? value + "|" : value);
}
