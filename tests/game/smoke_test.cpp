#include "game/camera/camera_controller.h"
#include "game/text/text_manager.h"
#include "support/game_fixture.h"

using Smoke = GameTest;

TEST_F(Smoke, TheGameBootsAndEntersAScene) {
    EnterScene("DevHub");
    RunSeconds(0.5f);
    EXPECT_EQ(Scenes::Active(), "DevHub");
    EXPECT_TRUE(GameController::secondaryDependenciesLoaded && GameController::effectsPoolsLoaded);
    EXPECT_TRUE(GameController::cameraController && GameController::soundManager && GameController::stageLight);
    EXPECT_EQ(TextManager::GetUIText("language-Chinese"), "简体中文");
}
