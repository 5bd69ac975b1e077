/*
 * Drives the pause menu as a set of states held in three flags. TogglePause enters and leaves the
 * pause, and everything that must stop or start with it is switched there. While the menu is
 * shown, Update hands each frame to one handler: a pending question comes first, then waiting for
 * the options, then carrying out a choice, then moving the cursor. hasFocus is what keeps
 * SelectOption and clicks from acting while the options or a question are in front.
 */
#include "ui/options/pause_menu.h"

#include "core/globals.h"
#include "engine/base/color.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "net/battle_server_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/menus/confirm_window.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/options_menu.h"
#include "ui/options/pad_options.h"

REGISTER_COMPONENT(PauseMenuUI);

void PauseMenuUI::Bind(Fields& f) {
    f.Method("SelectOption", this, &PauseMenuUI::SelectOption);
    f.Method("OptionWasClicked", this, &PauseMenuUI::OptionWasClicked);
}

void PauseMenuUI::Awake() {
    instance = this;
    // The order must follow the Option enum, since the same index picks the text, its button and
    // the action in CarryOut.
    pauseMenuOptions = {Find<Text>("Resume/Text"), Find<Text>("TitleScreen/Text"), Find<Text>("Options/Text"),
                        Find<Text>("Quit/Text")};
    for (size_t i = 0; i < optionsCount; ++i) optionButtons[i] = pauseMenuOptions[i]->Object().Parent()->Get<Image>();
    // Read before SelectOption first paints the texts, or the highlight could be taken for the
    // usual colour.
    restingColour = pauseMenuOptions[Resume]->color;
    Object().SetActive(false);
}

bool PauseMenuUI::HoldsInput() {
    const Ref<TabbedOptionsMenu> options = TabbedOptionsMenu::Instance();
    return IsPaused() || (options && options->IsOpen());
}

void PauseMenuUI::TogglePause() {
    // Set before the SelectOption call below, which returns at once without focus.
    hasFocus = paused = !paused;
    optionClicked = confirmationRequested = false;
    Object().SetActive(paused);
    GameScreens::optionsMenu->Object().SetActive(false);
    // Drops any question still open, so that it can't outlive the pause it was asked in.
    ConfirmHandlerUI::ForceQuitConfirmation();
    if (GameUI::P1Hud) GameUI::P1Hud->SetEquipMenuAllowed(!paused);
    SoundManager::SetBGMPaused(paused);
    GameScreens::cameraController->blur->SetEnabled(paused);
    Menus::FreezeGame(paused);
    if (!paused) return;
    TextManager::AddUIRef(Globals::IsMuseum() ? "pauseMenu-skip" : "pauseMenu-titleScreen", pauseMenuOptions[Leave]);
    SelectOption(Resume);
}

void PauseMenuUI::SelectOption(int index) {
    if (!hasFocus) return;
    currentIndex = index;
    // Every button can be chosen: the one in focus is lit, the others keep their usual look, never a disabled one's.
    static const Sprite *const lit = Sprite::Find("UI/Kit/ButtonHover"), *const resting = Sprite::Find("UI/Kit/Button");
    for (int i = 0; i < optionsCount; ++i) {
        pauseMenuOptions[i]->color = i == index ? Color::White : restingColour;
        optionButtons[i]->sprite = i == index ? lit : resting;
    }
    Menus::PlayMoveSound();
}

void PauseMenuUI::Update() {
    if (confirmationRequested) return HandleConfirmationProgress();
    if (!hasFocus) return AwaitOptions();
    // The exchange uses up the click, so one click is carried out once. OptionWasClicked only
    // records it, and only while the menu has focus.
    if (std::exchange(optionClicked, false) || InputController::GetAnyDeviceButtonDown("Confirm")) return CarryOut();
    HandleNavigation();
}

void PauseMenuUI::HandleNavigation() {
    const InputDevice& device = InputController::MenuDevice();
    const int step = device.WasPressed(ControlType::DirectionDown) - device.WasPressed(ControlType::DirectionUp);
    // Adding optionsCount keeps the sum from going negative: up from Resume gives (0 - 1 + 4) % 4
    // = 3, which is Quit, and down from Quit gives (3 + 1 + 4) % 4 = 0.
    if (step != 0) SelectOption((currentIndex + step + optionsCount) % optionsCount);
}

void PauseMenuUI::CarryOut() {
    if (currentIndex == Resume) return TogglePause();
    hasFocus = false;
    if (currentIndex == Options) {
        GameScreens::optionsMenu->Object().SetActive(true);
        Sounds::PlayConfirmAudio();
    } else {
        confirmationRequested = true;
        ConfirmHandlerUI::RequestConfirmation();
    }
}

// Runs each frame while a question is open. The answer is asked for only while the request is in
// progress, and the progress is read again afterwards, so a question that ends in this call is
// noticed in the same frame. A refusal just gives the focus back, with the cursor where it was.
void PauseMenuUI::HandleConfirmationProgress() {
    const bool confirmed = ConfirmHandlerUI::RequestInProgress() && ConfirmHandlerUI::RequestConfirmation();
    confirmationRequested = ConfirmHandlerUI::RequestInProgress();
    hasFocus = !confirmationRequested;
    if (!confirmed) return;
    if (currentIndex == Quit) return GameController::Quit();
    // Lifts the pause before loading, so the freeze, the blur and the silenced music don't carry
    // over into the next level.
    TogglePause();
    if (Globals::IsTutorial()) return LoadLevel("PlayerRoom");
    BattleServerManager::LeaveGame();
    LoadLevel("TitleScreen");
}

// Polls until the options give up control, then hides them and takes the focus back. The music is
// paused again, whatever the options did with it. If a scene change is then under way, the pause
// is lifted as well.
void PauseMenuUI::AwaitOptions() {
    if (!GameScreens::optionsMenu->releaseControlToParent) return;
    GameScreens::optionsMenu->Object().SetActive(false);
    SoundManager::SetBGMPaused(true);
    hasFocus = true;
    if (GameController::resetGameDataQueued) LoadLevel("InitialLoad");
    if (IsChangingScene()) TogglePause();
}
