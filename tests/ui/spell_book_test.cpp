/*
 * Plays the keyboard spell book through key presses and checks what ends up in the player's slots,
 * in the save and in the book's own state. The fixture gives the player a known build, pauses them
 * and opens the book where they stand. Tests then move between the build, the element page, the
 * card grid and the info page, and read the slots back by number. Key presses need simulated time
 * after them: a short wait between steps, a longer one once a choice has set pages sliding.
 */
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/template.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/room/player_room_ui.h"
#include "ui/spellbook/spell_book_pages.h"
#include "ui/spellbook/spell_book_ui.h"

namespace {

// A book open for a player with a basic, a dash, a standard and a signature arcana in slots 0 to 3, who owns every
// arcana and every signature.
class SpellBook : public GameTest {
protected:
    SpellBook() {
        player = SpawnPlayer();
        RunFrames(5);
        for (const auto& [id, skill] : player->skillsDict) skill->isUnlocked = skill->signatureUnlocked = true;
        const char* build[] = {"WindSlashBasic", "Dash", "ShootFireball", "UseFlameSlash", "", ""};
        // Slot 3 alone gets true as the last argument, which makes UseFlameSlash the signature.
        // The build array must hold at least maxSkillCount entries, as the loop reads one for each
        // slot.
        for (int slot = 0; slot < Player::maxSkillCount; ++slot)
            player->AssignSkillSlot(slot, build[slot], true, slot == 3);
        book = Instantiate<SpellBookUI>(SpellBookUI::Template());
        RunFrames(1);
        player->fsm->ChangeState("Paused");
        book->Activate(player, player->Position());
        Settle();
    }

    static void Tap(KeyCode key) {
        InputFeed::TapKey(key);
        RunSeconds(0.3f);
    }
    // Past every slide and the hold-to-repeat wait.
    static void Settle() { RunSeconds(1.2f); }
    // An empty slot gives an empty string, while a slot number out of range throws from at() and
    // fails the test.
    std::string SlotID(int slot) const {
        const Ref<Player::SkillState> skill = player->assignedSkills.at(static_cast<size_t>(slot));
        return skill ? skill->skillID : "";
    }
    // Along the info page, from its left end, until that arcana is chosen.
    void BrowseTo(const std::string& id) {
        // Going left to index 0 first means that the search to the right passes over the whole
        // list, wherever the page opened. Both loops stop after 40 presses, so an arcana that is
        // not listed fails the asserts below instead of hanging the test.
        for (int step = 0; step < 40 && book->currentSkill && book->InfoPage().currentSpellIndex > 0; ++step)
            Tap(KeyCode::A);
        for (int step = 0; step < 40 && (!book->currentSkill || book->currentSkill->skillID != id); ++step)
            Tap(KeyCode::D);
        // A failed assert in a helper leaves only the helper: the calling test runs on with the
        // wrong arcana chosen, so its later failures follow from this one.
        ASSERT_TRUE(book->currentSkill);
        ASSERT_EQ(book->currentSkill->skillID, id);
    }

    Ref<Player> player;
    Ref<SpellBookUI> book;
};

}  // namespace

TEST_F(SpellBook, AStandardChoiceReplacesTheFirstStandardSlotHealsAndIsSaved) {
    ASSERT_TRUE(SpellBookUI::Activated);
    // Health starts well under its maximum, or the check for healing at the end would pass without
    // any healing.
    player->health->SetCurrentHealthValue(10);
    // Two steps right lead from slot 0 to slot 2, the first standard slot.
    Tap(KeyCode::D);
    Tap(KeyCode::D);
    Tap(KeyCode::Space);
    Settle();
    ASSERT_EQ(book->currentFocus, SpellBookUI::SBFocus::Info);
    for (const Ref<Player::SkillState>& listed : book->infoSkillList) {
        EXPECT_FALSE(listed->isBasic || listed->isDash || listed->isSignature) << listed->skillID;
        EXPECT_EQ(listed->element, book->currentElement);
    }
    BrowseTo("ShootFireArc");
    // Held in reserve, it leaves the reserve for the slot.
    player->stockSkill = player->GetSkill("ShootFireArc");
    Tap(KeyCode::Space);
    Settle();

    EXPECT_EQ(SlotID(2), "ShootFireArc");
    EXPECT_FALSE(player->stockSkill);
    EXPECT_EQ(SlotID(3), "UseFlameSlash");
    EXPECT_EQ(book->currentFocus, SpellBookUI::SBFocus::Player);
    EXPECT_TRUE(book->pendingTransitions.empty());
    EXPECT_EQ(player->health->CurrentHealthValue(), player->health->healthStat.ModifiedValue());
    // Loading again before the check makes it read what was written to the save, not what the
    // running game still holds.
    ASSERT_TRUE(GameDataManager::Load());
    EXPECT_EQ(GameDataManager::gameData.GetPlayerData(0).skills[2], "ShootFireArc");
}

TEST_F(SpellBook, ASignatureChoiceSwapsWithTheEquippedArcanaOrTakesTheOldOnesPlace) {
    Tap(KeyCode::D);
    Tap(KeyCode::D);
    Tap(KeyCode::D);
    Tap(KeyCode::Space);
    ASSERT_EQ(book->playerInfoSelectedType, SkillEquipType::Signature);
    // ShootFireball already sits in slot 2, so choosing it for slot 3 has to swap the two: the old
    // signature moves to slot 2 and loses both its signature mark and its empowerment.
    BrowseTo("ShootFireball");
    Tap(KeyCode::Space);
    Settle();
    EXPECT_EQ(SlotID(3), "ShootFireball");
    EXPECT_TRUE(player->assignedSkills[3]->isSignature);
    EXPECT_EQ(SlotID(2), "UseFlameSlash");
    EXPECT_FALSE(player->assignedSkills[2]->isSignature);
    EXPECT_FALSE(player->assignedSkills[2]->IsEmpowered());

    // The second case needs an arcana that can be a signature but is in no slot, which a negative
    // SetSkillSlot tells. With nothing to swap, the old signature must leave the build altogether.
    std::string loose;
    for (const auto& [id, skill] : player->skillsDict)
        if (loose.empty() && skill->hasSignatureVariant && skill->element == ElementType::Fire &&
            skill->SetSkillSlot() < 0 && !skill->isExternal)
            loose = id;
    ASSERT_FALSE(loose.empty());
    // The focus is back on the signature slot after the first choice, so Space alone opens its
    // list again.
    Tap(KeyCode::Space);
    Settle();
    BrowseTo(loose);
    Tap(KeyCode::Space);
    Settle();
    EXPECT_EQ(SlotID(3), loose);
    EXPECT_TRUE(player->assignedSkills[3]->IsEmpowered());
    EXPECT_FALSE(player->GetSkill("ShootFireball")->isSignature);
    EXPECT_FALSE(player->GetSkill("ShootFireball")->IsEmpowered());
    EXPECT_EQ(player->GetSkill("ShootFireball")->SetSkillSlot(), -1);
}

TEST_F(SpellBook, TheGridsPagesRunFromSignaturesToPlainCardsAndTheSignatureCannotBePickedPlain) {
    // The first fire arcana of the book becomes the signature.
    for (const auto& [id, skill] : player->skillsDict) {
        // The order of skillsDict decides which fire arcana is first; the count of cards further
        // down walks the same order.
        if (skill->element != ElementType::Fire) continue;
        player->AssignSkillSlot(3, id, true, true);
        break;
    }
    Tap(KeyCode::S);
    Tap(KeyCode::Space);
    ASSERT_EQ(book->currentFocus, SpellBookUI::SBFocus::Element);
    Tap(KeyCode::Space);
    ASSERT_EQ(book->currentFocus, SpellBookUI::SBFocus::Overdrive);
    ASSERT_GE(book->MaxSpellPageCount(), 2);  // Fire has more than twelve arcana.

    // Right off the last signature page lands on the first plain page, in the same row.
    for (int step = 0; step < 4 * book->MaxOverdrivePageCount(); ++step) Tap(KeyCode::D);
    // A row holds four cards, so each signature page takes four presses. With one page, three
    // presses go from index 0 to 3 and the fourth crosses to the plain cards.
    EXPECT_EQ(book->currentFocus, SpellBookUI::SBFocus::Spell);
    EXPECT_EQ(book->currentSpellIndex, 0);
    Tap(KeyCode::A);
    EXPECT_EQ(book->currentFocus, SpellBookUI::SBFocus::Overdrive);
    EXPECT_EQ(book->currentOverdriveIndex, 3);
    Tap(KeyCode::D);
    EXPECT_EQ(book->currentFocus, SpellBookUI::SBFocus::Spell);

    // The plain cards offer the signature too, but it cannot be put in a plain slot.
    int card = 0;
    // Counts the fire arcana listed before the signature. As the first of them was made the
    // signature above, the count comes to 0 and the card is the one already under the cursor.
    for (const auto& [id, skill] : player->skillsDict) {
        if (id == player->GetSignatureSkill()->skillID) break;
        card += skill->element == ElementType::Fire;
    }
    // Pressing right reaches a card only within the top row, hence a limit of four.
    ASSERT_LT(card, 4);
    for (int step = 0; step < card; ++step) Tap(KeyCode::D);
    ASSERT_EQ(book->currentSkill, player->GetSignatureSkill());
    Tap(KeyCode::Space);
    Settle();
    ASSERT_EQ(book->currentFocus, SpellBookUI::SBFocus::Info);
    Tap(KeyCode::Space);
    Settle();
    // A refused choice leaves the focus on the info page, where an accepted one returns it to the
    // build, and slot 2 keeps its arcana.
    EXPECT_EQ(book->currentFocus, SpellBookUI::SBFocus::Info);
    EXPECT_EQ(SlotID(2), "ShootFireball");
}

TEST_F(SpellBook, TheElementPageWrapsBothWays) {
    Tap(KeyCode::S);
    Tap(KeyCode::Space);
    Tap(KeyCode::W);
    EXPECT_EQ(book->currentElement, ElementType::Chaos);
    Tap(KeyCode::S);
    EXPECT_EQ(book->currentElement, ElementType::Fire);
    // Cancel on the element page goes back one level to the build and does not close the book.
    Tap(KeyCode::Escape);
    EXPECT_EQ(book->currentFocus, SpellBookUI::SBFocus::Player);
}

TEST_F(SpellBook, CancelOnTheBuildOrWalkingAwayClosesTheBookAndFreesThePlayer) {
    Tap(KeyCode::Escape);
    EXPECT_FALSE(book->isActive);
    EXPECT_FALSE(SpellBookUI::Activated);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");

    player->fsm->ChangeState("Paused");
    // The player stays put and the book is opened for a spot 5 units away, which has the same
    // effect as walking off from it.
    book->Activate(player, player->Position() + Vec2(5, 0));
    Settle();
    EXPECT_FALSE(book->isActive);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(SpellBook, ShowingTheTouchControlsClosesAnOpenBookMidSlide) {
    // Tap would run 0.3 seconds and might let the slide finish. Three frames leave it under way,
    // with transitions still pending for the close to clear.
    InputFeed::TapKey(KeyCode::Space);
    RunFrames(3);
    ASSERT_FALSE(book->pendingTransitions.empty());
    ActionsController& touch = ActionsController::Instance();
    touch.currentDeviceClass = DeviceClass::TouchScreen;
    touch.ShowUI(true);
    // No frame runs after ShowUI, so the book must close, drop its transitions and free the player
    // within that call.
    EXPECT_FALSE(book->isActive);
    EXPECT_TRUE(book->pendingTransitions.empty());
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(SpellBook, ThePlayerRoomOpensItsOwnBookAndLoadouts) {
    book->Deactivate();
    InputFeed::TapKey(KeyCode::S);
    RunFrames(2);
    PlayerRoomUI& room = *PlayerRoomUI::CurrentUI();
    RunFrames(1);
    // Unlike the fixture, the test does not pause the player before opening; the room's own call
    // has to do it.
    room.OpenSpellBook(player, player->Position().x, player->Position().y);
    RunFrames(2);
    EXPECT_TRUE(room.SpellBookIsOpen());
    EXPECT_EQ(player->fsm->CurrentStateName(), "Paused");
    Tap(KeyCode::Escape);
    EXPECT_FALSE(room.AnyUIOpen());
    room.OpenLoadout(player, player->Position().x, player->Position().y);
    RunFrames(2);
    EXPECT_TRUE(room.LoadoutIsOpen());
}
