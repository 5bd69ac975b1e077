/*
 * Walks a player up to a character and talks through virtual pad buttons and keys, checking that
 * the dialog moves on and that the player is freed however the talk ends. The fixture registers
 * the speaker and the dialog before it creates the character, and tests call WalkUp before they
 * press anything. DialogManager holds the open dialog, the character holds its partner and its
 * place in the talk, and the player waits in the Paused state.
 */
#include <functional>
#include <string_view>
#include <tuple>

#include "allies/npc/npc.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"

namespace {

// A character of the base kind, three units east of a player, with a dialog of two messages.
class NpcTest : public GameTest {
protected:
    // The character gets the short ID before its first frames. The first test finds it lengthened
    // to Keeper-DevHub, the key under which the dialog is stored.
    void SetUp() override {
        player = SpawnPlayer();
        DialogManager::speakerDict["Keeper"] =
            DialogSpeakerInfo("Keeper", "Keeper", "#FFCC00", {}, "", "", {}, "", "", {}, 0);
        AddDialog("Keeper-DevHub");
        npc = Instantiate<Npc>("Allies/Npc", {.position = Vec2{3, 0}});
        npc->myDialogID = "Keeper";
        RunFrames(2);
    }

    // Doubled braces come out of Format as single ones, and only the lone pair takes the ID. The
    // parsed result is used without a check, so the text has to stay valid.
    static void AddDialog(std::string id) {
        DialogEntry entry = DialogEntry::FromData(*Data::Parse(Format(R"({{"ID": "{}", "messages": [
            {{"leftActive": true, "leftSpeakerID": "Keeper", "message": "One."}}, {{"message": "Two."}}]}})",
                                                                      id)));
        entry.Initialize();
        DialogManager::dialogDict[id] = std::move(entry);
    }

    // One frame down and one frame up, so both the press and the release are seen.
    static void Press(ControlType button) {
        InputFeed::VirtualPad().SetButton(button, true);
        RunFrames(1);
        InputFeed::VirtualPad().SetButton(button, false);
        RunFrames(1);
    }

    // Stops 1.2 units short of the character and waits until it has taken the player as its
    // partner.
    void WalkUp() {
        player->Object().SetPosition({1.8f, 0});
        ASSERT_TRUE(RunUntil([&] { return npc->player == player; }, 1));
    }

    Ref<Player> player;
    Ref<Npc> npc;
};

}  // namespace

TEST_F(NpcTest, APlayerWhoStepsCloseTalksThroughTheDialogAndIsLetGoAtItsEnd) {
    EXPECT_FALSE(npc->player);
    WalkUp();
    EXPECT_EQ(npc->myDialogID, "Keeper-DevHub");
    Press(ControlType::Action3);
    EXPECT_TRUE(DialogManager::IsActive());
    EXPECT_TRUE(player->IsInState("Paused"));
    RunSeconds(1);
    // The index is 2 while the second message shows, so it runs one ahead of a count from zero,
    // and it is back at 0 once the talk is over.
    for (int index : {2, 0}) {
        Press(ControlType::Action1);
        RunFrames(30);
        EXPECT_EQ(npc->CurrentDialogIndex(), index);
    }
    EXPECT_FALSE(DialogManager::IsActive());
    EXPECT_FALSE(player->IsInState("Paused"));
}

TEST_F(NpcTest, CancelDuringTheTextOnlyFinishesItAndLeavesOnTheNextRelease) {
    WalkUp();
    Press(ControlType::Action3);
    ASSERT_TRUE(DialogManager::GhostWriterActive());
    // The text is still being written, so this press only completes it; the same button closes the
    // box further down.
    Press(ControlType::Action2);
    EXPECT_FALSE(DialogManager::GhostWriterActive());
    EXPECT_TRUE(DialogManager::IsActive());
    RunFrames(10);
    Press(ControlType::Action2);
    RunFrames(1);
    EXPECT_FALSE(DialogManager::IsActive());
    EXPECT_TRUE(player->IsInState("Idle"));
}

TEST_F(NpcTest, APlayerPushedOutOfRangeMidTalkIsReleasedAndTheBoxCloses) {
    WalkUp();
    Press(ControlType::Action3);
    ASSERT_TRUE(player->IsInState("Paused"));
    player->Object().SetPosition({-3, 0});
    RunFrames(2);
    EXPECT_FALSE(npc->player);
    EXPECT_FALSE(DialogManager::IsActive());
    EXPECT_FALSE(player->IsInState("Paused"));
    EXPECT_EQ(npc->CurrentDialogIndex(), 0);
}

TEST_F(NpcTest, ACharacterWithoutADialogEndsTheTalkAtOnce) {
    // No dialog is stored under this ID. The player must not be left paused by a talk that cannot
    // begin.
    npc->myDialogID = "Nobody-DevHub";
    WalkUp();
    Press(ControlType::Action3);
    RunFrames(2);
    EXPECT_FALSE(DialogManager::IsActive());
    EXPECT_FALSE(player->IsInState("Paused"));
}

TEST_F(NpcTest, FacesThePlayerAndCountsTheSameXAsLeft) {
    const Ref<SceneObject> body = npc->Find("NpcSprite");
    // The character stands at x = 3: 5 and 4 lie to its right and give 1, 1 lies to its left and
    // gives -1, and 3 itself gives -1 as well.
    for (const auto& [x, scale] : {std::pair(5.0f, 1.0f), {3.0f, -1.0f}, {4.0f, 1.0f}, {1.0f, -1.0f}}) {
        npc->FacePlayer(x);
        EXPECT_EQ(body->LocalScale().x, scale) << x;
    }
}

// The use button (X on a pad, F on the keys) talks on as Confirm does; the press that ends the talk, held on, neither
// casts nor dashes nor starts the talk again.
TEST_F(NpcTest, TheUseButtonOrConfirmEndsTheTalkAndItsPressGoesNoFurther) {
    // Wraps a button as a function that holds or releases it, so that pad and keyboard go through
    // the same loop.
    const auto pad = [](ControlType button) {
        return [button](bool down) { InputFeed::VirtualPad().SetButton(button, down); };
    };
    const auto key = [](bool down) { InputFeed::SetKey(KeyCode::F, down); };
    // What is pressed, what opens the talk on the same device, and what carries it on and ends it.
    const std::tuple<std::string_view, std::function<void(bool)>, std::function<void(bool)>> presses[] = {
        {"the pad's use button", pad(ControlType::Action3), pad(ControlType::Action3)},
        {"the pad's confirm button", pad(ControlType::Action3), pad(ControlType::Action1)},
        {"the F key", key, key},
    };
    const auto tap = [](const std::function<void(bool)>& hold) {
        hold(true);
        RunFrames(1);
        hold(false);
        RunFrames(1);
    };
    for (const auto& [what, open, hold] : presses) {
        SCOPED_TRACE(what);
        WalkUp();
        tap(open);
        ASSERT_TRUE(DialogManager::IsActive());
        RunSeconds(1);
        tap(hold);
        RunFrames(30);
        EXPECT_EQ(npc->CurrentDialogIndex(), 2);
        const Vec2 stand = player->Position();
        hold(true);
        // Looking at every frame catches a cast or dash that lasts for just one. A talk begun anew
        // by the held button would show as an active dialog after the loop.
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            EXPECT_TRUE(player->IsInState("Idle") || player->IsInState("Paused")) << player->fsm->CurrentStateName();
        }
        EXPECT_FALSE(DialogManager::IsActive());
        hold(false);
        RunFrames(30);
        EXPECT_TRUE(player->IsInState("Idle"));
        EXPECT_LT(Distance(player->Position(), stand), 0.01f);
    }
}
