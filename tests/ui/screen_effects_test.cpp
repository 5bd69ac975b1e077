/*
 * Exercises the hurt border, the compass, the full-screen cover and the level summary in a running
 * scene and checks what they leave on the screen. Each test triggers an effect, steps enough
 * frames for it to play, then reads the colour, position or sorting order of the components
 * involved. The effects are reached through statics and singletons, so the co-op flag and network
 * role that a test sets are the same ones the effect reads.
 */
#include "core/device_role.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/camera_hurt_effect.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/compass.h"
#include "ui/hud/overlay_effects.h"
#include "ui/menus/level_summary.h"

using ScreenEffects = GameTest;

TEST_F(ScreenEffects, TheHurtBorderFlashesOnlyOnTheSideOfALocalPlayer) {
    EnterScene("DevHub");
    const auto border = CameraController::cameraHurtEffect;
    // The co-op flag and network role are set just for the call to FlashRed and put back before a
    // frame runs, so the side has to be settled inside that call.
    const auto flash = [&](bool coop, NETWORKSTATE role, int playerID) {
        Roster::coopOn = coop;
        BattleServerManager::State = role;
        border->FlashRed(playerID, 0);
        Roster::coopOn = false;
        BattleServerManager::State = NETWORKSTATE::NONE;
        RunFrames(2);
        std::string lit;
        for (const std::string side : {"Full", "P1", "P2"}) {
            // Names of lit borders are joined, so "P1" also proves that the full border and the
            // other side stayed dark, and "" means that nothing flashed.
            if (border->Find<Image>("RedBorder" + side)->color.a > 0) lit += side;
        }
        // The flash has to fade before the next case, or a border still lit would be added to that
        // case's result.
        RunFrames(60);
        return lit;
    };
    EXPECT_EQ(flash(false, NETWORKSTATE::NONE, 0), "Full");
    EXPECT_EQ(flash(true, NETWORKSTATE::NONE, 1), "P2");
    EXPECT_EQ(flash(true, NETWORKSTATE::HOST, 0), "P1");
    // Online, player 0 is local to the host and player 1 is not; on a client, player 0 is the
    // remote one. A remote player's hurt lights nothing.
    EXPECT_EQ(flash(true, NETWORKSTATE::HOST, 1), "");
    EXPECT_EQ(flash(true, NETWORKSTATE::CLIENT, 0), "");
}

TEST_F(ScreenEffects, TheCompassPointsToFarPlacesUntilTheSceneChanges) {
    EnterScene("DevHub");
    const auto arrow = Compass::Instance()->Find<SpriteRenderer>("Exit");
    const auto pointTo = [&](Vec2 offset) {
        // The offset is taken from the compass itself, so its length is the distance to the place:
        // 9 is near enough to need no arrow, 40 is not.
        Compass::Activate(CompassIndicatorType::Exit, Vec2(Compass::Instance()->Position()) + offset);
        RunFrames(1);
    };
    pointTo({9, 0});
    EXPECT_FALSE(arrow->Enabled());
    pointTo({40, 0});
    EXPECT_TRUE(arrow->Enabled());
    EXPECT_NEAR(arrow->Object().LocalPosition().x, 24, 0.1f);
    // The remainder folds the angle into -180 to 180, so an arrow stored at 270 compares as 270 -
    // 360 = -90.
    EXPECT_NEAR(std::remainder(arrow->Object().LocalAngle(), 360.0f), -90, 1);
    EnterScene("DevHub");
    EXPECT_FALSE(arrow->Enabled());
}

// An arrow to a place far below stops short of the bar of arcana slots and their key caps, pointing the same way.
TEST_F(ScreenEffects, TheCompassKeepsItsArrowsOffTheInterface) {
    SpawnPlayer();
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar with its key caps.
    RunFrames(5);
    const auto arrow = Compass::Instance()->Find<SpriteRenderer>("Exit");
    const Ref<Camera> camera = CameraController::Instance()->Get<Camera>();
    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    // No box overlaps anything in an empty list, so without this check the overlap test below
    // would pass without testing anything.
    ASSERT_FALSE(boxes.empty());
    const auto drawn = [&] {
        const Rect bounds = arrow->Bounds();
        return Rect::FromCorners(camera->WorldToScreen(bounds.Min()), camera->WorldToScreen(bounds.Max()));
    };
    for (const Vec2 bearing : {Vec2(0, -1), Vec2(-0.3f, -1), Vec2(0.3f, -1)}) {
        SCOPED_TRACE(bearing.x);
        Compass::Activate(CompassIndicatorType::Exit, Vec2(Compass::Instance()->Position()) + bearing * 60);
        RunFrames(2);
        ASSERT_TRUE(arrow->Enabled());
        const Rect shown = drawn();
        EXPECT_TRUE(std::ranges::none_of(boxes, [&](const Rect& box) { return box.Overlaps(shown); }))
            << "over the bar at " << shown.x << ", " << shown.y;
        const Vec2 at = arrow->Object().LocalPosition();
        // The cross product of two unit vectors is the sine of the angle between them, so 0.02
        // allows a little over one degree.
        EXPECT_NEAR(Cross(at.Normalized(), bearing.Normalized()), 0, 0.02f) << "off its bearing";
        EXPECT_GT(at.Length(), 12) << "drawn in further than the bar asks";
    }
}

TEST_F(ScreenEffects, TheWhiteFloodEndsInBlackAndASceneChangeClearsIt) {
    EnterScene("DevHub");
    const auto overlay = OverlayEffects::Instance();
    const auto cover = overlay->Find<Image>("Image");
    overlay->StartRoutine(overlay->FloodFrom(&Compass::Instance()->Object()));
    RunFrames(180);
    EXPECT_EQ(cover->color.r, 0);
    EXPECT_EQ(cover->color.a, 1);
    LoadLevel("DevHub");
    RunFrames(120);
    EXPECT_EQ(cover->color.a, 0);
}

// The last hall fades to black as the players leave, and its summary comes up on that black.
TEST_F(ScreenEffects, TheSummaryOfTheLastHallShowsOverItsFadeToBlack) {
    SpawnPlayer();
    const auto overlay = OverlayEffects::Instance();
    overlay->anim->Play("FadeToBlack", 0);
    RunSeconds(2);
    // The comparison of sorting orders matters while the cover is fully opaque, since a summary
    // beneath it would then be hidden.
    ASSERT_EQ(overlay->Find<Image>("Image")->color.a, 1);
    GameScreens::levelSummary->Activate("Ending");
    RunFrames(2);
    EXPECT_GT(GameScreens::levelSummary->Get<Canvas>()->SortingOrder(), overlay->Get<Canvas>()->SortingOrder());
}
