/*
 * Drives a run's progress through scene changes, checkpoints, modifiers and records, and checks
 * the counters and records that result. The route tests enter empty scenes by hand and ask the
 * route for the next one, while the tests of scene changes and rules mostly boot the game and let
 * its controller do the work. Nearly everything they touch is static state, such as the run's
 * counters, the route and the saved records, so a test sets what it relies on and the order of its
 * steps matters. Where a value has to outlast the process, it is loaded from its file again before
 * it is compared.
 */
#include "enemies/global_stats.h"
#include "engine/assets/assets.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/run_progress.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/records/run_history_entry.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run/player_build.h"
#include "game/run/run_data.h"
#include "game/run/run_modifier.h"
#include "game/run/run_mods.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/layout_editor.h"
#include "level/level.h"
#include "services/title/title_screen.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/menus/notices.h"

class SceneObject;

namespace {

using Game = GameController;
using Names = std::vector<std::string>;
using SceneChange = GameTest;
using RunRules = GameTest;

// Registers a scene without components or children under this name, so that loading it succeeds
// and brings nothing along that could change the counters under test.
void ProvideEmptyScene(const std::string& name) {
    Assets::Provide("Scenes/" + name + ".scene", R"({"name": "Scene", "components": [], "children": []})");
}

// Follows the run's rules through empty scenes, with no controller to build floors in them.
class RunRoute : public GameTest {
protected:
    // Gives the route a fixed order of elements, so that the scene names expected below can be
    // written out: tier 0 is Ice, tier 1 is Fire, and so on.
    RunRoute() { LevelRoute::levelNameList = {"Ice", "Fire", "Air", "Earth", "Lightning"}; }

    // Does by hand what a scene change would do for the run. The previous name has to be taken
    // before the load, while the old scene is still the active one, and the progress is counted
    // before the load as well. The scene's name is passed twice because here the scene asked for
    // and the scene loaded are the same.
    static void Enter(const std::string& scene) {
        ProvideEmptyScene(scene);
        LevelRoute::prevLevelName = Scenes::Active();
        RunProgress::Enter(scene, scene);
        Scenes::Load(scene);
        RunFrames(1);
    }

    // Each scene on the way out of the hub, with the stage at which it is entered.
    static Names TakeExits(int count) {
        Names route;
        Enter("Hub");
        for (int i = 0; i < count; ++i) {
            // The choice depends on the counters that the last Enter left, so the two calls have
            // to alternate: choosing twice without entering would not move the run on.
            Enter(NextLevelLoader::ChooseNextScene());
            route.push_back(Scenes::Active() + " " + Game::CurrentStageStr());
        }
        return route;
    }
};

// Eleven exits are three tiers of three scenes, which makes nine, then the final boss and the
// ending. The stage is shown as tier and stage with the tier counted from one: the second floor of
// the first tier reads 1-2, and its boss 1-3.
TEST_F(RunRoute, ANormalRunIsThreeTiersOfTwoFloorsAndABoss) {
    EXPECT_EQ(TakeExits(11),
              (Names{"Ice 1-1", "Ice 1-2", "IceBossLevel 1-3", "Fire 2-1", "Fire 2-2", "FireBossLevel 2-3", "Air 3-1",
                     "Air 3-2", "AirBossLevel 3-3", "FinalBossLevel 4-1", "Ending 5-0"}));
}

// A tier has two scenes here, so entries 0 to 9 of the route are the five tiers and entry 10 is
// the final boss. The odd entries are the bosses: entry 1 closes the first tier and entry 9 the
// fifth.
TEST_F(RunRoute, ABossRushIsFiveTiersOfOneFloorAndEndsAtTheTitle) {
    Level::isBossRushMode = true;
    const Names route = TakeExits(11);
    EXPECT_EQ(route[1], "IceBossLevel 1-2");
    EXPECT_EQ(route[9], "LightningBossLevel 5-2");
    EXPECT_EQ(route[10], "FinalBossLevel 6-1");
    EXPECT_EQ(NextLevelLoader::ChooseNextScene(), "TitleScreen");
    // One timestamp for each of the eleven exits taken; entering the hub adds none.
    EXPECT_EQ(RunData::timestampList.size(), 11u);
    Enter("TitleScreen");
    EXPECT_FALSE(Level::isBossRushMode);
}

// The tier counts from zero and the stage is the number of scenes already entered in it. Tier 1
// with stage 2 has both floors of Fire behind it, so its boss comes next; tier 3 is past the three
// elements and leads to the final boss, tier 4 to the ending.
TEST_F(RunRoute, ASavedRunGoesOnWhereItStood) {
    const std::tuple<int, int, const char*> cases[] = {
        {0, 1, "Ice"}, {1, 2, "FireBossLevel"}, {2, 0, "Air"}, {3, 0, "FinalBossLevel"}, {4, 0, "Ending"}};
    // Copied before a scene is entered, so that the records below hold the fixture's order
    // whatever entering does to the route's own list.
    const Names order = LevelRoute::levelNameList;
    Enter("Excessive");
    for (const auto& [tier, stage, expected] : cases) {
        GameDataManager::gameLevelData = {.stageCount = stage, .tierCount = tier, .levelNameList = order};
        Game::GetGameLevelData();
        EXPECT_EQ(NextLevelLoader::ChooseNextScene(), expected);
    }
}

// Two exits leave the stage count at 2 and a checkpoint in the file. Going home from the hub has
// to keep the count; going home from the epilogue has to clear the counters and the checkpoint
// too.
TEST_F(RunRoute, GoingHomeResetsTheRunExceptFromTheHub) {
    TakeExits(2);
    Game::SetGameLevelData();
    GameDataManager::SaveGameLevelData();
    Enter("Hub");
    Enter("PlayerRoom");
    EXPECT_EQ(RunCounters::stageCount, 2);

    RunCounters::totalTime = 900;
    Enter("Epilogue");
    EXPECT_TRUE(RunData::runStarted) << "the epilogue shows the run";
    EXPECT_EQ(RunCounters::totalTime, 900);
    Enter("PlayerRoom");
    EXPECT_EQ(RunCounters::stageCount, 0);
    EXPECT_EQ(RunCounters::totalTime, 0) << "the next run's time starts from nothing";
    EXPECT_FALSE(RunData::runStarted);
    // The load itself succeeds, since a file is there; it is the flag inside the record that says
    // there is no run to go on with.
    ASSERT_TRUE(GameDataManager::LoadGameLevelData());
    EXPECT_FALSE(GameDataManager::gameLevelData.hasGameLevelData);
}

TEST_F(RunRoute, TheEpilogueKeepsTheRunAlsoWhenTheHomeStandsInForIt) {
    TakeExits(2);
    RunCounters::tierCount = 3;
    ProvideEmptyScene("PlayerRoom");
    LevelRoute::prevLevelName = "Credits";
    // Called directly because its two names differ here: the home is the scene that is loaded, the
    // epilogue the one it stands for. Judged by the first name alone, this would be a return home
    // and would reset the run.
    RunProgress::Enter("PlayerRoom", "Epilogue");
    EXPECT_EQ(RunCounters::tierCount, 3);
    EXPECT_EQ(RunCounters::stageCount, 2);
    EXPECT_TRUE(RunData::runStarted);
}

// Whatever outlives a scene belongs to the controller that made it: one that comes after the world was torn down, as
// each test's does, makes its own again rather than keep those that are gone.
TEST_F(SceneChange, ANewControllerMakesAnewWhatOutlivesTheScenes) {
    Boot();
    Engine::Reset();
    Boot();
    EXPECT_TRUE(SelectDialogManager::Instance());
    EXPECT_TRUE(DIYKeyMenu::Instance());
    // These come some frames after the boot, so the notifier is looked for only once the flag is
    // up.
    ASSERT_TRUE(RunUntil([] { return GameController::secondaryDependenciesLoaded; }));
    EXPECT_TRUE(GameScreens::unlockNotifier);
}

TEST_F(SceneChange, ComesTwoFramesAfterItIsAskedForUnlessAskedAgain) {
    Boot();
    Names announced;
    // Notes down each announced change as previous>next. The first one starts from no scene, which
    // is why its text begins with the sign itself.
    LevelRoute::levelLoadEventHandlers.Add(this, [&](const std::string& next, const std::string& previous) {
        announced.push_back(previous + ">" + next);
    });
    LoadLevel("DevHub");
    RunFrames(2);
    EXPECT_TRUE(announced.empty());
    FinishSceneChange();

    ProvideEmptyScene("Elsewhere");
    LoadLevel("DevHub");
    LoadLevel("Elsewhere");
    // The second request, made while the first still waits, is announced at once and in its place.
    // DevHub is therefore not entered a second time, and the count stays at two after the change
    // is finished.
    EXPECT_EQ(announced, (Names{">DevHub", "DevHub>Elsewhere"}));
    FinishSceneChange();
    EXPECT_EQ(announced.size(), 2u);
    // The handler refers to a local list, so it has to be removed before the test returns and the
    // list is gone.
    LevelRoute::levelLoadEventHandlers.RemoveAll(this);
}

TEST_F(SceneChange, ClosesADialogAtOnceRatherThanOverTheLoading) {
    SpawnPlayer();
    ASSERT_TRUE(DialogManager::DisplayDialog("MuseumWorker-Lobby"));
    LoadLevel("DevHub");
    // Checked before a single frame has run, so the dialog has to be closed by the request for the
    // level and not by the change that follows it.
    EXPECT_FALSE(DialogManager::IsActive());
    EXPECT_FALSE(DialogManager::dialogInProgress);
    FinishSceneChange();
    EXPECT_FALSE(DialogManager::IsActive());
}

TEST_F(SceneChange, ToAnUnknownSceneIsRefused) {
    EnterScene();
    const Ref<NextLevelLoader> exit = MakeObjectWith<NextLevelLoader>({15, 10});
    // A path out of the folder, no name at all, a boss level without its element, and a name whose
    // case is wrong: a record has to match a real scene exactly to be followed.
    for (const char* name : {"../Templates/MainCamera", "", "BossLevel", "fire"})
        EXPECT_FALSE(exit->FollowSceneRecord(name));
    ExpectError("There is no scene");
    LoadLevel("Nowhere");
    EXPECT_FALSE(IsChangingScene());

    EXPECT_TRUE(exit->FollowSceneRecord("DevHub"));
    EXPECT_EQ(Game::queuedLevelName, "DevHub");
}

TEST_F(SceneChange, ASecondControllerRemovesItself) {
    EnterScene();
    const Ref<GameController> first = Game::Instance();
    const Names order = LevelRoute::levelNameList;
    const Ref<SceneObject> second = Instantiate("GameController");
    RunFrames(1);
    // A handle tests false once its object is gone, so one frame is enough for the second
    // controller to have removed itself. The first one and the route's order must come through
    // untouched.
    EXPECT_FALSE(second);
    EXPECT_EQ(Game::Instance(), first);
    EXPECT_EQ(LevelRoute::levelNameList, order);
}

// Three seconds pass: one outside a floor, one on a floor and one paused. Only the middle one may
// count, and as the second save must not add it again, the total stays near 1 rather than 2.
TEST_F(RunRules, PlayTimeCountsOnlyOnFloorsAndIsSavedOnce) {
    EnterScene();
    RunSeconds(1);
    EXPECT_EQ(RunCounters::totalTime, 0);
    Game::inGameScene = true;
    RunSeconds(1);
    TimeScaleController::Pause(true);
    RunSeconds(1);
    GameDataManager::Save();
    GameDataManager::Save();
    EXPECT_NEAR(GameDataManager::gameData.gameStats.totalPlayTime, 1, 0.03f);
}

TEST_F(RunRules, ModifiersLastUntilTheRunIsReset) {
    EnterScene();
    GameScreens::runModifier->AddMod(std::make_unique<HardRunMod>());
    GameScreens::runModifier->AddMod(std::make_unique<HardRunMod>());
    EnterScene();
    // Two hard modifiers are counted as two, yet the difficulty is 3, the same that a single hard
    // start gives in the test of continued runs below. Entering the scene again must not drop
    // them.
    EXPECT_EQ(RunCounters::CurrentDifficulty(), 3);
    EXPECT_EQ(GameDataManager::gameSettings.runModsCount, 2);

    LoadLevel("Excessive");
    ASSERT_TRUE(RunUntil([] { return Scenes::Active() == "Excessive"; }));
    EXPECT_EQ(RunCounters::CurrentDifficulty(), 0);
    EXPECT_FALSE(GameScreens::runModifier->HasMod(HardRunMod::staticID) || GameDataManager::gameSettings.isHardMode);
}

// A run continued from its checkpoint, by the title's offer, meets its foes as it met them before the game closed.
TEST_F(RunRules, AContinuedRunKeepsTheDifficultyOfItsLoopAndOfAHardStart) {
    Boot();
    const std::pair<int, bool> runs[] = {{1, false}, {0, true}, {1, true}};
    for (const auto& [loop, hard] : runs) {
        GameDataManager::gameLevelData = {.hasGameLevelData = true,
                                          .stageCount = 1,
                                          .loopCount = loop,
                                          .levelNameList = LevelRoute::levelNameList,
                                          .hardRun = hard};
        TitleScreen::firstInGame = true;
        Game::GetGameLevelData();
        LoadLevel("Excessive");
        ASSERT_TRUE(RunUntil([] { return NextLevelLoader::InTierScene(Scenes::Active()) && !IsChangingScene(); }));
        // Each loop adds 3 and a hard start adds 3 more: loop 1 gives 3, a hard start in loop 0
        // gives 3 too, and a hard start in loop 1 gives 6.
        EXPECT_EQ(RunCounters::CurrentDifficulty(), 3 * loop + (hard ? 3 : 0)) << loop << hard;
        EXPECT_TRUE(EnemyGlobalStatManager::useDiffScaling) << loop << hard;
        // Builds the record anew from the running game, which shows that the hard start was taken
        // over into the run and did not merely stay in the record it was loaded from.
        Game::SetGameLevelData();
        EXPECT_EQ(GameDataManager::gameLevelData.hardRun, hard) << "and so at the next checkpoint";
    }
}

TEST_F(RunRules, EasyModeEndsWhenSwitchedOffOrRefusedByABossRush) {
    GameSettings& settings = GameDataManager::gameSettings;
    for (const bool rush : {false, true}) {
        settings.isEasyMode = true;
        settings.SetEasyMode();
        EXPECT_EQ(RunCounters::enemyDamageVal, 0.5f);

        // Sets both flags to the same value. The first round switches easy mode off outside a boss
        // rush; the second leaves it on but starts a boss rush, and there SetEasyMode has to clear
        // the flag itself.
        settings.isEasyMode = Level::isBossRushMode = rush;
        settings.SetEasyMode();
        EXPECT_FALSE(settings.isEasyMode || settings.ifAttackDmg || settings.ifHealth);
        EXPECT_EQ(RunCounters::enemyDamageVal, 1);
        EXPECT_EQ(RunCounters::healAmount, 25);
    }
}

// 25 minutes are 1500 seconds. Exactly 1500 does not unlock the achievement, the slower 1600
// leaves the best time alone, and 999.5 both replaces it and unlocks.
TEST_F(RunRules, AWinKeepsTheBestTimeAndUnlocksTheSpeedRunBelow25Minutes) {
    Boot();
    const std::tuple<float, const char*, bool> wins[] = {
        {1500, "1500", false}, {1600, "1500", false}, {999.5f, "999.5", true}};
    for (const auto& [time, best, unlocked] : wins) {
        RunCounters::totalTime = time;
        RunProgress::Win();
        // Read back from the files, so the win has to have saved both records and not just changed
        // them in memory.
        ASSERT_TRUE(GameDataManager::LoadGameVars() && GameDataManager::Load());
        EXPECT_EQ(GameDataManager::gameVars.runEntries[0]->timeStr, best);
        EXPECT_EQ(GameDataManager::gameData.GetAchievementData(Achievement::SpeedRun).isUnlock, unlocked);
    }
}

// A game closed in the ending, the credits or the epilogue offers no run to go on with: the last hall's checkpoint
// would send the winner back to fight its boss again, and file the run a second time.
TEST_F(RunRules, AWonRunLeavesNoCheckpoint) {
    Boot();
    RunCounters::tierCount = 3;
    RunCounters::stageCount = 1;
    Game::SetGameLevelData();
    GameDataManager::SaveGameLevelData();
    RunProgress::Win();
    ASSERT_TRUE(GameDataManager::LoadGameLevelData());
    EXPECT_FALSE(GameDataManager::gameLevelData.hasGameLevelData);
}

TEST(RunHistory, InEndlessRunsProgressCountsBeforeTime) {
    const RunHistoryEntry record{.gameMode = GameMode::Endless, .loopCount = 1, .timeStr = "100"};
    RunHistoryEntry run = record;
    // One second slower at equal progress is no better. One stage further then beats the record in
    // spite of the slower time, and the comparison must not hold the other way round.
    run.timeStr = "101";
    EXPECT_FALSE(RunHistoryEntry::IsBetterRun(run, record));
    ++run.stageCount;
    EXPECT_TRUE(RunHistoryEntry::IsBetterRun(run, record));
    EXPECT_FALSE(RunHistoryEntry::IsBetterRun(record, run));
}

// One defeat of the fire boss is enough for its achievement after the boot, while four of the
// other enemy are not enough for theirs. After the reset the data is empty again, but a second
// unlock in the same process has no effect.
TEST_F(RunRules, AchievementsUnlockFromLoadedDataAndOnlyOnceInAProcess) {
    GameData& data = GameDataManager::gameData;
    const auto isUnlocked = [&](Achievement which) { return data.GetAchievementData(which).isUnlock; };
    GameDataManager::Load();
    for (const char* enemy : {"FireBoss", "Pinata", "Pinata", "Pinata", "Pinata"}) data.gameStats.EnemyDefeated(enemy);
    GameDataManager::Save();
    Boot();
    EXPECT_TRUE(isUnlocked(Achievement::DefeatFireBoss));
    EXPECT_FALSE(isUnlocked(Achievement::DefeatPinata) || isUnlocked(Achievement::HitSpellCombo));

    data.gameStats.EnemyDefeated("Pinata");
    AchievementManager::UnlockAchievement(Achievement::DefeatPinata);
    ASSERT_TRUE(GameDataManager::Load());
    EXPECT_NE(data.GetAchievementData(Achievement::DefeatPinata).date, "");

    GameDataManager::ResetAllData();
    AchievementManager::UnlockAchievement(Achievement::DefeatPinata, true);
    EXPECT_FALSE(isUnlocked(Achievement::DefeatPinata));
}

TEST(Builds, AreStoredBySlotAndComparedWithTheStart) {
    PlayerBuild build;
    build.slots[1].id = "Slash";
    build.slots[5] = {"Comet", true, true};
    build.slotOfKind[PlayerBuild::Basic] = 1;
    build.slotOfKind[PlayerBuild::Signature] = 5;
    build.relicIDs = {"Lamp"};

    PlayerData saved;
    saved.Store(build);
    // The slots that the test fills land at their own index: Slash at 1 and Comet at 5. The rest
    // shows what a saved player holds where the build names nothing.
    EXPECT_EQ(saved.skills, (std::array<std::string, 6>{"Dash", "Slash", "ShootFireArc", "", "", "Comet"}));
    EXPECT_EQ(saved.signatureSkillIndex, 5);
    EXPECT_EQ(saved.designatedItemName, "Default");

    PlayerRunData run;
    run.Init(build);
    build.slots[3] = {"Gust", false, true};
    build.relicIDs.push_back("Ring");
    // Ending the run compares the build with the one given to Init, so only Gust and Ring are
    // listed; Slash, Comet and Lamp were there from the start.
    run.End(build);
    EXPECT_EQ(run.endSpellList, Names{"Gust"});
    EXPECT_EQ(run.endRelicList, Names{"Ring"});

    RunHistoryEntry entry;
    entry.StoreBuild(build);
    // The two flags of a slot end up as one number: Gust, with only the second flag set, gives 1
    // at index 3, and Comet, with both, gives 2 at index 5. Slots without a skill give 0 and no
    // id.
    EXPECT_EQ(entry.arcanaTypes, (std::array{0, 0, 0, 1, 0, 2, 0}));
    EXPECT_FALSE(entry.arcanaIDs[0] || entry.arcanaIDs[6]);
}

}  // namespace
