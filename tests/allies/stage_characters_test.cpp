#include "allies/npc/boss_npc.h"
#include "allies/npc/home/broom_npc.h"
#include "allies/npc/home/jukebox_npc.h"
#include "allies/npc/store_npc.h"
#include "core/device_role.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/records/game_vars.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/store/store_ui.h"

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

    // Steps the player up to a character and waits until it is bound there.
    void StandAt(Vec2 spot, const std::function<bool()>& bound) {
        player->Object().SetPosition(spot);
        ASSERT_TRUE(RunUntil(bound, 1));
    }

    static void AddWall(Vec2 center, Vec2 size, std::string_view layer = "Wall") {
        const Ref<BoxCollider> box = SceneObject::Create("Wall", SceneObject::Create("Level"))->Add<BoxCollider>();
        box->Object().SetLayer(layer);
        box->SetPosition(center);
        box->SetSize(size);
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

// With the piano album on, the jukebox offers the original; taking it puts the original on, takes the plaque down, says
// its last message and saves the choice. It then ignores the player until the player has stepped away, and offers jazz.
TEST_F(StageCharacters, TheJukeboxOffersTheNextAlbumPutsItOnAndWaitsForThePlayerToStepAway) {
    AddDialog("Jukebox-DevHub", 5);
    SoundManager::bgmTrack = BGMTrackType::Piano;
    const auto jukebox = Instantiate<JukeboxNpc>(JukeboxNpc::Template(), {.position = Vec2{3, 0}});
    RunFrames(1);
    ASSERT_TRUE(jukebox->albumIndicatorSprite);
    EXPECT_TRUE(jukebox->albumIndicatorSprite->Enabled());
    const auto talkStep = [&] {
        Press(ControlType::Action1);
        RunSeconds(0.5f);
        DialogManager::EndGhostWrite();
        RunSeconds(0.2f);
    };

    StandAt({1.6f, 0}, [&] { return jukebox->player == player; });
    Press(ControlType::Action3);
    RunSeconds(0.5f);
    DialogManager::EndGhostWrite();
    RunSeconds(0.2f);
    talkStep();
    EXPECT_EQ(jukebox->CurrentDialogIndex(), 4) << "the offer of the original is message 3";
    EXPECT_EQ(SoundManager::bgmTrack, BGMTrackType::Piano);
    talkStep();
    EXPECT_EQ(jukebox->CurrentDialogIndex(), 5) << "message 4 follows the change";
    EXPECT_EQ(SoundManager::bgmTrack, BGMTrackType::Original);
    EXPECT_EQ(GameDataManager::gameVars.GetIntValue(GameVarsKey::BgmTrack), 0);
    EXPECT_FALSE(jukebox->albumIndicatorSprite->Enabled());
    EXPECT_TRUE(jukebox->Get<Animator>()->IsPlaying("Dance"));

    talkStep();
    EXPECT_FALSE(DialogManager::IsActive());
    RunSeconds(1);
    EXPECT_FALSE(jukebox->player) << "it waits for the player to step away";
    EXPECT_TRUE(jukebox->Get<Animator>()->IsPlaying("Dance"));
    player->Object().SetPosition(Vec2{-3, 0});
    RunSeconds(0.5f);
    EXPECT_TRUE(jukebox->Get<Animator>()->IsPlaying("Idle"));
    StandAt({1.6f, 0}, [&] { return jukebox->player == player; });
    Press(ControlType::Action3);
    RunSeconds(0.5f);
    DialogManager::EndGhostWrite();
    RunSeconds(0.2f);
    talkStep();
    EXPECT_EQ(jukebox->CurrentDialogIndex(), 2) << "after the original comes jazz, message 1";
}

// Shut in on every side, here by the edges of a pit too close to sweep to, it stands still; sent one way it sweeps only
// that way, and stops short of what is in its path.
TEST_F(StageCharacters, TheBroomSweepsOnlyWhereItsPathIsFreeAndAlongItsOwnWayWhenGivenOne) {
    player->Object().SetPosition(Vec2{-12, -8});
    const auto boxed = Instantiate<BroomNpc>(BroomNpc::Template(), {.position = Vec2{-10, 6}});
    for (const Vec2 side : {Vec2{0, 0.2f}, {0, -0.2f}, {0.2f, 0}, {-0.2f, 0}})
        AddWall(Vec2{-10, 6} + side, side.x == 0 ? Vec2{1, 0.2f} : Vec2{0.2f, 1}, "Pit");
    const auto sent = Instantiate<BroomNpc>(BroomNpc::Template(), {.position = Vec2{0, 0}});
    sent->sweepDirOverride = {1, 0};
    AddWall({6, 0}, {0.5f, 6});

    bool roamed = false;
    float lowestY = 0, highestY = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        RunFrames(1);
        EXPECT_NE(boxed->currentStateName, "Roam");
        roamed = roamed || sent->currentStateName == "Roam";
        lowestY = std::min(lowestY, sent->Position().y);
        highestY = std::max(highestY, sent->Position().y);
        ASSERT_LT(sent->Position().x, 5.3f) << "it stops before the wall";
    }
    EXPECT_TRUE(roamed);
    EXPECT_GT(sent->Position().x, 3) << "it went its way";
    EXPECT_LT(highestY - lowestY, 0.05f) << "and no other";
    EXPECT_EQ(sent->currentStateName, "Idle");
    EXPECT_LT(Distance(boxed->Position(), {-10, 6}), 0.01f);
}

// The store opens for a shopper who holds Interact while standing or running, and never for one who is held already.
TEST_F(StageCharacters, TheStoreKeeperOpensTheStoreOnlyForAShopperWhoHoldsInteractAndIsFree) {
    const Ref<SceneObject> keeper = Instantiate("Npcs/ArcanaStoreKeeper", {.position = Vec2{3, 0}});
    const Ref<StoreNPC> store = keeper->Get<StoreNPC>();
    RunFrames(1);
    ASSERT_TRUE(store->storeUI);
    StandAt({2, 0}, [&] { return !store->shoppers.empty(); });
    RunSeconds(0.5f);
    EXPECT_FALSE(store->storeUI->shoppers[0]) << "standing by opens nothing";

    player->fsm->ChangeState("Paused");
    InputFeed::VirtualPad().SetButton(ControlType::Action3, true);
    RunFrames(5);
    EXPECT_FALSE(store->storeUI->shoppers[0]) << "a held player is passed over";
    player->fsm->ChangeState("Idle");
    RunFrames(2);
    EXPECT_EQ(store->storeUI->shoppers[0], player);
    EXPECT_TRUE(player->IsInState("Paused"));
    InputFeed::VirtualPad().SetButton(ControlType::Action3, false);

    player->Object().SetPosition(Vec2{-6, 0});
    RunFrames(3);
    EXPECT_TRUE(store->shoppers.empty());

    // On the host the partner's copy is not served here, nor shown the prompt.
    const Ref<Player> partner = SpawnPlayer({-6, 2});
    BattleServerManager::State = NETWORKSTATE::HOST;
    partner->Object().SetPosition(Vec2{2, 0});
    RunFrames(3);
    EXPECT_TRUE(store->shoppers.empty());
    BattleServerManager::State = NETWORKSTATE::NONE;
    RunFrames(2);
    EXPECT_EQ(store->shoppers.size(), 1u);
}
