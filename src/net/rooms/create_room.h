#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "input/cursor_selection.h"
#include "net/records.h"
#include "net/room_discovery.h"

class Button;
class InputField;
class SceneObject;
class Text;

// The host's half of a room on the local network: choose the mode, the aim assist and a password, open the room, wait
// for a guest who is ready, and start. While the room is open this device is the host and answers discovery.
class CreateRoom : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The mode, aim and password buttons take the chosen look of the current value.
    void ChangeSelect();
    void ChangeAimSelect();
    void ChangeEncryptSelect();
    void CreateRoomInfo();
    void Create();
    void StartGame();
    // Dissolves the room and goes back to the choices.
    void Cancel();
    // Leaves the screen. A room that is open stays open.
    void Hide();
    // The older message layer's road, which nothing opens.
    void SendRoomInfo();
    void Receive2PReady();

    static inline ::CreateRoomInfo roomInfo;

    Ref<Button> pveBtn, pvpBtn, automaticAimClose, automaticAimOpen, automaticAimOpen2, encryptOpen, encryptClose;
    Ref<Button> createBtn, returnBtn, cancelBtn, startBtn, help;
    Ref<SceneObject> infoTips, createPanel, waitPanel, kickOut, passwordPanel, createRoomCode, disbandTheRoom;
    Ref<InputField> ipText, passwordInput;
    Ref<Text> roomText, hostName, clientName, waitStatus, passwordWarning, passwordTip;
    Ref<Button> passwordYes, passwordNo;
    ControllerCursorSelection controller;

    Model_Type model_Type = Model_Type::pvp;
    AutomaticAim automaticAim = AutomaticAim::close;
    Encrypt isEncrypt = Encrypt::close;
    bool ifStart = false;
    bool ifCreated = false, ifSend = false, if2PReady = false;

private:
    void FindControls();
    void BindTexts();
    void BindButtons();
    void SetMode(Model_Type mode);
    void SetAim(AutomaticAim aim);
    void OpenPasswordEntry();
    void SwitchPasswordOff();
    void ConfirmPassword();
    void KickGuest();
    void ShowWaitingRoom();
    // The labels of the choices, which the cursor walks while no room is open.
    std::vector<Ref<Button>> ChoiceButtons() const;
    void ResetCursor();

    Ref<Text> createText, startText, cancelText, returnText, pvpText, pveText, encryptOpenText, encryptCloseText;
    Ref<Text> automaticAimCloseText, automaticAimOpenText, automaticAimOpen2Text;
};
