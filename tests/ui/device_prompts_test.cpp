// Each device's own prompts: a player on the keys reads keys, one on a pad reads its buttons and one on a touch screen
// reads the buttons on the screen, in the spell book, in the tutorial's hints, on the death screen and on the bar of
// arcana, and the buttons on the screen show only once a finger has touched it.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/fsm/fsm.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/flow/party.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/text/language_picker.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "relics/stores/relic_stand.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/dialog/input_words.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/notices.h"
#include "ui/room/relic_chest.h"
#include "ui/room/run_history.h"
#include "ui/spellbook/loadout_ui.h"
#include "ui/spellbook/spell_book_ui.h"
#include "ui/store/main_window.h"
#include "ui/store/store_browsing.h"
#include "ui/store/store_ui.h"
#include "ui/store/store_windows.h"

namespace {

enum class Hand { Keys, Pad, Touch };

class DevicePrompts : public GameTest {
protected:
    void SetUp() override {
        ChangeLanguages::SetLanguage(Language::English);
        player = SpawnPlayer();
        RunFrames(5);
    }
    void TearDown() override { InputFeed::ReleaseAll(); }

    static void Use(Hand hand) {
        if (hand == Hand::Keys) InputFeed::SetKey(KeyCode::Q, true);
        if (hand == Hand::Pad) InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, true);
        if (hand == Hand::Touch) InputFeed::Touch(0, {700, 420});
        RunFrames(2);
        InputFeed::ReleaseAll();
        RunFrames(2);
    }

    // Which set a prompt's picture comes from: a key's, a pad's, or neither.
    static std::string SetOf(const Image& image) {
        if (!image.IsActiveAndEnabled() || !image.sprite) return "none";
        const std::string name(image.sprite->Name());
        if (Sprite::Find("UI/KeyboardKeys/" + name) == image.sprite) return "keys";
        if (Sprite::Find("UI/Gamepad/" + name) == image.sprite) return "pad";
        return "other";
    }

    Ref<Player> player;
};

struct Expected {
    Hand hand;
    const char* glyphs;  // The set of the pictures.
    const char* move;    // The tutorial's word for moving, and for the first arcana.
    const char* attack;
};

constexpr Expected hands[] = {
    {Hand::Keys, "keys", "W A S D", "the left mouse button"},
    {Hand::Pad, "pad", "the left stick", "X"},
    {Hand::Touch, "none", "the stick at the left of the screen", "the attack button"},
};

}  // namespace

TEST_F(DevicePrompts, ADesktopShowsNoButtonsOnTheScreenUntilAFingerTouchesIt) {
    ActionsController& actions = ActionsController::Instance();
    EXPECT_FALSE(actions.IsTouchMode());
    EXPECT_FALSE(actions.Stick()->IsActiveAndEnabled());
    EXPECT_EQ(actions.skills[0]->Offset(), ActionsController::hiddenOffset);
    Use(Hand::Keys);
    Use(Hand::Pad);
    EXPECT_FALSE(actions.Stick()->IsActiveAndEnabled());
    Use(Hand::Touch);
    EXPECT_TRUE(actions.IsTouchMode());
    EXPECT_TRUE(actions.Stick()->IsActiveAndEnabled());
    EXPECT_NE(actions.skills[0]->Offset(), ActionsController::hiddenOffset);
}

// The tutorial's hints name the controls through the dialogs' speakers, which InputWords fills for the player.
TEST_F(DevicePrompts, TheTutorialsHintsNameTheControlsOfTheDeviceInHand) {
    for (const Expected& expected : hands) {
        Use(expected.hand);
        InputWords::RefreshSpeakers(player->inputDevice.get());
        EXPECT_EQ(InputWords::For(player->inputDevice.get(), "Move"), expected.move) << expected.glyphs;
        EXPECT_EQ(InputWords::For(player->inputDevice.get(), "Slot0"), expected.attack) << expected.glyphs;
    }
}

// The space bar bears no word of its own: a lesson names it as the keys page does, in the reader's language, where it
// said "Space" in every one.
TEST_F(DevicePrompts, TheTutorialsHintsNameTheSpaceBarInTheReadersLanguage) {
    Use(Hand::Keys);
    for (const auto& [language, name] : {std::pair{Language::English, "Space"},
                                         {Language::French, "Espace"},
                                         {Language::ChineseTraditional, "空白鍵"}}) {
        ChangeLanguages::SetLanguage(language);
        EXPECT_EQ(InputWords::For(player->inputDevice.get(), "Slot1"), name);
        EXPECT_EQ(InputWords::For(player->inputDevice.get(), "Confirm"), name);
    }
    ChangeLanguages::SetLanguage(Language::English);
}

// A guide's line and a sign name the controls of the device that the reader takes up while they show: before the line
// is typed out, once it stands, and on a sign, which stays up while it is read.
TEST_F(DevicePrompts, TheTutorialsLinesFollowADeviceTakenUpWhileTheyShow) {
    const auto shown = [] {
        const Ref<SceneObject> label = Scenes::Find("GameUI/DialogBox/OverPanel/DialogArea/Message");
        return label ? label->Get<Text>()->GetText() : std::string("no message shown");
    };
    const auto names = [&](const Expected& expected) {
        return testing::HasSubstr(std::string(">") + expected.attack + "<");
    };
    for (size_t index = 0; index < std::size(hands); ++index) {
        const Expected& first = hands[index];
        const Expected& next = hands[(index + 1) % std::size(hands)];
        Use(first.hand);
        ASSERT_TRUE(DialogManager::DisplayDialog("MuseumWorker-Arcana", 1));
        Use(next.hand);
        RunSeconds(4);
        EXPECT_THAT(shown(), names(next)) << "typed for " << first.glyphs;
        Use(first.hand);
        EXPECT_THAT(shown(), names(first)) << "typed for " << next.glyphs;
        DialogManager::Deactivate(true);

        ASSERT_TRUE(DialogManager::DisplayDialog("Placard-Slots", -1, {}, {}, {}, true, false,
                                                 DialogManager::CancelHint::None));
        Use(next.hand);
        EXPECT_THAT(shown(), names(next)) << "a sign shown for " << first.glyphs;
        DialogManager::Deactivate(true);
        RunFrames(2);
    }
}

// Every prompt of a page of the spell book comes from one set: the choice between an arcana and its variants too,
// which showed a pad's buttons beside the keys.
TEST_F(DevicePrompts, EveryPromptOfTheSpellBookIsOfTheDeviceInHand) {
    const Ref<SpellBookUI> book = Instantiate<SpellBookUI>(SpellBookUI::Template());
    RunFrames(1);
    for (const Expected& expected : hands) {
        if (expected.hand == Hand::Touch) continue;  // A finger has the book of its own, which has no prompts.
        Use(expected.hand);
        player->fsm->ChangeState("Paused");
        book->Activate(player, player->Position());
        RunSeconds(1.2f);
        book->SetFocus(SpellBookUI::SBFocus::Info);
        RunSeconds(1.2f);
        std::vector<std::string> sets;
        for (const char* prompt : {"CardInfoPage/SwapPrompt", "CardInfoPage/BackPrompt", "CardInfoPage/Default/xbox",
                                   "CardInfoPage/External/xbox"}) {
            const Ref<Image> image = book->Find<Image>(prompt);
            ASSERT_TRUE(image) << prompt;
            sets.push_back(SetOf(*image));
        }
        EXPECT_THAT(sets, testing::Each(std::string(expected.glyphs)));
        for (const char* other : {"CardInfoPage/Default/ps", "CardInfoPage/External/ps"})
            EXPECT_FALSE(book->Find(other)->IsActive()) << other;
        book->Deactivate();
        RunSeconds(1.2f);
    }
}

// A player who takes up a pad while a room's screen is open reads its buttons there from then on.
TEST_F(DevicePrompts, TheRoomsScreensFollowAChangeFromTheKeysToAPad) {
    const Ref<SpellBookUI> book = Instantiate<SpellBookUI>(SpellBookUI::Template());
    const Ref<LoadoutUI> loadouts = Instantiate<LoadoutUI>(LoadoutUI::Template());
    const Ref<RelicChestUI> chest = Instantiate<RelicChestUI>(RelicChestUI::Template());
    const Ref<RunHistoryUI> history = GameScreens::runHistoryUI;
    RunFrames(1);
    struct Screen {
        const char* name;
        Component& ui;
        std::function<void()> open, close;
        std::vector<const char*> prompts;
    };
    Player* const reader = player.Get();
    const Vec2 here = player->Position();
    const Screen screens[] = {
        {"spell book",
         *book,
         [&] { book->Activate(reader, here); },
         [&] { book->Deactivate(); },
         {"PlayerPage/SelectPrompt", "PlayerPage/CancelPrompt"}},
        {"loadouts",
         *loadouts,
         [&] { loadouts->Activate(reader, here); },
         [&] { loadouts->Deactivate(); },
         {"Prompts/Load", "Prompts/Save", "Prompts/Cancel"}},
        {"relic chest",
         *chest,
         [&] { chest->Activate(reader, here); },
         [&] { chest->Deactivate(); },
         {"TypePage/CurrentRelic/ConfirmIcon", "TypePage/CurrentRelic/CancelIcon"}},
        {"hall of records",
         *history,
         [&] { history->Toggle(true, reader); },
         [&] { history->Toggle(false); },
         {"Overlay/HistoryLog/ResetPrompt/ResetImage"}},
    };
    for (const Screen& screen : screens) {
        const auto sets = [&] {
            std::vector<std::string> found;
            for (const char* prompt : screen.prompts) {
                const Ref<Image> image = screen.ui.Find<Image>(prompt);
                found.push_back(image ? SetOf(*image) : std::string("missing ") + prompt);
            }
            return found;
        };
        Use(Hand::Keys);
        player->fsm->ChangeState("Paused");
        screen.open();
        RunSeconds(1.2f);
        EXPECT_THAT(sets(), testing::Each(std::string("keys"))) << screen.name;
        Use(Hand::Pad);
        EXPECT_THAT(sets(), testing::Each(std::string("pad"))) << screen.name;
        screen.close();
        RunSeconds(1.2f);
    }
}

// A screen opened on a desktop before anything is pressed shows the keys, as the touch screen that nobody has touched
// does, and a pad taken up there shows its own buttons.
class PromptsBeforeAnyPress : public DevicePrompts {
protected:
    // The set of each prompt that shows.
    static std::vector<std::string> ShownSets(const SceneObject& root, std::initializer_list<const char*> prompts) {
        std::vector<std::string> found;
        for (const char* prompt : prompts) {
            const Ref<Image> image = root.Find<Image>(prompt);
            if (!image)
                found.push_back(std::string("missing ") + prompt);
            else if (image->IsActiveAndEnabled())
                found.push_back(SetOf(*image));
        }
        return found;
    }
    void ExpectKeysThenPad(const std::function<void()>& open, const std::function<std::vector<std::string>()>& sets) {
        ASSERT_EQ(&player->inputDevice->InputDev(), &Input::TouchDevice()) << "nothing pressed yet";
        player->fsm->ChangeState("Paused");
        open();
        RunSeconds(1.2f);
        EXPECT_THAT(sets(), testing::AllOf(testing::SizeIs(testing::Gt(0u)), testing::Each(std::string("keys"))));
        Use(Hand::Pad);
        EXPECT_THAT(sets(), testing::AllOf(testing::SizeIs(testing::Gt(0u)), testing::Each(std::string("pad"))));
    }
};

TEST_F(PromptsBeforeAnyPress, TheArcanaStoresBackAndChoosePrompts) {
    const Ref<SkillStoreUI> store = Instantiate<SkillStoreUI>("UI/SkillStoreUI");
    ExpectKeysThenPad(
        [&] { store->Load(player.Get()); },
        [&] {
            return ShownSets(store->WindowOf(0)->Object(), {"BackButton/BackIcon/Image", "Footer/ConfirmPrompt"});
        });
}

// The slots that an arcana may go into are named by the buttons of the device taken up while they show, not only of the
// one that chose it; fingers tap the slots themselves, and are asked to.
TEST_F(PromptsBeforeAnyPress, TheArcanaStoresSlotsFollowTheDeviceInHand) {
    const Ref<SkillStoreUI> store = Instantiate<SkillStoreUI>("UI/SkillStoreUI");
    player->fsm->ChangeState("Paused");
    store->Load(player.Get());
    RunFrames(3);
    MainWindow& window = *store->WindowOf(0);
    window.skillSelection->selectedSkill = player->assignedSkills[0];
    window.QueueFocusChange(MainWindow::Window::Equip);
    RunFrames(3);
    const EquipWindowUI& slots = *window.equipWindow;
    const auto shown = [&] {
        std::vector<std::string> found;
        for (int n = 1; n <= Player::maxSkillCount; ++n)
            found.push_back(SetOf(*slots.Find<Image>(Format("EquipBar/ButtonIcons/Button{}", n))));
        return found;
    };
    const auto hint = [&] { return slots.Find<Text>("Hint")->GetText(); };
    EXPECT_THAT(shown(), testing::Each(std::string("keys")));
    const struct {
        Hand hand;
        const char* glyphs;
        const char* hint;
    } steps[] = {{Hand::Pad, "pad", "Press the button of the slot it goes in"},
                 {Hand::Touch, "none", "Tap the slot it goes in"},
                 {Hand::Pad, "pad", "Press the button of the slot it goes in"}};
    for (const auto& step : steps) {
        Use(step.hand);
        ASSERT_EQ(window.focusWindow, MainWindow::Window::Equip) << step.glyphs;
        ASSERT_FALSE(slots.skillEquipped) << step.glyphs;
        EXPECT_THAT(shown(), testing::Each(std::string(step.glyphs)));
        EXPECT_EQ(hint(), step.hint);
    }
}

TEST_F(PromptsBeforeAnyPress, TheBumperThatTurnsTheHallOfRecordsPage) {
    const Ref<RunHistoryUI> history = GameScreens::runHistoryUI;
    ExpectKeysThenPad([&] { history->Toggle(true, player.Get()); },
                      [&] {
                          return ShownSets(history->Object(), {"Overlay/LeftButton/xbox", "Overlay/LeftButton/PS",
                                                               "Overlay/LeftButton/key"});
                      });
}

// The arrows between the hall of records and the achievements name the page that they turn to on every device: a
// finger, which has no bumper to read, saw a bare arrow. The name stands beside the arrow, or beyond a pad's bumper or
// the key, and a finger that taps the name turns the page as the arrow does.
TEST_F(DevicePrompts, TheArrowsBetweenTheRecordsAndTheAchievementsNameTheirPagesOnEveryDevice) {
    const Ref<RunHistoryUI> history = GameScreens::runHistoryUI;
    const auto word = [&](const char* path) {
        const Ref<Text> label = history->Find<Text>(path);
        return label && label->IsActiveAndEnabled() ? label->GetText() : std::string("not shown");
    };
    // From the arrow's edge to the name, in the screen's pixels.
    const auto gap = [&](const char* arrow, const char* name) {
        const Rect from = Layout::Of(*history->Find(arrow)).WorldArea(),
                   to = Layout::Of(*history->Find(name)).WorldArea();
        return std::max(to.x - from.Max().x, from.x - to.Max().x);
    };
    const auto turn = [&](const char* arrow, const char* name, Hand hand) {
        if (hand != Hand::Touch) return history->Find<Button>(arrow)->Click();
        TapAt(Layout::Of(*history->Find(name)).WorldArea().Center());
    };
    for (const Expected& expected : hands) {
        SCOPED_TRACE(expected.glyphs);
        const float glyphRoom = expected.hand == Hand::Touch ? 0 : 16;
        Use(expected.hand);
        player->fsm->ChangeState("Paused");
        history->Toggle(true, player.Get());
        RunSeconds(1.2f);
        EXPECT_EQ(word("Overlay/LeftButton/LText"), "Achievements");
        EXPECT_NEAR(gap("Overlay/LeftButton", "Overlay/LeftButton/LText") / Canvas::ScreenScale(), glyphRoom + 2, 1.5f);
        turn("Overlay/LeftButton", "Overlay/LeftButton/LText", expected.hand);
        RunFrames(2);
        ASSERT_TRUE(history->Find("AchievementUI")->IsActiveSelf()) << "the page did not turn";
        EXPECT_EQ(word("AchievementUI/RightButton/RText"), "Records");
        EXPECT_NEAR(gap("AchievementUI/RightButton", "AchievementUI/RightButton/RText") / Canvas::ScreenScale(),
                    glyphRoom + 2, 1.5f);
        turn("AchievementUI/RightButton", "AchievementUI/RightButton/RText", expected.hand);
        RunFrames(2);
        EXPECT_TRUE(history->Find("Overlay")->IsActiveSelf()) << "the page did not turn back";
        history->Toggle(false);
        RunSeconds(1.2f);
    }
}

// The town's hint of how a friend joins names a second gamepad only to a player who holds one: on the keys or the
// screen, any pad that is plugged in joins.
TEST_F(DevicePrompts, TheTownsHintNamesASecondGamepadOnlyToAPlayerOnOne) {
    EnterScene("Hub");
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    ASSERT_TRUE(notice);
    const Ref<Text> shown = notice->Find<Text>("Banner/Text");
    ASSERT_TRUE(shown);
    const std::pair<Hand, const char*> told[] = {
        {Hand::Pad, "A friend can join on this device: hold Start on a second gamepad."},
        {Hand::Touch, "A friend can join on this device: hold Start on a gamepad."},
        {Hand::Keys, "A friend can join on this device: hold Start on a gamepad."},
    };
    for (const auto& [hand, words] : told) {
        Use(hand);
        // Told again as a talk closes, with the device of that moment.
        ASSERT_TRUE(DialogManager::DisplayDialog("Banker"));
        RunSeconds(1);
        DialogManager::Deactivate(true);
        EXPECT_TRUE(RunUntil([&] { return notice->Showing() && shown->GetText() == words; }, 1.5f))
            << words << "; shown: " << shown->GetText();
    }
}

// The credits' skip button names what skips them on the device in hand, and a finger that taps it sees its words alone.
TEST_F(DevicePrompts, TheCreditsSkipNamesTheButtonOfTheDeviceInHand) {
    EnterScene("Credits");
    const Ref<SceneObject> skip = Scenes::Find("Credits/Skip");
    ASSERT_TRUE(skip);
    for (const Expected& expected : hands) {
        Use(expected.hand);
        EXPECT_EQ(SetOf(*skip->Find<Image>("Glyph")), expected.glyphs);
    }
}

// The death screen's prompt to go home, and the words over a fallen player's ghost in a game for two.
// The prompt follows the device taken up while it shows: the keys give way to a pad, a pad to the screen, the screen
// to the keys.
TEST_F(DevicePrompts, TheDeathScreenPromptsWithTheDeviceInHand) {
    for (size_t index = 0; index < std::size(hands); ++index) {
        const Expected& expected = hands[index];
        const Expected& next = hands[(index + 1) % std::size(hands)];
        Use(expected.hand);
        DeathSummaryUI& summary = *DeathSummaryUI::Instance();
        summary.Activate(0.01f);
        RunFrames(120);
        const Image& prompt = *summary.Find<Image>("ButtonPrompts/Confirm/Image");
        EXPECT_EQ(SetOf(prompt), expected.glyphs);
        EXPECT_EQ(summary.Find<Text>("ButtonPrompts/Confirm/Text")->GetText(), "Go home");
        Use(next.hand);
        EXPECT_EQ(SetOf(prompt), next.glyphs) << "taken up after " << expected.glyphs;
        summary.Deactivate();
        RunFrames(2);
    }
}

// The bar of arcana names the buttons of its own player's device: a player on the keys whose partner pressed its own
// pad last, and who joins again with it, as the duellists do at each round's end, still reads the keys there.
TEST_F(DevicePrompts, TheBarNamesTheKeysWhenThePartnersPadWasPressedLastAsBothJoinAgain) {
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    Party::Join(&partnerPad);
    Use(Hand::Keys);
    partnerPad.SetButton(ControlType::Action1, true);
    RunFrames(1);
    partnerPad.SetButton(ControlType::Action1, false);
    RunFrames(1);
    const auto barGlyphs = [] {
        std::vector<std::string> sets;
        for (const char* slot : {"Skill0/SkillButton", "Skill3/SkillButton"})
            sets.push_back(SetOf(*GameUI::P1Hud->cooldownUI->Find<Image>(slot)));
        return sets;
    };
    EXPECT_THAT(barGlyphs(), testing::Each(std::string("keys")));

    Party::Destroy();
    Roster::p1Joined = Roster::p2Joined = false;
    for (InputDevice* device : {static_cast<InputDevice*>(nullptr), &partnerPad}) Party::Join(device).EnsureStarted();
    RunFrames(2);
    EXPECT_THAT(barGlyphs(), testing::Each(std::string("keys")));
}

// Two on one device at a stand or a drop: its prompt names the buttons of the one who came to it first, not of the
// partner who came after, and goes over to the partner's once the first steps away.
TEST_F(DevicePrompts, WhatTwoStandAtNamesTheButtonsOfTheOneWhoCameFirst) {
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> partner = &Party::Join(&partnerPad);
    RunFrames(2);
    Use(Hand::Keys);
    const Ref<ItemStoreItem> stand = Instantiate<ItemStoreItem>("Items/ItemStoreItem", {.position = Vec2(-6, 5)});
    const Ref<PickupItem> drop = ItemSpawner::Instance()->SpawnItem(
        PickupPool::ItemDrop, {6, 5},
        {.randomizeSpawnLocation = false, .otherValue = "GoldUp", .randomizeMovement = false});
    RunSeconds(2);
    const auto shown = [&] {
        for (const Ref<OverheadPrompt>& prompt : Scenes::FindComponents<OverheadPrompt>()) {
            if (prompt->Object().IsActiveSelf() && prompt != player->overheadPrompt &&
                prompt != partner->overheadPrompt)
                return SetOf(*prompt->Find<Image>("Canvas/ParamOption/Image"));
        }
        return std::string("none");
    };
    for (const Vec2 spot : {stand->Position() + Vec2::Down, drop->Position()}) {
        SCOPED_TRACE(spot == drop->Position() ? "at the drop" : "at the stand");
        player->SetPosition(spot);
        RunFrames(3);
        EXPECT_EQ(shown(), "keys");
        partner->SetPosition(spot + Vec2(0.3f, 0));
        RunFrames(3);
        EXPECT_EQ(shown(), "keys");
        player->SetPosition({0, -8});
        RunFrames(3);
        EXPECT_EQ(shown(), "pad");
        partner->SetPosition({1, -8});
        RunFrames(3);
        EXPECT_EQ(shown(), "none");
    }
}
