#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_view.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/game_screens.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/cursor_selection.h"
#include "input/paged_scroll.h"
#include "net/battle_server_manager.h"
#include "net/records.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_state.h"
#include "support/contrast.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/menus/character_select.h"
#include "ui/menus/confirm_window.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/level_summary.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"
#include "ui/options/single_page_options.h"
#include "ui/options/volume.h"
#include "ui/room/run_history.h"

using Menu = GameTest;

TEST_F(Menu, BothPlayersJoinOnceAndAgainAfterTheRunIsReset) {
    playersJoinByThemselves = true;
    for (int run = 0; run < 2; ++run) {
        Roster::coopOn = true;
        EnterScene("DevHub");
        RunFrames(10);
        ASSERT_EQ(Roster::LivePlayers().size(), 2u);
        EXPECT_EQ(Roster::ActivePlayer(1)->playerID, 1);
        EXPECT_TRUE(Roster::ActivePlayer(1)->isStarted);
        EXPECT_TRUE(CharacterSelectUI::P1CharacterSelectUI->inputDeviceClaimed);
        EnterScene("TitleScreen");
        RunFrames(10);
        EXPECT_TRUE(Roster::LivePlayers().empty());
    }
}

TEST_F(Menu, TheFloorSummaryScoresBothPlayersAndRewardsTheBetter) {
    using enum EndStat;
    const Ref<Player> first = SpawnPlayer(), second = SpawnPlayer({2, 0});
    RunData::Reset();
    RunData::InitRun();
    first->stats.ModifyValue(Basic, 40);
    first->stats.ModifyValue(Enemies, 2);
    first->stats.ModifyValue(Spent, 25);
    second->stats.ModifyValue(Spent, 75);
    second->stats.ModifyValue(Taken, 2 * Math::CeilToInt(second->health->healthStat.ModifiedValue()));

    LevelSummary& summary = *LevelSummary::Instance();
    summary.Activate("DevHub");
    EXPECT_EQ(summary.Find<Text>("Sheet/P1StatNumbers/ValueTotal")->GetText(), "465");
    EXPECT_EQ(summary.Find<Text>("Sheet/P2StatNumbers/ValueTotal")->GetText(), "0");
    EXPECT_THAT(summary.Find<Text>("Sheet/P1StatNumbers/Value")->GetText(),
                testing::StartsWith("40\n0\n50 (2)\n0 (0)\n"))
        << "each line's points come first, and what was counted follows in brackets";
    EXPECT_EQ(RunData::playerRecords.at(0).winTokenCount, 1);
    EXPECT_EQ(RunData::playerRecords.at(1).winTokenCount, 0);
}

// On a touch screen the summary's own button carries on; the stick and skill buttons stay away until the next floor.
TEST_F(Menu, TheFloorSummaryPutsTheTouchControlsAwayUntilItCarriesOn) {
    SpawnPlayer();
    ActionsController& actions = ActionsController::Instance();
    TapTheScreen();
    ASSERT_TRUE(actions.IsTouchMode());
    LevelSummary& summary = *LevelSummary::Instance();
    summary.Activate("DevHub");
    RunFrames(2);
    EXPECT_FALSE(actions.Stick()->IsActiveAndEnabled());
    RunSeconds(3);
    summary.Find<Button>("Continue")->Click();
    FinishSceneChange();
    RunFrames(5);
    EXPECT_TRUE(actions.Stick()->IsActiveAndEnabled());
}

// With a pad the bar of arcana slots and the button that brings the touch controls back would show around the panel.
TEST_F(Menu, TheFloorSummaryPutsTheArcanaBarAndTheTouchButtonAwayUntilItCarriesOn) {
    SpawnPlayer();
    InputFeed::VirtualPad().SetButton(ControlType::LeftBumper, true);
    RunFrames(2);
    InputFeed::ReleaseAll();
    RunFrames(2);
    const auto shown = [] {
        const Ref<SceneObject> touchButton = Scenes::Find("InputController/Canvas/ClickTouch");
        return std::pair(GameUI::P1Hud->Object().IsActive(), touchButton && touchButton->IsActive());
    };
    ASSERT_EQ(shown(), std::pair(true, true));
    LevelSummary& summary = *LevelSummary::Instance();
    summary.Activate("DevHub");
    RunFrames(2);
    EXPECT_EQ(shown(), std::pair(false, false));
    RunSeconds(3);
    summary.Find<Button>("Continue")->Click();
    FinishSceneChange();
    RunFrames(5);
    EXPECT_EQ(shown(), std::pair(true, true));
}

TEST_F(Menu, ThePressThatOpensTheConfirmWindowCannotAnswerIt) {
    EnterScene();
    EXPECT_FALSE(ConfirmHandlerUI::RequestConfirmation());
    InputFeed::VirtualPad().SetButton(ControlType::DPadRight, true);
    InputFeed::VirtualPad().SetButton(ControlType::Action1, true);
    RunFrames(1);
    EXPECT_FALSE(ConfirmHandlerUI::RequestConfirmation());
    EXPECT_TRUE(ConfirmHandlerUI::RequestConfirmation());
    EXPECT_FALSE(ConfirmHandlerUI::RequestInProgress());
}

TEST_F(Menu, NoticesTakeTurnsAndDuplicatesAreSkipped) {
    EnterScene();
    for (const char* key : {"credits-skip", "credits-skip", "credits-motto", "credits-motto"})
        GlobalDialog::Display(key, 1, true);
    for (const char* shown : {"credits-skip", "credits-motto", ""}) {
        EXPECT_EQ(GlobalDialog::Instance()->currentUITextID, shown);
        RunFrames(125);
    }
}

// A notice keeps its text by its key, as the other labels do: a change of language while it shows is the one it speaks.
TEST_F(Menu, ANoticeOnTheScreenSpeaksALanguageChosenWhileItShows) {
    EnterScene();
    TextManager::SetLanguage(Language::Chinese);
    GlobalDialog::Display("twoPlayers-joinHint", 6);
    RunFrames(30);
    TextManager::SetLanguage(Language::English);
    const Ref<Text> shown = GlobalDialog::Instance()->Find<Text>("Banner/Text");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetText(), TextManager::GetUIText("twoPlayers-joinHint"));
}

// The notice that a friend can join, shown as the town comes up, lay over the first row of the options, of the
// equipment menus and of the screens over the game, as the hall of records, while they were open. It waits out of
// sight above them and comes back as they close; behind the options, which pause the game, its time stands still.
// Over the dialog box, which stands at the foot, it stays.
TEST_F(Menu, ANoticeWaitsOutOfSightWhileAMenuIsOpen) {
    const Ref<Player> player = SpawnPlayer();
    EnterScene();
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    const Ref<SceneObject> banner = notice->Find("Banner");
    ASSERT_TRUE(banner && GameUI::P1Hud);
    const auto onScreen = [&] {
        return Layout::Of(*banner).WorldArea().Overlaps(Rect::FromCorners(Vec2::Zero, Screen::Size()));
    };
    TabbedOptionsMenu& options = *TabbedOptionsMenu::Instance();
    const struct {
        const char* menu;
        std::function<void(bool)> open;
        int heldFrames;
        bool hides = true;
    } cases[] = {
        {"the options", [&](bool open) { open ? options.Open() : options.Close(); }, 600},
        {"the gear", [](bool open) { GameUI::P1Hud->SetEquipMenuStatus(open); }, 60},
        {"the hall of records", [&](bool open) { GameScreens::runHistoryUI->Toggle(open, player.Get()); }, 60},
        {"the dialog box",
         [](bool open) {
             open ? (void)DialogManager::DisplayDialog("ItemMerchant-Fire") : DialogManager::Deactivate(true);
         },
         60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        GlobalDialog::Display("twoPlayers-joinHint", 6);
        RunFrames(60);
        ASSERT_TRUE(onScreen());
        c.open(true);
        RunFrames(30);
        EXPECT_EQ(onScreen(), !c.hides) << "over the menu";
        RunFrames(c.heldFrames);
        EXPECT_EQ(onScreen(), !c.hides);
        c.open(false);
        RunFrames(30);
        EXPECT_TRUE(notice->Showing() && onScreen()) << "its time ran out behind the menu";
        notice->Reset();
        RunFrames(2);
    }
}

TEST_F(Menu, TheSelectDialogRunsOnlyItsLatestActionAndLetsTheGameGoOn) {
    const Ref<Player> player = SpawnPlayer();
    std::string answered;
    SelectDialogManager::Instance()->Show([&] { answered += "old"; });
    SelectDialogManager::Instance()->Show([&] { answered += "new"; });
    EXPECT_FALSE(player->Enabled());
    InputFeed::TapKey(KeyCode::Return);
    RunFrames(3);
    EXPECT_EQ(answered, "new");
    EXPECT_TRUE(player->Enabled());
}

// Beside the picture of its key a long answer, as German's, stops short of it; on a touch screen, with no picture, the
// words stand in the middle of their button.
TEST_F(Menu, TheSelectDialogsAnswersKeepClearOfTheirKeys) {
    SpawnPlayer();
    SelectDialogManager::Instance()->Show([] {});
    const SceneObject& dialog = SelectDialogManager::Instance()->Object();
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "after a touch" : "on the keyboard");
        if (touch) {
            InputFeed::Touch(0, {10, 10});
            RunFrames(1);
            InputFeed::Lift(0);
        } else {
            InputFeed::TapKey(KeyCode::LeftShift);
        }
        RunFrames(2);
        for (const char* answer : {"YesButton", "NoButton"}) {
            const Rect button = Layout::Of(*dialog.Find(answer)).WorldArea();
            const Rect words = Layout::Of(*dialog.Find(std::string(answer) + "/Text")).WorldArea();
            if (touch) {
                EXPECT_NEAR(words.Center().x, button.Center().x, 0.5f) << answer;
            } else {
                EXPECT_FALSE(words.Overlaps(Layout::Of(*dialog.Find(std::string(answer) + "/Glyph")).WorldArea()))
                    << answer;
            }
        }
    }
}

TEST_F(Menu, ALostConnectionLeadsToTheTitleEvenFromAFloorSummary) {
    SpawnPlayer();
    LevelSummary::Instance()->Activate("DevHub");
    GameScreens::disconnectUI->ShowDisconnect();
    InputFeed::Touch(0, {10, 10});
    RunFrames(1);
    FinishSceneChange();
    EXPECT_EQ(Scenes::Active(), "TitleScreen");
    EXPECT_FALSE(LevelSummary::Instance()->activated);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(Menu, OnTheTitleScreenTheBumpersPassOverTheControlsTab) {
    EnterScene();
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    bool closed = false;
    menu.OpenOnTitleScreen([&] { closed = true; });
    const auto tap = [](ControlType button) {
        for (const bool down : {true, false}) InputFeed::VirtualPad().SetButton(button, down);
        RunFrames(2);
    };
    tap(ControlType::RightBumper);
    EXPECT_EQ(menu.moduleIndex, TabbedOptionsMenu::Account);
    tap(ControlType::LeftBumper);
    EXPECT_EQ(menu.moduleIndex, TabbedOptionsMenu::Game);
    tap(ControlType::Action2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(menu.isTitleScreen);
}

// On the keyboard the tabs turn with the keys bound where a pad's bumpers are, and the options name those keys, and
// Escape beside Back, where a pad shows its buttons; a key bound anew shows at once.
TEST_F(Menu, OnTheKeyboardTheOptionsNameTheKeysThatTurnTheTabsAndGoBack) {
    SpawnPlayer();
    RunFrames(2);
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    const Ref<Text> tabKeys = menu.Find<Text>("SystemSettings_L/keys");
    const Ref<SceneObject> escape = menu.Find("Back/key");
    ASSERT_TRUE(tabKeys && escape);
    InputFeed::TapKey(KeyCode::LeftShift);
    RunFrames(2);
    menu.Open();
    RunFrames(2);
    EXPECT_TRUE(tabKeys->Object().IsActiveSelf());
    EXPECT_EQ(tabKeys->GetText(), "E / R");
    EXPECT_TRUE(escape->IsActiveSelf());
    InputFeed::TapKey(KeyCode::R);
    RunFrames(2);
    EXPECT_EQ(menu.moduleIndex, TabbedOptionsMenu::Operate);
    GameDataManager::gameSettings.inputSettings.inputKeyDict["Skill5"] = KeyCode::G;
    RunFrames(1);
    EXPECT_EQ(tabKeys->GetText(), "E / G");
    for (const bool down : {true, false}) InputFeed::VirtualPad().SetButton(ControlType::DPadUp, down);
    RunFrames(2);
    EXPECT_FALSE(tabKeys->Object().IsActiveSelf()) << "on a pad";
    EXPECT_FALSE(escape->IsActiveSelf()) << "on a pad";
    EXPECT_TRUE(menu.Find("SystemSettings_L/xbox")->IsActiveSelf());
    GameDataManager::gameSettings.inputSettings.Reset();
    menu.Close();
    RunFrames(2);
}

// On a pad a button of the options shows the glyph of the button that presses it on its left edge: in no language do
// its words run under the glyph, as a long "Reset" did.
TEST_F(Menu, OnAPadNoButtonsWordsRunUnderItsGlyph) {
    SpawnPlayer();
    RunFrames(2);
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    for (const bool down : {true, false}) InputFeed::VirtualPad().SetButton(ControlType::DPadUp, down);
    RunFrames(2);
    menu.Open();
    int glyphs = 0;
    for (const Language language : GameNumbers::availableLangList) {
        TextManager::SetLanguage(language);
        RunFrames(2);
        for (const Ref<Layout>& glyph : menu.Object().GetAllInChildren<Layout>()) {
            if (glyph->Name() != "xbox" || !glyph->Object().IsActive()) continue;
            const Ref<SceneObject> words = glyph->Object().Parent()->Find("Text");
            const Ref<Text> text = words ? words->Get<Text>() : nullptr;
            if (!text || !text->IsActiveAndEnabled() || text->GetText().empty()) continue;
            ++glyphs;
            // Measured where both stand on the screen, in the canvas's units.
            const Rect box = Layout::Of(text->Object()).WorldArea();
            const float width = std::min(text->Block().Size().x, Layout::AreaOf(text->Object()).width) * box.width /
                                Layout::AreaOf(text->Object()).width;
            const float left = box.x + (box.width - width) * text->align.x;
            EXPECT_GE(left, glyph->WorldArea().Max().x - box.width * 0.01f)
                << EnumName(language) << ": " << text->GetText() << " under " << words->Path();
        }
    }
    EXPECT_GT(glyphs, 0);
    TextManager::SetLanguage(Language::English);
    menu.Close();
    RunFrames(2);
}

// Every label of the options can be chosen, so none may look like a disabled one: each shown label keeps the kit
// label's colour but the one that a cursor is on, which stands out from them, on the keyboard and with no cursor alike.
TEST_F(Menu, TheOptionsLabelsReadAsLiveLabels) {
    SpawnPlayer();
    RunFrames(2);
    const Ref<Text> kitLabel = Instantiate("UI/Kit/Label")->Get<Text>();
    ASSERT_TRUE(kitLabel);
    const Color live = kitLabel->color;
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "after a touch" : "on the keyboard");
        if (touch) {
            InputFeed::Touch(0, {640, 300});
            RunFrames(1);
            InputFeed::Lift(0);
        } else {
            InputFeed::TapKey(KeyCode::LeftShift);
        }
        RunFrames(2);
        menu.Open();
        RunFrames(2);
        int lit = 0, labels = 0;
        for (const Ref<Text>& label : menu.GetAllInChildren<Text>()) {
            EXPECT_NE(label->color, GameNumbers::uiNotSelectedColor) << label->GetText();
            const std::string_view rowsAndTabs[] = {"Game",  "Controls", "Account",
                                                    "Music", "Sounds",   "Invulnerable dash"};
            if (std::ranges::find(rowsAndTabs, label->GetText()) == std::end(rowsAndTabs)) continue;
            ++labels;
            if (label->color != live) ++lit;
        }
        EXPECT_EQ(labels, 6);
        EXPECT_EQ(lit, touch ? 1 : 2) << "the open tab, and on the keyboard the row under the cursor";
        menu.Close();
        RunFrames(2);
    }
}

// The title's pad hints in a row: each one's words, however long in a language, stop short of the next one's button.
TEST_F(Menu, TheTitlesPadHintsKeepTheirWordsApart) {
    const Ref<SceneObject> screen = Instantiate("UI/Kit/Screen");
    const Ref<SceneObject> hints = Instantiate("UI/Title/Hints", {.parent = screen.Get()});
    hints->SetActive(true);
    RunFrames(1);
    const auto area = [&](const std::string& path) { return Layout::Of(*hints->Find(path)).WorldArea(); };
    for (const auto& [hint, next] : {std::pair("TipSure", "ZoSetting"), {"ZoSetting", "TipCredit"}}) {
        const Rect words = area(std::string(hint) + "/Text");
        // A quarter of a line between them, so that words that fill their box do not run into the button.
        EXPECT_LT(words.Max().x + words.height / 4, area(std::string(next) + "/Icon").Min().x) << hint;
    }
}

// The program may end with the options open, as the window is closed: what was set in them is in the file.
TEST_F(Menu, TheOptionsKeepWhatWasSetInThemAsTheProgramEndsWithThemOpen) {
    SpawnPlayer();
    RunFrames(2);
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    menu.Open();
    RunFrames(2);
    menu.Find<Slider>("SystemSettings_R_Game/Music/Slider")->SetValue(0);
    RunFrames(1);
    Engine::AnnounceQuit();
    GameDataManager::gameSettings.bgmVolume = Volume::standard;
    ASSERT_TRUE(GameDataManager::LoadSettings());
    EXPECT_EQ(GameDataManager::gameSettings.bgmVolume, 0);
}

// The bar would show beside its frame; a bar that something else put away stays away.
TEST_F(Menu, TheOptionsPutTheBarOfArcanaSlotsAwayWhileOpenAndGiveBackOnlyWhatTheyTook) {
    SpawnPlayer();
    RunFrames(2);
    ASSERT_TRUE(GameUI::P1Hud);
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "shown before" : "hidden before");
        GameUI::ToggleLowerHud(shownBefore);
        menu.Open();
        RunFrames(2);
        EXPECT_FALSE(GameUI::P1Hud->Object().IsActiveSelf());
        menu.Close();
        RunFrames(2);
        EXPECT_EQ(GameUI::P1Hud->Object().IsActiveSelf(), shownBefore);
    }
}

TEST_F(Menu, APagedViewHasAtLeastOnePageAndSnapsToTheNext) {
    const Ref<ScrollPageTool> pages = Instantiate<ScrollPageTool>("UI/Kit/PagedView");
    for (const auto& [items, label] : {std::pair(0, "1/1"), {8, "1/1"}, {17, "1/3"}}) {
        pages->InitManager(items, {4, 2}, true);
        EXPECT_EQ(pages->Find<Text>("Page")->GetText(), label);
        EXPECT_EQ(pages->m_pageAreaSize, items > 8 ? 0.5f : 0);
    }
    EXPECT_FALSE(pages->Find<Button>("Last")->Interactable());
    pages->Find<Button>("Next")->Click();
    RunFrames(90);
    EXPECT_NEAR(pages->Get<ScrollView>()->ScrollPosition().x, 0.5f, 0.001f);
}

TEST_F(Menu, APadsCursorWrapsAndClicksTheButtonUnderIt) {
    Boot();
    ControllerCursorSelection cursor;
    int clicked = -1;
    for (int index = 0; index < 3; ++index) {
        const Ref<Button> button = Instantiate<Button>("UI/Kit/Button");
        button->onClick.Add(button.Get(), [&clicked, index] { clicked = index; });
        cursor.menuTextOpts.push_back(button->Find<Text>("Text"));
    }
    for (const ControlType control : {ControlType::DPadLeft, ControlType::DPadUp, ControlType::Action1}) {
        for (const bool down : {true, false}) {
            InputFeed::VirtualPad().SetButton(control, down);
            RunFrames(1);
            cursor.ControllerHandle(true, false);
        }
    }
    EXPECT_EQ(clicked, 2);
    EXPECT_FALSE(cursor.isQuit);

    // Every option reads on a button's slate face and on the red face of a chosen one, and the cursor's stands out.
    const Color faces[] = {Color::Rgb(0x3d3757), Color::Rgb(0x9e2640)};  // The kit's button and main button.
    for (const Ref<Text>& label : cursor.menuTextOpts) {
        for (const Color face : faces) EXPECT_GE(Contrast(label->color, face), 3) << label->GetText();
    }
    EXPECT_NE(cursor.menuTextOpts[2]->color, cursor.menuTextOpts[1]->color);
}

TEST_F(Menu, ThePadPictureLabelsOnlyButtonsThatDoSomething) {
    Boot();
    Roster::coopOn = true;
    const Ref<SceneObject> overlay = Instantiate("UI/ControllerLayoutUI");
    RunFrames(1);
    EXPECT_TRUE(overlay->Find("Xbox/LT")->IsActive());
    EXPECT_FALSE(overlay->Find("Xbox/RT")->IsActive());
    EXPECT_FALSE(overlay->Find("Switch")->IsActive());
    EXPECT_TRUE(overlay->Find("Switch/SL2")->IsActiveSelf());
}

TEST_F(Menu, TheCloudButtonsFollowASignInAndWaitOutATransfer) {
    EnterScene();
    TabbedOptionsMenu& menu = *TabbedOptionsMenu::Instance();
    menu.Open();
    RunFrames(2);
    const Ref<Button> upload = menu.Find<Button>("SystemSettings_R_Account/cloudWrite");
    const Ref<Button> back = menu.Find<Button>("Back");

    ASSERT_TRUE(menu.Object().Call("OnLoginCallBack", false));
    EXPECT_FALSE(upload->Interactable());
    EXPECT_TRUE(back->Interactable());
    ASSERT_TRUE(menu.Object().Call("OnLoginCallBack", true));
    EXPECT_TRUE(upload->Interactable());

    ASSERT_TRUE(menu.Object().Call("SetCloudButtonInteractable", false));
    EXPECT_FALSE(upload->Interactable());
    EXPECT_FALSE(back->Interactable()) << "the menu could close under a transfer";
    for (const char* reset : {"ResetGameSetSelect", "ResetOperateSelect", "ResetAccountSelect"})
        EXPECT_TRUE(menu.Object().Call(reset, Data())) << reset;
}

TEST_F(Menu, TheSinglePageOptionsFollowThePadAndSaveAsTheyClose) {
    EnterScene();
    GameDataManager::gameSettings.ifAttack = AttackEnum::DontAutoAttack;
    const Ref<OptionsMenuSetting> menu = Instantiate<OptionsMenuSetting>("UI/OptionsMenuSetting");
    const auto tap = [](ControlType button) {
        for (const bool down : {true, false}) {
            InputFeed::VirtualPad().SetButton(button, down);
            RunFrames(1);
        }
    };
    InputFeed::VirtualPad().SetButton(ControlType::DPadRight, true);
    RunFrames(20);
    InputFeed::VirtualPad().SetButton(ControlType::DPadRight, false);
    RunFrames(1);
    const float music = menu->Find<Slider>("Page/Music/Slider")->Value();
    EXPECT_GT(music, Volume::standard);
    tap(ControlType::DPadDown);
    tap(ControlType::DPadDown);
    tap(ControlType::DPadRight);
    EXPECT_EQ(GameDataManager::gameSettings.ifAttack, AttackEnum::AutoAttack1);
    tap(ControlType::Action2);
    EXPECT_FALSE(menu->Object().IsActive());
    EXPECT_EQ(GameDataManager::gameSettings.bgmVolume, music);

    const Ref<OptionsMenuTouch> touch = Instantiate<OptionsMenuTouch>("UI/OptionsMenuTouch");
    tap(ControlType::DPadRight);
    tap(ControlType::Action2);
    EXPECT_TRUE(touch->Object().IsActive()) << "the page for fingers has no cursor";
    touch->Find<Button>("Back")->Click();
    EXPECT_FALSE(touch->Object().IsActive());
}

// The stick and the skill buttons of the run that ended would show through its backdrop.
TEST_F(Menu, TheDeathSummaryPutsTheTouchControlsAway) {
    SpawnPlayer();
    TapTheScreen();
    ActionsController& actions = ActionsController::Instance();
    ASSERT_TRUE(actions.IsTouchMode());
    ASSERT_TRUE(actions.Stick()->IsActiveAndEnabled());
    DeathSummaryUI::Instance()->Activate();
    RunFrames(2);
    EXPECT_FALSE(actions.Stick()->IsActiveAndEnabled());
    EXPECT_EQ(actions.skills[0]->Offset(), ActionsController::hiddenOffset);
}

// In a game of two devices the summary hands each player's first four arcana on, and an emptied slot must not lose
// the arcana saved for it.
TEST_F(Menu, TheDeathSummaryKeepsTheSavedArcanaOfAnEmptiedSlot) {
    const Ref<Player> player = SpawnPlayer();
    player->playerData->skills[2] = "ShootFireArc";
    player->AssignSkillSlot(2, "");
    BattleServerManager::State = NETWORKSTATE::HOST;
    DeathSummaryUI::Instance()->Activate();
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(player->playerData->skills[2], "ShootFireArc");
    EXPECT_EQ(player->playerData->skills[0], player->GetBasicSkill()->skillID);
}

// How far a run got reads as the wardens beaten out of all there are, the last one after the tiers included.
TEST_F(Menu, TheDeathSummaryCountsTheWardensBeaten) {
    SpawnPlayer();
    const struct {
        int tiers, loops, stage;
        bool lastBoss;
        const char* shown;
    } runs[] = {{0, 0, 1, false, "0 / 4"},
                {2, 0, 2, false, "2 / 4"},
                {3, 0, 0, false, "3 / 4"},
                {3, 0, 0, true, "4 / 4"},
                {1, 1, 1, false, "4"}};
    DeathSummaryUI& summary = *DeathSummaryUI::Instance();
    for (const auto& run : runs) {
        RunCounters::tierCount = run.tiers;
        RunCounters::loopCount = run.loops;
        RunCounters::stageCount = run.stage;
        RunData::lastBossDefeated = run.lastBoss;
        summary.Activate(0.01f);
        RunFrames(90);
        EXPECT_EQ(summary.Find<Text>("RunStats/Stage/Value")->GetText(), run.shown)
            << run.tiers << " tiers, " << run.loops << " loops";
        summary.Deactivate();
    }
    RunData::lastBossDefeated = false;
}
