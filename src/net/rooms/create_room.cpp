/*
 * Runs the host's screen for setting up a two-player room: choosing mode, aim assist and password,
 * waiting for a guest, and starting the game. Awake finds the controls and wires them once, and
 * OnEnable returns the screen to its choosing state. Create copies the choices into roomInfo, the
 * discovery answer and the server manager, then swaps the choice panel for the waiting panel. From
 * then on Update polls the guest's synchronised object to decide whether StartGame can be pressed,
 * while Cancel stops hosting and leads back to the choices. The controller's menu list is kept in
 * step with the buttons on show.
 */
#include "net/rooms/create_room.h"

#include "engine/base/data.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/cursor_selection.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "net/rooms/room_parts.h"
#include "net/udp/udp_message_layer.h"
#include "services/widgets/input_mode.h"

NET_SENDS(TransportObject, SetRunSeed, (uint64_t runSeed));

REGISTER_COMPONENT(CreateRoom);

namespace {

// A room's password is four characters, counted as the guest's keyboard counts them.
constexpr size_t passwordLength = 4;

// Counts UTF-16 units without converting the text. Continuation bytes (10xxxxxx) are skipped and
// each lead byte counts one, or two from 0xF0 up, where UTF-16 needs a surrogate pair. So "é" (C3
// A9) gives 1, an emoji (F0 9F 98 80) gives 2, and two such emoji already make a password of four.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

Ref<Button> ChildButton(const SceneObject& screen, std::string_view path) { return screen.Find<Button>(path); }

}  // namespace

// The order matters: BindTexts and BindButtons use the references that FindControls fills in.
void CreateRoom::Awake() {
    FindControls();
    BindTexts();
    BindButtons();
}

void CreateRoom::FindControls() {
    const SceneObject& self = Object();
    pveBtn = ChildButton(self, "Window/CreatePanel/Mode/Pve");
    pvpBtn = ChildButton(self, "Window/CreatePanel/Mode/Pvp");
    encryptOpen = ChildButton(self, "Window/CreatePanel/Encrypt/On");
    encryptClose = ChildButton(self, "Window/CreatePanel/Encrypt/Off");
    automaticAimClose = ChildButton(self, "Window/CreatePanel/Aim/Close");
    automaticAimOpen = ChildButton(self, "Window/CreatePanel/Aim/Open");
    automaticAimOpen2 = ChildButton(self, "Window/CreatePanel/Aim/Open2");
    createBtn = ChildButton(self, "Window/Buttons/Create");
    returnBtn = ChildButton(self, "Window/Buttons/Return");
    startBtn = ChildButton(self, "Window/Buttons/Start");
    cancelBtn = ChildButton(self, "Window/Buttons/Cancel");
    help = ChildButton(self, "Window/Help");
    // This one is looked up beside the screen, through its parent; the other paths lead to the
    // screen's own descendants.
    infoTips = self.Find("../InfoTips");
    createPanel = self.Find("Window/CreatePanel");
    waitPanel = self.Find("Window/WaitPanel");
    kickOut = self.Find("KickOut");
    passwordPanel = self.Find("PasswordPanel");
    createRoomCode = self.Find("CreateRoomCode");
    disbandTheRoom = self.Find("DisbandTheRoom");
    ipText = self.Find<InputField>("Window/CreatePanel/Name/Field");
    passwordInput = self.Find<InputField>("PasswordPanel/Window/Input");
    passwordYes = ChildButton(self, "PasswordPanel/Window/Yes");
    passwordNo = ChildButton(self, "PasswordPanel/Window/No");
    passwordWarning = self.Find<Text>("PasswordPanel/Window/Warning");
    passwordTip = self.Find<Text>("PasswordPanel/Window/Tip");
    roomText = self.Find<Text>("Window/WaitPanel/Room/Value");
    hostName = self.Find<Text>("Window/WaitPanel/Host/Name");
    clientName = self.Find<Text>("Window/WaitPanel/Guest/Name");
    waitStatus = self.Find<Text>("Window/WaitPanel/Status");

    using RoomScreens::LabelOf;
    // The labels come from the buttons found above, so these lines have to follow the button
    // lookups.
    createText = LabelOf(createBtn);
    startText = LabelOf(startBtn);
    cancelText = LabelOf(cancelBtn);
    returnText = LabelOf(returnBtn);
    pvpText = LabelOf(pvpBtn);
    pveText = LabelOf(pveBtn);
    encryptOpenText = LabelOf(encryptOpen);
    encryptCloseText = LabelOf(encryptClose);
    automaticAimCloseText = LabelOf(automaticAimClose);
    automaticAimOpenText = LabelOf(automaticAimOpen);
    automaticAimOpen2Text = LabelOf(automaticAimOpen2);
}

void CreateRoom::BindTexts() {
    const SceneObject& self = Object();
    // Ties one text key to one or more labels. Words that several dialogs share, such as confirm
    // and cancel, are bound in a single call.
    const auto bind = [&](std::string_view key, std::initializer_list<Ref<Text>> texts) {
        for (const Ref<Text>& text : texts) TextManager::AddUIRef(key, text.Get());
    };
    const auto at = [&](std::string_view path) { return self.Find<Text>(path); };
    bind("twoPlayerMode-creatRoom", {at("Window/Title/Text")});  // as stored
    bind("twoPlayerMode-roomName", {at("Window/CreatePanel/Name/Label"), at("Window/WaitPanel/Room/Label")});
    bind("twoPlayerMode-internetGamemode", {at("Window/CreatePanel/Mode/Label")});
    bind("twoPlayerMode-isEncrypted", {at("Window/CreatePanel/Encrypt/Label")});
    bind("twoPlayerMode-assistspell", {at("Window/CreatePanel/Aim/Label")});
    bind("twoPlayerMode-PVE", {pveText});
    bind("twoPlayerMode-PVP", {pvpText});
    bind("twoPlayerMode-passwordOn", {encryptOpenText});
    bind("twoPlayerMode-passwordOff", {encryptCloseText});
    bind("optionsMenu-traditionalSpell", {automaticAimCloseText});
    bind("optionsMenu-assistSpell1", {automaticAimOpenText});
    bind("optionsMenu-assistSpell2", {automaticAimOpen2Text});
    bind("twoPlayerMode-creatroomButton", {createText});  // as stored
    bind("twoPlayerMode-return", {returnText});
    bind("twoPlayerMode-hostPlayer", {at("Window/WaitPanel/Host/Label")});
    bind("twoPlayerMode-secondaryPlayer", {at("Window/WaitPanel/Guest/Label")});
    bind("twoPlayerMode-dissolveRoomButton", {cancelText});
    bind("twoPlayerMode-startButton", {startText});
    bind("twoPlayerMode-createAPasswordTitle", {at("CreateRoomCode/Window/Title")});
    bind("twoPlayerMode-EnterThePassword", {at("CreateRoomCode/Window/Input/Area/Placeholder"), passwordTip});
    bind("twoPlayerMode-confirm", {at("CreateRoomCode/Window/Yes/Text"), at("DisbandTheRoom/Window/Yes/Text"),
                                   at("KickOut/Window/Yes/Text"), RoomScreens::LabelOf(passwordYes)});
    bind("twoPlayerMode-cancel", {at("CreateRoomCode/Window/No/Text"), at("DisbandTheRoom/Window/No/Text"),
                                  at("KickOut/Window/No/Text"), RoomScreens::LabelOf(passwordNo)});
    bind("twoPlayerMode-dissolveRoomTip", {at("DisbandTheRoom/Window/Title")});
    bind("twoPlayerMode-kickoutTip", {at("KickOut/Window/Title")});
}

void CreateRoom::BindButtons() {
    pvpBtn->onClick.Add(this, [this] { SetMode(Model_Type::pvp); });
    pveBtn->onClick.Add(this, [this] { SetMode(Model_Type::pve); });
    help->onClick.Add(this, [this] { infoTips->SetActive(true); });
    automaticAimClose->onClick.Add(this, [this] { SetAim(AutomaticAim::close); });
    automaticAimOpen->onClick.Add(this, [this] { SetAim(AutomaticAim::open); });
    automaticAimOpen2->onClick.Add(this, [this] { SetAim(AutomaticAim::open2); });
    encryptOpen->onClick.Add(this, &CreateRoom::OpenPasswordEntry);
    encryptClose->onClick.Add(this, &CreateRoom::SwitchPasswordOff);
    returnBtn->onClick.Add(this, &CreateRoom::Hide);
    // With an empty name field the press does nothing, and the screen stays on its choices.
    createBtn->onClick.Add(this, [this] {
        if (!ipText->Value().empty()) Create();
    });
    startBtn->onClick.Add(this, &CreateRoom::StartGame);
    cancelBtn->onClick.Add(this, &CreateRoom::Cancel);
    kickOut->Find<Button>("Window/Yes")->onClick.Add(this, &CreateRoom::KickGuest);
    kickOut->Find<Button>("Window/No")->onClick.Add(this, [this] { kickOut->SetActive(false); });
    // The guest's name in the waiting panel doubles as a button. It opens the kick-out dialog only
    // while a guest's object exists, since the panel shows a waiting text in the same place before
    // that.
    clientName->Get<Button>()->onClick.Add(this, [this] {
        if (BattleServerManager::Client()) kickOut->SetActive(true);
    });
}

// Each showing starts from co-operative mode with no password and no room hosted. The aim choice
// is only drawn again, so it keeps its last value.
void CreateRoom::OnEnable() {
    SetMode(Model_Type::pve);
    ChangeAimSelect();
    SwitchPasswordOff();
    kickOut->SetActive(false);
    if (const Ref<BattleServerManager> manager = BattleServerManager::Instance())
        ipText->SetValue(manager->GetSelfName());
    Cancel();
    // A quit request left from an earlier showing would make Update press Return at once.
    controller.isQuit = false;
    RoomScreens::ShowHelpInLanguage(help);
}

// -- The choices

void CreateRoom::SetMode(Model_Type mode) {
    model_Type = mode;
    ChangeSelect();
}

void CreateRoom::SetAim(AutomaticAim aim) {
    automaticAim = aim;
    ChangeAimSelect();
}

void CreateRoom::ChangeSelect() {
    if (model_Type != Model_Type::pve && model_Type != Model_Type::pvp) return;
    RoomScreens::ShowChosen(pveBtn, model_Type == Model_Type::pve);
    RoomScreens::ShowChosen(pvpBtn, model_Type == Model_Type::pvp);
}

void CreateRoom::ChangeAimSelect() {
    // The range test relies on the declared order close, open, open2. A value outside it leaves
    // the highlights as they are.
    if (automaticAim < AutomaticAim::close || automaticAim > AutomaticAim::open2) return;
    RoomScreens::ShowChosen(automaticAimClose, automaticAim == AutomaticAim::close);
    RoomScreens::ShowChosen(automaticAimOpen, automaticAim == AutomaticAim::open);
    RoomScreens::ShowChosen(automaticAimOpen2, automaticAim == AutomaticAim::open2);
}

void CreateRoom::ChangeEncryptSelect() {
    if (isEncrypt != Encrypt::open && isEncrypt != Encrypt::close) return;
    RoomScreens::ShowChosen(encryptOpen, isEncrypt == Encrypt::open);
    RoomScreens::ShowChosen(encryptClose, isEncrypt == Encrypt::close);
}

// Opens the password dialog but leaves isEncrypt at `close`; only ConfirmPassword turns it on,
// once the text has the right length. If a password is already set, the press is ignored, so
// changing it means switching it off first.
void CreateRoom::OpenPasswordEntry() {
    if (isEncrypt == Encrypt::open) return;
    passwordInput->SetValue("");
    passwordPanel->SetActive(true);
    passwordWarning->SetText("");
    // Handlers are added at each opening. Without clearing them, a second opening would leave two
    // on the button, and one press would run ConfirmPassword twice.
    passwordYes->onClick.Clear();
    passwordNo->onClick.Clear();
    passwordYes->onClick.Add(this, &CreateRoom::ConfirmPassword);
    passwordNo->onClick.Add(this, [this] {
        passwordPanel->SetActive(false);
        SwitchPasswordOff();
    });
}

// A wrong length shows the warning and keeps the dialog open for another try: "abc" counts three
// and is refused. An accepted password stays in the input field, from which CreateRoomInfo reads
// it.
void CreateRoom::ConfirmPassword() {
    if (Utf16Length(passwordInput->Value()) != passwordLength) {
        passwordWarning->SetText(TextManager::GetUIText("twoPlayerMode-PasswordError"));
        return;
    }
    isEncrypt = Encrypt::open;
    ChangeEncryptSelect();
    passwordPanel->SetActive(false);
}

void CreateRoom::SwitchPasswordOff() {
    isEncrypt = Encrypt::close;
    ChangeEncryptSelect();
    // CreateRoomInfo copies this field whatever isEncrypt says, so an old password left here would
    // end up in the record of an open room.
    passwordInput->SetValue("");
}

// -- The room

void CreateRoom::CreateRoomInfo() {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    // Starts from a blank record, so that nothing of an earlier room survives. hasPassword follows
    // from isEncrypt, not from whether the field holds text.
    roomInfo = {};
    roomInfo.name = manager ? manager->GetSelfName() : "PLAYER";
    roomInfo.model_Type = model_Type;
    roomInfo.isEncrypt = isEncrypt;
    roomInfo.hasPassword = isEncrypt == Encrypt::open;
    roomInfo.password = passwordInput->Value();
    roomText->SetText(roomInfo.name);
}

void CreateRoom::Create() {
    startBtn->Object().SetActive(true);
    // Start is visible but off until ShowWaitingRoom finds a ready guest.
    startBtn->SetInteractable(false);
    cancelBtn->Object().SetActive(true);
    createBtn->Object().SetActive(false);
    returnBtn->Object().SetActive(false);
    waitPanel->SetActive(true);
    createPanel->SetActive(false);

    // The cast carries the number over unchanged, so AttackEnum's values have to match the order
    // of AutomaticAim: the third choice, open2, is stored as 2.
    GameDataManager::gameSettings.ifAttack = static_cast<AttackEnum>(automaticAim);
    // Must come before the two blocks below, which take the name and password from roomInfo.
    CreateRoomInfo();
    if (const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance()) {
        // A reference, so these lines write into the helper's own `response`. The password goes in
        // too, and ProcessRequest blanks it in the copy that it sends.
        ServerInfoResponse& answer = discovery->response;
        answer.automatic = automaticAim;
        answer.gameMode = model_Type;
        answer.encrypt = isEncrypt;
        answer.name = roomInfo.name;
        answer.hasPassword = roomInfo.hasPassword;
        answer.password = roomInfo.password;
        answer.roomId = static_cast<int64_t>(Time::Now());
    }
    if (const Ref<BattleServerManager> manager = BattleServerManager::Instance()) {
        // The host lets in only a guest who gives it.
        manager->password = roomInfo.hasPassword ? std::optional(roomInfo.password) : std::nullopt;
        manager->StartHost();
    }

    // While waiting, a controller can reach Cancel but none of the choices. Start joins the list
    // later, when the guest is ready. The cursor is reset last, once the list has its new
    // contents.
    RoomScreens::ListLabel(controller.menuTextOpts, cancelBtn, true);
    for (const Ref<Button>& button : ChoiceButtons()) RoomScreens::ListLabel(controller.menuTextOpts, button, false);
    ResetCursor();
}

void CreateRoom::KickGuest() {
    if (const Ref<BattleServerManager> manager = BattleServerManager::Instance()) manager->KickGuest();
    kickOut->SetActive(false);
}

// Serves both the Cancel button and OnEnable, so it also runs when no room has been opened. It
// undoes what Create did to the panels, buttons and menu list, and forgets how far the exchange
// with the guest had come.
void CreateRoom::Cancel() {
    startBtn->Object().SetActive(false);
    if (const Ref<BattleServerManager> manager = BattleServerManager::Instance()) manager->StopHost();
    cancelBtn->Object().SetActive(false);
    createBtn->Object().SetActive(true);
    returnBtn->Object().SetActive(true);
    waitPanel->SetActive(false);
    createPanel->SetActive(true);
    ifSend = if2PReady = ifCreated = false;

    for (const Ref<Button>& button : ChoiceButtons()) RoomScreens::ListLabel(controller.menuTextOpts, button, true);
    RoomScreens::ListLabel(controller.menuTextOpts, startBtn, false);
    RoomScreens::ListLabel(controller.menuTextOpts, cancelBtn, false);
    ResetCursor();
    // Leaving a room drops its password, so the next one has to be given its own.
    SwitchPasswordOff();
}

void CreateRoom::Hide() {
    Object().SetActive(false);
    // The older message layer is shut down only when no game was started from here; StartGame sets
    // ifStart so that the layer stays up for the game.
    if (!ifStart) UdpServer::Instance().ShutDown();
    controller.menuTextOpts.clear();
}

// Stops the search for guests, then prepares the co-op start before anything is sent. The seed
// goes out ahead of the game data, and the level load is handed to SendGameData as a callback
// instead of being run here. The callback holds its own copy of firstScene, so it doesn't depend
// on this call's locals.
void CreateRoom::StartGame() {
    if (const Ref<DiscoveryHelper> discovery = DiscoveryHelper::Instance()) discovery->StopDiscovery();
    RoomScreens::PrepareCoopStart();
    ifStart = true;
    Object().SetActive(false);
    Roster::coopOn = true;
    const std::string firstScene = model_Type == Model_Type::pve ? "PlayerRoom" : "PvP";
    // The guest's scenes deal from the host's run from the first.
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetRunSeed(self, Random::RunSeed());
    GameDataManager::gameData.SendGameData([firstScene] { LoadLevel(firstScene); });
}

// Does nothing until the older layer reports a second player. The enums travel as their numbers: a
// co-operative room without a password gives model_Type 1, isEncrypt 1 and hasPassword false,
// since pvp and `open` come first in their enums.
void CreateRoom::SendRoomInfo() {
    if (!UdpServer::Instance().if2PRec) return;
    CreateRoomInfo();
    // The room as the older layer tells it; its password never leaves this device.
    const Data room = Data::Map({{"name", roomInfo.name},
                                 {"model_Type", static_cast<int>(roomInfo.model_Type)},
                                 {"isEncrypt", static_cast<int>(roomInfo.isEncrypt)},
                                 {"hasPassword", roomInfo.hasPassword}});
    UdpServer::Instance().ServerSend(CMD_type::room, room.Json(), false);
    ifSend = true;
}

// Once seen, readiness stays noted in if2PReady until Cancel clears it; a call that finds no
// message leaves it alone.
void CreateRoom::Receive2PReady() {
    if (UdpServer::Instance().GetCurrentData(CMD_type::ready, true)) if2PReady = true;
}

// -- Each frame

void CreateRoom::Update() {
    if (DecideIsControllerOrTouchScreen::DecideIsController()) {
        // A quit from the controller runs the handlers of the Return button, so it ends in Hide
        // just as a press does.
        if (controller.isQuit) returnBtn->onClick();
        controller.ControllerHandle(true, true);
    }
    if (!waitPanel->IsActive()) return;
    ShowWaitingRoom();
}

// Everything is read afresh each frame, so a guest who leaves or is no longer ready turns Start
// off again. With no guest, the name shows the waiting text and the status is blank. A guest who
// has joined but isn't ready shows a name and the waiting status, and a ready one also enables
// Start and adds it to the controller's list.
void CreateRoom::ShowWaitingRoom() {
    const Ref<TransportObject> guest = BattleServerManager::Client();
    const bool guestIsReady = guest && guest->IsReady;
    startBtn->SetInteractable(guestIsReady);
    RoomScreens::ListLabel(controller.menuTextOpts, startBtn, guestIsReady);

    const std::string waiting = TextManager::GetUIText("twoPlayerMode-waitToJoin");
    const Ref<TransportObject> host = BattleServerManager::Server();
    hostName->SetText(host ? host->sdkName.Value() : waiting);
    clientName->SetText(guest ? guest->sdkName.Value() : waiting);
    // Begin stays off until the guest is ready, and the host is told why.
    const char* status = guestIsReady ? "twoPlayerMode-guestIsReady" : "twoPlayerMode-waitForGuestReady";
    waitStatus->SetText(guest ? TextManager::GetUIText(status) : "");
}

// The buttons that belong to the choosing state, Create and Return included. Create takes them out
// of the controller's list and Cancel puts them back. Start and Cancel are left out because they
// belong to the waiting state and are listed separately.
std::vector<Ref<Button>> CreateRoom::ChoiceButtons() const {
    return {pveBtn,    pvpBtn,   encryptOpen, encryptClose, automaticAimClose, automaticAimOpen, automaticAimOpen2,
            createBtn, returnBtn};
}

// Called after the menu list changes, since the old index could point at another entry or past the
// end.
void CreateRoom::ResetCursor() {
    if (!DecideIsControllerOrTouchScreen::DecideIsController()) return;
    controller.currentIndex = 0;
    controller.SelectOption(0);
}
