/*
 * Collects the answers of hosts in roomInfoList, connects to the chosen one and follows it into
 * the level. OnFlushRoomInfo adds entries, FixedUpdate pings and ages them, and OnFlushUI draws
 * entry i in child i of content, whose toggle writes currentSelectIndex. Pressing Join copies the
 * entry into currentSelectInfo, and the later steps work from that copy, because the list goes on
 * changing. The outcome of a connection arrives afterwards, through Update when the client is up
 * or through OnClientDisconnect when it is not. Those two tell the stages apart by whether
 * connectWaitPanel is active, so showing or hiding that panel also changes what they do.
 */
#include "net/rooms/join_room.h"

#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/net/discovery.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/toggle.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/level_loading.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/cursor_selection.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "net/rooms/room_parts.h"
#include "net/udp/udp_message_layer.h"
#include "services/widgets/input_mode.h"

NET_SENDS(TransportObject, Ready, ());

REGISTER_COMPONENT(JoinRoom);

namespace {

// An entry leaves the list this long after the last answer of its room.
constexpr float entryLifetime = 3.0f;
// The list goes on ageing during this pause. An entry with 0.4 seconds left when Join is pressed
// is gone at the check afterwards, unless its room answers in between.
constexpr float connectPause = 1.0f;

}  // namespace

// The order matters: the two binding steps dereference the controls that FindControls stores.
void JoinRoom::Awake() {
    FindControls();
    BindTexts();
    BindButtons();
}

void JoinRoom::FindControls() {
    const SceneObject& self = Object();
    listPanel = self.Find("Window/ListPanel");
    waitPanel = self.Find("Window/WaitPanel");
    content = self.Find("Window/ListPanel/List/Viewport/Content");
    contentGroup = content->Get<ToggleGroup>();
    RefreshBtn = self.Find<Button>("Window/ListPanel/ListInfo/Refresh");
    joinBtn = self.Find<Button>("Window/ListPanel/Buttons/Join");
    quitBtn = self.Find<Button>("Window/ListPanel/Buttons/Quit");
    returnBtn = self.Find<Button>("Window/WaitPanel/Buttons/Return");
    readyBtn = self.Find<Button>("Window/WaitPanel/Buttons/Ready");
    help = self.Find<Button>("Window/Help");
    // The path climbs out of this object, so the tips must stay beside it in the scene.
    infoTips = self.Find("../InfoTips");
    addressField = self.Find<InputField>("Window/ListPanel/Address");
    roomInfoTitle = self.Find<Text>("Window/WaitPanel/Title");
    hostName = self.Find<Text>("Window/WaitPanel/Host/Name");
    clientName = self.Find<Text>("Window/WaitPanel/Guest/Name");
    connectWaitPanel = self.Find("ConnectWait");
    waitingTips = self.Find("ConnectWait/Window/InWait");
    errorTips = self.Find("ConnectWait/Window/Error");
    passwordPanel = self.Find("PasswordPanel");
    passwordInput = self.Find<InputField>("PasswordPanel/Window/Input");
    passwordYes = self.Find<Button>("PasswordPanel/Window/Yes");
    passwordNo = self.Find<Button>("PasswordPanel/Window/No");
    passwordTipsWarning = self.Find<Text>("PasswordPanel/Window/Warning");
    passwordTips = self.Find<Text>("PasswordPanel/Window/Tip");
    // The labels are reached through their buttons, so these four lines must follow the lookups
    // above.
    readyText = RoomScreens::LabelOf(readyBtn);
    joinText = RoomScreens::LabelOf(joinBtn);
    quitText = RoomScreens::LabelOf(quitBtn);
    returnText = RoomScreens::LabelOf(returnBtn);
}

// Ties each text key to the labels that show it; one key may serve several labels. Some of these
// texts, such as roomInfoTitle and the failure title, are also set directly by other methods when
// the situation changes.
void JoinRoom::BindTexts() {
    const SceneObject& self = Object();
    const auto bind = [&](std::string_view key, std::initializer_list<Ref<Text>> texts) {
        for (const Ref<Text>& text : texts) TextManager::AddUIRef(key, text.Get());
    };
    const auto at = [&](std::string_view path) { return self.Find<Text>(path); };
    bind("twoPlayerMode-connecting", {waitingTips->Find<Text>("Text")});
    bind("twoPlayerMode-connectionFailedTip", {errorTips->Find<Text>("Title")});
    bind("twoPlayerMode-confirm", {errorTips->Find<Text>("Yes/Text"), RoomScreens::LabelOf(passwordYes)});
    bind("twoPlayerMode-joinRoom", {at("Window/Title/Text")});
    bind("twoPlayerMode-roomName", {at("Window/ListPanel/Header/Name")});
    bind("twoPlayerMode-internetGamemode", {at("Window/ListPanel/Header/Mode")});
    bind("twoPlayerMode-assistspell", {at("Window/ListPanel/Header/Aim")});
    bind("twoPlayerMode-connectionSpeed", {at("Window/ListPanel/Header/Speed")});
    bind("twoPlayerMode-refresh", {RoomScreens::LabelOf(RefreshBtn)});
    bind("twoPlayerMode-hostPlayer", {at("Window/WaitPanel/Host/Label")});
    bind("twoPlayerMode-secondaryPlayer", {at("Window/WaitPanel/Guest/Label")});
    bind("twoPlayerMode-waitTitle", {roomInfoTitle});
    bind("twoPlayerMode-getReady", {readyText});
    bind("twoPlayerMode-joinroomButton", {joinText});
    bind("twoPlayerMode-return", {quitText, returnText});
    bind("twoPlayerMode-cancel", {RoomScreens::LabelOf(passwordNo)});
    bind("twoPlayerMode-EnterThePassword", {passwordTips});
}

void JoinRoom::BindButtons() {
    help->onClick.Add(this, [this] { infoTips->SetActive(true); });
    readyBtn->onClick.Add(this, &JoinRoom::Ready);
    joinBtn->onClick.Add(this, [this] {
        // The index is not corrected when the list shrinks. With an index of 2 and one room left,
        // the press does nothing instead of reading past the end.
        if (currentSelectIndex < 0 || currentSelectIndex >= std::ssize(roomInfoList)) return;
        // A copy and not a pointer: the entry may expire or move within the vector while the
        // connection is being made.
        currentSelectInfo = roomInfoList[static_cast<size_t>(currentSelectIndex)];
        StartRoutine(OnConnectServer());
    });
    quitBtn->onClick.Add(this, &JoinRoom::Hide);
    returnBtn->onClick.Add(this, &JoinRoom::Return);
    RefreshBtn->onClick.Add(this, &JoinRoom::FlushUINewList);
    errorTips->Find<Button>("Yes")->onClick.Add(this, &JoinRoom::Return);
    // The older message layer announces this device to the address typed here.
    addressField->onEndEdit.Add(this, [](const std::string& text) { UdpClient::Instance().ClientSendSelfIpTo(text); });
}

void JoinRoom::OnEnable() {
    SetRowsOff();
    joinBtn->SetInteractable(false);
    readyBtn->SetInteractable(true);
    returnBtn->SetInteractable(true);
    ifCanStart = false;

    RoomScreens::ListLabel(horizontalController.menuTextOpts, quitBtn, true);
    horizontalController.currentIndex = 0;
    // Draws the list as it stands, which hides rows left over from an earlier visit.
    OnFlushUI();
    if (const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance()) discovery->StartDiscovery();
    Listen(true);
    connectWaitPanel->SetActive(false);
    horizontalController.isQuit = false;
    RoomScreens::ShowHelpInLanguage(help);
}

// Undoes what OnEnable began. The pings are stopped while their entries still exist, since
// clearing the list drops the entries that hold them.
void JoinRoom::OnDisable() {
    for (CreateRoomInfo& room : roomInfoList) room.StopPing();
    roomInfoList.clear();
    if (const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance()) discovery->StopDiscovery();
    Listen(false);
}

void JoinRoom::Listen(bool on) {
    const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance();
    if (!discovery) return;
    // Removing first keeps a repeated Listen(true) from subscribing twice, which would handle each
    // answer two times.
    discovery->OnServerFound.Remove(this, &JoinRoom::OnFlushRoomInfo);
    if (on) discovery->OnServerFound.Add(this, &JoinRoom::OnFlushRoomInfo);
}

void JoinRoom::ListenForDisconnect(bool on) {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    if (!manager) return;
    // Join can run again after a refused password without this having been switched off in
    // between, so the old subscription is removed before the new one is added.
    manager->onClientDisconnect.Remove(this, &JoinRoom::OnClientDisconnect);
    if (on) manager->onClientDisconnect.Add(this, &JoinRoom::OnClientDisconnect);
}

// -- The list

void JoinRoom::OnFlushRoomInfo(const ServerInfoResponse& answer) {
    // The address is what identifies an entry here; an answer without one is filed under the empty
    // text.
    const std::string address = answer.url.value_or("");
    const auto known = std::ranges::find(roomInfoList, address, &CreateRoomInfo::roomAddress);
    if (known != roomInfoList.end()) {
        // The same room has answered again, so only its lifetime is renewed. Its row is not
        // redrawn, and the player's selection stays as it is.
        if (known->roomId == answer.roomId) {
            known->autoDeleteIn = entryLifetime;
            return;
        }
        // The same address with another id is a new room on the same host. The old entry goes and
        // the new one joins the end: A, B, C becomes A, C, B when B reopens.
        known->StopPing();
        roomInfoList.erase(known);
    }
    CreateRoomInfo& room = roomInfoList.emplace_back();
    room.autoDeleteIn = entryLifetime;
    room.roomAddress = address;
    room.automatic = answer.automatic;
    room.isEncrypt = answer.encrypt;
    room.model_Type = answer.gameMode;
    room.name = BattleServerManager::ShownName(answer.name);
    room.hasPassword = answer.hasPassword;
    room.password = answer.password;
    room.roomId = answer.roomId;
    OnFlushUI();
}

void JoinRoom::FixedUpdate() { StepRoomList(); }

// Measures each room's ping and counts its lifetime down. Answers set the lifetime back to 3
// seconds, so at steps of 0.02 seconds a room that falls silent leaves after about 150 steps.
void JoinRoom::StepRoomList() {
    for (size_t i = 0; i < roomInfoList.size(); ++i) {
        CreateRoomInfo& room = roomInfoList[i];
        // New entries arrive without a ping; it is started here so that the next line has one to
        // ask.
        if (!room.ping) room.StartPing();
        if (room.ping->IsDone()) {
            room.pingMs = room.ping->Milliseconds();
            // Writes into the one row instead of calling OnFlushUI, which would switch the toggles
            // off with each measurement.
            if (const Ref<SceneObject> row = content->Child(static_cast<int>(i)))
                row->Find<Text>("speed")->SetText(Format("{}ms", room.pingMs));
            // The next measurement starts as soon as one ends, so the figure keeps following the
            // connection.
            room.StartPing();
        }
        room.autoDeleteIn -= Time::Delta();
        if (room.autoDeleteIn <= 0) {
            room.StopPing();
            // Erasing shifts the later entries and leaves the reference above dangling, so the
            // rows are redrawn and the loop ends here. The entries after this one are aged again
            // from the next step on, and two that expire together leave in two steps.
            roomInfoList.erase(roomInfoList.begin() + static_cast<std::ptrdiff_t>(i));
            OnFlushUI();
            return;
        }
    }
}

// Rebuilds the rows from the list by position: entry i takes child i. Rows are reused and never
// destroyed; those beyond the end of the list stay hidden.
void JoinRoom::OnFlushUI() {
    HideRows();
    // Child 0 is both the first row and the pattern for the others, so content must hold at least
    // one child even when no room is known.
    const Ref<SceneObject> rowTemplate = content->Child(0);
    for (size_t i = 0; i < roomInfoList.size(); ++i) {
        const CreateRoomInfo& room = roomInfoList[i];
        const int position = static_cast<int>(i);
        // Positions rise by one, so at most one row is missing at a time. With one child and three
        // rooms, position 1 equals the count of 1 and adds a row, then position 2 equals the count
        // of 2 and adds another.
        if (position == content->ChildCount()) {
            const Ref<SceneObject> copy = Clone(*rowTemplate, {.parent = content.Get()});
            copy->SetLocalPosition(Vec3());
            copy->SetLocalScale(Vec3(1, 1, 1));
        }
        const Ref<SceneObject> row = content->Child(position);
        row->SetActive(true);
        row->Find<Text>("roomName")->SetText(room.name);
        row->Find<Text>("roomMode")
            ->SetText(
                TextManager::GetUIText(room.model_Type == Model_Type::pve ? "twoPlayerMode-PVE" : "twoPlayerMode-PVP"));
        row->Find<Text>("autoTrigger")
            ->SetText(room.automatic == AutomaticAim::close  ? "×"
                      : room.automatic == AutomaticAim::open ? "1"
                                                             : "2");
        row->Find<Text>("speed")->SetText(Format("{}ms", room.pingMs));
        const Ref<Toggle> toggle = row->Get<Toggle>();
        // The row is reused, so the handler of the previous rebuild is dropped; otherwise one more
        // would pile up with each redraw.
        toggle->onValueChanged.Clear();
        toggle->onValueChanged.Add(this, [this, position](bool on) {
            if (on) currentSelectIndex = position;
        });
    }
    // HideRows has just switched the toggles off. If the selection stood on the first entry it is
    // put back, so a lone room can be joined without being picked first.
    if (!ChosenRow() && !roomInfoList.empty() && currentSelectIndex == 0) content->Child(0)->Get<Toggle>()->SetOn(true);
    // Ready puts another text in this title; a redraw sets it back.
    roomInfoTitle->SetText(TextManager::GetUIText("twoPlayerMode-waitTitle"));
}

void JoinRoom::FlushUINewList() {
    HideRows();
    // Hidden rows come back only when a room is added, replaced or expires, and a room that goes on answering does none
    // of these: the list starts afresh and asks at once, so that each room that still answers is shown again as soon
    // as its answer arrives. Not while a room is being joined, whose entry the connection still looks for.
    if (!listPanel->IsActiveSelf() || connectWaitPanel->IsActiveSelf()) return;
    for (CreateRoomInfo& room : roomInfoList) room.StopPing();
    roomInfoList.clear();
    if (const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance()) discovery->StartDiscovery();
}

void JoinRoom::HideRows() {
    // A hidden row is no longer chosen.
    for (const Ref<SceneObject>& row : content->Children()) {
        // Silent, so the rows' handlers do not run in the middle of a redraw.
        row->Get<Toggle>()->SetOnSilently(false);
        row->SetActive(false);
    }
}

// A row counts as chosen only while it is both shown and on. Update relies on this to decide
// whether Join can be pressed.
Ref<Toggle> JoinRoom::ChosenRow() const {
    for (const Ref<SceneObject>& row : content->Children()) {
        if (row->IsActiveSelf() && row->Get<Toggle>()->IsOn()) return row->Get<Toggle>();
    }
    return nullptr;
}

// Unlike HideRows, this leaves the rows visible. The handlers ignore a toggle that goes off, so
// currentSelectIndex keeps its value, which SelectNextRoom then steps from.
void JoinRoom::SetRowsOff() {
    for (const Ref<SceneObject>& row : content->Children()) row->Get<Toggle>()->SetOn(false);
}

void JoinRoom::SelectNextRoom(int direction) {
    SetRowsOff();
    const int count = static_cast<int>(roomInfoList.size());
    if (count == 0) return;
    // Adding count keeps the sum from going below zero on a step up. With three rooms, index 0 and
    // -1 give 2 % 3 = 2, the last row; index 2 and +1 give 6 % 3 = 0, the first. An index left
    // over from a longer list also lands inside: two rooms, index 4 and +1 give 7 % 2 = 1.
    const int row = std::max(0, (count + direction + currentSelectIndex) % count);
    // The index is not stored here: the handler that OnFlushUI gave the row does it when the
    // toggle goes on.
    content->Child(row)->Get<Toggle>()->SetOn(true);
}

// The result points into roomInfoList and holds only until the list next changes, so use it at
// once and do not keep it across a co_await. Null means that the room is no longer listed.
const CreateRoomInfo* JoinRoom::FindRoom(int64_t roomId) const {
    const auto found = std::ranges::find(roomInfoList, roomId, &CreateRoomInfo::roomId);
    return found == roomInfoList.end() ? nullptr : &*found;
}

// -- Joining

Routine JoinRoom::OnConnectServer() {
    // While this panel is active a connection counts as being made: FlushUINewList leaves the list
    // alone, and OnClientDisconnect reports a failure instead of going back to the list.
    connectWaitPanel->SetActive(true);
    errorTips->SetActive(false);
    waitingTips->SetActive(true);
    co_await Seconds(connectPause);

    // Looked up afresh after the pause, by id, so a host that has meanwhile opened a different
    // room at the same address counts as a failure.
    const CreateRoomInfo* room = FindRoom(currentSelectInfo.roomId);
    if (!room) co_return ShowConnectFailure();
    if (room->isEncrypt == Encrypt::close) co_return Join();
    OpenPasswordEntry(*room, false);
}

void JoinRoom::OpenPasswordEntry(const CreateRoomInfo& room, bool refused) {
    passwordPanel->SetActive(true);
    passwordTipsWarning->SetText(refused ? TextManager::GetUIText("twoPlayerMode-PasswordError") : "");
    // Only a refused password is wiped; at a first attempt the field keeps what it held.
    if (refused) passwordInput->SetValue("");
    // The panel is shared by all the rooms, so the handlers of the previous opening must go, or
    // one press would also act for the earlier address.
    passwordYes->onClick.Clear();
    passwordNo->onClick.Clear();
    // The host knows the password and decides; the list holds none to compare with.
    passwordYes->onClick.Add(this, [this, address = room.roomAddress] {
        // The room may have expired while the password was being typed, so the address is looked
        // up at the press. The handler owns a copy of the address, because the entry itself may be
        // gone by then.
        const bool stillListed =
            std::ranges::find(roomInfoList, address, &CreateRoomInfo::roomAddress) != roomInfoList.end();
        stillListed ? Join() : ShowConnectFailure();
        passwordPanel->SetActive(false);
    });
    // Backing out closes both panels, and the list beneath can be used again.
    passwordNo->onClick.Add(this, [this] {
        passwordPanel->SetActive(false);
        waitingTips->SetActive(false);
        connectWaitPanel->SetActive(false);
    });
}

void JoinRoom::ShowConnectFailure(bool otherVersion) {
    const std::string_view why = otherVersion ? "twoPlayerMode-otherVersionTip" : "twoPlayerMode-connectionFailedTip";
    // One title serves both messages, so it is set each time; otherwise the text of an earlier
    // failure would remain.
    errorTips->Find<Text>("Title")->SetText(TextManager::GetUIText(why));
    errorTips->SetActive(true);
    waitingTips->SetActive(false);
}

void JoinRoom::Join() {
    listPanel->SetActive(false);
    waitPanel->SetActive(true);
    addressField->Object().SetActive(false);
    ifReady = false;

    // The labels must be replaced before ResetCursor, which selects the first of them.
    horizontalController.menuTextOpts = {readyText, returnText};
    ResetCursor();

    const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance();
    if (discovery) {
        // ShowNames compares the host's room id with this record to notice a connection to the
        // wrong room, so it is filled before the client starts.
        discovery->response = {.roomId = currentSelectInfo.roomId,
                               .url = currentSelectInfo.roomAddress,
                               .gameMode = currentSelectInfo.model_Type,
                               .automatic = currentSelectInfo.automatic,
                               .encrypt = currentSelectInfo.isEncrypt,
                               .name = currentSelectInfo.name};
    }
    if (const Ref<BattleServerManager> manager = BattleServerManager::Instance()) {
        // Remembered for OnClientDisconnect, which takes a refusal as a wrong password only if the
        // room asked for one.
        gavePassword = currentSelectInfo.isEncrypt == Encrypt::open;
        // The password and the address must be in place before StartClient.
        manager->password = passwordInput->Value();
        manager->networkAddress = currentSelectInfo.roomAddress;
        manager->StartClient();
    }
    // With no further answers the entries expire within about three seconds, so from here on the
    // waiting room depends on currentSelectInfo and not on the list.
    if (discovery) discovery->StopDiscovery();
    // The cast carries the bare number across, so AutomaticAim and AttackEnum must keep matching
    // values.
    GameDataManager::gameSettings.ifAttack = static_cast<AttackEnum>(currentSelectInfo.automatic);
    ListenForDisconnect(true);
}

// Sorts a lost connection by how far it had come. Once the guest was in the waiting room it simply
// goes back to the list; during connecting, a refused password is asked for again, and other
// causes show a message.
void JoinRoom::OnClientDisconnect() {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    const bool refused = manager && manager->LastFarewell() == NetFarewell::Refused;
    // Update hides this panel once the client is up, so a hidden panel means that the connection
    // had been made.
    if (!connectWaitPanel->IsActiveSelf()) return Return();
    if (refused && gavePassword) {
        // The host turned the password down: ask again over the list.
        const CreateRoomInfo room = currentSelectInfo;
        // Return comes first because it hides connectWaitPanel, which the next lines need shown.
        // It also restarts discovery, so the room can be listed again by the time the password is
        // confirmed.
        Return();
        connectWaitPanel->SetActive(true);
        waitingTips->SetActive(false);
        errorTips->SetActive(false);
        return OpenPasswordEntry(room, true);
    }
    if (manager && manager->LastFarewell() == NetFarewell::WrongVersion)
        Log::Warning("the host runs another version of the game, and turned this device away");
    // The failure panel stays until its Yes button calls Return, which brings back the list that
    // Join had hidden.
    ShowConnectFailure(manager && manager->LastFarewell() == NetFarewell::WrongVersion);
}

// Brings the screen back to the list from whatever stage it had reached: stops the client and
// restarts the discovery that Join stopped. Join becomes available again when Update finds a
// chosen row.
void JoinRoom::Return() {
    listPanel->SetActive(true);
    waitPanel->SetActive(false);
    connectWaitPanel->SetActive(false);
    ifReady = false;
    SetRowsOff();
    joinBtn->SetInteractable(false);
    readyBtn->SetInteractable(true);
    returnBtn->SetInteractable(true);
    addressField->Object().SetActive(false);

    horizontalController.menuTextOpts = {quitText};
    ResetCursor();

    if (const Ref<BattleServerManager> manager = BattleServerManager::Instance()) manager->StopClient();
    if (const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance()) discovery->StartDiscovery();
    if (const Ref<TransportObject> self = BattleServerManager::Self()) self->willGameStart.Clear();
}

void JoinRoom::Ready() {
    roomInfoTitle->SetText(TextManager::GetUIText("twoPlayerMode-waitForHostStart"));
    readyBtn->SetInteractable(false);
    returnBtn->SetInteractable(false);
    ifReady = true;
    const Ref<TransportObject> guest = BattleServerManager::Client();
    if (guest) Net::Ready(guest);
    // Both buttons have just been disabled, so their labels leave the cursor's options too.
    RoomScreens::ListLabel(horizontalController.menuTextOpts, readyBtn, false);
    RoomScreens::ListLabel(horizontalController.menuTextOpts, returnBtn, false);
    // Subscribed only now, so a guest who has not pressed Ready is not taken into the level by
    // this event.
    if (guest) guest->willGameStart.Add(this, &JoinRoom::StartGame);
}

void JoinRoom::StartGame() {
    RoomScreens::PrepareCoopStart();
    Roster::coopOn = true;
    // The mode comes from the copy made at the press of Join, since the list has usually emptied
    // by now. Modes other than pve load the PvP level.
    LoadLevel(currentSelectInfo.model_Type == Model_Type::pve ? "PlayerRoom" : "PvP");
    Object().SetActive(false);
    ifStart = true;
    // A disconnect during the game must no longer reach this screen, whose Return would stop the
    // client and start discovery.
    ListenForDisconnect(false);
}

void JoinRoom::Hide() {
    // StartGame sets ifStart, so the message layer is shut down only when the screen is left
    // without a game.
    if (!ifStart) UdpClient::Instance().ShutDown();
    Object().SetActive(false);
    horizontalController.menuTextOpts.clear();
    ListenForDisconnect(false);
}

void JoinRoom::RecStart() {
    if (!UdpClient::Instance().GetCurrentData(CMD_type::start, true)) return;
    Log::Info("start game");
    ifCanStart = true;
}

// -- Each frame

void JoinRoom::Update() {
    if (DecideIsControllerOrTouchScreen::DecideIsController()) {
        if (horizontalController.isQuit) returnBtn->onClick();
        horizontalController.ControllerHandle(true, false);
        const InputDevice& device = Input::ActiveDevice();
        int move = 0;
        if (device.WasPressed(ControlType::DirectionDown))
            move = 1;
        else if (device.WasPressed(ControlType::DirectionUp))
            move = -1;
        // Rows are numbered from the top, so down is +1.
        if (move != 0) {
            SelectNextRoom(move);
            Sounds::PlayAudio("MenuMove", 1, true);
        } else if (device.WasPressed(ControlType::Action3)) {
            RefreshBtn->onClick();
            Sounds::PlayAudio("MenuMove", 1, true);
        }
    }

    // The client is up: hiding the panel ends the connecting stage, and from the next frame
    // ShowNames fills in the waiting room.
    if (connectWaitPanel->IsActiveSelf() && BattleServerManager::IsClient()) {
        connectWaitPanel->SetActive(false);
    } else if (waitPanel->IsActive()) {
        ShowNames();
    }

    // Worked out anew each frame, so a row that expires or is hidden disables Join without any
    // other method having to see to it.
    joinBtn->SetInteractable(ChosenRow() != nullptr);
    // In the waiting room the button is inactive, and the Ready and Return labels set by Join are
    // left alone. Over the list, the label is offered to the cursor only while Join can be
    // pressed.
    if (joinBtn->Object().IsActive())
        RoomScreens::ListLabel(horizontalController.menuTextOpts, joinBtn, joinBtn->Interactable(), true);
}

void JoinRoom::ShowNames() {
    const Ref<TransportObject> host = BattleServerManager::Server();
    const Ref<TransportObject> guest = BattleServerManager::Client();
    const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance();
    const int64_t joined = discovery ? discovery->response.roomId : -1;
    // Leaves when the host turns out to run another room than the chosen one: chosen 7 and
    // reported 9 goes back to the list. A reported id of -1 is let through and compared again in
    // the next frame.
    if (host && guest && host->roomID != joined && host->roomID != -1) return Return();
    const std::string waiting = TextManager::GetUIText("twoPlayerMode-waitToJoin");
    // Either player may not be there yet, and the waiting text stands in for the missing name.
    hostName->SetText(host ? host->sdkName.Value() : waiting);
    clientName->SetText(guest ? guest->sdkName.Value() : waiting);
}

void JoinRoom::ResetCursor() {
    // Without a controller there is no cursor to place. With one, menuTextOpts must already hold
    // the new labels when this is called.
    if (!DecideIsControllerOrTouchScreen::DecideIsController()) return;
    horizontalController.currentIndex = 0;
    horizontalController.SelectOption(0);
}
