#include <algorithm>
#include <utility>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

class CameraMoves : public GameTest {
protected:
    void SetUp() override {
        EnterScene();
        camera = CameraController::Instance();
        camera->disablePlayerTracking = true;
    }

    Ref<CameraController> camera;
};

// On a screen narrower than 4:3, as a phone held upright, the view is as wide as on a 4:3 screen, where it kept its
// height and showed a player a slit eight units across; on wider screens it keeps its own height.
TEST_F(CameraMoves, AnUprightScreenSeesAsFarAcrossAsA4By3One) {
    // Half the view's height and width, in units.
    const auto viewOn = [](int width, int height) {
        Screen::SetSize(width, height);
        RunFrames(1);
        const Ref<Camera> view = Camera::Main();
        return Vec2(view->size * view->Aspect(), view->size);
    };
    const Vec2 wide = viewOn(1280, 720), square = viewOn(1024, 768);
    EXPECT_NEAR(wide.y, CameraController::normalCameraSize, 0.01f);
    EXPECT_NEAR(square.y, wide.y, 0.01f);
    for (const auto& [width, height] : {std::pair(720, 1280), std::pair(1080, 2400)}) {
        const Vec2 upright = viewOn(width, height);
        EXPECT_NEAR(upright.x, square.x, 0.01f) << width << "x" << height;
        EXPECT_GT(upright.y, wide.y * 2);
    }
    EXPECT_NEAR(viewOn(1280, 720).y, wide.y, 0.01f) << "kept from the upright screen";
}

TEST_F(CameraMoves, ThreeAtOnceTakeTurnsAndTheLastOneWins) {
    for (const float x : {5.0f, 10.0f, 15.0f}) camera->OverrideAndMoveCameraToLocation({.targetLoc = Vec2(x, 1)});
    RunFrames(6);
    EXPECT_NEAR(camera->Position().x, 10, 2) << "the first two are cut short";
    RunSeconds(1.1f);
    EXPECT_EQ(camera->Position(), Vec2(15, 1));
    EXPECT_FALSE(camera->overrideCameraUpdate);
}

TEST_F(CameraMoves, CanEndWithAnAxisHeldUntilTheNextScene) {
    camera->OverrideAndMoveCameraToLocation(
        {.targetLoc = Vec2(4, 6), .duration = 0.2f, .setLocks = true, .vertLockStatus = true});
    RunSeconds(0.3f);
    camera->SetCameraPosition({-3, -3});
    EXPECT_EQ(camera->Position(), Vec2(-3, 6));
    EnterScene();
    EXPECT_FALSE(camera->HoriMoveOnly() || camera->disablePlayerTracking);
}

// After a move that frames a place, as the museum's, the camera follows the players as after any other: a portal that
// carries the player across the room while shakes hold the view takes the view along at once. The camera kept its
// offset from where the player had stood, the player off the screen for as long as the shakes ran, and then leapt.
TEST_F(CameraMoves, AfterAMoveToAPlaceAPortalTakesTheViewAlongWhileShakesHoldIt) {
    const Ref<Player> player = SpawnPlayer({-15, 0});
    camera->disablePlayerTracking = false;
    camera->OverrideAndMoveCameraToLocation({.targetLoc = Vec2(-12, 2), .duration = 0.3f, .setLocks = true});
    RunSeconds(0.6f);
    ASSERT_FALSE(camera->overrideCameraUpdate);
    const Ref<Camera> view = camera->Get<Camera>();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    player->SetPosition({15, 0});
    for (int shake = 0; shake < 3; ++shake) ShakeCamera(1, true);
    int offScreen = 0;
    float longestStep = 0;
    Vec2 last = camera->Position();
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        if (!screen.Contains(view->WorldToScreen(player->Position()))) ++offScreen;
        // The view goes with the portal in the first frame, as a cut; after that it must not leap.
        if (frame > 0) longestStep = std::max(longestStep, Distance(last, camera->Position()));
        last = camera->Position();
    }
    EXPECT_EQ(offScreen, 0) << "frames in which the player stood off the screen";
    EXPECT_LT(longestStep, 1.2f) << "the view's longest step in a frame after the portal, in units";
}

// A fall's flight back to firm ground may carry the player out of sight far across the floor in a fifth of a second,
// as to a duelling floor's far return: the view pans after it, where it leapt with it by nearly three units a frame.
TEST_F(CameraMoves, PansAfterAPlayerCarriedFarToFirmGround) {
    const Ref<Player> player = SpawnPlayer({-10, 0});
    camera->disablePlayerTracking = false;
    RunSeconds(0.5f);
    player->RequestTeleportMoveToLocation({0, 0});
    ASSERT_TRUE(player->IsInState("TeleToLoc"));
    float longestStep = 0;
    Vec2 last = camera->Position();
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        longestStep = std::max(longestStep, Distance(last, camera->Position()));
        last = camera->Position();
    }
    EXPECT_LT(longestStep, 1.2f) << "the view's longest step in a frame, in units";
    EXPECT_LT(Distance(camera->Position(), player->Position()), 1) << "the view catches up with the player";
}

TEST_F(CameraMoves, ShakesAreCappedUnlessTheyInsist) {
    const Vec2 rest = camera->Position();
    ShakeCamera();
    EXPECT_NEAR(Distance(camera->Position(), rest), 0.2f, 0.002f);
    for (int i = 0; i < 5; ++i) ShakeCamera();
    ShakeCamera(1, true);
    EXPECT_EQ(CameraController::shakeCounter, 5);
    RunSeconds(0.25f);
    EXPECT_EQ(CameraController::shakeCounter, 0);
}

class SlowDown : public GameTest {
protected:
    void SetUp() override { Boot(); }

    static float RealTimeUntilNormalSpeed() {
        const float start = Time::Real();
        EXPECT_TRUE(RunUntil([] { return Time::Scale() == 1 && !TimeScaleController::delayInProgress; }));
        return Time::Real() - start;
    }
};

TEST_F(SlowDown, ALongerOneIsAddedAShorterOneIgnoredAndAnInsistentOneRestarts) {
    const std::tuple<float, bool, float> cases[] = {{0.3f, false, 0.5f}, {0.05f, false, 0.2f}, {0.05f, true, 0.05f}};
    for (const auto& [span, insists, expected] : cases) {
        TimeScaleController::SetTimeScaleDelayOverRealTime(0.2f);
        TimeScaleController::SetTimeScaleDelayOverRealTime(span, 0.01f, true, insists);
        EXPECT_NEAR(RealTimeUntilNormalSpeed(), expected, 0.04f);
    }
}

TEST_F(SlowDown, TheStandardFreezeHoldsAndThenEasesOut) {
    TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.01f);
    RunSeconds(0.3f);
    EXPECT_NEAR(Time::Scale(), 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(Time::StepLength(), Time::Scale() * 0.01f);
    EXPECT_NEAR(RealTimeUntilNormalSpeed(), 0.25f, 0.04f);
}

TEST_F(SlowDown, StandsStillInAPauseWheneverThatBegins) {
    for (int frames = 0; frames < 8; ++frames) {
        TimeScaleController::SetTimeScaleDelayOverRealTime(0.1f, 0.5f, false, true);
        RunFrames(frames);
        TimeScaleController::Pause(true);
        RunSeconds(0.5f);
        EXPECT_EQ(Time::Scale(), 0) << frames;
        TimeScaleController::Pause(false);
        if (frames < 5) EXPECT_EQ(Time::Scale(), 0.5f) << frames;
        RealTimeUntilNormalSpeed();
    }
}

// Three frames of a quarter second end a half-second slow-down. The frame in which one begins counts at its real
// length too: begun after a frame of a quarter second, one of 0.7 s ends with three more.
TEST_F(SlowDown, CountsTheRealTimeOfLongFrames) {
    for (const float before : {Time::FrameLength, 0.25f}) {
        Engine::RunFrame(before);
        TimeScaleController::SetTimeScaleDelayOverRealTime(before == Time::FrameLength ? 0.5f : 0.7f, 0.01f, false,
                                                           true);
        for (int i = 0; i < 3; ++i) Engine::RunFrame(0.25f);
        EXPECT_EQ(Time::Scale(), 1) << before;
    }
}

}  // namespace
