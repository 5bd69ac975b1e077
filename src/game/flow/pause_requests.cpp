// Opening and closing the pause menu.

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "input/input_controller.h"
#include "input/layout_editor.h"
#include "input/player_input.h"
#include "player/player.h"
#include "services/start/loading_screen.h"
#include "ui/menus/level_summary.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"
#include "ui/options/pause_menu.h"
#include "ui/room/run_history.h"

namespace {

bool IsLevelSummaryOpen() { return GameScreens::levelSummary && GameScreens::levelSummary->activated; }

bool IsMenuOpen() { return TabbedOptionsMenu::Instance()->IsOpen(); }

// Its player is not paused, so the key that closes it would open the menu too.
bool IsRunHistoryOpen() { return GameScreens::runHistoryUI && GameScreens::runHistoryUI->IsActive(); }

// Another window has the buttons, or the run is over.
bool IsMenuBarred() {
    return InputController::PlayerWaitingForPad() || IsLevelSummaryOpen() || PauseMenuUI::IsPaused() ||
           LevelRoute::currentLevelName == "Credits" || SelectDialogManager::Instance()->Displayed() ||
           TabbedOptionsMenu::Instance()->IsAsking() || IsRunHistoryOpen() || Roster::AllPlayersDead();
}

void ToggleMenu() {
    if (DIYKeyMenu::IsOpen()) return DIYKeyMenu::Instance()->Back();
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    if (menu.IsOpen()) return menu.Close();
    if (!IsMenuBarred()) menu.Open();
}

bool AsksToOpen(Player& player) {
    // A paused keyboard player is in some other menu, which the same key closes.
    if (player.IsInState("Paused") && player.IsKeyboardInput()) return false;
    return player.inputDevice && player.inputDevice->GetButtonDown("Menu");
}

// Only the player who opened the menu closes it.
bool AsksToClose(Player& player) {
    const auto& device = player.inputDevice;
    if (!device || (InputController::menuHolder && !InputController::MenusHeldBy(device.get()))) return false;
    return device->GetButtonUp("Menu") || device->GetButtonUp("View") || device->GetButtonUp("Cancel");
}

}  // namespace

void GameController::HandlePauseRequests() {
    if (std::exchange(pauseQueued, false)) return ToggleMenu();
    if (LoadingScreen::loading) return;
    if (std::exchange(loadingPauseQueued, false)) ToggleMenu();
    if (IsMenuBarred()) return;

    const bool isOpen = IsMenuOpen();
    // On two devices the partner's copy reads this device's buttons too, and is never paused by its screens.
    const auto asks = [=](const Ref<Player>& player) {
        return player && player->IsLocal() && (isOpen ? AsksToClose : AsksToOpen)(*player);
    };
    const auto asker = std::ranges::find_if(Roster::activePlayers, asks);
    if (asker == Roster::activePlayers.end()) return;
    if (isOpen) {
        // The first release belongs to the press that opened the menu.
        pauseQueued = !std::exchange(pausePressed, false);
    } else {
        // The menu answers the one who opened it, not a partner on another pad.
        InputController::HoldMenus((*asker)->inputDevice);
        ToggleMenu();
        pausePressed = true;
    }
}

void GameController::HandleLostFocus(bool hasFocus) {
    if (Roster::activePlayers.empty()) return;
    if (hasFocus) {
        loadingPauseQueued = false;
        return;
    }
    if (IsMenuOpen() || DIYKeyMenu::IsOpen()) return;
    if (!LoadingScreen::loading) return ToggleMenu();
    loadingPauseQueued = true;
    Log::Info("loading queued");
}
