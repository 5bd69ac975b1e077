#include <optional>
#include <utility>

#include "core/combat/health.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_block.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/widgets/toggle.h"
#include "engine/ui/widgets/widget.h"
#include "game/flow/scene_names.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/save/save_writer.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "services/manager/sdk_manager.h"
#include "services/start/loading_screen.h"
#include "services/title/title_screen.h"
#include "services/widgets/texts.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "support/log_recorder.h"

class Title : public GameTest {
protected:
    static void Launch() {
        Scenes::Load("InitialLoad");
        ASSERT_TRUE(RunUntil([] { return Scenes::Find("StartPrompt") != nullptr; }));
    }
    static void Press(KeyCode key) {
        InputFeed::TapKey(key);
        RunSeconds(0.5f);
    }
    static void Click(std::string_view path) { Scenes::Find(path)->Get<Button>()->Click(); }
};

TEST_F(Title, KeepsTheChosenLanguageThroughItsReload) {
    Launch();
    Press(KeyCode::Return);
    Click("Tools/Account");
    const Ref<ChangeLanguages> picker = Scenes::FindComponent<ChangeLanguages>();
    while (picker->tempLanguage != Language::German) picker->ChangeLanguage(1);
    picker->SetLanguage();
    FinishSceneChange();
    EXPECT_EQ(TextManager::currentLanguage, Language::German);
    EXPECT_TRUE(Scenes::Find("Logo_en"));
    EXPECT_TRUE(Scenes::Find("StartPrompt"));
}

TEST_F(Title, ALogoutLocksItUntilTheAgreementIsTickedAndTheLoginPressed) {
    Launch();
    Press(KeyCode::Return);
    SDKManager::Instance()->LogOut();
    Press(KeyCode::Return);
    EXPECT_FALSE(Scenes::Find("SinglePlayer"));

    Click("KorLoginBtn");
    EXPECT_TRUE(Scenes::Find("Pop-upsPanel"));
    EXPECT_FALSE(SDKManager::Instance()->isLogin);
    Scenes::Find("TogglePanel/Toggle")->Get<Toggle>()->SetOn(true);
    Click("KorLoginBtn");
    Press(KeyCode::Return);
    EXPECT_TRUE(Scenes::Find("SinglePlayer"));
}

TEST_F(Title, ComesBackWithBlankProgressAfterAQueuedReset) {
    Launch();
    const Ref<SDKManager> services = SDKManager::Instance();
    GameDataManager::gameData.tutorialCleared = true;
    GameController::resetGameDataQueued = true;
    LoadLevel("InitialLoad");
    FinishSceneChange();
    ASSERT_TRUE(RunUntil([] { return !Scenes::Find("Cover"); }));
    EXPECT_FALSE(GameDataManager::gameData.tutorialCleared);
    EXPECT_EQ(Scenes::FindComponents<SDKManager>(), std::vector{services});
    Press(KeyCode::Return);
    EXPECT_TRUE(Scenes::Find("SinglePlayer"));
}

TEST_F(Title, KeepsTheNetworkObjectsOnlyWhileTheTwoPlayerMenuIsOpen) {
    Launch();
    Press(KeyCode::Return);
    for (int visit = 0; visit < 2; ++visit) {
        Click("TwoPlayers");
        Click("TwoPlayerNotice/ok");
        RunFrames(2);
        EXPECT_TRUE(BattleServerManager::Instance());
        Press(KeyCode::Escape);
        EXPECT_FALSE(BattleServerManager::Instance());
        EXPECT_TRUE(Scenes::Find("SinglePlayer"));
    }
}

// How a friend joins on this device: a second gamepad for a player who holds one, any gamepad for one on the keys or
// the screen, following the device taken up while the menu is open.
TEST_F(Title, TheTwoPlayerMenuNamesASecondGamepadOnlyWhileOneIsInHand) {
    Launch();
    Press(KeyCode::Return);
    Click("TwoPlayers");
    Click("TwoPlayerNotice/ok");
    RunFrames(2);
    const Ref<Text> hint = Scenes::Find("TwoPlayerButton/SameDevice/Text")->Get<Text>();
    EXPECT_EQ(hint->GetText(), TextManager::GetUIText("twoPlayerMode-sameDeviceAnyPad"));
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, true);
    RunFrames(2);
    InputFeed::ReleaseAll();
    RunFrames(2);
    EXPECT_EQ(hint->GetText(), TextManager::GetUIText("twoPlayerMode-sameDevice"));
}

// The account panel's buttons read as ready to a finger, as the title's menu does, where they showed greyed as though
// they could not be pressed; with the keys one row is lit and the others wait. A button that cannot be pressed, as the
// change of language to the language in use, stays greyed.
TEST_F(Title, TheAccountPanelsButtonsLookReadyToAFingerAndOneIsLitForTheKeys) {
    Launch();
    Press(KeyCode::Return);
    const auto look = [] {
        std::vector<bool> ready;
        for (const char* row : {"Window/UserCenter/Text", "Window/LogOut/Text", "Window/Delete/Text"})
            ready.push_back(Scenes::Find(Format("AccountPanel/{}", row))->Get<Text>()->color ==
                            GameNumbers::uiSelectedColor);
        return ready;
    };
    const auto change = [] { return Scenes::FindComponent<ChangeLanguages>()->confirmBtn->GetInChildren<Text>(); };
    Click("Tools/Account");
    RunFrames(2);
    EXPECT_THAT(look(), testing::Each(false)) << "with the keys, the language's row is the one lit";
    // On the player's name, where a tap changes nothing; one beside the window closes it.
    TapAt(Layout::Of(*Scenes::Find("AccountPanel/Window/Name")).WorldArea().Center());
    RunFrames(2);
    EXPECT_THAT(look(), testing::Each(true)) << "to a finger";
    EXPECT_EQ(change()->color, GameNumbers::uiNotSelectedColor) << "the change of language, to the one in use";
}

// The title's picture covers the screen in every shape. Held upright, the screen shows a narrow strip of it, which
// keeps the lantern's bearer in view, on the cliff at the left or, in the mirrored view, at the right, rather than the
// empty sky in the middle; across, the picture stays centred.
TEST_F(Title, APictureCroppedByATallScreenKeepsTheLanternsBearerInView) {
    Launch();
    const Ref<Image> picture = Scenes::Find("BGImage/Background0")->Get<Image>();
    // Where each view's bearer holds the lantern up, in pixels from the picture's left.
    const std::pair<const char*, float> views[] = {
        {"UI/TitleScreen/Background0", 72}, {"UI/TitleScreen/Background3", 64}, {"UI/TitleScreen/Background6", 248}};
    for (const auto& [view, bearer] : views) {
        picture->sprite = Sprite::Find(view);
        ASSERT_TRUE(picture->sprite) << view;
        for (const auto& [width, height] : {std::pair(720, 1280), std::pair(1080, 2340), std::pair(1280, 720)}) {
            SCOPED_TRACE(Format("{} at {}x{}", view, width, height));
            Screen::SetSize(width, height);
            RunFrames(2);
            const Rect shown = Layout::Of(picture->Object()).WorldArea();
            EXPECT_LE(shown.Min().x, 0.5f);
            EXPECT_LE(shown.Min().y, 0.5f);
            EXPECT_GE(shown.Max().x, width - 0.5f);
            EXPECT_GE(shown.Max().y, height - 0.5f);
            const float lantern = shown.Min().x + shown.Size().x * bearer / picture->sprite->PixelSize().x;
            EXPECT_GT(lantern, width * 0.1f);
            EXPECT_LT(lantern, width * 0.9f);
            if (width > height) EXPECT_NEAR(shown.Center().x, width / 2.0f, 0.5f);
        }
    }
}

class SavedRun : public Title {
protected:
    SavedRun() : SavedRun([] {}) {}
    // `alter` changes the saved files before the game starts.
    explicit SavedRun(void (*alter)()) {
        SaveWriter::WriteWhenFinished(false);  // as `alter` may write them itself
        GameDataManager::Load();
        GameDataManager::gameData.tutorialCleared = true;
        GameDataManager::Save(false);
        RunCounters::stageCount = 1;
        GameController::SetGameLevelData();
        RunCounters::stageCount = 0;
        GameDataManager::gameLevelData.currentHealthValue = 123;
        GameDataManager::SaveGameLevelData();
        alter();
        Launch();
        Press(KeyCode::Return);
    }

    // Goes on with the run from the title: its player, once it is back on its floor with its saved health.
    Ref<Player> Continue() {
        Press(KeyCode::Return);
        if (!RunUntil([] { return Scenes::Active() == "Fire" && !IsChangingScene(); }, 60)) return nullptr;
        const Ref<Player> player = Roster::ActivePlayer(0);
        if (!player || !RunUntil([&] { return player->health->CurrentHealthValue() == 123; }, 4)) return nullptr;
        return player;
    }
};

// The game data is damaged, and the checkpoint holds a relic and an arcana that this game does not have.
class SavedRunAmidFaults : public SavedRun {
protected:
    SavedRunAmidFaults()
        : SavedRun([] {
              GameDataManager::gameLevelData.itemList = {"GoneRelic", "PlayerStart", "GlassCannon"};
              GameDataManager::gameLevelData.skillList = {"WindSlashBasic", "GoneArcana"};
              GameDataManager::SaveGameLevelData();
              Files::Replace(GameDataManager::SaveDataPathString(), std::vector<uint8_t>{0, 1, 2, 3});
          }) {}

    LogRecorder log;
};

// The fireball was moved from its slot to the reserve and the fire arc from its slot to the next, as the spell book
// does; the player comes back with the build of its room, which holds both where they were before.
class SavedRunWithItsSlotsRearranged : public SavedRun {
protected:
    SavedRunWithItsSlotsRearranged()
        : SavedRun([] {
              GameDataManager::gameLevelData.skillList = {"WindSlashBasic", "Dash", "", "ShootFireArc", "", ""};
              GameDataManager::gameLevelData.stockSkill = "ShootFireball";
              GameDataManager::SaveGameLevelData();
          }) {}
};

// Every slot and the reserve hold fire, so the relic that rewards one element is awake as the floor summary saw it.
class SavedRunOfOneElement : public SavedRun {
protected:
    SavedRunOfOneElement()
        : SavedRun([] {
              GameLevelData& checkpoint = GameDataManager::gameLevelData;
              checkpoint.itemList = {"PlayerStart", "SevenFlushFire"};
              checkpoint.skillList = {"FlameStrikeBasic", "FireDash",      "UseCircleBurner",
                                      "ShootFireball",    "UseFlameSwirl", "UseFireBlast"};
              checkpoint.stockSkill = "UseFlamePunch";
              GameDataManager::SaveGameLevelData();
          }) {}
};

TEST_F(SavedRun, IsContinuedOnItsNextFloor) {
    Press(KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return Scenes::Active() == "Fire" && !IsChangingScene(); }, 60));
    EXPECT_EQ(RunCounters::stageCount, 2);
    ASSERT_TRUE(Roster::ActivePlayer(0));
    EXPECT_TRUE(RunUntil([] { return Roster::ActivePlayer(0)->health->CurrentHealthValue() == 123; }, 4));
}

TEST_F(SavedRun, IsForgottenWhenAbandoned) {
    Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    EXPECT_FALSE(IsChangingScene());
    Press(KeyCode::Return);
    FinishSceneChange();
    EXPECT_EQ(Scenes::Active(), SceneNames::StandIn("PlayerRoom"));
    EXPECT_FALSE(TitleScreen::firstInGame);
    EXPECT_NE(GameDataManager::gameLevelData.currentHealthValue, 123);
}

TEST_F(SavedRunAmidFaults, IsContinuedAndKeptWithoutWhatTheGameLacks) {
    EXPECT_TRUE(Files::Exists(GameDataManager::SaveDataPathString() + ".damaged"));
    Press(KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return Scenes::Active() == "Fire" && !IsChangingScene(); }, 60));
    EXPECT_EQ(RunCounters::stageCount, 2);
    ASSERT_TRUE(GameDataManager::LoadGameLevelData());
    EXPECT_TRUE(GameDataManager::gameLevelData.hasGameLevelData);
    const Ref<Player> player = Roster::ActivePlayer(0);
    ASSERT_TRUE(player);
    ASSERT_TRUE(RunUntil([&] { return player->health->CurrentHealthValue() == 123; }, 4));
    EXPECT_EQ(player->inventory->GetItemIDList(), (std::vector<std::string>{"PlayerStart", "GlassCannon"}));
    for (const char* id : {"relic 'GoneRelic'", "arcana 'GoneArcana'"})
        EXPECT_NE(log.text.find(id), std::string::npos) << id;
}

TEST_F(SavedRunWithItsSlotsRearranged, GoesOnWithEachArcanaOnceAndTheEmptySlotEmpty) {
    const Ref<Player> player = Continue();
    ASSERT_TRUE(player);
    EXPECT_EQ(PlayerBuild::Of(*player).SlotIDs(),
              (std::vector<std::string>{"WindSlashBasic", "Dash", "", "ShootFireArc", "", ""}));
    ASSERT_TRUE(player->stockSkill);
    EXPECT_EQ(player->stockSkill->skillID, "ShootFireball");
}

TEST_F(SavedRunOfOneElement, GoesOnWithTheFlushAwake) {
    const Ref<Player> player = Continue();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->stockSkill);
    EXPECT_FLOAT_EQ(player->outfitColorStat.CurrentValue(), 27) << "the fire outfit of a whole flush";
}

using Loading = GameTest;

TEST_F(Loading, HoldsThePlayersUntilItEndsAndAnnouncesOnlyRealChanges) {
    const Ref<Player> player = SpawnPlayer();
    const Ref<LoadingScreen> screen = LoadingScreen::Instance();
    int announced = 0;
    screen->loadCompleteEventHandlers.Add(this, [&] { ++announced; });

    LoadLevel("Fire");
    EXPECT_TRUE(player->IsInState("Paused"));
    FinishSceneChange();
    EXPECT_TRUE(player->IsInState("Idle"));
    EXPECT_EQ(announced, 1);

    // As a portal does it.
    screen->Enable(false);
    screen->queueDisableOnly = true;
    screen->FadeOut();
    ASSERT_TRUE(RunUntil([] { return !LoadingScreen::loading; }));
    EXPECT_EQ(announced, 1);
}

// On a touch screen the stick would show over the black of the loading screen.
TEST_F(Loading, HidesTheOnScreenControlsWhileItShows) {
    SpawnPlayer();
    TapTheScreen();
    const Ref<TouchStick> stick = ActionsController::Instance().Stick();
    ASSERT_TRUE(stick && stick->IsActiveAndEnabled());
    const Ref<Camera> controls = stick->GetInParents<TouchManager>()->camera;
    ASSERT_TRUE(controls->Enabled());

    LoadLevel("Fire");
    RunFrames(1);
    EXPECT_TRUE(LoadingScreen::loading);
    EXPECT_FALSE(controls->Enabled());
    FinishSceneChange();
    ASSERT_TRUE(RunUntil([] { return !LoadingScreen::loading; }));
    EXPECT_TRUE(controls->Enabled());
}

TEST(HyperlinkText, ShowsItsLinksAndFindsThemAcrossLines) {
    const Ref<HyperlinkText> text = MakeObjectWith<HyperlinkText>();
    text->GetLayout().SetSize({60, 100});
    text->SetText("<b>I</b> <a=Href#Terms|1&accept the terms of it all#color|red/> <a=Unseen/>now");
    EXPECT_FALSE(text->LinkAt({999, 999}));
    EXPECT_EQ(text->GetText(), "<b>I</b> <color=#FF0000>accept the terms of it all</color> <color=#0091C8></color>now");

    // The spaces before the link and within it draw nothing, and the link still begins and ends where it is shown.
    const std::vector<TextGlyph> glyphs = text->Block().Glyphs();
    ASSERT_GT(glyphs[27].line, glyphs[2].line);
    for (const size_t inside : {2u, 27u}) {
        EXPECT_EQ(text->LinkAt(glyphs[inside].Box().Center()), "Href_Terms_accept the terms of it all");
    }
    for (const TextGlyph& outside : {glyphs.front(), glyphs.back()}) EXPECT_FALSE(text->LinkAt(outside.Box().Center()));
}

// The underline runs below the letters that reach under the line, where it would otherwise cut a g into a q.
TEST(HyperlinkText, UnderlinesBelowTheLettersThatReachDown) {
    const Ref<HyperlinkText> text = MakeObjectWith<HyperlinkText>();
    text->GetLayout().SetSize({200, 20});
    text->SetFontSize(20);
    text->SetText("<a=Href#Terms&User agreement, privacy policy#color|red/>");
    DrawList list;
    list.BeginSection({-200, -200, 400, 400}, 3);
    text->Draw(list, {}, Layout::AreaOf(text->Object()), Color::White);
    list.EndSection();
    const std::optional<float> overlap = UnderlineOverlap(list);
    ASSERT_TRUE(overlap) << "no underline";
    EXPECT_LE(*overlap, 0);
}

// The link's lines are underlined in its colour, within its text, in strokes that join at a ratio of one and leave
// gaps below it.
TEST(HyperlinkText, UnderlinesEachLineOfALinkInStrokes) {
    const Ref<HyperlinkText> text = MakeObjectWith<HyperlinkText>();
    text->GetLayout().SetSize({60, 100});
    text->SetText("Read <a=Href#Terms&the terms of it all, every word#color|red/> first");
    ASSERT_FALSE(text->LinkAt({999, 999}));
    const std::vector<TextGlyph> glyphs = text->Block().Glyphs();
    const TextGlyph &first = glyphs[5], &last = glyphs[35];
    ASSERT_EQ(std::string(1, static_cast<char>(first.character)) + static_cast<char>(last.character), "td");
    ASSERT_GT(last.line, first.line);

    for (const float ratio : {1.0f, 0.5f}) {
        *text->FindField("m_HrefLineRario").As<float>() = ratio;  // as stored
        DrawList list;
        list.BeginSection({-200, -200, 400, 400}, 3);
        text->Draw(list, {}, Layout::AreaOf(text->Object()), Color::White);
        list.EndSection();
        std::vector<Rect> strokes;
        for (const DrawList::Batch& batch : list.Batches()) {
            if (batch.texture != &Texture::White()) continue;
            for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
                const auto corners = list.Corners(quad);
                const Vec2 one = corners[0].position, other = corners[2].position;
                strokes.push_back(Rect::FromCorners({std::min(one.x, other.x), std::min(one.y, other.y)},
                                                    {std::max(one.x, other.x), std::max(one.y, other.y)}));
                EXPECT_EQ(corners[0].color[1], 0) << "red, as the link";
            }
        }
        ASSERT_GT(strokes.size(), 4u);
        std::ranges::sort(strokes, [](const Rect& a, const Rect& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
        EXPECT_NEAR(strokes.front().x, first.pen.x, 0.5f);
        int gaps = 0;
        for (size_t i = 0; i + 1 < strokes.size(); ++i) {
            if (strokes[i + 1].y == strokes[i].y && strokes[i + 1].x > strokes[i].Max().x + 0.01f) ++gaps;
        }
        EXPECT_EQ(gaps > 0, ratio < 1) << ratio;
        EXPECT_LT(strokes.back().Max().x, last.pen.x + last.advance + 0.5f);
        EXPECT_NE(strokes.front().y, strokes.back().y) << "one line under each line of the link";
    }
}
