/*
 * Drives the touch form of the relic chest by taps at screen positions, from its opening in the
 * player room to the relic the player ends up with. The fixture's constructor does the opening, so
 * each test begins with the chest in view. Expected relics come from RelicChestUI::ListRelics, and
 * a relic's place in its category's list is also the child index of its entry in the scroll view.
 * Tapping an entry that is not selected selects it, and tapping the selected one takes it, so the
 * number of taps depends on the current selection.
 */
#include "ui/room/relic_chest_touch.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/scroll_view.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/icon_manager.h"
#include "ui/room/player_room_ui.h"
#include "ui/room/relic_chest.h"

namespace {

// The touch chest, opened through the player room for a player on a touch screen.
class TouchChest : public GameTest {
protected:
    TouchChest() {
        player = SpawnPlayer();
        RunFrames(5);
        // This tap comes before the fixture asks for the room's interface, so touch is the latest
        // input by then.
        TapAt({700, 420});
        PlayerRoomUI::CurrentUI();
        RunFrames(2);
        chest = RelicChestTouchUI::Instance();
        PlayerRoomUI::CurrentUI()->OpenRelicChest(player, player->Position().x, player->Position().y);
        RunFrames(2);
    }
    static void Tap(const SceneObject& object) { TapAt(Interface::ScreenCenterOf(object)); }
    // Returns a reference into the fixture's listing, not a copy, so iterators taken from it stay
    // valid through the test and can be compared with its end and turned into an index.
    const std::vector<std::string>& Listed(ItemCategory category) const { return listing.at(category).idList; }

    Ref<Player> player;
    Ref<RelicChestTouchUI> chest;
    // Member initialisers run before the constructor's body, so the listing is made before the
    // player is spawned and the chest opened.
    OrderedMap<ItemCategory, RelicChestUI::CategoryInfo> listing = RelicChestUI::ListRelics();
};

}  // namespace

TEST_F(TouchChest, ATapReadsARelicAndASecondTapTakesItAndCloses) {
    ASSERT_TRUE(chest && chest->isActive);
    EXPECT_EQ(chest->currentCategory, ItemCategory::Offense);
    const std::vector<std::string>& misc = Listed(ItemCategory::Misc);
    const auto unlocked = std::ranges::find_if(misc, [](const std::string& id) { return Item::IsUnlocked(id, false); });
    ASSERT_NE(unlocked, misc.end());
    const int index = static_cast<int>(unlocked - misc.begin());

    Tap(*chest->Find("BtnOther"));
    EXPECT_EQ(chest->currentCategory, ItemCategory::Misc);
    EXPECT_EQ(chest->currentSelectionIndex, 0);
    const Ref<SceneObject> content = chest->Find("SelectionPage/Relics/Viewport/Content");
    SceneObject& entry = *content->Child(index);
    // Changing category selects entry 0. A relic at index 3 needs one tap to move the selection
    // and another to take it, but a relic at index 0 is already selected, and an extra tap would
    // take it too early.
    if (index > 0) {
        Tap(entry);
        EXPECT_TRUE(chest->isActive);
        EXPECT_EQ(chest->currentSelectionIndex, index);
    }
    Tap(entry);
    EXPECT_FALSE(chest->isActive);
    EXPECT_EQ(player->designatedItemID, *unlocked);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
    ASSERT_TRUE(GameDataManager::Load());
}

TEST_F(TouchChest, ALockedRelicTakenTwiceClosesTheChestWithoutAChange) {
    const std::vector<std::string>& offense = Listed(ItemCategory::Offense);
    const auto locked =
        std::ranges::find_if(offense, [](const std::string& id) { return !Item::IsUnlocked(id, false); });
    ASSERT_NE(locked, offense.end());
    const std::string before = player->designatedItemID;
    SceneObject& entry =
        *chest->Find("SelectionPage/Relics/Viewport/Content")->Child(static_cast<int>(locked - offense.begin()));
    Tap(entry);
    // If the locked relic is the entry selected on opening, the first tap has already closed the
    // chest and a second would land on whatever lies behind it.
    if (chest->isActive) Tap(entry);
    EXPECT_FALSE(chest->isActive);
    EXPECT_EQ(player->designatedItemID, before);
}

// Whichever category was shown before and wherever the list is, every entry shows a relic of the category in view.
TEST_F(TouchChest, AfterAJumpEveryEntryShowsTheCategoryInView) {
    const Ref<SceneObject> content = chest->Find("SelectionPage/Relics/Viewport/Content");
    for (const auto& [button, category] :
         {std::pair{"BtnOther", ItemCategory::Misc}, {"BtnDefense", ItemCategory::Defense}}) {
        Tap(*chest->Find(button));
        // The list is left scrolled at the end of each round, so the change to the second category
        // happens away from the starting position.
        chest->Find<ScrollView>("SelectionPage/Relics")->SetScrollPosition({1, 0});
        RunFrames(2);
        const std::vector<std::string>& list = Listed(category);
        for (int index = 0; index < RelicChestTouchUI::pageCount; ++index) {
            const Ref<SceneObject> slot = content->Child(index);
            // Entries past the end of the list must be hidden: with three relics, entries 0 to 2
            // are active and the rest are not.
            ASSERT_EQ(slot->IsActiveSelf(), index < std::ssize(list)) << index;
            if (index >= std::ssize(list)) continue;
            const std::string& id = list[static_cast<size_t>(index)];
            EXPECT_EQ(slot->Find<Image>("BG/Icon")->sprite,
                      IconManager::GetItemIcon(Item::IsUnlocked(id, false) ? id : ""))
                << id;
        }
    }
}
