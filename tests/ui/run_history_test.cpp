/*
 * Plays through the run history screen: a panel for each game mode, erasing behind repeated
 * questions, the achievements page beside it, the trophy shelf that opens it, and the prompts for
 * keyboard, pad and touch. Records go into the static GameDataManager::gameVars, the screen loads
 * them, and it is then toggled on for a player, who is held until it closes. Tests feed keys, pad
 * buttons or taps, run frames so that the input is taken in, and read the outcome from objects
 * found by path. Panels and stored entries share one numbering, with 0 for standard, 1 for speed
 * and 2 for endless.
 */
#include <filesystem>

#include "core/directions.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/records/game_data.h"
#include "game/records/game_vars.h"
#include "game/records/run_history_entry.h"
#include "game/run/achievement.h"
#include "game/save/game_data_manager.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "rooms/home/trophy_shelf.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/menus/confirm_window.h"
#include "ui/options/options_menu.h"
#include "ui/room/achievements.h"
#include "ui/room/run_history.h"

namespace {

class RunHistoryScreen : public GameTest {
protected:
    void SetUp() override {
        player = SpawnPlayer();
        history = GameScreens::runHistoryUI;
        // Starts the tests from a known device class. Those about touch or the keyboard change it
        // before they open the screen.
        ActionsController::Instance().currentDeviceClass = DeviceClass::Controller;
    }
    static RunHistoryEntry Record(GameMode mode) {
        RunHistoryEntry entry;
        entry.gameMode = mode;
        entry.timeText = "12:34.56";
        // Only the first arcana place is filled, which leaves the second one empty for the check
        // of the disabled background.
        entry.arcanaIDs[0] = "WindSlashBasic";
        return entry;
    }
    // The order is needed: the records are stored before LoadData runs, and the screen is shown
    // after it. An empty list stores nothing. The mode travels inside each record, so two records
    // of one mode cannot stand for two panels.
    void Open(std::initializer_list<RunHistoryEntry> records) {
        for (const RunHistoryEntry& record : records) GameDataManager::gameVars.SetRunEntry(record);
        RunHistoryUI::LoadData();
        history->Toggle(true, player);
        RunFrames(1);
    }
    Ref<SceneObject> Panel(int mode, std::string_view path = {}) const {
        const std::string root = Format("Overlay/HistoryLog/LogEntry{}", mode);
        // Without a path this gives the panel itself, such as LogEntry0; with "Stats" it gives
        // LogEntry0/Stats.
        return history->Find(path.empty() ? root : Format("{}/{}", root, path));
    }
    static void Tap(KeyCode key) {
        InputFeed::TapKey(key);
        RunFrames(2);
    }
    void AnswerReset(bool yes) {
        // Saying yes takes a move to the right before Return confirms it. Escape declines from
        // wherever the choice stands.
        if (yes) Tap(KeyCode::RightArrow);
        Tap(yes ? KeyCode::Return : KeyCode::Escape);
    }

    Ref<Player> player;
    Ref<RunHistoryUI> history;
};

TEST_F(RunHistoryScreen, EachRecordShowsItsBuildModifiersAndCrownAsItsModeAllows) {
    RunHistoryEntry standard = Record(GameMode::Standard), speed = Record(GameMode::Speed);
    // Both records are co-op runs, yet only the standard panel is expected to show the crown, so
    // the mode decides as well as the flag.
    standard.coop = speed.coop = true;
    standard.hardMode = standard.extraGold = standard.randomMode = standard.floorLock = true;
    standard.relicIDs[0] = "CurseEveryFloor";
    // An id that no relic has stands for a record that names a relic the game no longer knows. The
    // panel must still be shown, without the curse colour.
    standard.relicIDs[1] = "NoSuchRelicAnyMore";
    speed.loopMode = speed.speedMode = true;
    Open({standard, speed});

    EXPECT_TRUE(Panel(0, "Stats/Outfit/CoopCrown")->IsActiveSelf());
    EXPECT_FALSE(Panel(1, "Stats/Outfit/CoopCrown")->IsActiveSelf());
    EXPECT_TRUE(Panel(2, "NoRecordText")->IsActiveSelf());
    EXPECT_FALSE(Panel(2, "Stats")->IsActiveSelf());
    // Gives the name of the icon at a place, or an empty string if the place is hidden, so one
    // comparison covers both the marks and the gaps.
    const auto modAt = [&](int mode, int place) -> std::string {
        const Ref<SceneObject> mod = Panel(mode, Format("Stats/RunMods/RunMod{}", place));
        return mod->IsActiveSelf() ? std::string(mod->Find<Image>("RunModIcon")->sprite->Name()) : "";
    };
    // The marks are packed towards place 5. Four modifiers fill places 2 to 5 and leave 1 hidden,
    // while a single mark stands at 5 with 4 hidden.
    EXPECT_EQ((std::vector{modAt(0, 1), modAt(0, 2), modAt(0, 3), modAt(0, 4), modAt(0, 5)}),
              (std::vector<std::string>{"", "ModHard", "ModGold", "ModRandom", "ModLock"}));
    EXPECT_EQ(modAt(1, 5), "ModLoop");  // Looped, so never the speed mark.
    EXPECT_EQ(modAt(1, 4), "");

    EXPECT_EQ(Panel(0, "Stats/Relic/Relic0")->Get<Image>()->color, RunHistoryUI::cursedItemBGColor);
    EXPECT_EQ(Panel(0, "Stats/Relic/Relic1")->Get<Image>()->color, Color::Clear);  // Unknown: no curse.
    // Relic2 has no id at all, so besides the clear background its icon is hidden.
    EXPECT_EQ(Panel(0, "Stats/Relic/Relic2")->Get<Image>()->color, Color::Clear);
    EXPECT_FALSE(Panel(0, "Stats/Relic/Relic2/RelicIcon")->IsActiveSelf());
    EXPECT_EQ(Panel(0, "Stats/Arcana/Arcana1")->Get<Image>()->color, RunHistoryUI::arcanaDisabledBGColor);
    EXPECT_EQ(Panel(0, "Stats/Time/TimeText")->Get<Text>()->GetText(), "12:34.56");
}

TEST_F(RunHistoryScreen, ErasingTakesThreeYesesAndADeclineStartsOver) {
    Open({Record(GameMode::Standard), Record(GameMode::Endless)});
    Tap(KeyCode::F);
    // Compares the sorting orders of the two canvases, the higher being drawn on top. The
    // question's canvas is looked up when the lambda is called, after F has brought it up.
    const auto drawnAbove = [](std::string_view path, const SceneObject& other) {
        return Scenes::Find(path)->Get<Canvas>()->SortingOrder() > other.Get<Canvas>()->SortingOrder();
    };
    EXPECT_TRUE(drawnAbove("ConfirmHandlerUI", history->Object())) << "the question shows over the records";
    AnswerReset(true);
    AnswerReset(true);
    // Two yeses followed by a no must leave the records as they were.
    AnswerReset(false);
    EXPECT_TRUE(GameDataManager::gameVars.GetRunEntries()[0].has_value());

    // The request starts afresh with F, and three more yeses follow; the two given before the no
    // do not shorten it.
    Tap(KeyCode::F);
    for (int i = 0; i < 3; ++i) AnswerReset(true);
    EXPECT_FALSE(GameDataManager::gameVars.GetRunEntries()[0] || GameDataManager::gameVars.GetRunEntries()[2]);
    EXPECT_TRUE(Panel(0, "NoRecordText")->IsActiveSelf());
    // Memory is emptied before loading, so what is checked next comes from the file. Had the
    // erasure stayed in memory only, the old record would come back here.
    GameDataManager::gameVars = {};
    GameDataManager::LoadGameVars();
    EXPECT_FALSE(GameDataManager::gameVars.GetRunEntries()[0].has_value());  // The file was written.
    EXPECT_TRUE(player->Enabled());
}

TEST_F(RunHistoryScreen, ItClosesByCancelAndWhenThePlayerWalksAway) {
    const auto cooldownsShow = [] { return GameUI::P1Hud->Object().IsActiveSelf(); };
    Open({});
    EXPECT_FALSE(cooldownsShow()) << "the cooldown bar is put away under the screen";
    Tap(KeyCode::Escape);
    EXPECT_FALSE(history->IsActive());
    EXPECT_TRUE(cooldownsShow());
    EXPECT_FALSE(TabbedOptionsMenu::Instance()->IsOpen()) << "the key that closes it opens nothing else";
    history->Toggle(true, player);
    RunFrames(1);
    // Nothing is pressed in this part. The distance alone must close the screen, and it must give
    // back the player and the cooldown bar as Escape does.
    player->Object().Translate({5, 0});
    RunFrames(2);
    EXPECT_FALSE(history->IsActive());
    EXPECT_TRUE(player->Enabled());
    EXPECT_TRUE(cooldownsShow());
}

TEST_F(RunHistoryScreen, TouchAsksByButtonAndPadsByPrompt) {
    Open({});
    EXPECT_TRUE(history->Find("Overlay/HistoryLog/ResetPrompt")->IsActiveSelf());
    EXPECT_FALSE(history->Find("Overlay/ResetBtn")->IsActiveSelf());
    // The screen is closed while the device class changes, and the prompts are checked after a
    // fresh opening.
    history->Toggle(false);
    ActionsController::Instance().currentDeviceClass = DeviceClass::TouchScreen;
    history->Toggle(true, player);
    RunFrames(1);
    EXPECT_FALSE(history->Find("Overlay/HistoryLog/ResetPrompt")->IsActiveSelf());
    EXPECT_TRUE(history->Find("Overlay/ResetBtn")->IsActiveSelf());
    // The arrow to the achievements still says where it leads, though no bumper is shown beside it.
    EXPECT_TRUE(history->Find("Overlay/LeftButton/LText")->IsActiveSelf());
}

// The shelf's trophies follow the records, also when they are erased from the screen that the shelf opened.
TEST_F(RunHistoryScreen, TheTrophyShelfOpensItToAPlayerWhoLooksAtItAndShowsEachModesTrophy) {
    // The record is stored before the shelf is placed. Open is not used, because here the shelf
    // itself must bring up the screen.
    GameDataManager::gameVars.SetRunEntry(Record(GameMode::Speed));
    const Ref<SceneObject> placed = Instantiate("Environment/Home/TrophyShelf", {.position = Vec2(0, 3)});
    RunFrames(2);
    const Ref<TrophyShelf> shelf = placed->GetInChildren<TrophyShelf>();
    ASSERT_TRUE(shelf);
    EXPECT_FALSE(shelf->trophyStandard->IsActiveSelf());
    EXPECT_TRUE(shelf->trophySpeed->IsActiveSelf());
    EXPECT_FALSE(shelf->trophyEndless->IsActiveSelf());

    // The player stands 0.7 below the shelf, close enough to open it, so the facing direction
    // alone decides between the two checks that follow.
    player->SetPosition({0, 2.3f});
    player->facingDirection = FacingDirection::Right;
    RunFrames(3);
    EXPECT_FALSE(history->IsActive()) << "it was passed sideways";
    player->facingDirection = FacingDirection::Up;
    RunFrames(3);
    // Everything after this is typed into the open screen, so the test stops here if the shelf did
    // not open it.
    ASSERT_TRUE(history->IsActive());
    EXPECT_FALSE(player->Enabled());

    Tap(KeyCode::F);
    for (int i = 0; i < 3; ++i) AnswerReset(true);
    // The trophy goes while the screen is still open; the shelf is not placed again to pick up the
    // change.
    EXPECT_FALSE(shelf->trophySpeed->IsActiveSelf());
    EXPECT_FALSE(player->Enabled()) << "the screen, still open, holds its reader, whose B would cast as it closed";

    // Turning away closes the screen just as walking away does, though the player has not moved.
    player->facingDirection = FacingDirection::Left;
    RunFrames(3);
    EXPECT_FALSE(history->IsActive());
    EXPECT_TRUE(player->Enabled());
}

TEST_F(RunHistoryScreen, TheAchievementsShowWhatIsEarnedAndGoRoundTheGrid) {
    // The call returns a reference to the stored data, so the assignment marks the achievement as
    // earned on that date.
    GameDataManager::gameData.GetAchievementData(Achievement::StartCoopRun) = {"2026-12-28", true};
    Open({});
    InputFeed::VirtualPad().SetButton(ControlType::LeftBumper, true);
    RunFrames(1);
    // The release gets a frame of its own, so that a later press counts as a new one and not as
    // the button still held.
    InputFeed::VirtualPad().SetButton(ControlType::LeftBumper, false);
    RunFrames(1);
    const Ref<AchievementUI> panel = history->Find<AchievementUI>("AchievementUI");
    ASSERT_TRUE(panel->Object().IsActiveSelf());
    // The cursor starts on the first achievement, which is locked: its name is replaced and its
    // date is empty, but its description can still be read.
    EXPECT_EQ(panel->Find<Text>("AchievementName")->GetText(), AchievementUI::lockedName);
    EXPECT_EQ(panel->Find<Text>("Date")->GetText(), "");
    EXPECT_FALSE(panel->Find<Text>("Description")->GetText().empty());
    EXPECT_TRUE(panel->Find("Panel/CompleteTutorial/Locked")->IsActiveSelf());

    const auto press = [](ControlType control) {
        InputFeed::VirtualPad().SetButton(control, true);
        RunFrames(1);
        InputFeed::VirtualPad().SetButton(control, false);
        RunFrames(1);
    };
    press(ControlType::DPadLeft);
    // Left from index 0 goes round to 18. The two presses to the right then go from 18 to 0 and on
    // to 1.
    EXPECT_EQ(panel->CurrentIndex(), 18);
    press(ControlType::DPadRight);
    press(ControlType::DPadRight);
    EXPECT_EQ(panel->CurrentIndex(), 1);
    // Moving the cursor does not change what is shown. Action1 shows the achievement under it,
    // which at index 1 is the one marked as earned above.
    press(ControlType::Action1);
    EXPECT_EQ(panel->Find<Text>("Date")->GetText(), "2026-12-28");
    EXPECT_TRUE(panel->Find("Panel/StartCoopRun/Unlocked")->IsActiveSelf());

    press(ControlType::RightBumper);
    EXPECT_FALSE(panel->Object().IsActiveSelf());
    // Leaving the achievements must hand control back to the records, or the F below would go
    // unanswered.
    EXPECT_TRUE(history->isControl);
    Tap(KeyCode::F);
    EXPECT_TRUE(ConfirmHandlerUI::RequestInProgress());  // The history's reset answers again.
}

// The keys that turn the pages show beside their arrows as a pad's bumpers do, and turn them.
TEST_F(RunHistoryScreen, OnTheKeyboardThePagesShowTheKeysThatTurnThem) {
    // A key pressed before opening makes the keyboard the latest device, in place of the
    // controller that SetUp chose.
    Tap(KeyCode::LeftArrow);
    Open({});
    const Ref<AchievementUI> panel = history->Find<AchievementUI>("AchievementUI");
    const Ref<Image> toAchievements = history->Find<Image>("Overlay/LeftButton/key");
    const Ref<Image> toRecords = panel->Find<Image>("RightButton/key");
    ASSERT_TRUE(toAchievements && toRecords);
    EXPECT_TRUE(toAchievements->Object().IsActiveSelf());
    EXPECT_EQ(toAchievements->sprite, GameUI::GetInputSprite(nullptr, "Slot4"));
    EXPECT_FALSE(history->Find("Overlay/LeftButton/xbox")->IsActiveSelf());
    // E turns to the achievements, matching the Slot4 picture beside that arrow, and R turns back,
    // matching Slot5.
    Tap(KeyCode::E);
    ASSERT_TRUE(panel->Object().IsActiveSelf());
    EXPECT_TRUE(toRecords->Object().IsActiveSelf());
    EXPECT_EQ(toRecords->sprite, GameUI::GetInputSprite(nullptr, "Slot5"));
    // Moving the cursor shows nothing by itself, so the key that shows what it stands on is named.
    const Ref<Image> show = panel->Find<Image>("ReadPrompt/ReadImage");
    ASSERT_TRUE(show);
    EXPECT_TRUE(show->Object().IsActive());
    EXPECT_EQ(show->sprite, GameUI::GetInputSprite(nullptr, "Confirm"));
    Tap(KeyCode::R);
    EXPECT_FALSE(panel->Object().IsActiveSelf());
    // The device changes while the screen is open. The pictures must switch from keys to bumpers
    // without the screen being closed and opened again.
    InputFeed::VirtualPad().SetButton(ControlType::DPadUp, true);
    RunFrames(2);
    InputFeed::VirtualPad().SetButton(ControlType::DPadUp, false);
    RunFrames(1);
    EXPECT_FALSE(toAchievements->Object().IsActiveSelf()) << "on a pad";
    EXPECT_TRUE(history->Find("Overlay/LeftButton/xbox")->IsActiveSelf());
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture declared above can
// be used by the test below.
void TapOn(const SceneObject& target) {
    const Vec2 at = Interface::ScreenCenterOf(target);
    TapAt(at);
}

TEST_F(RunHistoryScreen, ByTouchItsButtonsEraseShowTheAchievementsAndClose) {
    ActionsController::Instance().currentDeviceClass = DeviceClass::TouchScreen;
    Open({Record(GameMode::Standard)});
    TapOn(*history->Find("Overlay/ResetBtn"));
    EXPECT_TRUE(ConfirmHandlerUI::RequestInProgress());
    // The question is dropped without an answer, and frames are run, so that no request is in
    // progress when the next button is tapped.
    ConfirmHandlerUI::ForceQuitConfirmation();
    RunFrames(2);

    TapOn(*history->Find("Overlay/LeftButton"));
    const Ref<AchievementUI> panel = history->Find<AchievementUI>("AchievementUI");
    ASSERT_TRUE(panel->Object().IsActiveSelf());
    // The data changes after the panel has opened, so the date checked below must be read when the
    // achievement is touched, not when the panel was filled.
    GameDataManager::gameData.GetAchievementData(Achievement::MaxGems) = {"2026-12-28", true};
    TapOn(*panel->Find("Panel/MaxGems"));
    EXPECT_EQ(panel->Find<Text>("Date")->GetText(), "2026-12-28");
    EXPECT_FALSE(panel->Find("ReadPrompt")->IsActiveSelf()) << "a touch shows the one touched";
    TapOn(*panel->Find("CloseBtn"));
    // CloseBtn on the achievements closes the whole history screen, whereas turning the page only
    // goes back to the records.
    EXPECT_FALSE(history->IsActive());
}

}  // namespace
