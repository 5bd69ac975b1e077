#include <algorithm>

#include "engine/engine.h"
#include "engine/input/keyboard.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "level/minimap/minimap_fullscreen.h"

namespace {

void StepThroughSpeeds() {
    constexpr std::array speeds{1.0f, 0.5f, 0.25f, 0.15f, 0.05f};
    const auto now = std::ranges::find(speeds, Time::Scale());
    Time::SetScale(now < speeds.end() - 1 ? now[1] : speeds.front());
    NotBuiltYet(
        "GameUI");  // GameUI::BroadcastNoticeMessage(Format("{}% Speed", Math::RoundToInt(Time::Scale() * 100)), 3);
}

}  // namespace

void GameController::InitDebugOptions() {
    if (Keyboard::WasPressed(KeyCode::Equals)) CameraController::originalCameraSize -= 1;
    if (Keyboard::WasPressed(KeyCode::Minus)) CameraController::originalCameraSize += 1;
    if (Keyboard::WasPressed(KeyCode::Alpha3)) StepThroughSpeeds();
    if (Keyboard::WasPressed(KeyCode::Alpha4))
        minimapFullscreen->IsActive() ? minimapFullscreen->Disable() : minimapFullscreen->Activate();
    NotBuiltYet("DebugMenu");
    // if (Keyboard::WasPressed(KeyCode::Alpha1)) debugMenu->MaxDiff();
    // if (Keyboard::WasPressed(KeyCode::Alpha2)) debugMenu->GodMode();
    // if (Keyboard::WasPressed(KeyCode::Alpha5)) debugMenu->UnlockEverything();
    // if (Keyboard::WasPressed(KeyCode::Alpha6)) debugMenu->SkipStage();
    // if (Keyboard::WasPressed(KeyCode::Alpha7)) debugMenu->Money();
    // if (Keyboard::WasPressed(KeyCode::Alpha8)) debugMenu->ClearGameData();
    // if (Keyboard::WasPressed(KeyCode::Alpha9)) debugMenu->DevHub();
}
