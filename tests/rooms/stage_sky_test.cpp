#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "level/minimap/minimap_fullscreen.h"
#include "player/player.h"
#include "rooms/stage/stage_camera_effects.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// The air sky, set out in the arena with the first player on the floor's origin, where the clouds are centred.
class StageSky : public GameTest {
protected:
    void SetUp() override {
        player = SpawnPlayer(MinimapFullscreen::stageOrigin);
        sky = Instantiate("Environment/AirStageSky")->Get<AirStageCameraEffects>();
        RunFrames(2);
    }

    static Color Background() { return Camera::Main()->clearColor; }
    Vec3 Near() const { return sky->cloudFGTrans->LocalPosition3(); }
    Vec3 Far() const { return sky->cloudBGTrans->LocalPosition3(); }
    void StepTo(Vec2 offset) {
        player->SetPosition(MinimapFullscreen::stageOrigin + offset);
        RunFrames(1);
    }

    Ref<Player> player;
    Ref<AirStageCameraEffects> sky;
};

// The far bank drifts as far across as the near one, and less far up and down.
TEST_F(StageSky, TheBanksDriftAgainstThePlayersMoves) {
    EXPECT_EQ(Background(), AirStageCameraEffects::skyColor);
    struct Case {
        Vec2 offset;
        Vec3 near, far;
    };
    for (const Case& c : {Case{{48, 0}, {-1, 0, 10}, {-1, 0, 10}}, Case{{0, 54}, {0, -1.125f, 10}, {0, -1, 10}},
                          Case{{-96, -108}, {2, 2.25f, 10}, {2, 2, 10}}, Case{{0, 0}, {0, 0, 10}, {0, 0, 10}}}) {
        StepTo(c.offset);
        EXPECT_EQ(Near(), c.near) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(Far(), c.far) << c.offset.x << ", " << c.offset.y;
    }
}

// Held to moving across, the banks keep the height that the floor's origin gives them.
TEST_F(StageSky, ACameraThatMovesOnlyAcrossHoldsTheBanksHeight) {
    GameScreens::cameraController->SetHoriMoveOnly(true);
    StepTo({48, 20});
    const Vec2 origin = MinimapFullscreen::stageOrigin;
    EXPECT_EQ(Near(), Vec3(-1, origin.y / 48, 10));
    EXPECT_EQ(Far(), Vec3(-1, origin.y / 54, 10));
}

// Switched off, the clouds go and the background is black; on again, they come back over the sky.
TEST_F(StageSky, ToggledOffItHidesTheCloudsAndClearsTheTint) {
    sky->Toggle(false);
    EXPECT_FALSE(sky->Object().IsActiveSelf());
    EXPECT_EQ(Background(), Color::Black);
    sky->Toggle(true);
    EXPECT_TRUE(sky->Object().IsActiveSelf());
    EXPECT_EQ(Background(), AirStageCameraEffects::skyColor);
}

// A scene of another kind brings the black background back, even though the sky went with the stage.
TEST_F(StageSky, AnotherSceneTurnsTheBackgroundBlack) {
    EnterScene("DevHub");
    EXPECT_EQ(Background(), Color::Black);
}

}  // namespace
