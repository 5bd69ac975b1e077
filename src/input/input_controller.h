#pragma once

#include <array>

#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class Fields;
class InputDevice;
class Player;
class PlayerInput;
class SceneObject;
class Sprite;
class TouchButton;

// Ties the devices to the game: hands players their input, lets a second player join on a gamepad of its own, pauses
// when a pad is pulled, and switches the interface between touch mode and controller mode. Its object carries the
// on-screen controls, which ActionsController runs.
class InputController : public Component {
public:
    using Device = Shared<PlayerInput>;

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Both give nothing when the device is taken.
    static Device ClaimInputDevice(Player* player);
    static Device ClaimInputDevice(const Device& givenDevice);
    // A new view that reads that device alone, claimed whoever read it last: for a player who joins on a pad of its
    // own. Not by ClaimInputDevice, whose test of the claimed views would refuse a pad that another view reads, or move
    // the first player onto it.
    static Device ClaimOwnDevice(InputDevice& device);
    static void ReleaseInputDevice(const Device& givenDevice);

    // A view of the device on which the button went down, or up, in this frame; otherwise nothing.
    static Device GetAnyDeviceButtonDown(std::string_view buttonName);
    static Device GetAnyDeviceButtonUp(std::string_view buttonName);
    static Device GetAnyDeviceButton(std::string_view buttonName);

    // What the menus read: the device of the player who opened the menu that is open, or else the one used last.
    static InputDevice& MenuDevice();
    // Until FreeMenus, the menus answer only that player, so that a partner's pad does not steer them.
    static void HoldMenus(const Device& holder) { menuHolder = holder; }
    static void FreeMenus() { menuHolder = nullptr; }
    static bool MenusHeldBy(const PlayerInput* device) { return menuHolder && menuHolder.get() == device; }

    // Where a second player may join on this machine, by pressing Start on a gamepad that the first does not use.
    static bool SecondPlayerJoinsIn(std::string_view scene);
    // The player whose own gamepad was unplugged, and who waits for one; none.
    static Player* PlayerWaitingForPad();

    // Closes the panels that belong to one of the two modes; tells whether one was open.
    static bool ResetUI();
    // Hands the saved key bindings and the mouse-aim setting to the keyboard.
    static void ApplyKeyBindings();

    static inline std::vector<Device> claimedInputDevices;
    static inline Device menuHolder;
    // A pad whose Start is held to join; nobody reads it meanwhile.
    static inline Ref<InputDevice> joiningPad;
    static constexpr float joinHoldSeconds = 1;
    static inline Ref<SceneObject> touchStick;

private:
    void HandOverControls();
    void EnterControllerMode();
    void EnterTouchMode();
    void OnClickTouch();
    void OnDeviceAttached(InputDevice& device);
    void OnDeviceDetached(InputDevice& device);
    void OnActiveDeviceChanged(InputDevice& device);
    void LetSecondPlayerJoin();
    void JoinOnPad();
    void TakeUpJoiningPad();
    void RemindHowToJoin();

    std::array<Ref<TouchButton>, 6> skills;
    Ref<TouchButton> interactBtn;
    const Sprite* talkSprite = nullptr;
    const Sprite* handSprite = nullptr;
    std::vector<const Sprite*> splitBg;
    Ref<Button> clickTouch;  // Shown in controller mode; it brings the touch controls back.
    bool ifClickTouch = false;
    float joiningHeld = 0;
    std::string remindedIn;  // The scene where the players were last told how a second joins.
};
