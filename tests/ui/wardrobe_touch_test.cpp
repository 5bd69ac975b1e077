/*
 * Plays the touch wardrobe by tapping outfit buttons and checks which outfit the player wears and
 * whether the wardrobe has closed. The fixture switches to touch, unlocks one more outfit and
 * opens the wardrobe through the player room. A first tap shows an outfit; a second on the same
 * one puts it on or is refused, and closes the wardrobe either way.
 */
#include "ui/room/wardrobe_touch.h"
#include "engine/base/ref.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/room/player_room_ui.h"

namespace {

// The touch wardrobe, opened through the player room, with a second outfit unlocked.
class TouchWardrobe : public GameTest {
protected:
    TouchWardrobe() {
        player = SpawnPlayer();
        RunFrames(5);
        // A finger takes up the desktop's interface.
        TapAt({700, 420});
        Outfit::UnlockOutfit("Vigor", false);
        // Called for its effect alone: the room's interface gets two frames to start before the
        // wardrobe is fetched and opened.
        PlayerRoomUI::CurrentUI();
        RunFrames(2);
        wardrobe = WardrobeTouchUI::Instance();
        PlayerRoomUI::CurrentUI()->OpenWardrobe(player, player->Position().x, player->Position().y);
        RunFrames(2);
    }
    // Finds the button by the outfit's place in OutfitDict, so the children of Outfits must stand
    // in that same order. An unknown id would give an index past the last outfit.
    void Tap(std::string_view outfitID) const {
        const auto& dict = Outfit::OutfitDict();
        int index = 0;
        for (const auto& [id, outfit] : dict) {
            if (id == outfitID) break;
            ++index;
        }
        const Ref<SceneObject> button = wardrobe->Find("BackgroundImage/Outfits")->Child(index);
        TapAt(Interface::ScreenCenterOf(*button));
    }

    Ref<Player> player;
    Ref<WardrobeTouchUI> wardrobe;
};

}  // namespace

TEST_F(TouchWardrobe, AFirstTouchShowsAnOutfitAndASecondPutsItOnAndCloses) {
    ASSERT_TRUE(wardrobe && wardrobe->isActive);
    const std::string before = player->outfitID;
    // Tapping Patience first shows that the second tap must fall on the same outfit: Vigor's first
    // tap is the second in all, yet changes nothing.
    Tap("Patience");
    Tap("Vigor");
    EXPECT_TRUE(wardrobe->isActive);
    EXPECT_EQ(player->outfitID, before);
    Tap("Vigor");
    EXPECT_FALSE(wardrobe->isActive);
    EXPECT_EQ(player->outfitID, "Vigor");
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");
}

TEST_F(TouchWardrobe, TheOutfitWornOrALockedOneIsRefusedAndTheWardrobeCloses) {
    const std::string worn = player->outfitID;
    Tap(worn);
    Tap(worn);
    EXPECT_FALSE(wardrobe->isActive);
    EXPECT_EQ(player->outfitID, worn);

    PlayerRoomUI::CurrentUI()->OpenWardrobe(player, player->Position().x, player->Position().y);
    RunFrames(2);
    // The fixture unlocks only Vigor, so Grit is still locked here.
    Tap("Grit");
    Tap("Grit");
    EXPECT_FALSE(wardrobe->isActive);
    EXPECT_EQ(player->outfitID, worn);
}

TEST_F(TouchWardrobe, TakingUpAPadClosesIt) {
    InputFeed::VirtualPad().SetButton(ControlType::Action1, true);
    RunFrames(2);
    InputFeed::ReleaseAll();
    RunFrames(1);
    EXPECT_FALSE(wardrobe->isActive);
}
