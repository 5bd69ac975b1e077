/*
 * Leads from the title to a game for two, first through a notice and then through a submenu.
 * Closing the notice runs the continuation it was given, with which the title hides its own menu
 * and shows this one. The submenu creates its network objects each time it is enabled, opens one
 * of two room screens inside them, and destroys them in Return. While it is open it keeps the
 * title's controller hints off.
 */
#include "services/title/two_player_menu.h"

#include "core/game_numbers.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "services/title/title_screen.h"
#include "services/widgets/input_mode.h"
#include "ui/menus/menu_tools.h"

// Both components are registered under names that differ from their classes, so renaming a class
// must leave these strings alone.
[[maybe_unused]] static const bool noticeRegistered =
    ComponentType::Register("TipAnima", ComponentType::Of<SameNetworkNotice>());  // as stored
[[maybe_unused]] static const bool menuRegistered =
    ComponentType::Register("TwoPlayerBtn", ComponentType::Of<TwoPlayerMenu>());  // as stored

void SameNetworkNotice::Awake() {
    Find<Button>("ok")->onClick.Add(this, &SameNetworkNotice::OnHide);
    TextManager::AddUIRef("twoPlayerMode-sameNetwork", Find<Text>("t"));
    TextManager::AddUIRef("titleScreen-confirm", Find<Text>("ok/Text"));
}

void SameNetworkNotice::SetActive(std::function<void()> continuation) {
    Object().SetActive(true);
    callback = std::move(continuation);
}

void SameNetworkNotice::OnEnable() {
    noticeOpen = true;
    timer = 1;
}

void SameNetworkNotice::Update() {
    constexpr float perFrame = 0.02f;
    // Counts frames and not time: from 1 in steps of 0.02 it takes about 50 frames. The wait holds
    // back only the Confirm below; a click on the button closes the notice at once.
    timer -= perFrame;
    // The release is read here, while the submenu acts on a press of Confirm, so closing the
    // notice does not also choose an entry there.
    if (timer <= 0 && InputController::GetAnyDeviceButtonUp("Confirm")) OnHide();
}

void SameNetworkNotice::OnHide() {
    Object().SetActive(false);
    if (callback) callback();
}

void TwoPlayerMenu::Awake() {
    buttons = {Find<Button>("Createbtn/create"), Find<Button>("JoinBtn/join"), Find<Button>("ReturnBtn/return")};
    TextManager::AddUIRef("twoPlayerMode-creatRoom", buttons[0]->Find<Text>("Text"));  // as stored
    TextManager::AddUIRef("twoPlayerMode-joinRoom", buttons[1]->Find<Text>("Text"));
    TextManager::AddUIRef("twoPlayerMode-return", buttons[2]->Find<Text>("Text"));
    buttons[0]->onClick.Add(this, [this] { OpenRoomScreen("CreateRoom"); });
    buttons[1]->onClick.Add(this, [this] { OpenRoomScreen("JoinRoom"); });
    buttons[2]->onClick.Add(this, &TwoPlayerMenu::Return);
    sameDevice = Find<Text>("SameDevice/Text");
}

void TwoPlayerMenu::OnEnable() {
    currentIndex = 0;
    hadInput = false;
    ControllerIcon(false);
    InitTwoPlayer();
}

void TwoPlayerMenu::InitTwoPlayer() {
    socketManager = Instantiate("Network/SocketManager");
    gameRoom = Instantiate("Network/GameRoom", {.parent = Object().Parent()});
    // OpenRoomScreen uses gameRoom without a test, so the two buttons that lead there are disabled
    // when it could not be made. Return stays usable.
    for (size_t i : {0u, 1u}) buttons[i]->SetInteractable(gameRoom != nullptr);
}

// The parent has to carry the TitleScreen, as the result is not tested.
void TwoPlayerMenu::ControllerIcon(bool isOpen) { Object().Parent()->Get<TitleScreen>()->showControllerIcon = isOpen; }

void TwoPlayerMenu::OpenRoomScreen(std::string_view name) { gameRoom->Find(name)->SetActive(true); }

bool TwoPlayerMenu::IsRoomScreenOpen() const {
    return gameRoom && (gameRoom->Find("CreateRoom")->IsActive() || gameRoom->Find("JoinRoom")->IsActive());
}

void TwoPlayerMenu::Return() {
    Find("../TitleMenu")->SetActive(true);
    Object().SetActive(false);
    for (const Ref<SceneObject>& object : {socketManager, gameRoom}) {
        if (object) object->Destroy();
    }
}

void TwoPlayerMenu::Update() {
    // A player on a pad needs a second one for a friend; on the keys or the screen, any pad joins.
    const bool padInHand = Menus::PadInHand();
    // The text is registered again only when the answer changes. sameDeviceNamed forces the first
    // time, since namesSecondPad starts as false and would already match a player without a pad.
    if (padInHand != namesSecondPad || !sameDeviceNamed) {
        namesSecondPad = padInHand;
        sameDeviceNamed = true;
        TextManager::AddUIRef(padInHand ? "twoPlayerMode-sameDevice" : "twoPlayerMode-sameDeviceAnyPad", sameDevice);
    }
    const bool isController = DecideIsControllerOrTouchScreen::DecideIsController();
    const bool hasInput = isController && !IsRoomScreenOpen();
    // The exchange stores this frame's value even when nothing is handled. If a room screen closes
    // in frame 10, that frame only sets hadInput, and frame 11 is the first to react.
    if (std::exchange(hadInput, hasInput) && hasInput) ControllerHandle();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool isSelected = !isController || static_cast<int>(i) == currentIndex;
        buttons[i]->Find<Text>("Text")->color =
            isSelected ? GameNumbers::uiSelectedColor : GameNumbers::uiNotSelectedColor;
        buttons[i]->SetHighlighted(isController && isSelected);
    }
}

void TwoPlayerMenu::ControllerHandle() {
    if (InputController::GetAnyDeviceButtonDown("Confirm")) return buttons[static_cast<size_t>(currentIndex)]->Click();
    if (InputController::GetAnyDeviceButtonUp("Cancel")) return Return();
    if (const int step = PressedSideways()) {
        const int count = static_cast<int>(buttons.size());
        // Adding count keeps the sum from going negative: left from 0 gives (0 - 1 + 3) % 3 = 2,
        // and right from 2 gives 0.
        currentIndex = (currentIndex + step + count) % count;
        Sounds::PlayAudio("MenuMove", 1, true);
    }
}
