/*
 * Plays the touch spell book by tapping the screen where its tabs and cards are drawn. The fixture
 * switches to touch with a first tap, gives the player a known build and opens the book, which
 * starts on the basic kind. A tab lists the arcana of one kind; a first tap on a card chooses it
 * and a second equips it in the slot of that kind. Other tests cover the rows of the grid, what
 * closes the book, and where its window stands beside the skill buttons.
 */
#include "ui/spellbook/spell_book_touch.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/layout_rules.h"
#include "engine/ui/pointer_events.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/clear_of_hud.h"

namespace {

// The touch book, open for a player who owns every arcana, with a basic, a dash, a standard and a signature one.
class TouchBook : public GameTest {
protected:
    TouchBook() {
        player = SpawnPlayer();
        RunFrames(5);
        // A finger takes up the desktop's interface.
        TapAt({700, 420});
        for (const auto& [id, skill] : player->skillsDict) skill->isUnlocked = skill->signatureUnlocked = true;
        const char* build[] = {"WindSlashBasic", "Dash", "ShootFireball", "UseFlameSlash", "", ""};
        for (int slot = 0; slot < Player::maxSkillCount; ++slot)
            player->AssignSkillSlot(slot, build[slot], true, slot == 3);
        book = Instantiate<SpellBookTouchUI>(SpellBookTouchUI::Template());
        RunFrames(1);
        player->fsm->ChangeState("Paused");
        book->Activate(player, player->Position());
        RunFrames(2);
    }

    static void Tap(const SceneObject& object) { TapAt(Interface::ScreenCenterOf(object)); }
    // The card of that arcana in the grid in view.
    SpellBookTouchCardUI& CardOf(const std::string& id) const {
        // Cards that are inactive or hold no arcana are passed over, so a tap never goes to one
        // out of view. A missing card throws, which fails the test at the lookup.
        for (const Ref<SpellBookTouchCardUI>& card : CardInfoPageUITouch::Instance()->spellBookCards)
            if (card->Object().IsActive() && card->curSkill && card->curSkill->skillID == id) return *card;
        throw std::runtime_error("no card of " + id);
    }
    std::string SlotID(int slot) const {
        const Ref<Player::SkillState> skill = player->assignedSkills.at(static_cast<size_t>(slot));
        return skill ? skill->skillID : "";
    }
    // A standard fire arcana that is not in the build, nor on the card chosen as the tab opened.
    std::string LooseFireArcana(bool withSignature) const {
        // The card chosen as the tab opened already counts as tapped once. Picking its arcana
        // would let a single tap equip it and spoil the check that one tap only chooses. It is
        // compared by pointer, and null when no card is chosen excludes nothing.
        const Player::SkillState* first =
            book->currentSpellBookTouchCard ? book->currentSpellBookTouchCard->curSkill.Get() : nullptr;
        for (const auto& [id, skill] : player->skillsDict)
            if (skill->element == ElementType::Fire && skill->IsStandard() && !skill->isExternal &&
                skill->SetSkillSlot() < 0 && (!withSignature || skill->hasSignatureVariant) && skill != first)
                return id;
        // Callers assert that the result is not empty before they look for its card.
        return "";
    }

    Ref<Player> player;
    Ref<SpellBookTouchUI> book;
};

}  // namespace

TEST_F(TouchBook, ItOpensOnTheBasicKindAndASecondTapOnACardEquipsIt) {
    ASSERT_TRUE(book->isActive);
    EXPECT_EQ(book->playerInfoSelectedType, SkillEquipType::Basic);
    ASSERT_TRUE(book->currentSpellBookTouchCard);
    EXPECT_EQ(book->currentSkill, player->GetBasicSkill());

    Tap(*book->Find("BtnOpt"));
    EXPECT_EQ(book->playerInfoSelectedType, SkillEquipType::Optional);
    // This has to come after the tap on the tab, as the search leaves out the card that the tab
    // has just chosen.
    const std::string chosen = LooseFireArcana(false);
    ASSERT_FALSE(chosen.empty());
    player->health->SetCurrentHealthValue(10);
    Tap(CardOf(chosen).Object());
    EXPECT_EQ(SlotID(2), "ShootFireball");  // one tap only chooses
    Tap(CardOf(chosen).Object());
    EXPECT_EQ(SlotID(2), chosen);
    EXPECT_TRUE(book->isActive);
    EXPECT_EQ(player->health->CurrentHealthValue(), player->health->healthStat.ModifiedValue());
    ASSERT_TRUE(GameDataManager::Load());
    EXPECT_EQ(GameDataManager::gameData.GetPlayerData(0).skills[2], chosen);
}

TEST_F(TouchBook, UnderTheSignatureTabALooseArcanaTakesTheSignaturesPlace) {
    Tap(*book->Find("BtnSig"));
    // Only an arcana with a signature variant will do here, since the test expects it to be
    // empowered in slot 3.
    const std::string chosen = LooseFireArcana(true);
    ASSERT_FALSE(chosen.empty());
    Tap(CardOf(chosen).Object());
    Tap(CardOf(chosen).Object());
    EXPECT_EQ(SlotID(3), chosen);
    EXPECT_TRUE(player->assignedSkills[3]->isSignature);
    EXPECT_TRUE(player->assignedSkills[3]->IsEmpowered());
    // A slot of -1 means in no slot: the old signature is not moved to another one.
    EXPECT_EQ(player->GetSkill("UseFlameSlash")->SetSkillSlot(), -1);
    EXPECT_FALSE(player->GetSkill("UseFlameSlash")->IsEmpowered());
}

TEST_F(TouchBook, MoreThanFiveCardsTakeTwoRows) {
    Tap(*book->Find("BtnOpt"));
    const int listed = static_cast<int>(book->infoSkillList.size());
    // The same grid is checked under both tabs, so switching tabs must set its rows anew in place.
    const Ref<GridLayout> grid = book->Find<GridLayout>("CardInfoPage/Cards/Viewport/Content");
    // Five cards still fit in one row; the sixth brings the second.
    EXPECT_EQ(grid->rows, listed > 5 ? 2 : 1);
    Tap(*book->Find("BtnBasic"));
    EXPECT_EQ(grid->rows, book->infoSkillList.size() > 5 ? 2 : 1);
}

TEST_F(TouchBook, WalkingAwayOrTakingUpAPadClosesItAndThatPressDoesNothingElse) {
    book->Deactivate();
    player->fsm->ChangeState("Paused");
    // The book is opened for a spot 4.1 units from the player, who does not move. That is far
    // enough for it to close within two frames.
    book->Activate(player, player->Position() + Vec2(4.1f, 0));
    RunFrames(2);
    EXPECT_FALSE(book->isActive);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");

    player->fsm->ChangeState("Paused");
    book->Activate(player, player->Position());
    RunFrames(2);
    // The button stays down until ReleaseAll. Its first press both takes up the pad, which closes
    // the book, and is the press that dashes in play, so the player must still be idle while it is
    // held.
    InputFeed::VirtualPad().SetButton(ControlType::Action1, true);
    RunFrames(2);
    EXPECT_FALSE(book->isActive);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle") << "the press that closed the book also dashed";
    // A frame with the button up is needed, or the game would see one long press and no new one.
    // The second press then shows that only the closing press was swallowed.
    InputFeed::ReleaseAll();
    RunFrames(1);
    InputFeed::VirtualPad().SetButton(ControlType::Action1, true);
    RunFrames(1);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Dash") << "the next press acts";
    InputFeed::ReleaseAll();
    RunFrames(1);
}

// The skill buttons name the kind in each slot: on a wide phone the book stands aside of them, to the screen's edge if
// need be, and where no room at its side would uncover one it stays in the middle.
TEST_F(TouchBook, OnAWideScreenTheBookStandsAsideOfTheSkillButtons) {
    struct Case {
        Vec2 screen;
        bool aside;
        // The most buttons that the window may cover, an upper limit and not an exact count.
        long mostCovered;
    };
    // The first two screens have the same shape, 2400/1080 and 1600/720 both being about 2.22, yet
    // the smaller one may leave two buttons covered. On the narrowest the book stays in the middle
    // and up to four may be.
    for (const Case c : {Case{{2400, 1080}, true, 0}, Case{{1600, 720}, true, 2}, Case{{1280, 720}, false, 4}}) {
        SCOPED_TRACE(c.screen.x);
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        RunFrames(2);
        const auto window = ClearOfHud::ShownArea(book->Find("Window").Get());
        ASSERT_TRUE(window);
        const std::vector<ClearOfHud::Disc> buttons = ClearOfHud::OnScreenControls();
        // Without enough buttons on screen, the count of covered ones would pass while testing
        // nothing.
        ASSERT_GE(buttons.size(), 4u);
        const auto covered = [&](const ClearOfHud::Disc& button) {
            // Clamping the button's center to the window gives the window's nearest point. For a
            // window whose right edge is at 100 and a button centered 30 to the right of it with
            // radius 40, the distance is 30, so it is covered. A center inside gives 0, and a
            // button that just touches the edge is not covered.
            const Vec2 nearest(std::clamp(button.center.x, window->x, window->Max().x),
                               std::clamp(button.center.y, window->y, window->Max().y));
            return Distance(nearest, button.center) < button.radius;
        };
        EXPECT_LE(std::ranges::count_if(buttons, covered), c.mostCovered) << "the book hides the skill buttons";
        // Aside means left of the middle by more than a pixel: under 1199 on the screen 2400 wide.
        // Otherwise the window's center may be at most one pixel off the middle.
        if (c.aside)
            EXPECT_LT(window->Center().x, c.screen.x / 2 - 1);
        else
            EXPECT_NEAR(window->Center().x, c.screen.x / 2, 1);
    }
}
