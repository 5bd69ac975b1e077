#include "game/camera/camera_controller.h"
#include "game/time/time_scale_controller.h"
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

TEST_F(CameraMoves, ShakesAreCappedUnlessTheyInsist) {
    const Vec2 rest = camera->Position();
    CameraController::ShakeCamera();
    EXPECT_NEAR(Distance(camera->Position(), rest), 0.2f, 0.002f);
    for (int i = 0; i < 5; ++i) CameraController::ShakeCamera();
    CameraController::ShakeCamera(1, true);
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

TEST_F(SlowDown, CountsTheRealTimeOfLongFrames) {
    TimeScaleController::SetTimeScaleDelayOverRealTime(0.5f, 0.01f, false, true);
    for (int i = 0; i < 3; ++i) Engine::RunFrame(0.25f);
    EXPECT_EQ(Time::Scale(), 1) << "three frames of a quarter second end a half-second slow-down";
}

}  // namespace
