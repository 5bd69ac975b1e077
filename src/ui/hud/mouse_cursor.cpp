/*
 * Draws a picture at the mouse position in place of the system pointer, and puts either away once
 * the mouse has rested. Each frame the idle rule first settles whether the pointer is resting, and
 * the picture is then placed and shown by that result.
 */
#include "ui/hud/mouse_cursor.h"

#include "engine/base/vector.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/platform/app_window.h"
#include "engine/platform/platform.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "services/start/loading_screen.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(MouseCursor);
START_UP_OBJECT(Core, 40, "MouseCursor", "Assets/Templates/UI/MouseCursor.template", GameScreens::mouseCursor);
REGISTER_COMPONENT(ChaosEventSystem);
START_UP_OBJECT(Core, 30, "EventSystem", "Assets/Templates/UI/EventSystem.template");

void MouseCursor::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    cursorImage = GetInChildren<Image>(Inactive::Include);
    canvas = Get<Canvas>();
    lastInputPos = Input::MousePosition();
    Toggle(true);
}

void MouseCursor::Toggle(bool useCustom) {
    AppWindow::SetCursorVisible(!useCustom);
    customCursorDisabled = !useCustom;
    cursorImage->SetEnabled(useCustom);
    canvas->SetEnabled(useCustom);
}

// Leaves `customCursorDisabled` as it was, since Show reads it to bring back the same pointer.
void MouseCursor::Hide() {
    AppWindow::SetCursorVisible(false);
    cursorImage->SetEnabled(false);
    hidden = true;
}

void MouseCursor::Show() {
    Toggle(!customCursorDisabled);
    hidden = false;
}

void MouseCursor::Update() {
    // While loading, the counter and the last position stand still, so a move made meanwhile
    // counts on the first frame after.
    if (!LoadingScreen::loading) RunIdleRule();
    if (customCursorDisabled) return;
    cursorImage->Object().SetPosition(Input::MousePosition());
    // The picture stands in for the system pointer, so it shows wherever there is a mouse, while it is not resting.
    cursorImage->SetEnabled(!hidden && !Platform::IsMobile());
}

void MouseCursor::RunIdleRule() {
    const Vec2 at = Input::MousePosition();
    const bool clicked = Keyboard::WasPressed(KeyCode::Mouse0) || Keyboard::WasPressed(KeyCode::Mouse1) ||
                         Keyboard::WasPressed(KeyCode::Mouse2);
    if (!(at == lastInputPos) || clicked) {
        if (hidden) Show();
        idleCounter = 0;
    } else if (!hidden) {
        // Tested before the frame's time is added: from 9.99, a still frame of 0.02 gives 10.01,
        // and the next still frame hides the pointer.
        if (idleCounter >= idleHideThreshold) {
            Hide();
        } else {
            idleCounter += Time::Delta();
        }
    }
    lastInputPos = at;
}

// Starts the comparison afresh, so a pointer that comes back elsewhere does not count as moved.
void MouseCursor::OnFocusChanged(bool focused) {
    // The pointer is never held to the window, so there is no lock to set again.
    if (focused) lastInputPos = Input::MousePosition();
}

void ChaosEventSystem::Awake() { Menus::BecomeInstance(instance, *this); }
