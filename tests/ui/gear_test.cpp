/*
 * Drives the gear menu through simulated keys and touches and checks what it does to the player's
 * arcana, reserve and relics, to the focus and to the HUD around it. The first fixture spawns a
 * player with a known build and keeps its lower HUD; the second builds on it, switches to touch
 * and opens the touch panel before a test begins. Tests feed input, let frames run so that the
 * menus answer, then read the player and the HUD. Arcana, outfit and relic grid are separate menus
 * that hand the focus to one another, so the order of key presses in a test matters.
 */
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/relic_registry.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/gear/equip_menu.h"
#include "ui/gear/equip_menu_base.h"
#include "ui/gear/inventory_menu.h"
#include "ui/gear/outfit_menu.h"
#include "ui/gear/touch_equip_menu.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/item_status_bar.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/player_status_bar.h"

namespace {

// A player with a basic and a dash arcana, three standard ones and no signature, an empty sixth slot, and a standard
// one in reserve.
class Gear : public GameTest {
protected:
    // The frames run before anything else is set up, and the HUD is read from GameUI only after
    // them. The loop is bounded by Player::maxSkillCount and not by the array, so the build needs
    // at least that many entries; an empty string stands for an empty slot.
    Gear() {
        player = SpawnPlayer();
        RunFrames(5);
        const char* build[] = {"WindSlashBasic", "Dash", "ShootFireball", "UseFlameSlash", "ShootFireArc", ""};
        for (int slot = 0; slot < Player::maxSkillCount; ++slot)
            player->AssignSkillSlot(slot, build[slot], true, false);
        player->stockSkill = player->GetSkill("UseFireBlast");
        player->inventory->ClearInventory();
        hud = GameUI::P1Hud;
    }

    // Frames run after the press, so a caller can check the result on its next line.
    static void Tap(KeyCode key) {
        InputFeed::TapKey(key);
        RunFrames(2);
    }
    // An empty slot reads as "", so tests compare IDs without a null check. Slots count from 0,
    // and an index out of range throws.
    std::string SlotID(int slot) const {
        const Ref<Player::SkillState> skill = player->assignedSkills.at(static_cast<size_t>(slot));
        return skill ? skill->skillID : "";
    }
    std::string ReserveID() const { return player->stockSkill ? player->stockSkill->skillID : ""; }
    Color FrameColor(std::string_view path) const { return hud->equipMenu->Find<Image>(path)->color; }

    // Tab toggles the menu, so this must be called while it is closed. A failed ASSERT returns
    // from this helper only; the test that called it runs on.
    void OpenByKeyboard() {
        Tap(KeyCode::Tab);
        ASSERT_TRUE(hud->equipMenuActive);
    }
    // Relics come in the order of the list, on which tests that pick a grid index rely. There are
    // ten IDs, and a larger count throws at the eleventh.
    void GiveRelics(int count) {
        const std::vector<std::string> ids = {"DamageUp",       "HealthUp",     "ArmorUp", "MoveSpeedUp",
                                              "GoldUp",         "CritChanceUp", "EvadeUp", "KnockbackUp",
                                              "ReduceCooldown", "HealOnCrit"};
        for (int index = 0; index < count; ++index) player->inventory->AddItem(ids.at(static_cast<size_t>(index)));
    }

    Ref<Player> player;
    Ref<LowerHUD> hud;
};

}  // namespace

// The info window reaches the bottom right corner, where the button that brings the touch controls back waits.
TEST_F(Gear, TheMenuPutsTheTouchButtonAwayWhileItIsOpen) {
    // The button is looked up anew at each call, and one that is not found counts as not shown.
    const auto touchButtonShown = [] {
        const Ref<SceneObject> button = Scenes::Find("InputController/Canvas/ClickTouch");
        return button && button->IsActive();
    };
    // From touch mode, where the key that opens the menu also hands the game to the keyboard, and again.
    for (int time = 0; time < 2; ++time) {
        OpenByKeyboard();
        EXPECT_FALSE(touchButtonShown());
        Tap(KeyCode::Tab);
        ASSERT_FALSE(hud->equipMenuActive);
        EXPECT_TRUE(touchButtonShown());
    }
}

// The row of relics that charge or run hangs below the player's bar, over the menu's arcana.
TEST_F(Gear, TheRowOfRelicsUnderThePlayersBarWaitsWhileTheMenuIsOpen) {
    player->inventory->AddItem("ProjectileDamageUp");
    RunFrames(2);
    ItemStatusBar* row = PlayerStatusBar::ItemWindowOf(player->playerID);
    ASSERT_TRUE(row);
    // Without this check the one below, that the row is hidden, would also pass for a row that had
    // never shown.
    ASSERT_TRUE(row->Object().IsActive());
    OpenByKeyboard();
    EXPECT_FALSE(row->Object().IsActive());
    Tap(KeyCode::Tab);
    ASSERT_FALSE(hud->equipMenuActive);
    EXPECT_TRUE(row->Object().IsActive());
}

// IsSignificantSkill answers true when the trade is refused, and takes the arcana to be replaced
// first and the incoming one second. The order matters: a dash may come in for a standard arcana,
// but a standard one may not come in for a dash. Null stands for an empty slot or an empty
// reserve.
TEST_F(Gear, OnlyBasicArcanaReplaceBasicOnesAndNothingReplacesTheFixedKinds) {
    Player::SkillState* basic = player->GetSkill("WindSlashBasic");
    Player::SkillState* dash = player->GetSkill("Dash");
    Player::SkillState* standard = player->GetSkill("ShootFireball");
    Player::SkillState* signature = player->GetSkill("UseFlameSlash");
    // The build has no signature arcana, so a standard one is marked as one for the rows below.
    signature->isSignature = true;
    const struct {
        Player::SkillState *replaced, *incoming;
        bool refused;
    } rows[] = {
        {nullptr, nullptr, false},   {signature, nullptr, true},  {basic, nullptr, true},  {standard, nullptr, false},
        {nullptr, basic, true},      {basic, basic, false},       {standard, basic, true}, {nullptr, standard, false},
        {standard, standard, false}, {signature, standard, true}, {dash, standard, true},  {basic, dash, true},
        {standard, dash, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(EquipMenuBase::IsSignificantSkill(row.replaced, row.incoming), row.refused)
            << (row.replaced ? row.replaced->skillID : "none") << " <- "
            << (row.incoming ? row.incoming->skillID : "none");
    }
}

// The first Space picks up the reserve, W moves from it to the last slot, and the second Space
// puts it down there. As that slot was empty nothing comes back, so the reserve ends up null and
// its bar is hidden.
TEST_F(Gear, TheKeyboardMovesTheReserveIntoAnEmptySlotAndTheReserveBarGoes) {
    OpenByKeyboard();
    EXPECT_EQ(player->fsm->CurrentStateName(), "Paused");
    // The menu opens on the reserve when the player holds one; without one it opens on slot 0, as
    // the outfit test shows.
    EXPECT_EQ(hud->equipMenu->navigationIndex, EquipMenuBase::stockIndex);
    EXPECT_TRUE(hud->equipMenu->Find("StockSkillBar")->IsActive());

    Tap(KeyCode::Space);
    EXPECT_TRUE(hud->equipMenu->currentlySwapping);
    Tap(KeyCode::W);
    EXPECT_EQ(hud->equipMenu->navigationIndex, 5);
    Tap(KeyCode::Space);

    EXPECT_EQ(SlotID(5), "UseFireBlast");
    EXPECT_EQ(ReserveID(), "");
    EXPECT_FALSE(hud->equipMenu->currentlySwapping);
    EXPECT_FALSE(hud->equipMenu->Find("StockSkillBar")->IsActive());
    // An empty slot's cooldown entry is Disabled, so any other state shows that the HUD has taken
    // up the new arcana.
    EXPECT_NE(hud->cooldownUI->cooldownEntries[5].currentState, CooldownEntry::CooldownEntryState::Disabled);

    Tap(KeyCode::Escape);
    EXPECT_FALSE(hud->equipMenuActive);
    EXPECT_FALSE(hud->equipMenu->Object().IsActive());
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(Gear, AStandardReserveIsRefusedOnTheBasicSlotWhichIsDimmedWhileItWaits) {
    OpenByKeyboard();
    Tap(KeyCode::Space);
    // Frames are named from 1 and slots count from 0: Skill1 is the basic arcana in slot 0, Skill2
    // the dash in slot 1, and Skill3 the standard one in slot 2, which may be replaced.
    EXPECT_EQ(FrameColor("EquipBar/Skills/Skill1"), EquipMenuBase::dimmed);
    EXPECT_EQ(FrameColor("EquipBar/Skills/Skill2"), EquipMenuBase::dimmed);
    EXPECT_NE(FrameColor("EquipBar/Skills/Skill3"), EquipMenuBase::dimmed);

    // Up from the reserve lands on slot 5, and right from there wraps round to slot 0.
    Tap(KeyCode::W);
    Tap(KeyCode::D);
    EXPECT_EQ(hud->equipMenu->navigationIndex, 0);
    Tap(KeyCode::Space);
    EXPECT_EQ(SlotID(0), "WindSlashBasic");
    EXPECT_EQ(ReserveID(), "UseFireBlast");
    // A refusal leaves the swap pending, so the player can still choose another slot.
    EXPECT_TRUE(hud->equipMenu->currentlySwapping);

    // Two slots trade places whatever they hold.
    Tap(KeyCode::Escape);
    // The steps from here rely on the closed menu having dropped the pending swap. Space then
    // picks up slot 0 itself, two steps right reach slot 2, and the second Space trades the two.
    // The rule that guards the basic slot against the reserve does not hold between slots, so the
    // basic arcana may land in slot 2.
    OpenByKeyboard();
    Tap(KeyCode::W);
    Tap(KeyCode::D);
    Tap(KeyCode::Space);
    Tap(KeyCode::D);
    Tap(KeyCode::D);
    Tap(KeyCode::Space);
    EXPECT_EQ(SlotID(0), "ShootFireball");
    EXPECT_EQ(SlotID(2), "WindSlashBasic");
}

TEST_F(Gear, HoldingTheMenuButtonAndACastButtonTradesThatSlotWithTheReserve) {
    // Tab is held, not tapped: the menu opens on the press and stays up while a cast button is
    // chosen.
    InputFeed::SetKey(KeyCode::Tab, true);
    RunFrames(2);
    ASSERT_TRUE(hud->equipMenuActive);
    InputFeed::TapKey(KeyCode::Mouse0);  // The basic slot's button: refused, and the menu waits.
    RunFrames(2);
    EXPECT_TRUE(hud->equipMenuActive);
    EXPECT_EQ(SlotID(0), "WindSlashBasic");

    // R is the cast button of slot 5, which is empty, so the reserve moves in and nothing comes
    // back. The trade shows after one frame and the menu has closed after the next, with both keys
    // still down; hence the frames are run one at a time.
    InputFeed::SetKey(KeyCode::R, true);
    RunFrames(1);
    EXPECT_EQ(SlotID(5), "UseFireBlast");
    EXPECT_EQ(ReserveID(), "");
    RunFrames(1);
    EXPECT_FALSE(hud->equipMenuActive);
    // Both keys are let go before the last check, that the player is back in Idle and not in the
    // menu.
    InputFeed::ReleaseAll();
    RunFrames(2);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(Gear, UpShowsTheOutfitAndDownReturnsToTheSameSlot) {
    // With no reserve the menu opens on slot 0, and up from a slot leads to the outfit.
    player->stockSkill = nullptr;
    OpenByKeyboard();
    EXPECT_FALSE(hud->equipMenu->Find("StockSkillBar")->IsActive());
    EXPECT_EQ(hud->equipMenu->navigationIndex, 0);
    Tap(KeyCode::D);
    Tap(KeyCode::D);
    Tap(KeyCode::W);
    EXPECT_TRUE(hud->outfitMenu->HasFocus());
    EXPECT_FALSE(hud->equipMenu->HasFocus());
    // Only the shape of the text is checked, a coloured heading in brackets and a further line, so
    // the test does not depend on which outfit is worn.
    const std::string info = hud->Find<Text>("Info/InfoText")->GetText();
    EXPECT_TRUE(info.starts_with("[<color=#FFCC00>")) << info;
    EXPECT_NE(info.find('\n'), std::string::npos);
    Tap(KeyCode::S);
    EXPECT_TRUE(hud->equipMenu->HasFocus());
    // Two steps right led to slot 2 before the focus went up; coming back to 0 would mean that the
    // place was lost.
    EXPECT_EQ(hud->equipMenu->navigationIndex, 2);
}

// Rows hold six, so seven relics fill indices 0 to 5 and leave 6 alone in the second row. Sideways
// moves wrap within a row: 5 goes on to 0, while 6 stays where it is. Down from 2, with no relic
// right below, lands on the last one, 6; up from 6 leads to 0, the top of its column.
TEST_F(Gear, TheRelicGridWrapsInItsRowAndHandsTheColumnUpToTheArcana) {
    player->stockSkill = nullptr;
    GiveRelics(7);
    OpenByKeyboard();
    Tap(KeyCode::S);
    InventoryMenu& grid = *hud->inventoryMenu;
    ASSERT_TRUE(grid.HasFocus());
    EXPECT_EQ(grid.NavigationIndex(), 0);  // The column of slot 0.

    const struct {
        int from;
        KeyCode key;
        int to;
    } steps[] = {{5, KeyCode::D, 0}, {6, KeyCode::D, 6}, {6, KeyCode::A, 6}, {0, KeyCode::A, 5},
                 {2, KeyCode::S, 6}, {6, KeyCode::S, 6}, {6, KeyCode::W, 0}};
    for (const auto& step : steps) {
        // Each step starts from a relic set by hand, so a wrong move does not upset the steps
        // after it.
        grid.SelectItem(step.from);
        Tap(step.key);
        EXPECT_EQ(grid.NavigationIndex(), step.to) << "from " << step.from;
    }
    // From the top row, up leaves the grid and keeps the column: relic 3 leads to slot 3.
    grid.SelectItem(3);
    Tap(KeyCode::W);
    EXPECT_FALSE(grid.HasFocus());
    EXPECT_TRUE(hud->equipMenu->HasFocus());
    EXPECT_EQ(hud->equipMenu->navigationIndex, 3);
}

TEST_F(Gear, InteractDropsTheSelectedRelicButNeverACursedOne) {
    player->stockSkill = nullptr;
    // The cursed relic is added first and so stands at index 0, with the ordinary one at 1.
    player->inventory->AddItem("CursedSeal");
    GiveRelics(1);
    OpenByKeyboard();
    Tap(KeyCode::S);
    InventoryMenu& grid = *hud->inventoryMenu;
    ASSERT_EQ(grid.ItemCount(), 2);
    grid.SelectItem(0);
    EXPECT_NE(hud->Find<Text>("Info/InfoText")->GetText().find("<color=#FF0000>"), std::string::npos);
    Tap(KeyCode::F);
    EXPECT_TRUE(player->inventory->ContainsItem("CursedSeal"));
    EXPECT_EQ(grid.ItemCount(), 2);

    grid.SelectItem(1);
    Tap(KeyCode::F);
    EXPECT_FALSE(player->inventory->ContainsItem("DamageUp"));
    EXPECT_EQ(grid.ItemCount(), 1);
    // The dropped relic was the last in the grid, so the selection falls back from 1 to 0, and the
    // focus stays as a relic is left.
    EXPECT_EQ(grid.NavigationIndex(), 0);
    EXPECT_TRUE(grid.HasFocus());
}

// An emptied grid has nothing to select, so it must give up the focus, or the keys would lead
// nowhere.
TEST_F(Gear, DroppingTheLastRelicHandsTheFocusBack) {
    player->stockSkill = nullptr;
    GiveRelics(1);
    OpenByKeyboard();
    Tap(KeyCode::S);
    ASSERT_TRUE(hud->inventoryMenu->HasFocus());
    Tap(KeyCode::F);
    EXPECT_EQ(player->inventory->Count(), 0);
    EXPECT_FALSE(hud->inventoryMenu->HasFocus());
    EXPECT_TRUE(hud->equipMenu->HasFocus());
    // With no relic, down stays on the arcana.
    Tap(KeyCode::S);
    EXPECT_TRUE(hud->equipMenu->HasFocus());
}

TEST_F(Gear, TheGridShowsThirtyRelicsAndSaysSo) {
    std::vector<std::string> warnings;
    // The listener writes to a local vector by reference, so the earlier one is put back once the
    // menu has opened.
    const Log::Listener before = Log::SetListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    for (const std::string& id : RelicRegistry::BuiltIDs()) {
        // The loop stops on the inventory's count rather than on the IDs tried. 31 is one more
        // than the grid shows, the least that brings up the warning.
        if (player->inventory->Count() == 31) break;
        if (id != "ReplaceNonCursedRelics") player->inventory->AddItem(id, false, true);
    }
    ASSERT_EQ(player->inventory->Count(), 31);
    OpenByKeyboard();
    Log::SetListener(before);
    EXPECT_EQ(hud->inventoryMenu->ItemCount(), 30);
    EXPECT_EQ(std::ranges::count(warnings, "Items won't fit in inventory"), 1);
}

namespace {

// The base fixture's constructor runs first, so the HUD is there when the menu member below is
// initialised from it.
class TouchGear : public Gear {
protected:
    TouchGear() {
        // Slot 5 is filled here, so a drag onto it trades two arcana where the base build would
        // only move one in.
        player->AssignSkillSlot(5, "UseFlameWolf");
        // A touch where nothing is puts the desktop's interface in the hands of the finger.
        TapAt({700, 420});
        Tap(GameScreens::playerStatusBars[0]->Find("HealthBar/PlayerPortrait"));
        RunFrames(2);
    }

    static Vec2 CenterOf(const Ref<SceneObject>& object) { return Interface::ScreenCenterOf(*object); }
    // This hides the base fixture's Tap for keys: in touch tests a tap takes an object and, if
    // need be, a second finger.
    static void Tap(const Ref<SceneObject>& object, int finger = 0) { TapAt(CenterOf(object), finger); }
    // Slots go by their object names, Skill1 to Skill6, and the reserve, which lies outside the
    // bar, by StockSkill.
    Ref<SceneObject> Slot(std::string_view name) const {
        return name == "StockSkill" ? menu->Find("StockSkillBar/StockSkill")
                                    : menu->Find(Format("EquipBar/Skills/{}", name));
    }
    // Holds the finger down over the target, halfway there and on it.
    void DragOnto(std::string_view from, std::string_view to) const {
        // Both ends are measured before the finger goes down, since a dragged icon leaves its
        // place.
        const Vec2 start = CenterOf(Slot(from)), end = CenterOf(Slot(to));
        // One frame passes at each of three points, so the menu sees a press, a move and an
        // arrival. The finger stays down: a test can look at the drag under way, and must call
        // Lift to finish it.
        for (const Vec2 at : {start, Lerp(start, end, 0.5f), end}) {
            InputFeed::Touch(0, at);
            RunFrames(1);
        }
    }
    static void Lift() {
        InputFeed::Lift(0);
        RunFrames(2);
    }

    Ref<TouchEquipMenu> menu = GameUI::P1Hud->equipMenuTouch;
};

}  // namespace

TEST_F(TouchGear, ThePortraitOpensAPanelThatPausesTheGameAndItsCrossClosesIt) {
    ASSERT_TRUE(hud->TouchMesOpen());
    EXPECT_EQ(TimeScaleController::CurrentTimeScale(), 0);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Paused");
    EXPECT_EQ(menu->Find<Text>("EquipBar/Skills/Skill1/SkillIcon/Kind")->GetText(),
              TextManager::GetUIText("spellBookUI-playerBasic"));

    Tap(hud->Find("TouchMes/BtnClose"));
    EXPECT_FALSE(hud->TouchMesOpen());
    EXPECT_EQ(TimeScaleController::CurrentTimeScale(), 1);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(TouchGear, DraggingTheReserveOntoTheLastSlotTradesThemAndOntoTheFirstTradesNothing) {
    // Measured before the first drag, as the place to which the icon must return.
    const Vec2 home = CenterOf(Slot("StockSkill"));
    DragOnto("StockSkill", "Skill6");
    Lift();
    EXPECT_EQ(SlotID(5), "UseFireBlast");
    EXPECT_EQ(ReserveID(), "UseFlameWolf");

    // The reserve now holds what slot 5 held, and the basic slot refuses it.
    DragOnto("StockSkill", "Skill1");
    Lift();
    EXPECT_EQ(SlotID(0), "WindSlashBasic");
    EXPECT_EQ(ReserveID(), "UseFlameWolf");
    // Letting go ends the swap even when it is refused, whereas by keyboard a refused swap stays
    // pending.
    EXPECT_FALSE(menu->currentlySwapping);
    // The icon went back to its slot.
    EXPECT_NEAR_VEC2(CenterOf(Slot("StockSkill")), home, 0.5f);
}

TEST_F(TouchGear, ADraggedSlotIsMarkedAndThePanelStaysOpenUntilItIsLetGo) {
    DragOnto("Skill3", "Skill5");
    EXPECT_EQ(menu->Find<Image>("EquipBar/Skills/Skill3")->color, TouchEquipMenu::draggedFrame);
    EXPECT_EQ(menu->Find<Image>("EquipBar/Skills/Skill5")->color, TouchEquipMenu::dropFrame);
    // The finger is over Skill5, yet Skill6 is marked too: the mark shows where the arcana may be
    // dropped, not just where the finger is.
    EXPECT_EQ(menu->Find<Image>("EquipBar/Skills/Skill6")->color, TouchEquipMenu::dropFrame);

    // A second finger neither closes the panel nor picks up another slot.
    Tap(hud->Find("TouchMes/BtnClose"), 1);
    // Finger 0 is still down on Skill5 during both taps. Had either been heeded, the panel would
    // have closed or the trade below would have gone wrong.
    Tap(Slot("Skill4"), 1);
    EXPECT_TRUE(hud->TouchMesOpen());
    Lift();
    // Skill3 and Skill5 are slots 2 and 4, which have traded their arcana.
    EXPECT_EQ(SlotID(2), "ShootFireArc");
    EXPECT_EQ(SlotID(4), "ShootFireball");
}

// The outfit and the arcana share one info text and hold the focus in turn, so each touch is
// checked on both menus.
TEST_F(TouchGear, TouchingTheOutfitShowsItAndATouchOnASlotTakesTheFocusBack) {
    Tap(hud->Find("TouchMes/OutfitMenu/Card"));
    EXPECT_TRUE(hud->outfitMenuTouch->HasFocus());
    EXPECT_FALSE(menu->HasFocus());
    EXPECT_TRUE(hud->Find<Text>("TouchMes/Info/InfoText")->GetText().starts_with("[<color=#FFCC00>"));
    Tap(Slot("Skill2"));
    EXPECT_TRUE(menu->HasFocus());
    EXPECT_FALSE(hud->outfitMenuTouch->HasFocus());
}
