#pragma once

#include <array>
#include <functional>

#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/action_set.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"
#include "player/player.h"

class Animator;
class SceneObject;
class Sprite;
class SpriteRenderer;
class TouchButton;
class TouchStick;

// The actions that menus read directly, and the on-screen controls: where they are, whether they show, and each skill
// button's icon and cooldown. A button is hidden by moving it off the screen. While there are no controls, as before
// the InputController has woken, all calls about them do nothing.
class ActionsController : public InputActionSet {
public:
    // What the number on a button is.
    enum class CdValue { Seconds, Charges };

    static constexpr int buttonCount = 6;
    static constexpr Vec2 hiddenOffset{10000, 10000};

    static ActionsController& Instance();

    // -- Actions

    InputAction& Confirm = CreateAction("Confirm").Bind(ControlType::Button13);
    InputAction& Cancel = CreateAction("Cancel").Bind(ControlType::Menu);
    InputAction& Menu = CreateAction("Menu").Bind(ControlType::Menu);
    InputAction& Interact = CreateAction("Interact").Bind(ControlType::Button10);
    InputAction& Map = CreateAction("Map").Bind(ControlType::RightStickButton);
    InputAction& Skill0 = CreateAction("Skill0").Bind(ControlType::Action3);
    InputAction& Skill1 = CreateAction("Skill1").Bind(ControlType::Action1);
    InputAction& Skill2 = CreateAction("Skill2").Bind(ControlType::Action4);
    InputAction& Skill3 = CreateAction("Skill3").Bind(ControlType::Action2);
    InputAction& Skill4 = CreateAction("Skill4").Bind(ControlType::LeftBumper);
    InputAction& Skill5 = CreateAction("Skill5").Bind(ControlType::RightBumper);
    InputAction& LeftTrigger = CreateAction("LeftTrigger").Bind(ControlType::LeftTrigger);
    InputAction& RightTrigger = CreateAction("RightTrigger").Bind(ControlType::RightTrigger);
    InputAction& Horizontal = CreateAction("Horizontal").Bind(ControlType::LeftStickX);
    InputAction& Vertical = CreateAction("Vertical").Bind(ControlType::LeftStickY);
    InputAction& DPadLeft = CreateAction("DPadLeft").Bind(ControlType::DPadLeft);
    InputAction& DPadRight = CreateAction("DPadRight").Bind(ControlType::DPadRight);
    InputAction& DPadUp = CreateAction("DPadUp").Bind(ControlType::DPadUp);
    InputAction& DPadDown = CreateAction("DPadDown").Bind(ControlType::DPadDown);
    InputAction& LeftBumper = CreateAction("LeftBumper").Bind(ControlType::LeftBumper);
    InputAction& RightBumper = CreateAction("RightBumper").Bind(ControlType::RightBumper);
    InputAction& HorizontalArrow = CreateAction("HorizontalArrow")
                                       .Bind(ControlType::LeftStickX)
                                       .Bind(KeyCode::LeftArrow)
                                       .Bind(KeyCode::RightArrow);
    InputAction& VerticalArrow =
        CreateAction("VerticalArrow").Bind(ControlType::LeftStickY).Bind(KeyCode::DownArrow).Bind(KeyCode::UpArrow);

    bool AnyActionWasPressed() const;

    // -- The two modes. The keyboard counts as a controller.

    bool IsTouchMode() const { return currentDeviceClass != DeviceClass::Controller; }
    // Has two methods of an object called whenever the interface enters touch mode, and controller mode.
    template <class T, class Show, class Hide>
    void AddAction(T* owner, Show show, Hide hide) {
        showAction.Add(owner, show);
        hideAction.Add(owner, hide);
    }
    // Runs the one that suits the mode, once.
    void ShowAndHideAction(const std::function<void()>& show, const std::function<void()>& hide) const;

    DeviceClass currentDeviceClass = DeviceClass::Controller;
    Event<> showAction, hideAction;

    // -- Showing the controls. Nothing shows in controller mode.

    // Menus call it with false as they open, and with true as they close.
    void ShowUI(bool show);
    void ShowTouchStick() const;
    void HideTouchStick() const;
    // The buttons that have an arcana; all six; and none.
    void ShowSprite() const { PlaceButtons(false); }
    void ShowAllSprite() const { PlaceButtons(true); }
    void HideSprite() const;
    // The tutorial's stand-in for the first button, before there is an arcana on it.
    void IfShowInteract(bool show) const;

    bool showsTouchUI = true;
    Event<bool> OnTouchCallBack;  // Raised with true whenever the controls are shown.

    // -- What a button shows

    // No sprite, or the one named "Disabled", hides the button.
    void SetSprite(const Sprite* sprite, int slot);
    // Gives the first button its arcana's icon back, or else the speech bubble, or else the hand.
    void ShowSkill0Sprite(bool skill, bool talk = false, bool hand = false);
    // Rings the button if its arcana is signature or empowered.
    void SetSkillBGSprite(int slot, const Player::SkillState* skill) const;
    static constexpr bool SetSkillBGSprite(bool isSignature, bool isEmpowered) { return isSignature || isEmpowered; }
    void SetSkillBGInactive(int slot, bool inactive) const;
    // The labels that the spell book puts on the buttons: giving them the language's font, and setting one.
    void SkillTypeInit() const;
    void SetSkillTypeEnable(int slot, bool show, std::string_view text = {}) const;
    // The frame behind a skill button, which the touch spell book lights.
    Ref<SpriteRenderer> SkillBackground(int slot) const { return PictureOf(slot, "bg"); }
    // Tints the signature button.
    void flashing(Color color) const;
    // The text is the number as it should read, or empty for a button that is simply ready.
    void SetSkillCd(int slot, std::string_view text, CdValue kind = CdValue::Seconds, float maxTime = 0,
                    int maxCount = 0) const;
    // Each frame: a ripple on the buttons that were pressed.
    void PressSkill();

    static constexpr Color LowTransparencyColor{1, 1, 1, 0.5f};
    static constexpr Color skillBGInactiveColor{0.5f, 0.5f, 0.5f, 1};

    const Sprite* skill0Sprite = nullptr;
    bool ifCanShowMes = true;  // False while the first button shows the bubble or the hand.

    // -- Layouts. Sizes and fades are the editor's slider values: a fade of 10 is opaque.

    // While editing, the controls show their frames and work nothing.
    void SetDIY(bool editing);
    bool IsEditing() const { return isEditing; }
    void SetStickLook(float size, float fade) const;
    void SetButtonLook(int slot, float size, float fade) const;
    // Gives every control the size and fade of the layout in use, and the stick its place.
    void ApplySavedLayout() const;

    // -- The controls, as the InputController hands them over

    Ref<TouchStick> Stick() const;

    std::array<Ref<TouchButton>, buttonCount> skills;
    Ref<SceneObject> touchStick;
    Ref<TouchButton> interactBtn;
    const Sprite* talkSprite = nullptr;
    const Sprite* handSprite = nullptr;
    std::vector<const Sprite*> splitBg;  // The notches of a ring for 2 charges, 3, and so on.

private:
    ActionsController() = default;

    Ref<SceneObject> PartOf(int slot, std::string_view child) const;
    Ref<SpriteRenderer> PictureOf(int slot, std::string_view child) const;
    void SetPartShown(int slot, std::string_view child, bool shown) const;
    void SetIcon(int slot, const Sprite* sprite) const;
    void SetInteractIcon(const Sprite* sprite) const;
    void SetIconColor(int slot, Color color) const;
    void PlaceButtons(bool emptyOnesToo) const;
    void ShowCooldownMask(int slot, bool shown) const;
    void ShowChargeRing(int slot, int maxCount, float fill) const;
    void ChangeSplitScale(int slot) const;
    void ShowPress(int slot);

    std::array<std::vector<Ref<Animator>>, buttonCount> pressAnimator;
    bool isEditing = false;
};
