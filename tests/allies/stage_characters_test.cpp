#include "allies/npc/boss_npc.h"
#include "engine/animation/animator.h"
#include "engine/input/input_feed.h"
#include "player/player.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"

namespace {

// The characters of the room, the stores and the ending, each beside a player at the origin.
class StageCharacters : public GameTest {
protected:
    void SetUp() override { player = SpawnPlayer(); }

    static void AddDialog(const std::string& id, int messages) {
        std::string list;
        for (int index = 0; index < messages; ++index)
            list += Format(R"({}{{"message": "{}."}})", index ? "," : "", index);
        DialogEntry entry =
            DialogEntry::FromData(*Data::Parse(Format(R"({{"ID": "{}", "messages": [{}]}})", id, list)));
        entry.Initialize();
        DialogManager::dialogDict[id] = std::move(entry);
    }

    static void Press(ControlType button) {
        InputFeed::VirtualPad().SetButton(button, true);
        RunFrames(1);
        InputFeed::VirtualPad().SetButton(button, false);
        RunFrames(1);
    }

    Ref<Player> player;
};

}  // namespace

// Each keeper strikes its own pose as its talk begins and stands by again when it ends; one whose dialog is not among
// the keepers' strikes none.
TEST_F(StageCharacters, AKeeperStrikesItsPoseAsItsTalkBeginsAndStandsByWhenItEnds) {
    struct Row {
        const char* guest;
        const char* dialogID;
        const char* pose;  // nullptr: it keeps what it played
    };
    for (const Row row : {Row{"Npcs/EarthBossGuest", "EarthBoss-Ending", "FlexDown"},
                          {"Npcs/FireBossGuest", "FireBoss-Ending", "PointDown"},
                          {"Npcs/EarthBossGuest", "EarthBoss-Hub", nullptr}}) {
        SCOPED_TRACE(row.dialogID);
        AddDialog(row.dialogID, 2);
        const auto guest = Instantiate<BossNpc>(row.guest, {.position = Vec2{3, 0}});
        RunFrames(1);
        guest->myDialogID = row.dialogID;  // as the ending's scene name would have made it
        player->Object().SetPosition({1.6f, 0});
        ASSERT_TRUE(RunUntil([&] { return guest->player == player; }, 1));
        guest->Play("Hidden");
        Press(ControlType::Action3);
        ASSERT_TRUE(DialogManager::IsActive());
        EXPECT_TRUE(guest->anim->IsPlaying(row.pose ? row.pose : "Hidden")) << guest->anim->CurrentClip()->name;
        RunSeconds(1);
        Press(ControlType::Action2);
        RunFrames(3);
        EXPECT_FALSE(DialogManager::IsActive());
        EXPECT_TRUE(guest->anim->IsPlaying("Idle"));
        EXPECT_TRUE(player->IsInState("Idle"));
        guest->Object().Destroy();
        player->Object().SetPosition(Vec2{});
        RunFrames(2);
    }
}
