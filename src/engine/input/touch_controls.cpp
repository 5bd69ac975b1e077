/*
 * Turns touches into button and stick state for an input device, and lays the on-screen controls
 * out against the camera's view. DriveAll offers each new press to the free controls, stores its
 * pointer id in the one with the lowest claim, then lets the held controls write into one Output
 * that goes to the device. Show reads the same id on each LateUpdate to pick between busy and idle
 * looks. Positions and sizes pass through WorldPerUnit, which shares HeightShare with the
 * manager's camera sizing, so the two must change together.
 */
#include "engine/input/touch_controls.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(TouchManager);
REGISTER_COMPONENT(TouchButton);
REGISTER_COMPONENT(TouchStick);

namespace {

void SetShown(const TouchSprite& sprite, bool shown) {
    if (sprite.renderer) sprite.renderer->SetEnabled(shown);
}

}  // namespace

struct TouchControl::Output {
    std::array<bool, controlTypeCount> buttons{};
    Vec2 leftStick, rightStick;
};

void TouchManager::Bind(Fields& f) { f("camera", camera); }

float TouchManager::HeightShare(float aspect) {
    // A view without height is passed in as aspect 0, and the result stays positive, so Update can
    // divide by it.
    if (aspect <= 0) return 1;
    // At 16:9 or wider this is 1. At 4:3 it is 1.333 / 1.778 = 0.75, and a square screen gets the
    // same. Below square it falls with the width: an aspect of 0.5 gives 0.667 / 1.778 = 0.375.
    return std::min(1.0f, std::max(aspect, std::min(aspect, 1.0f) * narrowestAspect) / wideAspect);
}

void TouchManager::Update() {
    if (!camera) return;
    // The size is taken once and each later frame starts from it. Dividing the camera's current
    // size instead would enlarge the view again every frame. A size of 50 on a 4:3 screen becomes
    // 50 / 0.75 = 66.7 and stays there.
    if (shownSize <= 0) shownSize = camera->size;
    camera->size = shownSize / HeightShare(camera->Aspect());
}

void TouchSprite::Bind(Fields& f) {
    f("renderer", renderer)("size", size)("zoom", zoom)("idleColor", idleColor)("busyColor", busyColor);
    f("idleSprite", idleSprite)("busySprite", busySprite);
}

void TouchSprite::Show(bool busy, float worldPerUnit) const {
    if (!renderer) return;
    if (idleSprite && busySprite) renderer->sprite = busy ? busySprite : idleSprite;
    renderer->color = busy ? busyColor : idleColor;
    if (!renderer->sprite) return;
    const Vec2 native = renderer->sprite->Bounds().Size();
    // The scale cancels the sprite's own size: one 40 wide, shown at size 20 with zoom 1 and one
    // world unit per unit, is scaled by 0.5.
    renderer->Object().SetLocalScale(Vec2(size.x / native.x, size.y / native.y) * zoom * worldPerUnit);
}

void TouchControl::Bind(Fields& f) { f("anchor", anchor)("offset", offset)("acceptsTouches", acceptsTouches); }

void TouchControl::OnEnable() {
    JoinLive();
    SetVisible(true);
    Show();
}

void TouchControl::OnDisable() {
    LeaveLive();
    // The grab ends here, so a finger still down when the control is enabled again does not resume
    // it; it takes a new press.
    pointerId.reset();
    SetVisible(false);
}

void TouchControl::LateUpdate() { Show(); }

void TouchControl::SetOffset(Vec2 value) {
    offset = value;
    Show();
}

Rect TouchControl::View() const {
    const Ref<TouchManager> manager = GetInParents<TouchManager>(Inactive::Include);
    // Without a manager or its camera the view is the screen itself in pixels, and ScreenToWorld
    // then returns the pixel unchanged.
    return manager && manager->camera ? manager->camera->View() : Rect::FromCorners(Vec2::Zero, Screen::Size());
}

float TouchControl::WorldPerUnit(const Rect& view) {
    return view.height * TouchManager::HeightShare(view.height > 0 ? view.width / view.height : 0) / 100;
}

Vec2 TouchControl::RestPosition() const {
    // The view is found once: it is asked of the manager's camera, above.
    const Rect view = View();
    // In a view 200 by 100 from the origin, where a unit is 1, anchor (1, 0) and offset (-20, 20)
    // give (180, 20).
    return view.Min() + view.Size() * anchor + offset * WorldPerUnit(view);
}

// The inverse of RestPosition: the anchor cancels out, and only the distance still to go is turned
// into units.
Vec2 TouchControl::OffsetAt(Vec2 world) const { return offset + (world - RestPosition()) / WorldPerUnit(); }

Vec2 TouchControl::ScreenToWorld(Vec2 pixel) const {
    const Rect view = View();
    return view.Min() + view.Size() * Vec2(pixel.x / Screen::Size().x, pixel.y / Screen::Size().y);
}

void TouchControl::HandOut(const Pointer& press) {
    TouchControl* winner = nullptr;
    float best = Math::Infinity;
    for (TouchControl* control : AllLive()) {
        // A control follows one finger at a time, so a second press in the same frame goes to
        // another control or to none.
        if (!control->acceptsTouches || control->IsTouched()) continue;
        // No claim counts as infinity, which is never below the best so far. On equal claims the
        // control earlier in the live list keeps the touch.
        const float claim = control->Claim(control->ScreenToWorld(press.position)).value_or(Math::Infinity);
        if (claim < best) winner = control, best = claim;
    }
    if (!winner) return;
    winner->pointerId = press.id;
    winner->OnGrabbed(winner->ScreenToWorld(press.position));
}

void TouchControl::DriveAll(InputDevice& device, std::span<const Pointer> pointers) {
    for (const Pointer& pointer : pointers) {
        if (pointer.contact.WasPressed() && pointer.touchesControls) HandOut(pointer);
    }
    // Starts with nothing pressed and both sticks centred, and the whole of it is sent below, so a
    // control lets go simply by not writing. Two buttons with one target hold it while either is
    // touched; of two sticks with one target, the later in the list wins.
    Output output;
    for (TouchControl* control : AllLive()) {
        if (!control->pointerId) continue;
        const auto pointer = std::ranges::find(pointers, *control->pointerId, &Pointer::id);
        if (pointer != pointers.end() && pointer->contact.IsHeld()) {
            control->Drive(control->ScreenToWorld(pointer->position), output);
        } else {
            // Reached when the finger has lifted and also when its pointer is no longer in the
            // list.
            control->pointerId.reset();
        }
    }
    for (size_t i = 0; i < output.buttons.size(); ++i) device.SetButton(static_cast<ControlType>(i), output.buttons[i]);
    device.SetLeftStick(output.leftStick);
    device.SetRightStick(output.rightStick);
}

void TouchButton::Bind(Fields& f) {
    TouchControl::Bind(f);
    f("target", target)("button", button);
}

std::optional<float> TouchButton::Claim(Vec2 world) const {
    // Distance as a share of the radius, 0 at the centre and 1 at the rim, so that overlapping
    // buttons of different sizes compare fairly. With a width of 20 and a unit of 1, a touch 5
    // away claims 0.5. The zoom enlarges the picture but not this circle.
    const float reach = Distance(world, RestPosition()) / (button.size.x / 2 * WorldPerUnit());
    return reach <= 1 ? std::optional(reach) : std::nullopt;
}

void TouchButton::Drive(Vec2, Output& output) { output.buttons[static_cast<size_t>(target)] = true; }

void TouchButton::Show() {
    SetPosition(RestPosition());
    button.Show(IsTouched(), WorldPerUnit());
}

void TouchButton::SetVisible(bool visible) { SetShown(button, visible); }

void TouchStick::Bind(Fields& f) {
    TouchControl::Bind(f);
    f("target", target)("ring", ring)("knob", knob)("area", area)("knobRange", knobRange)("snapToTouch", snapToTouch);
}

std::optional<float> TouchStick::Claim(Vec2 world) const {
    // Must stay above 1, the highest claim a button makes, or a stick's area would take touches
    // from the buttons in it.
    constexpr float afterAnyButton = 2;
    const Rect view = View();
    const Vec2 share((world.x - view.x) / view.width, (world.y - view.y) / view.height);
    // The ring counts even where it lies outside the area.
    const bool onRing = Distance(world, RestPosition()) <= ring.size.x / 2 * WorldPerUnit();
    return onRing || area.Contains(share) ? std::optional(afterAnyButton) : std::nullopt;
}

// Snapping makes the first deflection zero. Without it, a touch away from the centre deflects the
// stick at once.
void TouchStick::OnGrabbed(Vec2 world) { center = snapToTouch ? world : RestPosition(); }

void TouchStick::Drive(Vec2 world, Output& output) {
    // With a range of 10 and a unit of 1, a finger 5 to the right gives (0.5, 0), and one 30 to
    // the right is held at (1, 0).
    deflection = ((world - center) / (knobRange * WorldPerUnit())).ClampedLength(1);
    if (target == Target::LeftStick) output.leftStick = deflection;
    if (target == Target::RightStick) output.rightStick = deflection;
}

void TouchStick::Show() {
    // An idle stick follows its rest position as the view or offset changes; a held one keeps the
    // centre it was grabbed with.
    if (!IsTouched()) center = RestPosition(), deflection = Vec2::Zero;
    SetPosition(center);
    // Placing the stick's pictures leaves the camera where it is.
    const float worldPerUnit = WorldPerUnit();
    ring.Show(IsTouched(), worldPerUnit);
    knob.Show(IsTouched(), worldPerUnit);
    // Placed after the stick has moved, since moving the stick would carry along a knob that is
    // its child.
    if (knob.renderer) knob.renderer->SetPosition(center + deflection * knobRange * worldPerUnit);
}

void TouchStick::SetVisible(bool visible) {
    SetShown(ring, visible);
    SetShown(knob, visible);
}
