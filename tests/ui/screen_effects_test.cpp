#include "engine/ui/ui.h"
#include "game/camera/camera_controller.h"
#include "net/battle_server_manager.h"
#include "support/game_fixture.h"
#include "ui/hud/camera_hurt_effect.h"

using ScreenEffects = GameTest;

TEST_F(ScreenEffects, TheHurtBorderFlashesOnlyOnTheSideOfALocalPlayer) {
    EnterScene("DevHub");
    const auto border = CameraController::cameraHurtEffect;
    const auto flash = [&](bool coop, NETWORKSTATE role, int playerID) {
        GameController::coopOn = coop;
        BattleServerManager::State = role;
        border->FlashRed(playerID, 0);
        GameController::coopOn = false;
        BattleServerManager::State = NETWORKSTATE::NONE;
        RunFrames(2);
        std::string lit;
        for (const std::string side : {"Full", "P1", "P2"}) {
            if (border->Find<Image>("RedBorder" + side)->color.a > 0) lit += side;
        }
        RunFrames(60);
        return lit;
    };
    EXPECT_EQ(flash(false, NETWORKSTATE::NONE, 0), "Full");
    EXPECT_EQ(flash(true, NETWORKSTATE::NONE, 1), "P2");
    EXPECT_EQ(flash(true, NETWORKSTATE::HOST, 0), "P1");
    EXPECT_EQ(flash(true, NETWORKSTATE::HOST, 1), "");
    EXPECT_EQ(flash(true, NETWORKSTATE::CLIENT, 0), "");
}
