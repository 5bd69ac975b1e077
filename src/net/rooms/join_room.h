#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "input/cursor_selection.h"
#include "net/room_discovery.h"

class Button;
class InputField;
class Routine;
class SceneObject;
struct ServerInfoResponse;
class Text;
class Toggle;
class ToggleGroup;

// The guest's half of a room: the rooms that answer on the local network, with their mode, aim assist and ping; the
// chosen one's password; the waiting room with both names and the ready button. When the host starts, its saved game
// arrives and this device follows it into the first scene.
class JoinRoom : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // Merges one host's answer into the list.
    void OnFlushRoomInfo(const ServerInfoResponse& answer);
    void OnFlushUI();
    // Hides the rows, forgets the rooms and asks again: each room is listed anew as it answers.
    void FlushUINewList();
    // Moves the selection one row down (+1) or up (-1), round the ends.
    void SelectNextRoom(int direction);
    void Join();
    // Back from the waiting room to the list.
    void Return();
    void Ready();
    void StartGame();
    void Hide();
    void OnClientDisconnect();
    // The older message layer's road, which nothing opens.
    void RecStart();
    void OnReceiveRoomInformation(const std::string& text) { recRoomInfo.push_back(text); }

    Ref<SceneObject> listPanel, waitPanel, content, infoTips, connectWaitPanel, waitingTips, errorTips, passwordPanel;
    Ref<ToggleGroup> contentGroup;
    Ref<Button> RefreshBtn, joinBtn, quitBtn, returnBtn, readyBtn, help, passwordYes, passwordNo;
    Ref<InputField> addressField, passwordInput;
    Ref<Text> roomInfoTitle, hostName, clientName, passwordTipsWarning, passwordTips;
    ControllerCursorSelection horizontalController;

    std::vector<CreateRoomInfo> roomInfoList;
    int currentSelectIndex = 0;
    CreateRoomInfo currentSelectInfo;
    bool ifReady = false, ifStart = false, ifCanStart = false;
    std::vector<std::string> recRoomInfo;

private:
    void FindControls();
    void BindTexts();
    void BindButtons();
    Routine OnConnectServer();
    const CreateRoomInfo* FindRoom(int64_t roomId) const;
    void OpenPasswordEntry(const CreateRoomInfo& room, bool refused);
    // Says that the room is gone or full, or that the host runs another version of the game.
    void ShowConnectFailure(bool otherVersion = false);
    void ShowNames();
    void StepRoomList();
    void SetRowsOff();
    void HideRows();
    Ref<Toggle> ChosenRow() const;
    void ResetCursor();
    void Listen(bool on);
    void ListenForDisconnect(bool on);

    Ref<Text> readyText, joinText, quitText, returnText;
    // The guest has given the password that it typed, and waits for the host's answer.
    bool gavePassword = false;
};
