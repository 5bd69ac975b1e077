/*
 * Switches an object's Layout, and the direction of a StackLayout beside it, between two forms as
 * the screen changes shape. Awake records the form for a screen held across; Follow then compares
 * the screen with the form last given and writes to the Layout only when they differ.
 */
#include "engine/ui/upright_layout.h"

#include "engine/base/vector.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_rules.h"

REGISTER_COMPONENT(UprightLayout);

void UprightLayout::Bind(Fields& f) {
    f("anchor", anchor)("pivot", pivot)("at", at)("size", size)("horizontal", horizontal);
}

// Has to run before the first Follow, which overwrites the very values that are read here.
void UprightLayout::Awake() {
    const Layout& layout = Layout::Of(Object());
    const Ref<StackLayout> stack = Object().Get<StackLayout>();
    across = {layout.GetAnchor(), layout.Pivot(), layout.At(), layout.Size(), stack && stack->horizontal};
}

// Before the canvas is laid out in the frame in which the screen opens or turns.
void UprightLayout::OnEnable() { Follow(); }
void UprightLayout::LateUpdate() { Follow(); }

Vec2 UprightLayout::FormAt() const {
    const Vec2 screen = Screen::Size();
    return screen.x < screen.y ? at.value_or(across.at) : across.at;
}

void UprightLayout::Follow() {
    const Vec2 screen = Screen::Size();
    const bool held = screen.x < screen.y;
    // `upright` starts empty, so the first call always applies a form. Later changes to the Layout
    // by other code stay until the screen turns. A square screen counts as held across.
    if (upright == held) return;
    upright = held;
    const Form form =
        held ? Form{anchor.value_or(across.anchor), pivot.value_or(Align(across.pivot)), at.value_or(across.at),
                    size.value_or(across.size), horizontal.value_or(across.horizontal)}
             : across;
    Layout& layout = Layout::Of(Object());
    layout.SetAnchor(form.anchor);
    layout.SetPivot(form.pivot);
    layout.SetAt(form.at);
    layout.SetSize(form.size);
    if (const Ref<StackLayout> stack = Object().Get<StackLayout>()) stack->horizontal = form.horizontal;
}
