/*
 * Brings the real game up in steps, each calling the one it needs: SpawnPlayer enters a scene if
 * there is no controller, EnterScene boots, and Boot does nothing once a controller exists.
 */
#include "support/game_fixture.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/platform/platform.h"
#include "engine/scene/template.h"
#include "game/flow/party.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "ui/menus/character_select.h"

GameTest::GameTest() {
    Platform::SetPersistentDataPath(MakeTemporaryFolder());
    playersJoinByThemselves = false;  // as a test before may have left it
}

void GameTest::Boot() {
    if (GameController::Instance()) return;
    Instantiate("GameController");
    // Done before the first frame runs, so that the character select is already off when that
    // frame comes.
    if (!playersJoinByThemselves) GameScreens::characterSelectUI->SetEnabled(false);
    RunFrames(1);
}

void GameTest::EnterScene(const std::string& name) {
    Boot();
    GameDataManager::gameData.tutorialCleared = true;
    LoadLevel(name);
    FinishSceneChange();
}

void GameTest::FinishSceneChange() {
    constexpr float longestLoad = 120;
    // A failed ASSERT returns from this function only; the caller goes on to its next line.
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene(); }, longestLoad));
}

Ref<Player> GameTest::SpawnPlayer(Vec2 position) {
    if (!GameController::Instance()) EnterScene();
    const Ref<Player> player = Party::Join();
    player->SetPosition(position);
    RunFrames(1);
    return player;
}
