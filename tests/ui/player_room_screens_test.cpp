/*
 * Drives the player room's screens with a spawned player, fed keys and run frames, then checks
 * what is open, chosen, drawn and saved. The screens are reached through
 * PlayerRoomUI::CurrentUI(), whose Open calls take the player and a position. The device class
 * decides whether the pad or the touch version of a screen opens; it, the game data, the language
 * and the pause button are shared state that tests set up first. Input takes effect as frames run,
 * so checks on keys come after them.
 */
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_block.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/item_notice.h"
#include "ui/options/options_menu.h"
#include "ui/room/player_room_ui.h"
#include "ui/room/relic_chest.h"
#include "ui/room/relic_chest_touch.h"
#include "ui/room/wardrobe.h"
#include "ui/room/wardrobe_touch.h"
#include "ui/spellbook/loadout_ui.h"
#include "ui/spellbook/spell_book_ui.h"

namespace {

// SetUp picks the Controller class, so the Open calls bring up the pad screens unless a test
// changes it. GoogleTest builds a new fixture for every test.
class RoomScreens : public GameTest {
protected:
    void SetUp() override {
        player = SpawnPlayer();
        ActionsController::Instance().currentDeviceClass = DeviceClass::Controller;
    }
    // The key needs frames after it before a screen has acted on it; callers pass a larger count
    // where a close needs longer to settle.
    static void Tap(KeyCode key, int frames = 2) {
        InputFeed::TapKey(key);
        RunFrames(frames);
    }
    // Reads the saved game data back as a restart would.
    static GameData SavedData() {
        // Emptied first, so that what comes back is from the save and not from memory. This
        // replaces the live data too: unsaved changes are gone for the rest of the test.
        GameDataManager::gameData = {};
        GameDataManager::Load();
        return GameDataManager::gameData;
    }

    Ref<Player> player;
};

TEST_F(RoomScreens, TheRoomMakesItsScreensOnceAndOpensThemOnlyForAPlayer) {
    // Asking whether the screens exist must not make them; CurrentUI does that on its first call
    // and then returns the same object.
    EXPECT_FALSE(PlayerRoomUI::CurrentUIExists());
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    EXPECT_EQ(PlayerRoomUI::CurrentUI(), room);
    room->OpenWardrobe(nullptr, 0, 0);
    EXPECT_FALSE(room->AnyUIOpen());
    room->OpenWardrobe(player, 0, 0);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Paused");
    EXPECT_TRUE(room->IsUsingWardrobe(nullptr));  // One wardrobe serves both players.
    EXPECT_FALSE(room->RelicChestIsOpen());
    Tap(KeyCode::Escape);
    EXPECT_FALSE(room->AnyUIOpen());
    EXPECT_EQ(player->fsm->CurrentStateName(), player->fsm->defaultStateName);
}

TEST_F(RoomScreens, TheWardrobeTurnsRoundTheRingAndPutsOnOnlyWhatIsUnlocked) {
    const std::vector<std::string> ids = Outfit::OutfitDict().Keys();
    // Locks just the second outfit. The test needs at least three, as it later puts on ids[2].
    for (const std::string& id : ids) Outfit::OutfitDict().at(id)->unlocked = id != ids[1];
    // Set before opening, because the wardrobe starts at the outfit being worn. From the last one,
    // the first step right crosses the end of the ring: with 5 outfits, index 4 goes to 0.
    player->playerData->outfitName = ids.back();
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenWardrobe(player, 0, 0);
    WardrobeUI& wardrobe = *room->wardrobes;
    EXPECT_EQ(wardrobe.CurrentOutfitIndex(), static_cast<int>(ids.size()) - 1);

    InputFeed::SetKey(KeyCode::RightArrow, true);
    RunFrames(1);
    EXPECT_EQ(wardrobe.CurrentOutfitIndex(), 0);  // From the last round to the first.
    EXPECT_TRUE(wardrobe.Turning());
    RunSeconds(0.2f);
    EXPECT_EQ(wardrobe.CurrentOutfitIndex(), 0);  // Held: the next step waits 0.3 s.
    // About 0.4 s have passed since the first step: beyond the 0.3 s wait but short of a second
    // one, so exactly one more step is due.
    RunSeconds(0.2f);
    EXPECT_EQ(wardrobe.CurrentOutfitIndex(), 1);
    InputFeed::SetKey(KeyCode::RightArrow, false);
    RunSeconds(0.5f);

    Tap(KeyCode::Return);  // The second outfit is locked.
    EXPECT_NE(player->playerData->outfitName, ids[1]);
    Tap(KeyCode::RightArrow);
    RunSeconds(0.5f);
    Tap(KeyCode::Return);
    EXPECT_EQ(player->outfitID, ids[2]);
    // The choice is saved as it is made, while the wardrobe is still open, not when the screen
    // closes.
    EXPECT_EQ(SavedData().GetPlayerData(0).outfitName, ids[2]);
    EXPECT_TRUE(wardrobe.isActive);

    // The wardrobe was opened at 0, 0; a player who moves this far off closes it without pressing
    // a key.
    player->Object().Translate({4.5f, 0});
    RunFrames(2);
    EXPECT_FALSE(wardrobe.isActive);
}

// At 16:9 the wardrobe's panel is nearly as tall as the screen: its title plaque must stay on the screen and clear of
// the ring's arrow and the outfit under it.
TEST_F(RoomScreens, TheWardrobesTitleStandsOnTheScreenAboveTheRing) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenWardrobe(player, 0, 0);
    RunFrames(2);
    SceneObject& wardrobe = room->wardrobes->Object();
    const Rect title = Layout::Of(*wardrobe.Find("Panel/Title")).WorldArea();
    EXPECT_LE(title.Max().y, static_cast<float>(Screen::Height()));
    for (const char* below : {"Arrows", "Outfits/Outfit0"})
        EXPECT_FALSE(title.Overlaps(Layout::Of(*wardrobe.Find(below)).WorldArea())) << below;
}

// On a touch screen the wardrobe fills the view, and the pause button would show under its close button; the pad's
// wardrobe takes half of it, and leaves the button be.
TEST_F(RoomScreens, TheTouchWardrobePutsThePauseButtonAwayWhileOpenAndGivesBackOnlyWhatItTook) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    OptionsButton::Show(true);
    room->OpenWardrobe(player, 0, 0);
    EXPECT_TRUE(OptionsButton::IsShown());
    room->wardrobes->Deactivate();

    ActionsController::Instance().currentDeviceClass = DeviceClass::TouchScreen;
    // Both starting states are needed: true shows that closing gives the button back, false that
    // it does not bring up a button that was hidden already.
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "shown before" : "hidden before");
        OptionsButton::Show(shownBefore);
        room->OpenWardrobe(player, 0, 0);
        ASSERT_TRUE(room->WardrobeIsOpen());
        EXPECT_FALSE(OptionsButton::IsShown());
        room->wardrobeTouch->Deactivate();
        ASSERT_FALSE(room->AnyUIOpen());
        EXPECT_EQ(OptionsButton::IsShown(), shownBefore);
    }
}

// With a pad the options open over the loadouts; closing them must not bring the pause button back under it.
TEST_F(RoomScreens, TheCornerButtonsComeBackOnlyWhenTheLastScreenOverThemCloses) {
    OptionsButton::Show(true);
    const Ref<SceneObject> touchButton = Scenes::Find("InputController")->Find("Canvas/ClickTouch");
    ASSERT_TRUE(touchButton);
    touchButton->SetActive(true);  // As it shows while a pad is in use.
    // The loadouts now keep both buttons away, and the options become a second screen over them.
    // Closing the options alone must therefore change neither button.
    PlayerRoomUI::CurrentUI()->OpenLoadout(player, 0, 0);
    TabbedOptionsMenu& options = *TabbedOptionsMenu::Instance();
    options.Open();
    RunFrames(2);
    options.Close();
    RunFrames(2);
    EXPECT_FALSE(OptionsButton::IsShown());
    EXPECT_FALSE(touchButton->IsActiveSelf());
    PlayerRoomUI::CurrentUI()->loadouts->Deactivate();
    EXPECT_TRUE(OptionsButton::IsShown());
    EXPECT_TRUE(touchButton->IsActiveSelf());
}

// A pad's Start opens the options over a room's screen: they must be drawn above it, and the Back that closes them
// must leave the screen open.
TEST_F(RoomScreens, TheOptionsOverAScreenAreDrawnAboveItAndBackClosesOnlyThem) {
    // A canvas within another draws in its own order only when it has one.
    const auto drawnOrder = [](const SceneObject& object) {
        // Climbs towards the root and takes the nearest canvas with a nonzero order, or the root's
        // canvas whatever its order. A panel on a canvas of order 0 inside a root canvas of order
        // 5 thus counts as 5.
        for (const SceneObject* at = &object; at; at = at->Parent())
            if (const Ref<Canvas> canvas = at->Get<Canvas>(); canvas && (canvas->SortingOrder() != 0 || !at->Parent()))
                return canvas->SortingOrder();
        return 0;
    };
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    TabbedOptionsMenu& options = *TabbedOptionsMenu::Instance();
    // One row per screen: how to open it, how to ask whether it is open, and the object whose
    // drawing order is compared.
    const struct {
        const char* name;
        void (PlayerRoomUI::*open)(Player*, float, float);
        bool (PlayerRoomUI::*isOpen)() const;
        const SceneObject& object;
    } screens[] = {
        {"spell book", &PlayerRoomUI::OpenSpellBook, &PlayerRoomUI::SpellBookIsOpen, room->spellBook->Object()},
        {"wardrobe", &PlayerRoomUI::OpenWardrobe, &PlayerRoomUI::WardrobeIsOpen, room->wardrobes->Object()},
        {"relic chest", &PlayerRoomUI::OpenRelicChest, &PlayerRoomUI::RelicChestIsOpen, room->relicChests->Object()},
        {"loadouts", &PlayerRoomUI::OpenLoadout, &PlayerRoomUI::LoadoutIsOpen, room->loadouts->Object()},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        ((*room).*screen.open)(player, 0, 0);
        RunSeconds(0.5f);
        ASSERT_TRUE(((*room).*screen.isOpen)());
        options.Open();
        RunFrames(2);
        EXPECT_GT(drawnOrder(options.Object()), drawnOrder(screen.object));
        // This Escape belongs to the options alone. If the screen below read the same press, it
        // would close too and release the player from Paused; the next Escape is the one meant for
        // it.
        Tap(KeyCode::Escape, 4);
        EXPECT_FALSE(options.IsOpen());
        EXPECT_TRUE(((*room).*screen.isOpen)());
        EXPECT_EQ(player->fsm->CurrentStateName(), "Paused");
        Tap(KeyCode::Escape, 4);
        EXPECT_FALSE(room->AnyUIOpen());
    }
}

TEST_F(RoomScreens, AWardrobeOpenWhenTheTouchControlsComeBackCloses) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenWardrobe(player, 0, 0);
    // Calls the callback directly and runs no frame afterwards, so the wardrobe has to close
    // within the call.
    ActionsController::Instance().OnTouchCallBack(true);
    EXPECT_FALSE(room->wardrobes->isActive);
}

TEST_F(RoomScreens, TheChestListsEveryCategoryAndWalksItsGrid) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenRelicChest(player, 0, 0);
    RelicChestUI& chest = *room->relicChests;
    size_t listed = 0;
    for (const auto& [category, info] : chest.Listing()) listed += info.idList.size();
    // Counts again from the full dictionary by the rule the list must follow: no cursed relics,
    // and no combine-only ones except playerWinItemID. Equal totals do not tell which relics are
    // listed, so that exception is looked up separately.
    size_t listable = 0;
    for (const auto& [id, item] : LootManager::completeItemDict())
        listable += !item->isCursed && (!item->combineOnly || id == RelicChestUI::playerWinItemID);
    EXPECT_EQ(listed, listable);
    EXPECT_THAT(chest.Listing().at(ItemCategory::Misc).idList, testing::Contains(RelicChestUI::playerWinItemID))
        << "the one relic that only combining gives and the chest lists";

    // The chest opens on Offense, so one step down reaches Defense, and the step back up makes
    // Return enter the Offense grid.
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(chest.CurrentCategory(), ItemCategory::Defense);
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::Return);
    EXPECT_EQ(chest.Focus(), RelicChestUI::RCFocus::SelectionPage);
    RunSeconds(0.5f);
    // The grid is six slots wide: right from 0 to 1, down to 1 + 6 = 7, left to 6, up to 0. The
    // last two keys push against the top and left edges, where the cursor stays at 0 instead of
    // wrapping.
    for (const auto& [key, slot] : {std::pair{KeyCode::RightArrow, 1},
                                    {KeyCode::DownArrow, 7},
                                    {KeyCode::LeftArrow, 6},
                                    {KeyCode::UpArrow, 0},
                                    {KeyCode::UpArrow, 0},
                                    {KeyCode::LeftArrow, 0}}) {
        Tap(key);
        RunSeconds(0.3f);
        EXPECT_EQ(chest.CurrentSelectionIndex(), slot);
    }
    // Cancel acts when it is let go.
    InputFeed::SetKey(KeyCode::Escape, true);
    RunFrames(2);
    EXPECT_EQ(chest.Focus(), RelicChestUI::RCFocus::SelectionPage);
    InputFeed::SetKey(KeyCode::Escape, false);
    RunFrames(2);
    EXPECT_EQ(chest.Focus(), RelicChestUI::RCFocus::TypePage);
}

TEST_F(RoomScreens, ChoosingARelicSwapsItInSavesItAndAnnouncesOnlyTheLast) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenRelicChest(player, 0, 0);
    RelicChestUI& chest = *room->relicChests;
    const std::vector<std::string>& offence = chest.Listing().at(ItemCategory::Offense).idList;
    for (const std::string& id : {offence[0], offence[1]})
        GameDataManager::gameData.ItemDataDict()[id].isUnlocked = true;
    const std::string before = player->designatedItemID;

    // The first Return enters the grid and the second takes slot 0. Taking a relic moves the focus
    // back to the categories, so the next choice needs a Return to enter again, and a single
    // Escape closes the chest at the end.
    Tap(KeyCode::Return);
    RunSeconds(0.5f);
    Tap(KeyCode::Return);
    RunSeconds(0.5f);
    EXPECT_EQ(player->designatedItemID, offence[0]);
    Tap(KeyCode::Return);
    RunSeconds(0.5f);
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::Return);
    RunSeconds(0.5f);
    EXPECT_EQ(player->designatedItemID, offence[1]);
    EXPECT_TRUE(player->inventory->ContainsItem(offence[1]));
    // The chosen relic replaces the one before it: taking the second removes the first, just as
    // taking the first removed the starting one.
    EXPECT_FALSE(player->inventory->ContainsItem(offence[0]) || player->inventory->ContainsItem(before));

    RunSeconds(3);  // Past any notice of the swaps themselves.
    InputFeed::TapKey(KeyCode::Escape);
    RunFrames(8);
    EXPECT_FALSE(chest.isActive);
    // Two relics were taken, but the notice names the second. The empty queue shows that none for
    // the first is waiting behind it.
    EXPECT_EQ(player->newItemNoticeUI->Find<Text>("NameContainer/Name")->GetText(),
              TextManager::GetItemName(offence[1]));
    EXPECT_TRUE(player->newItemNoticeUI->noticeQueue.empty());
    EXPECT_EQ(SavedData().GetPlayerData(0).designatedItemName, offence[1]);
}

TEST_F(RoomScreens, ALockedRelicIsRefusedAndWalkingAwayClosesTheChest) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenRelicChest(player, 0, 0);
    RelicChestUI& chest = *room->relicChests;
    GameDataManager::gameData.ItemDataDict()[chest.Listing().at(ItemCategory::Offense).idList[2]].isUnlocked = false;
    const std::string before = player->designatedItemID;
    Tap(KeyCode::Return);
    RunSeconds(0.5f);
    Tap(KeyCode::RightArrow);
    RunSeconds(0.3f);
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::Return);
    EXPECT_EQ(player->designatedItemID, before);
    // A refusal leaves the focus in the grid, whereas an accepted choice goes back to the
    // categories.
    EXPECT_EQ(chest.Focus(), RelicChestUI::RCFocus::SelectionPage);
    // Walking off closes the chest straight from the grid, where Escape would first step back to
    // the categories, and must also free the player.
    player->Object().Translate({0, 5});
    RunFrames(2);
    EXPECT_FALSE(chest.isActive);
    EXPECT_EQ(player->fsm->CurrentStateName(), player->fsm->defaultStateName);
}

// The well under a drawer's grid, and the touch chest's, hold the name and description of every relic that the chest
// lists, in every language, above the drawer's prompts.
TEST_F(RoomScreens, EveryRelicsNameAndDescriptionFitTheChestsWells) {
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    room->OpenRelicChest(player, 0, 0);
    RunFrames(2);
    std::vector<std::string> listed;
    for (const auto& [category, info] : room->relicChests->Listing())
        listed.insert(listed.end(), info.idList.begin(), info.idList.end());
    // Unlocked first, so that a lock cannot change what ShowRelicInfo writes into the wells.
    for (const std::string& id : listed) GameDataManager::gameData.ItemDataDict()[id].isUnlocked = true;
    // Spills are gathered instead of failing one by one, so a single run names the screen,
    // language, relic and sizes of each.
    std::vector<std::string> spilling;
    for (const auto& [screen, page] : {std::pair{"chest", room->relicChests->Object().Find("SelectionPage")},
                                       {"touch chest", room->relicChestTouch->Object().Find("SelectionPage")}}) {
        ASSERT_TRUE(page) << screen;
        const Ref<Text> title = page->Find<Text>("Info/BGImage/Title");
        const Ref<Text> description = page->Find<Text>("Info/BGImage/Text");
        ASSERT_TRUE(title && description) << screen;
        for (const auto& [language, suffix] : GameNumbers::LangSubStrDict()) {
            TextManager::SetLanguage(language);
            for (const std::string& id : listed) {
                RelicChestUI::ShowRelicInfo(id, *title, *description);
                for (const Ref<Text>& text : {title, description}) {
                    if (!SpillsOutOfItsBox(*text)) continue;
                    const Vec2 size = text->Block().Size();
                    const Rect box = Layout::AreaOf(text->Object());
                    spilling.push_back(Format("{} {} {}: {} {}x{} in {}x{}", screen, EnumName(language), id,
                                              text->GetText(), size.x, size.y, box.width, box.height));
                }
            }
        }
    }
    // The language is shared through TextManager; without this, later tests could run in the last
    // language of the loop.
    TextManager::SetLanguage(Language::English);
    EXPECT_THAT(spilling, testing::IsEmpty());
}

}  // namespace

// The room's screens are made on first use and close themselves as they are made; that must not bring the touch
// controls back over the screen that was asked for.
TEST_F(RoomScreens, TheFirstScreenOpenedOnATouchScreenKeepsTheTouchControlsAway) {
    ActionsController& actions = ActionsController::Instance();
    TapTheScreen();
    ASSERT_TRUE(actions.IsTouchMode());
    // CurrentUI is first called here, so the screens are made and the wardrobe opened in one
    // statement. Passing the player's own position keeps distance from closing it during the
    // frames that follow.
    PlayerRoomUI::CurrentUI()->OpenWardrobe(player, player->Position().x, player->Position().y);
    RunFrames(3);
    EXPECT_FALSE(actions.Stick()->IsActiveAndEnabled());
    // A skill button is put away by moving it to hiddenOffset, while the stick is switched off,
    // hence the two kinds of check.
    EXPECT_EQ(actions.skills[0]->Offset(), ActionsController::hiddenOffset);
}
