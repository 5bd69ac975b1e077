/*
 * Boots the game through the shared fixture, enters scenes and checks what start-up leaves in
 * static fields, first after one scene, then for whatever has to outlive a change to a second.
 */
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/text/text_manager.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

using Smoke = GameTest;

TEST_F(Smoke, TheGameBootsAndEntersAScene) {
    EnterScene("DevHub");
    RunSeconds(0.5f);
    EXPECT_EQ(Scenes::Active(), "DevHub");
    EXPECT_TRUE(GameController::secondaryDependenciesLoaded && GameController::effectsPoolsLoaded);
    EXPECT_TRUE(GameScreens::cameraController && GameScreens::soundManager && GameScreens::stageLight);
    EXPECT_EQ(TextManager::GetUIText("language-Chinese"), "简体中文");
}

// Each start-up object stands, alive through a scene change, and what the controller keeps of it is filled.
TEST_F(Smoke, EveryStartUpObjectStandsAndIsKept) {
    // The second scene load is what tests survival: an object that went away with the first scene
    // would be gone by the time the stages are walked.
    EnterScene("DevHub");
    RunSeconds(0.5f);
    EnterScene("Tutorial");
    RunSeconds(0.5f);
    for (const auto stage : {StartUpObject::Stage::Core, StartUpObject::Stage::Later}) {
        for (const StartUpObject* object : StartUpObject::Of(stage)) {
            SCOPED_TRACE(object->name);
            // Existence is tested first, so Name() is never called on a missing object.
            EXPECT_TRUE(object->Object() && object->Object()->Name() == object->name);
        }
    }
    EXPECT_TRUE(GameScreens::gameUI && GameScreens::optionsMenu && GameScreens::playerStatusBars[1]);
    EXPECT_TRUE(GameScreens::debugMenu && GameScreens::minimap && GameScreens::compass);
}
