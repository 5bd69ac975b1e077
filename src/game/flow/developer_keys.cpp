/*
 * Polls the keyboard for development shortcuts and acts on each press at once: camera size, game
 * speed, the full-screen minimap and a table of debug menu operations. Nothing is read outside a
 * development build. The table's keys also need the debug menu to exist, while the others work
 * without it.
 */
#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/scene/clock.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "level/minimap/minimap_fullscreen.h"
#include "ui/developer/debug_menu.h"
#include "ui/hud/game_ui.h"

namespace {

void StepThroughSpeeds() {
    constexpr std::array speeds{1.0f, 0.5f, 0.25f, 0.15f, 0.05f};
    const auto now = std::ranges::find(speeds, Time::Scale());
    Time::SetScale(now < speeds.end() - 1 ? now[1] : speeds.front());
    GameUI::BroadcastNoticeMessage(Format("{}% Speed", Math::RoundToInt(Time::Scale() * 100)), 3);
}

}  // namespace

void GameController::InitDebugOptions() {
    if (!GameUI::developmentBuild) return;
    if (Keyboard::WasPressed(KeyCode::Equals)) CameraController::wideCameraSize -= 1;
    if (Keyboard::WasPressed(KeyCode::Minus)) CameraController::wideCameraSize += 1;
    if (Keyboard::WasPressed(KeyCode::Alpha3)) StepThroughSpeeds();
    if (Keyboard::WasPressed(KeyCode::Alpha4))
        GameScreens::minimapFullscreen->IsActive() ? GameScreens::minimapFullscreen->Disable()
                                                   : GameScreens::minimapFullscreen->Activate();
    if (!GameScreens::debugMenu) return;
    using enum KeyCode;
    using Operation = void (DebugMenu::*)();
    // Alpha3 and Alpha4 are missing here because they are handled above, before the check for the
    // menu.
    for (const auto& [key, operation] : {std::pair<KeyCode, Operation>{Alpha1, &DebugMenu::MaxDiff},
                                         {Alpha2, &DebugMenu::GodMode},
                                         {Alpha5, &DebugMenu::UnlockEverything},
                                         {Alpha6, &DebugMenu::SkipStage},
                                         {Alpha7, &DebugMenu::Money},
                                         {Alpha8, &DebugMenu::ClearGameData},
                                         {Alpha9, &DebugMenu::DevHub}}) {
        if (Keyboard::WasPressed(key)) ((*GameScreens::debugMenu).*operation)();
    }
}
