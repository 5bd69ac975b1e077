#pragma once

#include <memory>
#include <optional>

#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class InputDevice;
class LowerHUD;
class MyButton;
class Player;
class PlayerInput;
struct Rect;
class SceneObject;
class Sprite;
class Text;

// The root of the interface that is shown during play: money, notices, the touch buttons, and the local player's lower
// panel. It survives scene loads.
class GameUI : public Component {
public:
    static Ref<GameUI> Instance() { return instance; }

    // One at a time: a new notice replaces the last.
    static void BroadcastNoticeMessage(std::string text, float seconds);
    // Takes the notice down at once if it still shows that text.
    static void EndNotice(std::string_view text);
    // The words of the notice, as wide as they are, on a canvas drawn over the screen; nothing while none shows.
    static std::optional<Rect> NoticeArea();
    static void SetMoneyStatus(bool status) { moneyStatus = status; }
    static void UpdateWalletCount();

    // Empty for a player who is not the first of this device.
    static Ref<LowerHUD> ClaimLowerHUD(Player* player);
    // While a screen covers it (PlayInterface), it is shown or not once the last such screen has closed.
    static void ToggleLowerHud(bool show);
    // Hides the interface of play (panels, status bars, the corner buttons, the touch controls) while a scripted scene
    // plays, whatever device is taken up meanwhile; the next scene to load brings it back by itself.
    static void ShowHUD(bool show);
    static void RefreshCDUI();

    // The picture of the key or button that does an action ("Slot0" to "Slot5", "Overdrive", "EquipMenu", "Confirm",
    // "Cancel", "Interact", "Map") on that device. No device is the keyboard, and no action is "Confirm".
    static const Sprite* GetInputSprite(PlayerInput* device, std::string_view action);
    // A picture of the pad buttons' sheet ("GamepadButtonRed", "PSL1") or of the keys' sheet ("Escape", "M0") by its
    // name; an unknown key is the sheet's "KeyNotFound".
    static const Sprite* UIButtonIcons(std::string_view name);
    static const Sprite* KeyboardKeyIcons(std::string_view name);

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string&) override;

    // The skip button, which only the tutorial and the epilogue have; IfShowBack also does the options button.
    void IfShowBack(bool show);
    void IfShowJump(bool show);
    void TurnBtnConfig(bool show);
    void OnSkipTutorial();

    // Only a development build answers the developer keys; the game that players get never does.
    static bool developmentBuild;
    static inline bool moneyStatus = false;
    static inline Ref<LowerHUD> P1Hud;

    Ref<MyButton> btnBack;
    bool SwitchingLanguages = false;

private:
    void AskToSkip();
    static void HandleDeveloperShortcuts();
    void UpdateNotice();
    void SetNoticeText(std::string_view text);
    void ChangeGamePadHandle();

    static inline Ref<GameUI> instance;
    static inline std::string noticeText;
    static inline int noticeStopwatchID = noTimer;

    Ref<SceneObject> money;
    Ref<Text> goldText, platinumText, notice;
    Color noticeColor, noticeOutline;  // as the template dresses it
    // The device in hand, and the bar's player and the device that it reads, as the bar was last drawn for them.
    Ref<InputDevice> lastInputDevice, lastReadDevice;
    std::weak_ptr<PlayerInput> lastReader;
};
