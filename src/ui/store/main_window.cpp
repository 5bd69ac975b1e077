/*
 * Drives the arcana store's window as a small state machine, one Update at a time.
 * QueueFocusChange only stores a request; HandleFocusChange carries it out in a later Update by
 * switching the child views on and off, and then the handler of the current view runs. A handler
 * compares prevFocusWindow with its own view to recognise the frame of arrival, when it loads its
 * child window. The element wheel and the arcana grid hold the current choice, which the later
 * handlers read from them. CurrentGoldUI stands apart and prints the balance of the shared wallet.
 */
#include "ui/store/main_window.h"

#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"
#include "ui/hud/game_ui.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/pause_menu.h"
#include "ui/store/store_browsing.h"
#include "ui/store/store_windows.h"

REGISTER_COMPONENT(MainWindow);
REGISTER_COMPONENT(CurrentGoldUI);

// The click itself changes no view. It raises a flag that Update weighs together with Cancel, so
// both ways back take the same path.
void MainWindow::Bind(Fields& f) { f.Method("BackButtonClick", this, &MainWindow::BackButtonClick); }

// False without a player. The wheel and the grid ask this through their parent window, so they
// ignore clicks then too.
bool MainWindow::ClicksCount() const {
    return currentPlayer && (currentPlayer->IsKeyboardInput() || !Menus::IsController());
}

// -- Life

void MainWindow::FindChildren() {
    // Both Start and Update call this, whichever comes first; the exchange lets only the first
    // call search.
    if (std::exchange(childrenFound, true)) return;
    currentGold = Find<CurrentGoldUI>("CurrentGold");
    elementSelection = Find<ElementSelectionUI>("ElementSelection");
    skillSelection = Find<SkillSelectionUI>("SkillSelection");
    optionsWindow = Find<OptionsWindowUI>("MenuOptionsWindow");
    skillInfo = Find<SkillInfoWindowUI>("SkillInfoWindow");
    equipWindow = Find<EquipWindowUI>("EquipWindow");
    backButtonImage = Find<Image>("BackButton/BackIcon/Image");
    confirmPromptImage = Find<Image>("Footer/ConfirmPrompt");
    TextManager::AddUIRef("skillStore-title", Find<Text>("Title"));
    TextManager::AddUIRef("skillStore-back", Find<Text>("BackButton/Text"));
    TextManager::AddUIRef("skillStore-choose", Find<Text>("Footer/ConfirmPrompt/Text"));
}

void MainWindow::Start() {
    FindChildren();
    // The element wheel is left out because OnEnable has queued it as the first view.
    for (SceneObject* view :
         {&skillSelection->Object(), &optionsWindow->Object(), &skillInfo->Object(), &equipWindow->Object()})
        view->SetActive(false);
}

void MainWindow::OnEnable() {
    // Starting from None makes prevFocusWindow differ from Element on the frame the queued change
    // happens, and that difference is what makes HandleElementView load the wheel. A focus left
    // over from the last visit could hide it.
    focusWindow = Window::None;
    QueueFocusChange(Window::Element);
    inputDevFound = false;
}

void MainWindow::OnDisable() {
    // The window can be disabled before its children have been looked up, when these references
    // are still empty.
    if (!childrenFound) return;
    skillSelection->Object().SetActive(false);
    skillInfo->Object().SetActive(false);
}

void MainWindow::QueueFocusChange(Window window) {
    // There is one slot, not a queue: a second request before the next HandleFocusChange replaces
    // the first.
    queuedFocusWindow = window;
    focusQueued = true;
    Sounds::PlayAudio("MenuMove", 1.0f, true);
}

void MainWindow::Close() {
    // Gives the player's state machine back its default state, or "Idle" if it names none, before
    // the window goes dark. Opening the window again runs OnEnable and starts over at the wheel.
    if (currentPlayer && currentPlayer->fsm)
        currentPlayer->fsm->ChangeState(
            currentPlayer->fsm->defaultStateName.empty() ? "Idle" : currentPlayer->fsm->defaultStateName);
    Object().SetActive(false);
}

// -- Each frame

void MainWindow::SetPrompts() {
    PlayerInput* device = currentPlayer->inputDevice.get();
    const InputDevice* reading = &device->InputDev();
    // The pictures follow the device in use: another pad, the keys or fingers draw them anew, and so does a pad taken
    // up after the touch screen of a desktop that nobody touched, which shows the keys though it reads as a pad does.
    const int inUse = static_cast<int>(device->inputScheme) * 8 + static_cast<int>(device->gamePadType) * 2 +
                      (Menus::IsController() ? 1 : 0);
    // The packed number gives the scheme, the pad type and the controller bit separate places:
    // scheme 1, pad type 2 and controller mode make 8 + 4 + 1 = 13. The places stay apart as long
    // as the pad type is below 4.
    if (std::exchange(promptDevice, inUse) != inUse) inputDevFound = false;
    // Two pads of the same type give the same number, so the device's address is compared as well.
    // Both tests stand alone so that both remembered values are brought up to date.
    if (std::exchange(promptsFor, reading) != reading) inputDevFound = false;
    if (std::exchange(inputDevFound, true)) return;
    backButtonImage->sprite = GameUI::GetInputSprite(device, "Cancel");
    confirmPromptImage->sprite = GameUI::GetInputSprite(device, "Confirm");
    // The slot pictures depend on the device too, so a change of device while slots are being
    // chosen redraws them here.
    if (focusWindow == Window::Equip) equipWindow->ShowSlotButtons();
    // Fingers press the entries and the back button themselves.
    backButtonImage->Object().SetActive(Menus::IsController());
}

// While the slots are chosen the pad's buttons name slots, so neither prompt applies; the mouse may still go back.
void MainWindow::ShowFooter() {
    const bool choosingSlot = focusWindow == Window::Equip;
    Find("BackButton")->SetActive(!choosingSlot || ClicksCount());
    // The details view has nothing to confirm; HandleInfoView reads no button.
    confirmPromptImage->Object().SetActive(!choosingSlot && focusWindow != Window::Info && Menus::IsController());
}

void MainWindow::Update() {
    FindChildren();
    if (!currentPlayer || !currentPlayer->inputDevice) return;
    SetPrompts();
    currentGold->currentPlayer = currentPlayer;
    // Must come before the footer and the handlers, which rely on focusWindow and prevFocusWindow
    // being those of this frame.
    HandleFocusChange();
    ShowFooter();
    PlayerInput& input = *currentPlayer->inputDevice;
    if (WaitsOutThePause(input)) return;
    const bool clicked = backButtonWasClicked && ClicksCount();
    // Cancel counts on its release, which lasts one frame. The view stepped back to becomes
    // current a frame later, so one press goes back one view only.
    const bool back = input.GetButtonUp("Cancel") || clicked;
    switch (focusWindow) {
        case Window::Element: return HandleElementView(back);
        case Window::Skill: return HandleSkillView(back);
        case Window::Options: return HandleOptionsView(back);
        case Window::Info:
            if (back) QueueFocusChange(Window::Options);
            return HandleInfoView();
        case Window::Equip:
            // Only a click leads back from here, and it leads to the grid rather than to the
            // options. Cancel is not read, since on a pad it may stand for a slot.
            if (clicked) QueueFocusChange(Window::Skill);
            return HandleEquipView();
        case Window::None: return;
    }
}

bool MainWindow::WaitsOutThePause(PlayerInput& input) {
    const bool pressed = input.GetButton("Confirm") || input.GetButton("Cancel") || input.GetButtonUp("Confirm") ||
                         input.GetButtonUp("Cancel");
    // A latch: it is set only while the pause screen holds input, and then stays set as long as a
    // button is in use. If Confirm closes the pause screen, the frames with it held and the frame
    // of its release are all skipped, and the store answers on the next one. GetButtonUp belongs
    // in the test because Cancel acts on release.
    heldByPause = PauseMenuUI::HoldsInput() || (heldByPause && pressed);
    return heldByPause;
}

void MainWindow::HandleFocusChange() {
    // Copied in every call, changed or not, so the two differ only on the frame of a change.
    // Handlers would load their windows again and again if this ran only after a request.
    prevFocusWindow = focusWindow;
    if (!std::exchange(focusQueued, false)) return;
    focusWindow = queuedFocusWindow;
    // Drops the click that may have caused this change, or it would step back once more from the
    // new view.
    backButtonWasClicked = false;
    switch (focusWindow) {
        case Window::Element:
            elementSelection->hasFocus = true;
            skillSelection->Object().SetActive(false);
            optionsWindow->Object().SetActive(false);
            skillInfo->Object().SetActive(false);
            equipWindow->Object().SetActive(false);
            elementSelection->Object().SetActive(true);
            break;
        case Window::Skill:
            elementSelection->hasFocus = false;
            skillSelection->Object().SetActive(true);
            skillSelection->hasFocus = true;
            optionsWindow->Object().SetActive(false);
            skillInfo->Object().SetActive(false);
            equipWindow->Object().SetActive(false);
            break;
        // The grid stays visible behind the options but loses focus, which stops its Update from
        // moving the selection the options are about.
        case Window::Options:
            elementSelection->hasFocus = false;
            skillSelection->hasFocus = false;
            optionsWindow->Object().SetActive(true);
            optionsWindow->hasFocus = true;
            skillInfo->Object().SetActive(false);
            equipWindow->Object().SetActive(false);
            break;
        case Window::Info:
            elementSelection->hasFocus = false;
            skillSelection->hasFocus = false;
            optionsWindow->hasFocus = false;
            skillInfo->Object().SetActive(true);
            skillInfo->hasFocus = true;
            break;
        case Window::Equip:
            elementSelection->hasFocus = false;
            skillSelection->hasFocus = false;
            optionsWindow->hasFocus = false;
            equipWindow->Object().SetActive(true);
            break;
        case Window::None: break;
    }
    // The wheel makes way for the grid and the windows over it.
    elementSelection->Object().SetActive(focusWindow == Window::Element);
}

void MainWindow::HandleElementView(bool back) {
    PlayerInput& input = *currentPlayer->inputDevice;
    if (prevFocusWindow != Window::Element) {
        // The player has to be set first, as LoadElements counts the entries of that player's
        // skillsDict.
        elementSelection->currentPlayer = currentPlayer;
        elementSelection->LoadElements();
    }
    // Confirm may simply be held while the stick picks an element. The grid that follows asks for
    // a fresh press with GetButtonDown, so the same hold does not also choose an arcana.
    const bool chosen = input.GetButton("Confirm") || (elementSelection->elementClicked && ClicksCount());
    if (chosen && elementSelection->selectedElement) {
        QueueFocusChange(Window::Skill);
    } else if (back) {
        Close();
    }
}

void MainWindow::HandleSkillView(bool back) {
    if (prevFocusWindow != Window::Skill) {
        // The wheel is inactive by now but keeps its selection until LoadElements runs again, so a
        // return from the options finds the same element.
        const Ref<ElementEntryUI> chosen =
            elementSelection->selectedElement ? elementSelection->selectedElement->Get<ElementEntryUI>() : nullptr;
        skillSelection->currentPlayer = currentPlayer;
        if (chosen) {
            skillSelection->elementType = std::string(EnumName(chosen->element));
            const auto sprite = elementSelection->elementSprites.find(skillSelection->elementType);
            skillSelection->elementSprite = sprite == elementSelection->elementSprites.end() ? nullptr : sprite->second;
        }
        // Coming from the wheel, the grid starts at its first entry; coming back from a later
        // view, it keeps its place. Either way the entries are rebuilt, so a new level or price
        // shows.
        skillSelection->LoadSkills(prevFocusWindow != Window::Element);
    }
    PlayerInput& input = *currentPlayer->inputDevice;
    if (back) {
        QueueFocusChange(Window::Element);
    } else if (input.GetButtonDown("Confirm") && skillSelection->selectedSkill) {
        QueueFocusChange(Window::Options);
    } else if (skillSelection->skillClicked && ClicksCount() && skillSelection->selectedSkill) {
        // While this flag is set the grid's Update returns at once, so it is cleared as soon as
        // the click has been used.
        skillSelection->skillClicked = false;
        QueueFocusChange(Window::Options);
    }
}

void MainWindow::HandleOptionsView(bool back) {
    Player::SkillState* skill = skillSelection->selectedSkill.Get();
    if (prevFocusWindow != Window::Options) {
        optionsWindow->currentPlayer = currentPlayer;
        optionsWindow->LoadMenu(skill, prevFocusWindow == Window::Info || prevFocusWindow == Window::Equip);
    }
    // Without a chosen arcana there is nothing to act on, and ActOnOption dereferences the
    // selection unchecked. This test has to stay ahead of it.
    if (!skill) return QueueFocusChange(Window::Skill);
    PlayerInput& input = *currentPlayer->inputDevice;
    if (back) return QueueFocusChange(Window::Skill);
    const bool clicked = optionsWindow->optionWasClicked && ClicksCount();
    if (!input.GetButtonDown("Confirm") && !clicked) return;
    // Cleared before acting, so that one click acts once even if the view stays on the options.
    optionsWindow->optionWasClicked = false;
    ActOnOption();
    optionsWindow->LoadMenu(skill, true);
    if (!focusQueued || queuedFocusWindow != Window::Options) optionsWindow->MakeSelectionTransparent();
}

void MainWindow::ActOnOption() {
    Player::SkillState& skill = *skillSelection->selectedSkill;
    switch (optionsWindow->selectedOption) {
        case Option::Buy:
            if (optionsWindow->BuySkill(skill)) QueueFocusChange(Window::Skill);
            return;
        case Option::Equip:
            // Level 0 means the arcana is not owned yet, so it gets the error sound and the view
            // stays.
            if (skill.currentLevel > 0) {
                QueueFocusChange(Window::Equip);
            } else {
                Sounds::PlayAudio("MenuError", 1.0f, true);
            }
            return;
        case Option::Ultimate:
            // DesignateUltimate runs before the equip view has ever been current in this visit, so
            // the player is handed over here and not left to HandleEquipView.
            equipWindow->currentPlayer = currentPlayer;
            if (equipWindow->DesignateUltimate(skill)) {
                QueueFocusChange(Window::Skill);
            } else {
                // When the arcana could not be designated directly, a slot must be chosen. The
                // flag is raised a frame before HandleEquipView loads the window.
                equipWindow->equipAsUlt = true;
                QueueFocusChange(Window::Equip);
            }
            return;
        case Option::Info: QueueFocusChange(Window::Info); return;
    }
}

void MainWindow::HandleInfoView() {
    // Loads once on arrival. Going back is handled in Update, before this call.
    if (prevFocusWindow != Window::Info && skillSelection->selectedSkill)
        skillInfo->LoadInfo(*skillSelection->selectedSkill);
}

void MainWindow::HandleEquipView() {
    if (prevFocusWindow != Window::Equip) {
        equipWindow->currentPlayer = currentPlayer;
        equipWindow->LoadEquipWindow(skillSelection->selectedSkill.Get(), true);
    }
    // Passed on in every frame, because the player can change devices while choosing a slot.
    equipWindow->clicksCount = ClicksCount();
    if (equipWindow->equippingFinished) QueueFocusChange(Window::Skill);
}

// -- The gold

void CurrentGoldUI::Awake() {
    goldText = Find<Text>("GoldAmount");
    TextManager::AddUIRef("", goldText);
}

// The wallet is a static of Player, so the amount does not depend on currentPlayer. It is read
// anew each frame, which shows a purchase without any notice, and counts as 0 while there is no
// wallet.
void CurrentGoldUI::Update() { goldText->SetText(Format("{}", Player::goldWallet ? Player::goldWallet->balance : 0)); }
