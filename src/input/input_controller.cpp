#include "input/input_controller.h"

#include <span>

#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/input/pointer.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/widget.h"
#include "game/flow/party.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/level_route.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "input/actions_controller.h"
#include "input/layout_editor.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "services/start/loading_screen.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/store_view.h"
#include "ui/menus/menu_tools.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"
#include "ui/room/relic_chest_touch.h"
#include "ui/room/wardrobe_touch.h"
#include "ui/spellbook/loadout_ui.h"
#include "ui/spellbook/spell_book_touch.h"

REGISTER_COMPONENT(InputController);
START_UP_OBJECT(Core, 10, "InputController", "Assets/Templates/InputController.template");

namespace {

// What each saved key binding presses on the keyboard device.
constexpr std::pair<std::string_view, ControlType> boundControls[] = {
    {"MoveUp", ControlType::LeftStickUp},     {"MoveDown", ControlType::LeftStickDown},
    {"MoveLeft", ControlType::LeftStickLeft}, {"MoveRight", ControlType::LeftStickRight},
    {"Skill0", ControlType::Action3},         {"Skill1", ControlType::Action1},
    {"Skill2", ControlType::Action4},         {"Skill3", ControlType::Action2},
    {"Skill4", ControlType::LeftBumper},      {"Skill5", ControlType::RightBumper},
    {"Interact", ControlType::Button10},      {"LeftTrigger", ControlType::LeftTrigger},
    {"Map", ControlType::RightStickButton},
};

bool IsClaimed(const InputDevice& device) {
    return std::ranges::any_of(InputController::claimedInputDevices,
                               [&](const auto& claimed) { return &claimed->InputDev() == &device; });
}

InputController::Device FindPresser(std::string_view buttonName, bool (PlayerInput::*test)(std::string_view)) {
    PlayerInput probe;
    return (probe.*test)(buttonName) ? InputController::Device::Make(probe) : nullptr;
}

// Whether the keys and the mouse are working a menu, not a player.
bool IsInMenu() {
    const std::vector<Player*> players = Roster::LivePlayers();
    const auto isHeld = [](const Player* player) { return player->IsInState("Paused"); };
    return TimeScaleController::paused || Roster::AllPlayersDead() || std::ranges::all_of(players, isHeld);
}

}  // namespace

void InputController::Bind(Fields& f) {
    f("skills", skills)("interactBtn", interactBtn)("clickTouch", clickTouch);
    f("talkSprite", talkSprite)("handSprite", handSprite)("splitBg", splitBg);
}

void InputController::Awake() {
    claimedInputDevices.clear();
    Input::deviceAttached.Add(this, &InputController::OnDeviceAttached);
    Input::deviceDetached.Add(this, &InputController::OnDeviceDetached);
    // Ahead of the screens, which close themselves on the same news.
    Input::activeDeviceChanged.Add(this, &InputController::OnActiveDeviceChanged);
    ApplyKeyBindings();
    Keyboard::SetMenuTest(IsInMenu);
    PlayerInput::lockControllerAim = GameDataManager::gameSettings.lockControllerAim;

    touchStick = Find("TouchManager/TouchStick");
    HandOverControls();
    clickTouch->onClick.Add(this, &InputController::OnClickTouch);
    // Away from a touch screen, its button brings the controls on the screen.
    clickTouch->Object().SetActive(!ActionsController::Instance().IsTouchMode());
}

void InputController::HandOverControls() {
    ActionsController& actions = ActionsController::Instance();
    actions.skills = skills;
    actions.interactBtn = interactBtn;
    actions.touchStick = touchStick;
    actions.talkSprite = talkSprite;
    actions.handSprite = handSprite;
    actions.splitBg = splitBg;
    // A phone starts with the controls on its screen; a desktop with the keys in hand, and its controls show only
    // once a finger touches it.
    actions.currentDeviceClass = Platform::IsMobile() ? DeviceClass::TouchScreen : DeviceClass::Controller;
    actions.AddAction(
        this, [] { ActionsController::Instance().ShowUI(true); }, [] { ActionsController::Instance().ShowUI(false); });
    actions.ApplySavedLayout();
    actions.IfShowInteract(false);
    actions.HideSprite();
}

void InputController::OnDestroy() {
    Input::deviceAttached.RemoveAll(this);
    Input::deviceDetached.RemoveAll(this);
    Input::activeDeviceChanged.RemoveAll(this);
    claimedInputDevices.clear();
}

void InputController::ApplyKeyBindings() {
    const InputSettings& settings = GameDataManager::gameSettings.inputSettings;
    std::vector<Keyboard::Binding> bindings;
    for (const auto& [action, control] : boundControls) {
        if (const KeyCode* key = settings.inputKeyDict.Find(action)) bindings.push_back({*key, control});
    }
    Keyboard::SetBindings(std::move(bindings));
    PlayerInput::allowMouseAim = settings.useMouseAim;
}

void InputController::Update() {
    ActionsController& actions = ActionsController::Instance();
    actions.PressSkill();
    LetSecondPlayerJoin();
    RemindHowToJoin();
    // A finger that lands anywhere, on a control or not, takes the interface up for touch.
    const auto pointers = Input::Pointers();
    if (!actions.IsTouchMode() && std::ranges::any_of(pointers, [](const Pointer& pointer) {
            return !pointer.IsMouse() && pointer.contact.WasPressed();
        })) {
        Input::SetActiveDevice(Input::TouchDevice());
        EnterTouchMode();
        clickTouch->Object().SetActive(false);
    }
    for (const InputDevice* device : Input::DevicesUsedThisFrame()) {
        // The mode is the first player's: a partner's own pad leaves a touch player's controls and screens be.
        if (PlayerInput::IsHeldByAnother(*device, nullptr) || device == joiningPad) continue;
        if (device->Class() == DeviceClass::Controller) {
            if (actions.IsTouchMode()) EnterControllerMode();
        } else if (!actions.IsTouchMode() || ifClickTouch) {
            EnterTouchMode();
            clickTouch->Object().SetActive(false);
            ifClickTouch = false;
        }
    }
}

void InputController::EnterControllerMode() {
    ActionsController& actions = ActionsController::Instance();
    ResetUI();
    actions.currentDeviceClass = DeviceClass::Controller;
    actions.hideAction();
    clickTouch->Object().SetActive(!Menus::CornerButtonsPutAway());
}

// The screens that a finger works stay open: the touch that opened one may be the first of the machine.
void InputController::EnterTouchMode() {
    ActionsController& actions = ActionsController::Instance();
    actions.currentDeviceClass = DeviceClass::TouchScreen;
    DialogManager::RefreshForDevice();
    actions.showAction();
}

void InputController::OnClickTouch() {
    Input::SetActiveDevice(Input::TouchDevice());
    EnterTouchMode();
    ifClickTouch = true;
}

bool InputController::ResetUI() {
    // An open dialog box stays, or the one talking would be left waiting; it redraws its buttons for the new mode.
    DialogManager::RefreshForDevice();
    bool closed = false;
    const auto close = [&](const auto& screen) {
        if (!screen || !screen->isActive) return;
        screen->Deactivate();
        closed = true;
    };
    if (GameUI::P1Hud) {
        closed = GameUI::P1Hud->TouchMesOpen();
        GameUI::P1Hud->SetClose();
    }
    close(LoadoutUI::Instance());
    close(SpellBookTouchUI::Instance());
    close(RelicChestTouchUI::Instance());
    close(WardrobeTouchUI::Instance());
    // The editor works by touch alone, and away from it the controls that it arranges go: it goes back to the
    // options, which the new device works, as leaving it by that device's menu button does.
    if (DIYKeyMenu::IsOpen()) {
        DIYKeyMenu::Instance()->Back();
        closed = true;
    }
    return closed;
}

// Taking up the keys or a pad closes the touch screens, and the press that did so is spent on that: were it to go on
// to the player as the screen lets go, it would cast whatever arcana that button holds.
void InputController::OnActiveDeviceChanged(InputDevice& device) {
    if (device.Class() != DeviceClass::Controller || !ActionsController::Instance().IsTouchMode()) return;
    if (PlayerInput::IsHeldByAnother(device, nullptr) || &device == joiningPad) return;
    if (ResetUI()) device.HoldOffPresses();
}

InputDevice& InputController::MenuDevice() { return menuHolder ? menuHolder->InputDev() : Input::ActiveDevice(); }

bool InputController::SecondPlayerJoinsIn(std::string_view scene) {
    // The versus lobby too, for a duel on one device; not its arena, whose rounds bring both players back themselves.
    return Contains(scene, "PlayerRoom") || Contains(scene, "Hub") || scene == "PvP";
}

Player* InputController::PlayerWaitingForPad() {
    // Asked twice a frame: the players are read where they are kept.
    for (Player* player : Roster::activePlayers) {
        if (player && player->inputDevice && player->inputDevice->WaitsForPad()) return player;
    }
    return nullptr;
}

// Holding Start for a second on a gamepad that the first player does not use brings in a second player with that pad;
// a shorter press is the first player taking up the pad and asking for the menu. Meanwhile nobody reads the pad, so
// that the press neither pauses nor casts. This runs ahead of the players' reads.
void InputController::LetSecondPlayerJoin() {
    if (joiningPad && !joiningPad->IsHeld(ControlType::Start)) return TakeUpJoiningPad();
    if (joiningPad) {
        joiningHeld += Time::UnscaledDelta();
        if (joiningHeld >= joinHoldSeconds) JoinOnPad();
        return;
    }
    if (BattleServerManager::IsNetworked() || LoadingScreen::loading || TimeScaleController::paused) return;
    if (Roster::activePlayers.size() != 1 || !SecondPlayerJoinsIn(LevelRoute::currentLevelName)) return;
    const Ref<Player> first = Roster::activePlayers.front();
    if (!first || !first->inputDevice || !first->isStarted) return;
    for (InputDevice* device : Input::DevicesUsedThisFrame()) {
        const bool isPad = device->Class() == DeviceClass::Controller && device != &Input::KeyboardDevice();
        if (!isPad || device == first->inputDevice->LastDevice() || !device->WasPressed(ControlType::Start)) continue;
        joiningPad = device;
        joiningHeld = 0;
        return;
    }
}

void InputController::JoinOnPad() {
    InputDevice& pad = *joiningPad;
    joiningPad = nullptr;
    pad.HoldOffPresses();
    const Ref<Player> first = Roster::activePlayers.empty() ? nullptr : Roster::activePlayers.front();
    Player& joiner = Party::Join(&pad);
    joiner.EnsureStarted();
    if (first) Party::PlaceBeside(joiner, *first);
    Sounds::PlayAudio("Equip");
    Log::Info("a second player joins on {}", pad.Name());
}

void InputController::TakeUpJoiningPad() {
    InputDevice* pad = joiningPad;
    joiningPad = nullptr;
    const Ref<Player> first = Roster::activePlayers.empty() ? nullptr : Roster::activePlayers.front();
    if (!pad || !first || !first->inputDevice || Roster::activePlayers.size() != 1) return;
    first->inputDevice->TakeUpPad(*pad);
    HoldMenus(first->inputDevice);
    GameController::pauseQueued = true;
}

// Once a visit to the plaza, and again when a pad is plugged in there, a player alone is told how a friend joins. The
// hint goes once a friend has joined, and while a dialog holds the screen, as the knights' welcome at the gate, whose
// speakers it would hang over: it is told again once the dialog has closed.
// A player on a pad is told of a second one; on the keys or the screen, any pad joins.
void InputController::RemindHowToJoin() {
    const std::string& scene = LevelRoute::currentLevelName;
    if (scene != "Hub") return remindedIn.clear();
    const bool alone = Roster::activePlayers.size() == 1 && Roster::activePlayers.front();
    const Ref<Player> first = alone ? Roster::activePlayers.front() : nullptr;
    const InputDevice* held = first && first->inputDevice ? first->inputDevice->LastDevice() : nullptr;
    const bool onPad = held && held->Class() == DeviceClass::Controller && held != &Input::KeyboardDevice();
    const std::string_view hint = onPad ? "twoPlayers-joinHint" : "twoPlayers-joinHintAnyPad";
    // Nor over a store's cards, which a shopper among its stands reads at the top of the screen.
    constexpr float storeNearness = 3.5f;
    const Vec2 shopper = alone ? Roster::activePlayers.front()->Position() : Vec2::Zero;
    const bool shopping = alone && !StoreView::StoreAround(std::span(&shopper, 1), storeNearness).empty();
    if (!alone || DialogManager::IsActive() || shopping) {
        const bool toldOfASecond = GlobalDialog::Withdraw("twoPlayers-joinHint");
        const bool toldOfAny = GlobalDialog::Withdraw("twoPlayers-joinHintAnyPad");
        if ((toldOfASecond || toldOfAny) && alone) remindedIn.clear();
        return;
    }
    if (scene == remindedIn || BattleServerManager::IsNetworked() || LoadingScreen::loading) return;
    remindedIn = scene;
    GlobalDialog::Display(hint, 6, true);
}

InputController::Device InputController::ClaimInputDevice(Player* player) {
    for (InputDevice* device : Input::Devices()) {
        if (!IsClaimed(*device)) return claimedInputDevices.emplace_back(Device::Make(*device, player));
    }
    return nullptr;
}

InputController::Device InputController::ClaimInputDevice(const Device& givenDevice) {
    return IsClaimed(givenDevice->InputDev()) ? nullptr : claimedInputDevices.emplace_back(givenDevice);
}

InputController::Device InputController::ClaimOwnDevice(InputDevice& device) {
    const Device own = Device::Make();
    own->HoldOwnDevice(device);
    AddUnique(claimedInputDevices, own);
    return own;
}

void InputController::ReleaseInputDevice(const Device& givenDevice) { RemoveFirst(claimedInputDevices, givenDevice); }

InputController::Device InputController::GetAnyDeviceButtonDown(std::string_view buttonName) {
    return FindPresser(buttonName, &PlayerInput::GetButtonDown);
}

InputController::Device InputController::GetAnyDeviceButtonUp(std::string_view buttonName) {
    return FindPresser(buttonName, &PlayerInput::GetButtonUp);
}

InputController::Device InputController::GetAnyDeviceButton(std::string_view buttonName) {
    return FindPresser(buttonName, &PlayerInput::GetButton);
}

// A player who waits for its pad takes up the new one first.
void InputController::OnDeviceAttached(InputDevice& device) {
    remindedIn.clear();
    if (Player* waiting = PlayerWaitingForPad()) {
        waiting->inputDevice->TakeUpPad(device);
        if (waiting->inputDevice->HoldsOwnDevice()) waiting->inputDevice->HoldOwnDevice(device);
        return;
    }
    for (Player* player : Roster::LivePlayers()) {
        if (player->inputDevice) continue;
        player->inputDevice = ClaimInputDevice(player);
        return;
    }
}

void InputController::OnDeviceDetached(InputDevice& device) {
    const std::vector<Player*> players = Roster::LivePlayers();
    // With two players on this machine, the one whose pad it was waits for it alone, and the notice asks for it. The
    // other stays on what it used: were the lost pad the one used last, the keys would take over in its stead, and
    // that player's prompts would turn to key caps while it holds a pad.
    if (players.size() > 1) {
        for (Player* player : players) {
            if (!player->inputDevice || player->inputDevice->LastDevice() != &device) continue;
            player->inputDevice->WaitForPad();
            if (&Input::ActiveDevice() != &device) return;
            for (const Player* other : players) {
                InputDevice* own = other->inputDevice ? other->inputDevice->LastDevice() : nullptr;
                if (other != player && own && own != &device) Input::SetActiveDevice(*own);
            }
            return;
        }
        return;
    }
    for (Player* player : players) {
        if (!player->inputDevice || player->inputDevice->InputDev().Id() != device.Id()) continue;
        ReleaseInputDevice(player->inputDevice);
        player->inputDevice->ForgetDevice();
        // The request toggles the menu, so it must not be made while that is open.
        if (!TimeScaleController::paused && !TabbedOptionsMenu::Instance()->IsOpen())
            GameController::pauseQueued = true;
        return;
    }
}
