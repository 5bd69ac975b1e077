/*
 * Plays through the arcana store as a shopper would, with a virtual gamepad or keyboard, from the
 * element wheel to the grid of skills, then to the options and on to the info or equip window. The
 * fixture opens the store for one player, and its helpers turn stick and button input into single
 * steps, running frames after each so that the windows can react. Tests follow the shop's focus
 * window to see where the input led, and read the player's slots, skill levels and wallet for the
 * outcome. Later tests cover two shoppers, upright screens and long translations.
 */
#include <utility>

#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/language.h"
#include "core/skills/stat_data.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_view.h"
#include "engine/ui/widgets/widget.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/store/main_window.h"
#include "ui/store/skill_store_purchase.h"
#include "ui/store/store_browsing.h"
#include "ui/store/store_ui.h"
#include "ui/store/store_windows.h"

namespace {

using Window = MainWindow::Window;

// The arcana store, opened for a player who uses the gamepad, as the store's character opens it.
class SkillStore : public GameTest {
protected:
    // The pad is in use before the store is created and opened, so the store meets a gamepad
    // player from its first frame.
    void SetUp() override {
        player = SpawnPlayer();
        Pad().SetButton(ControlType::DPadUp, true);  // The pad becomes the device in use.
        RunFrames(2);
        Pad().SetButton(ControlType::DPadUp, false);
        RunFrames(2);
        store = Instantiate<SkillStoreUI>("UI/SkillStoreUI");
        Open(player);
    }
    // The shopper is put in the Paused state before the store loads; leaving the store brings the
    // state back to Idle. Calling this again with another player adds that player to the same
    // store, in the second window.
    void Open(Player* shopper) {
        shopper->fsm->ChangeState("Paused");
        store->Load(shopper);
        RunFrames(3);
    }
    static InputDevice& Pad() { return InputFeed::VirtualPad(); }
    // One call makes one step: the stick is deflected for two frames and then centred for two, so
    // the next call starts from rest.
    static void Stick(Vec2 deflection) {
        Pad().SetLeftStick(deflection);
        RunFrames(2);
        Pad().SetLeftStick({});
        RunFrames(2);
    }
    static void Press(ControlType control) {
        Pad().SetButton(control, true);
        RunFrames(1);
        Pad().SetButton(control, false);
        RunFrames(2);
    }
    // Points at the fire token, which is counted first and so sits at the top, and takes it.
    void ChooseFire() {
        // The stick stays deflected until the button has been pressed. Once it centres, the wheel
        // drops its selection and Action1 has nothing to take.
        Pad().SetLeftStick({0, 1});
        RunFrames(1);
        Press(ControlType::Action1);
        Pad().SetLeftStick({});
        RunFrames(2);
    }
    // Shows the options of the fire arcana at `index` of the grid.
    void OptionsOf(int index) {
        // Expects the focus on the element wheel, so a test that has already looked into the grid
        // backs out with Action2 first. The cursor is placed by hand instead of walking there:
        // both indices are set and the skill selected before Action1 opens its options.
        ChooseFire();
        Grid().prevIndex = Grid().currentIndex;
        Grid().currentIndex = index;
        Grid().SelectSkill(index);
        Press(ControlType::Action1);
    }
    MainWindow& Shop() const { return *store->p1Window; }
    SkillSelectionUI& Grid() const { return *Shop().skillSelection; }
    OptionsWindowUI& Options() const { return *Shop().optionsWindow; }
    Player::SkillState& Selected() const { return *Grid().selectedSkill; }
    // Entries of the dictionary can be null, so each is checked before its element is read.
    int FireArcanaCount() const {
        return static_cast<int>(std::ranges::count_if(player->skillsDict, [](const auto& entry) {
            return entry.second && entry.second->element == ElementType::Fire;
        }));
    }
    // Searches the cards loaded in the grid, so fire has to be chosen first. Gives -1 when the
    // arcana has no card, which callers assert against before using the index.
    int IndexOfFire(std::string_view id) const {
        for (int i = 0; i < std::ssize(Grid().skillsList); ++i)
            if (Grid().skillsList[static_cast<size_t>(i)].first->skillID == id) return i;
        return -1;
    }

    Ref<Player> player;
    Ref<SkillStoreUI> store;
};

TEST_F(SkillStore, TheWheelRunsClockwiseFromTheTopAndTheStickPointsAtTheNearestElement) {
    ElementSelectionUI& wheel = *Shop().elementSelection;
    ASSERT_EQ(Shop().focusWindow, Window::Element);
    const auto& entries = wheel.elementEntryLocations;
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front().second->Name(), "Fire");
    // The radius is taken from the first token, so the loop checks that the others lie on the same
    // circle at even angles, whatever the size of the wheel.
    const float d = entries.front().first.Length();
    for (size_t k = 0; k < entries.size(); ++k) {
        // Angles fall from 90 degrees, which makes the order clockwise from the top: with six
        // entries, the one at k = 1 stands at 90 - 60 = 30 degrees, up and to the right.
        const float angle = (90 - 360.0f / static_cast<float>(entries.size()) * static_cast<float>(k)) * Math::DegToRad;
        EXPECT_NEAR(entries[k].first.x, d * std::cos(angle), 1e-3f) << k;
        EXPECT_NEAR(entries[k].first.y, d * std::sin(angle), 1e-3f) << k;
    }
    // Each token says how many of the element's arcana are owned.
    EXPECT_EQ(entries.front().second->Find<Text>("Progression")->GetText(),
              Format("{}/{}", FireArcanaCount(), FireArcanaCount()));

    Pad().SetLeftStick({1, 0});
    RunFrames(2);
    // The stick points along the x axis, so the nearest token in angle is the one whose unit
    // direction has the largest x. No token needs to stand exactly there.
    const auto nearestRight =
        std::ranges::max_element(entries, {}, [](const auto& entry) { return entry.first.Normalized().x; });
    EXPECT_EQ(wheel.selectedElement, nearestRight->second);
    Pad().SetLeftStick({});
    RunFrames(2);
    EXPECT_FALSE(wheel.selectedElement);
    EXPECT_EQ(wheel.elementTitleText->GetText(), TextManager::GetUIText("skillStore-selectElement"));
    // With the stick at rest nothing is selected, so the press must leave the wheel in focus.
    Press(ControlType::Action1);
    RunFrames(1);
    EXPECT_EQ(Shop().focusWindow, Window::Element);
}

TEST_F(SkillStore, APadWalksIntoTheGridKeepsTheChosenRowInViewAndBacksOutToTheWorld) {
    ChooseFire();
    ASSERT_EQ(Shop().focusWindow, Window::Skill);
    EXPECT_EQ(Grid().elementType, "Fire");
    ASSERT_EQ(std::ssize(Grid().skillsList), FireArcanaCount());
    // The walk below goes down four rows of three columns, to index 12, which exists only when
    // there are more than 12 arcana.
    ASSERT_GT(FireArcanaCount(), 12);

    // The view's area is measured once, as it stays put while the cards scroll beneath it.
    const Rect view = Layout::Of(Grid().skillsScrollRect->Object()).WorldArea();
    for (int row = 1; row <= 4; ++row) {
        Stick({0, -1});
        EXPECT_EQ(Grid().currentIndex, 3 * row);
        const Rect entry = Layout::Of(*Grid().skillsList[static_cast<size_t>(3 * row)].second).WorldArea();
        // The view shows fewer rows than the walk covers, so the last steps pass only if the list
        // scrolls along. Half a unit is left for rounding.
        EXPECT_GE(entry.Min().y, view.Min().y - 0.5f) << row;
        EXPECT_LE(entry.Max().y, view.Max().y + 0.5f) << row;
    }
    // Sideways steps wrap within the row.
    Stick({-1, 0});
    // Index 12 is the first column of its row, so a step left wraps to the last column, 12 + 2 =
    // 14.
    EXPECT_EQ(Grid().currentIndex, 14);

    Press(ControlType::Action1);
    EXPECT_EQ(Shop().focusWindow, Window::Options);
    // Action2 goes back one window at a time, and the grid keeps its cursor on 14 through the
    // visit to the options.
    Press(ControlType::Action2);
    EXPECT_EQ(Shop().focusWindow, Window::Skill);
    EXPECT_EQ(Grid().currentIndex, 14);
    Press(ControlType::Action2);
    EXPECT_EQ(Shop().focusWindow, Window::Element);
    Press(ControlType::Action2);
    // Backing out of the wheel closes the shopper's window and, with nobody else shopping, the
    // whole store, and frees the player from the Paused state.
    EXPECT_FALSE(Shop().Object().IsActiveSelf());
    EXPECT_FALSE(store->Object().IsActiveSelf());
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(SkillStore, BuyingTheLastLevelTakesTheLastCoinAndTurnsTheOfferIntoMaxAndUltimate) {
    ChooseFire();
    Player::SkillState& skill = Selected();
    // One level below the top and a wallet holding exactly the price let a single purchase reach
    // both limits at once.
    skill.SetSkillLevel(SkillStats::maxSkillLevel - 1);
    const int price = SkillStorePurchase::NextLevelCost(skill).value();
    Player::goldWallet->balance = price;
    Press(ControlType::Action1);
    ASSERT_EQ(Shop().focusWindow, Window::Options);
    EXPECT_FALSE(Options().IsGrey(0));
    EXPECT_EQ(Options().selectedOption, MainWindow::Option::Buy);

    Press(ControlType::Action1);
    EXPECT_EQ(skill.currentLevel, SkillStats::maxSkillLevel);
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_EQ(Shop().focusWindow, Window::Skill);
    // A purchase returns to the grid with the same arcana still selected, so the next Action1
    // reopens the options for it.
    EXPECT_EQ(Grid().selectedSkill, &skill);
    EXPECT_EQ(Grid().skillsList[static_cast<size_t>(Grid().currentIndex)].second->Find<Text>("Gold")->GetText(),
              TextManager::GetUIText("skillStore-max"));

    Press(ControlType::Action1);
    // At the highest level there are four options: the first now reads as the maximum instead of
    // an offer, and the one at index 3 is Ultimate.
    EXPECT_EQ(Options().optionsCount, 4);
    EXPECT_EQ(Options().optionsListText[0]->GetText(), TextManager::GetUIText("skillStore-max"));
    EXPECT_TRUE(Options().optionsList[3]->Object().IsActiveSelf());
    // Buying past the highest level is refused and costs nothing.
    Player::goldWallet->balance = 999;
    Press(ControlType::Action1);
    EXPECT_EQ(skill.currentLevel, SkillStats::maxSkillLevel);
    EXPECT_EQ(Player::goldWallet->balance, 999);
    // A refused purchase stays in the options, where a successful one goes back to the grid.
    EXPECT_EQ(Shop().focusWindow, Window::Options);
}

TEST_F(SkillStore, OptionsThatCannotBeTakenAreGreyAndTheHighlightNeverRestsOnThem) {
    ChooseFire();
    // Level 0 means not owned, as the info window's text confirms further down. Together with an
    // empty wallet it rules out both buying and equipping.
    Selected().SetSkillLevel(0);
    Player::goldWallet->balance = 0;
    Press(ControlType::Action1);
    RunFrames(2);
    EXPECT_TRUE(Options().IsGrey(0));
    EXPECT_TRUE(Options().IsGrey(1));
    EXPECT_EQ(Options().selectedOption, MainWindow::Option::Info);
    // Steps in either direction pass over the grey options and come round to Info again.
    for (const Vec2 step : {Vec2(0, -1), Vec2(0, 1), Vec2(0, -1)}) {
        Stick(step);
        EXPECT_EQ(Options().selectedOption, MainWindow::Option::Info);
    }
    Press(ControlType::Action1);
    EXPECT_EQ(Shop().focusWindow, Window::Info);
    EXPECT_EQ(Shop().skillInfo->skillLevel->GetText(), TextManager::GetUIText("skillStore-notOwned"));
    Press(ControlType::Action2);
    EXPECT_EQ(Shop().focusWindow, Window::Options);
}

TEST_F(SkillStore, EquippingMovesTheArcanaToThePressedSlotAndRefusesTheDashSlot) {
    // The arcana is taken from slot 2 and its id noted now, because the slot is expected to be
    // empty by the end.
    const std::string moved = player->assignedSkills[2]->skillID;
    ChooseFire();
    const int index = IndexOfFire(moved);
    ASSERT_GE(index, 0);
    // The grid had to be open to look up the index; this goes back to the wheel, where OptionsOf
    // starts.
    Press(ControlType::Action2);
    OptionsOf(index);
    // With no gold to buy with, the highlight starts on Equip.
    ASSERT_EQ(Options().selectedOption, MainWindow::Option::Equip);
    Press(ControlType::Action1);
    ASSERT_EQ(Shop().focusWindow, Window::Equip);
    // The options stay open behind the equip window, which hides their frame whole, and the rows of the grid, which
    // showed in strips around it.
    const auto frameOf = [](Component& window) { return Layout::Of(*window.Find("Frame")).WorldArea(); };
    const Rect equip = frameOf(*Shop().equipWindow), options = frameOf(*Shop().optionsWindow),
               grid = Layout::Of(*Grid().Find("SkillsWindow")).WorldArea();
    for (const auto& [behind, what] : {std::pair{options, "the options' frame"}, {grid, "the grid"}}) {
        EXPECT_TRUE(equip.Min().x <= behind.Min().x && equip.Min().y <= behind.Min().y &&
                    equip.Max().x >= behind.Max().x && equip.Max().y >= behind.Max().y)
            << what << " shows around the equip window";
    }

    const std::string dash = player->assignedSkills[1]->skillID;
    Press(ControlType::Action1);  // The dash slot's button.
    // A refusal leaves the dash in its slot and the equip window open, so another slot can be
    // pressed straight away.
    EXPECT_EQ(player->assignedSkills[1]->skillID, dash);
    EXPECT_FALSE(Shop().equipWindow->skillEquipped);

    // The left bumper stands for slot 4. Slot 2 has to be empty afterwards, since an arcana is
    // moved and not copied.
    Press(ControlType::LeftBumper);
    ASSERT_TRUE(player->assignedSkills[4]);
    EXPECT_EQ(player->assignedSkills[4]->skillID, moved);
    EXPECT_FALSE(player->assignedSkills[2]);
    EXPECT_EQ(Shop().focusWindow, Window::Equip);
    // The equip window stays for a moment after a successful choice; 0.6 seconds outlasts that,
    // and the focus then passes to the grid, not to the options.
    RunSeconds(0.6f);
    EXPECT_EQ(Shop().focusWindow, Window::Skill);
}

// An arcana is held in one place: one in reserve that goes into a slot leaves the reserve.
TEST_F(SkillStore, AnArcanaInReserveThatIsEquippedLeavesTheReserve) {
    // Looks for a fire arcana that is neither basic nor a dash and sits in no slot, so that the
    // reserve is the one place holding it.
    const auto loose = std::ranges::find_if(player->skillsDict, [&](const auto& entry) {
        const Ref<Player::SkillState>& skill = entry.second;
        return skill && skill->element == ElementType::Fire && !skill->isBasic && !skill->isDash &&
               !player->HasSkill(skill->skillID);
    });
    ASSERT_NE(loose, player->skillsDict.end());
    const Ref<Player::SkillState> spare = loose->second;
    player->stockSkill = spare;
    ChooseFire();
    const int index = IndexOfFire(spare->skillID);
    ASSERT_GE(index, 0);
    Press(ControlType::Action2);
    OptionsOf(index);
    ASSERT_EQ(Options().selectedOption, MainWindow::Option::Equip);
    Press(ControlType::Action1);
    ASSERT_EQ(Shop().focusWindow, Window::Equip);
    Press(ControlType::RightBumper);
    // Slot 5 belongs to the right bumper. The comparison is with the very state that was in
    // reserve, not with another of the same id.
    EXPECT_EQ(player->assignedSkills[5], spare);
    EXPECT_FALSE(player->stockSkill);
}

TEST_F(SkillStore, AnUltimateIsPutInASlotFirstAndChoosingItAgainTakesTheTitleAway) {
    ChooseFire();
    // Moves on to the first card whose arcana is in no slot, so that making it the ultimate has to
    // lead through the equip window.
    int index = 0;
    while (player->GetAssignedSkill(Grid().skillsList[static_cast<size_t>(index)].first->skillID)) ++index;
    Player::SkillState& skill = *Grid().skillsList[static_cast<size_t>(index)].first;
    skill.SetSkillLevel(SkillStats::maxSkillLevel);
    // Another arcana holds the title beforehand, which lets the loop below show that the title
    // passes on and is not shared.
    player->assignedSkills[3]->isUltimate = true;
    Press(ControlType::Action2);
    OptionsOf(index);
    Stick({0, 1});  // Up from Buy wraps to the last option.
    ASSERT_EQ(Options().selectedOption, MainWindow::Option::Ultimate);
    Press(ControlType::Action1);
    ASSERT_EQ(Shop().focusWindow, Window::Equip);

    Press(ControlType::RightBumper);
    ASSERT_EQ(player->assignedSkills[5], &skill);
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
        const Ref<Player::SkillState>& there = player->assignedSkills[static_cast<size_t>(slot)];
        // Among the filled slots, the title must be on the new arcana and on no other.
        if (there) EXPECT_EQ(there->isUltimate, there == &skill) << slot;
    }
    RunSeconds(0.6f);
    // The equip window has closed by now and the same card is still selected, so this reopens its
    // options. Being in a slot already, the arcana loses the title without the equip window
    // opening, and the focus returns to the grid.
    Press(ControlType::Action1);
    Stick({0, 1});
    Press(ControlType::Action1);
    EXPECT_FALSE(skill.isUltimate);
    EXPECT_EQ(Shop().focusWindow, Window::Skill);
}

TEST_F(SkillStore, ASecondPlayerShopsOnTheRightHalfAndOnlyTheKeyboardsClicksCount) {
    const Ref<Player> second = SpawnPlayer({2, 0});
    // The same store serves both players: the first keeps the left window and the second gets the
    // right one, their edges meeting in the middle.
    Open(second);
    ASSERT_TRUE(store->p2Window);
    EXPECT_TRUE(store->p2Window->Object().IsActiveSelf());
    EXPECT_TRUE(Shop().Object().IsActiveSelf());
    const Rect left = Layout::Of(Shop().Object()).WorldArea(),
               right = Layout::Of(store->p2Window->Object()).WorldArea();
    EXPECT_NEAR(left.Max().x, right.Min().x, 0.5f);
    EXPECT_EQ(store->p2Window->currentPlayer, second);

    // With the pad in use, a click on the back button is ignored.
    store->p2Window->Find<Button>("BackButton")->Click();
    RunFrames(2);
    EXPECT_TRUE(Shop().Object().IsActiveSelf());

    // A key press makes the keyboard the device in use. From here the clicks count, where the same
    // kind of click was ignored a moment ago.
    InputFeed::TapKey(KeyCode::UpArrow);
    RunFrames(2);
    ASSERT_TRUE(player->IsKeyboardInput());
    Shop().elementSelection->elementEntriesList.front()->Get<Button>()->Click();
    RunFrames(3);
    EXPECT_EQ(Shop().focusWindow, Window::Skill);
    Grid().skillEntriesList.front()->Get<Button>()->Click();
    RunFrames(3);
    EXPECT_EQ(Shop().focusWindow, Window::Options);
    // The back button retreats one window, from the options to the grid, just as Action2 does on
    // the pad.
    Shop().Find<Button>("BackButton")->Click();
    RunFrames(2);
    EXPECT_EQ(Shop().focusWindow, Window::Skill);
}

// On a phone held upright the windows ran down the whole screen, and the grid's three rows of cards stretched with
// them, each card more than three times as tall as wide. A window is as tall as on a 4:3 screen as wide, from the top,
// and a phone turned while the store is open lays it out afresh. A shopper alone sees the window as large as fills the
// screen's width, of that same shape, where its half held its words too small to read; two shoppers keep their halves.
TEST_F(SkillStore, OnAnUprightScreenTheWindowKeepsTheShapeThatItHasOnA4By3One) {
    // Height over width of the first card. It has to start on the element wheel, and it backs out
    // to the wheel again so that it can be called for each screen size.
    const auto cardShape = [&] {
        ChooseFire();
        const Rect card = Layout::Of(Grid().skillEntriesList.front()->Object()).WorldArea();
        Press(ControlType::Action2);
        return card.height / card.width;
    };
    Screen::SetSize(1024, 768);
    RunFrames(2);
    // This ratio from the 4:3 screen is the yardstick for the upright ones.
    const float wide = cardShape();
    EXPECT_NEAR(Layout::Of(Shop().Object()).WorldArea().width, 512, 0.5f) << "not its half of a 4:3 screen";
    for (const auto& [width, height] : {std::pair(720, 1280), std::pair(1080, 2400)}) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(2);
        const Rect window = Layout::Of(Shop().Object()).WorldArea();
        EXPECT_NEAR(window.Max().y, static_cast<float>(height), 0.5f) << "not hanging from the top";
        EXPECT_NEAR(window.width, static_cast<float>(width), 1) << "alone, not as wide as the screen";
        // Half of 1024 is 512, and 768 / 512 = 1.5. On the upright screens that makes a window 720
        // wide 1080 tall, and one 1080 wide 1620 tall, each leaving the bottom of the screen free.
        EXPECT_NEAR(window.height / window.width, 1.5f, 0.01f) << "not of its shape on a 4:3 screen";
        EXPECT_NEAR(cardShape(), wide, 0.15f) << "the cards drawn otherwise than on a 4:3 screen";
        // The element wheel was spread by a sixth of the screen's height, far out of the window.
        Shop().elementSelection->LoadElements();
        RunFrames(1);
        for (const Ref<ElementEntryUI>& token : Shop().elementSelection->elementEntriesList) {
            const Rect at = Layout::Of(token->Object()).WorldArea();
            EXPECT_TRUE(at.x >= window.x && at.Max().x <= window.Max().x && at.y >= window.y &&
                        at.Max().y <= window.Max().y)
                << token->Object().Name() << " out of the window";
        }
    }
    // The screen is still 1080 by 2400, so a second shopper shrinks the first one's window from
    // the full width to 540.
    Open(SpawnPlayer({2, 0}));
    const Rect left = Layout::Of(Shop().Object()).WorldArea(),
               right = Layout::Of(store->p2Window->Object()).WorldArea();
    EXPECT_NEAR(left.width, 540, 1) << "two shoppers, not each on a half";
    EXPECT_NEAR(right.x, left.Max().x, 0.5f);
    // A half of 540 at the same shape is 540 * 1.5 = 810 tall, which is also 1080 * 0.75.
    EXPECT_NEAR(right.height, 1080 * 0.75f, 1);
}

// Every arcana's card in the grid holds its name, its level and its price, in the languages whose words run longest,
// whether the arcana is not owned yet, at its first level or at its highest.
TEST_F(SkillStore, EveryCardHoldsItsNameLevelAndPriceInTheLongestLanguages) {
    using enum Language;
    ChooseFire();
    // Spilling labels are gathered rather than failing one by one, so a single run names each
    // language, arcana and text that needs attention.
    std::vector<std::string> spilling;
    for (const int level : {0, 1, SkillStats::maxSkillLevel}) {
        for (const auto& [id, skill] : player->skillsDict)
            if (skill) skill->currentLevel = level;
        for (const Language language : {German, Russian, French, Spanish}) {
            // The language and levels are set before the cards are loaded, so each load writes its
            // labels from them. Three levels, four languages and six elements make 72 loads of the
            // grid.
            TextManager::SetLanguage(language);
            for (const std::string_view element : {"Fire", "Water", "Air", "Lightning", "Earth", "Chaos"}) {
                // The element is set on the grid directly, which skips the wheel and its frames
                // for each of those loads.
                Grid().elementType = element;
                Grid().LoadSkills(false);
                for (const auto& [skill, entry] : Grid().skillsList)
                    for (const std::string_view label : {"Name", "Level", "Gold"}) {
                        const Ref<Text> text = entry->Find<Text>(label);
                        if (SpillsOutOfItsBox(*text))
                            spilling.push_back(
                                Format("{} {}: {}", EnumName(language), skill->skillID, text->GetText()));
                    }
            }
        }
    }
    EXPECT_THAT(spilling, testing::IsEmpty());
}

}  // namespace
