#pragma once

#include <optional>
#include <span>

#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"

class Camera;
class Fields;
class InputDevice;
struct Pointer;
class Sprite;
class SpriteRenderer;

// Holds the on-screen controls, which are its descendants, and names the camera that shows them. With a camera of size
// 50, a world unit is one of the controls' units: a hundredth of the screen's height, on a screen as wide as 16:9 or
// wider; on a narrower one, for which it draws its camera back, of the height of a 16:9 screen as wide, so that the
// controls take the same share of its width, down to three quarters of its shorter side, which a 4:3 screen, as a
// tablet's, reaches, and a squarer or taller one, as a phone held upright, keeps. So the controls keep to the foot and
// the corners of a tablet's screen, as on a phone's, rather than reaching in towards its middle, and to the foot of a
// tall screen, rather than growing with its height across its width.
class TouchManager : public Component {
public:
    void Bind(Fields& f) override;
    void Update() override;

    // The narrowest screen, width over height, on which the controls' unit is a hundredth of the screen's height, and
    // the narrowest on which it is a hundredth of the height of a screen of that shape as wide.
    static constexpr float wideAspect = 16.0f / 9, narrowestAspect = 4.0f / 3;
    // How much of the screen's height a hundred of the controls' units take, on a screen of that aspect.
    static float HeightShare(float aspect);

    Ref<Camera> camera;

private:
    float shownSize = 0;  // The camera's size as given, on a screen no narrower than that.
};

// One picture of an on-screen control. It sets the scale and colour of its renderer's object every frame.
struct TouchSprite {
    void Bind(Fields& f);
    void Show(bool busy, float worldPerUnit) const;

    Ref<SpriteRenderer> renderer;
    Vec2 size{20, 20};
    float zoom = 1;  // How much larger than `size` it is drawn.
    Color idleColor;
    Color busyColor;
    // Left as the renderer has it unless both are given.
    const Sprite* idleSprite = nullptr;
    const Sprite* busySprite = nullptr;
};

// A stick or button on the screen, which works the touch device. It follows the finger that began on it until that
// finger lifts. A disabled control is hidden and ignores touches.
class TouchControl : public Component, public LiveList<TouchControl> {
public:
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // From the anchor, in the controls' units.
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    // The offset that would put the control at a point of its camera's world.
    Vec2 OffsetAt(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 pixel) const;
    bool IsTouched() const { return pointerId.has_value(); }

    // Hands new touches to the enabled controls, and their state to the device.
    static void DriveAll(InputDevice& device, std::span<const Pointer> pointers);

    Vec2 anchor;  // As shares of the screen, from the bottom left.
    bool acceptsTouches = true;

protected:
    struct Output;

    // Whether a touch there is for this control; of several, the lowest number wins.
    virtual std::optional<float> Claim(Vec2 world) const = 0;
    virtual void OnGrabbed(Vec2) {}
    virtual void Drive(Vec2 world, Output& output) = 0;
    virtual void Show() = 0;
    virtual void SetVisible(bool visible) = 0;

    Rect View() const;
    // One of the controls' units in the camera's world.
    static float WorldPerUnit(const Rect& view);
    float WorldPerUnit() const { return WorldPerUnit(View()); }
    Vec2 RestPosition() const;

private:
    static void HandOut(const Pointer& press);

    Vec2 offset;
    std::optional<int> pointerId;
};

// A round button, as wide as its picture's size.
class TouchButton : public TouchControl {
public:
    void Bind(Fields& f) override;

    ControlType target = ControlType::None;
    TouchSprite button;

private:
    std::optional<float> Claim(Vec2 world) const override;
    void Drive(Vec2 world, Output& output) override;
    void Show() override;
    void SetVisible(bool visible) override;
};

// A stick that takes any touch in its area of the screen that no button takes.
class TouchStick : public TouchControl {
public:
    NESTED_ENUM(Target, None, LeftStick, RightStick);

    void Bind(Fields& f) override;

    Target target = Target::LeftStick;
    TouchSprite ring;
    TouchSprite knob;
    Rect area{0, 0, 0.5f, 1};  // As shares of the screen.
    float knobRange = 10;      // How far the knob goes, which is full deflection.
    bool snapToTouch = true;   // The stick moves to where the finger lands, and back when it lifts.

private:
    std::optional<float> Claim(Vec2 world) const override;
    void OnGrabbed(Vec2 world) override;
    void Drive(Vec2 world, Output& output) override;
    void Show() override;
    void SetVisible(bool visible) override;

    Vec2 center;
    Vec2 deflection;
};
