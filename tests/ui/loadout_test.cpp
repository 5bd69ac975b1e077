/*
 * Drives the loadout menu with simulated keys and touches and checks the player, the menu and the
 * saved files. The fixture spawns a player with the skills unlocked and creates the menu without
 * opening it. Tests that need a stored build put it into `GameDataManager::gameVars` before
 * calling `Open`, then act on the menu. Wearing an entry carries it from there to the player, and
 * storing carries the player's build back, to reach the file later.
 */
#include <filesystem>

#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "game/records/game_data.h"
#include "game/records/game_vars.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/spellbook/loadout_ui.h"

namespace {

// The loadouts, open for a player who wears a build of their own.
class Loadouts : public GameTest {
protected:
    Loadouts() {
        player = SpawnPlayer();
        RunFrames(5);
        // Both flags are set on each skill, so no result here depends on what a newly spawned
        // player has unlocked.
        for (const auto& [id, skill] : player->skillsDict) skill->isUnlocked = skill->signatureUnlocked = true;
        menu = Instantiate<LoadoutUI>(LoadoutUI::Template());
        RunFrames(1);
    }

    // A change between the touch screen and the keys closes the menu, so the keys are in use before it opens.
    void Open(Vec2 offset = {}, bool byKeys = true) {
        // This S is spent before `Activate`, so it does not move the menu's cursor: one S after
        // opening takes `curNavIndex` from 0 to 1.
        if (byKeys) {
            InputFeed::TapKey(KeyCode::S);
            RunFrames(2);
        }
        player->fsm->ChangeState("Paused");
        // The offset moves the menu's place away from the player, which lets a test choose the
        // distance between them.
        menu->Activate(player, player->Position() + offset);
        RunFrames(2);
    }
    // Half a second passes after the press, so the menu has dealt with one key before the next
    // arrives or a check reads its state.
    static void Tap(KeyCode key) {
        InputFeed::TapKey(key);
        RunSeconds(0.5f);
    }
    std::string SlotID(int slot) const {
        const Ref<Player::SkillState> skill = player->assignedSkills.at(static_cast<size_t>(slot));
        return skill ? skill->skillID : "";
    }
    // Looks at the disk and not at `gameVars`, which tells a change held in memory from one
    // already written.
    static bool VarsFileExists() { return std::filesystem::exists(GameDataManager::SaveVarsPathString()); }

    Ref<Player> player;
    Ref<LoadoutUI> menu;
};

}  // namespace

TEST_F(Loadouts, WithNothingStoredEveryEntryIsTheStarterBuild) {
    Open();
    ASSERT_TRUE(menu->isActive);
    for (const LoadoutEntry& entry : menu->loadoutEntries) {
        EXPECT_EQ(entry.outfitID, "Hope");
        EXPECT_EQ(entry.relicID, "PlayerStart");
        for (int arcana = 0; arcana < 4; ++arcana)
            EXPECT_EQ(entry.arcanaIDs[arcana], LoadoutEntry::defaultArcanaIDs[arcana]);
    }
}

// Each prompt's words, however long in a language, stop short of the next prompt's picture.
TEST_F(Loadouts, APromptsWordsEndBeforeTheNextPrompt) {
    Open();
    ASSERT_TRUE(menu->isActive);
    const auto area = [&](const char* path) { return Layout::Of(*menu->Object().Find(path)).WorldArea(); };
    EXPECT_FALSE(area("Prompts/Load/Text").Overlaps(area("Prompts/Save")));
    EXPECT_FALSE(area("Prompts/Save/Text").Overlaps(area("Prompts/Cancel")));
}

TEST_F(Loadouts, StoringAsksFirstAndIsWrittenOnceTheMenuCloses) {
    // Slot 2 gets an arcana of its own, so the stored entry can be told from the starter build.
    player->AssignSkillSlot(2, "UseFlameWolf");
    Open();
    Tap(KeyCode::S);
    EXPECT_EQ(menu->curNavIndex, 1);
    Tap(KeyCode::F);
    ASSERT_TRUE(menu->confirmVisible);
    // Down chooses "Yes", which stands below "No".
    const auto height = [&](const char* path) { return Layout::Of(*menu->Object().Find(path)).WorldArea().Center().y; };
    // World y grows upwards, so the lower answer has the smaller value.
    EXPECT_LT(height("Confirm/Yes"), height("Confirm/No"));
    // The lowest answer keeps as wide a margin to the box's foot as the question keeps to its head, clear of its frame.
    const auto area = [&](const char* path) { return Layout::Of(*menu->Object().Find(path)).WorldArea(); };
    EXPECT_GE(area("Confirm/Yes").y - area("Confirm").y, area("Confirm").Max().y - area("Confirm/Question").Max().y);
    Tap(KeyCode::Space);  // "No" is chosen first.
    EXPECT_FALSE(menu->confirmVisible);
    EXPECT_FALSE(menu->isDirty);

    // The question is asked anew with "No" chosen again, so S has to move to "Yes" before Space
    // accepts.
    Tap(KeyCode::F);
    Tap(KeyCode::S);
    Tap(KeyCode::Space);
    EXPECT_TRUE(menu->isDirty);
    // The accepted entry is only in memory so far; `isDirty` marks it for writing, which Escape
    // brings about by closing the menu.
    EXPECT_FALSE(VarsFileExists());
    Tap(KeyCode::Escape);
    EXPECT_FALSE(menu->isActive);
    EXPECT_EQ(player->fsm->CurrentStateName(), "Idle");

    // Memory is cleared first, so the entry found below can only have come from the file.
    GameDataManager::gameVars.Reset();
    ASSERT_TRUE(GameDataManager::LoadGameVars());
    // Player 0, entry 1: the single S after opening had moved the cursor there from entry 0.
    const std::optional<LoadoutEntry>& stored = GameDataManager::gameVars.GetLoadouts(0)[1];
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->arcanaIDs[2], player->GetAnyStandardSkill()->skillID);
    EXPECT_EQ(stored->outfitID, player->outfitID);
}

TEST_F(Loadouts, WearingAnEntryChangesTheWholeBuildBeforeTheFileIsWritten) {
    LoadoutEntry stored;
    stored.outfitID = "Patience";
    // Position decides the role: index 2 is read back below as the standard skill and index 3 as
    // the signature.
    stored.arcanaIDs = {"WindSlashBasic", "Dash", "UseFlameWolf", "UseFlameSlash"};
    GameDataManager::gameVars.SetLoadoutEntry(stored, 0, 0);
    // Slot 4 lies beyond the four arcana an entry holds. Filling it shows that wearing the entry
    // clears it: were it kept, the count below would be 5.
    player->AssignSkillSlot(4, "ShootFireArc");
    Open();
    Tap(KeyCode::Space);
    Tap(KeyCode::S);
    Tap(KeyCode::Space);

    EXPECT_EQ(player->outfitID, "Patience");
    EXPECT_EQ(player->GetSignatureSkill()->skillID, "UseFlameSlash");
    EXPECT_TRUE(player->GetSignatureSkill()->IsEmpowered());
    EXPECT_EQ(player->GetAnyStandardSkill()->skillID, "UseFlameWolf");
    // The two other slots are left empty.
    EXPECT_EQ(std::ranges::count_if(player->assignedSkills, [](const auto& skill) { return skill != nullptr; }), 4);
    // Read back without Escape being pressed. Finding both new skills shows that the save took
    // place after the build was complete, not halfway through the change.
    ASSERT_TRUE(GameDataManager::Load());
    const PlayerData& saved = GameDataManager::gameData.GetPlayerData(0);
    EXPECT_NE(std::ranges::find(saved.skills, "UseFlameSlash"), saved.skills.end());
    EXPECT_NE(std::ranges::find(saved.skills, "UseFlameWolf"), saved.skills.end());
}

TEST_F(Loadouts, AnOutfitTheCatalogueLacksShowsInTheStartersColours) {
    LoadoutEntry stored;
    stored.outfitID = "NoSuchCloak";
    GameDataManager::gameVars.SetLoadoutEntry(stored, 2, 0);
    Open();
    const float hope = static_cast<float>(Outfit::OutfitDict().at("Hope")->outfitColorIndex);
    EXPECT_EQ(menu->Find<Image>("Entries/Loadout2/Card/Outfit")->GetMaterial().paletteIndex, hope);
}

TEST_F(Loadouts, TheMenuStaysOpenFourUnitsAwayAndClosesFarther) {
    Open(Vec2(4, 0));
    RunFrames(2);
    EXPECT_TRUE(menu->isActive);
    // Closed by hand so that the second opening starts afresh, now just past the limit of 4.
    menu->Deactivate();
    Open(Vec2(4.1f, 0));
    RunFrames(2);
    EXPECT_FALSE(menu->isActive);
}

// The words under the worn build tell a finger, which has no buttons to read, to drag the builds; the keys and a pad
// read their buttons beside the general words.
TEST_F(Loadouts, TheWordsUnderTheBuildTellAFingerToDragTheBuilds) {
    Open();
    // The same label is read before and after the tap, so its words must change in place while the
    // menu stays open.
    const Ref<Text> words = menu->Find<Text>("Current/Description");
    EXPECT_EQ(words->GetText(), TextManager::GetUIText("loadoutMenu-tip"));
    TapAt(Interface::ScreenCenterOf(*menu->Find("Current/Title")));
    RunFrames(2);
    ASSERT_TRUE(menu->isActive);
    EXPECT_EQ(words->GetText(), TextManager::GetUIText("loadoutMenu-tipTouch"));
}

TEST_F(Loadouts, OnATouchScreenACardDroppedOnTheBuildIsWornAndTheCrossWaitsForTheDrop) {
    LoadoutEntry stored;
    stored.arcanaIDs[2] = "UseFlameWolf";
    GameDataManager::gameVars.SetLoadoutEntry(stored, 3, 0);
    // Opened without the key press, since going from keys to touch during the drag could close the
    // menu.
    Open({}, false);
    const Vec2 from = Interface::ScreenCenterOf(*menu->Find("Entries/Loadout3/Card/BtnClick3"));
    const Vec2 to = Interface::ScreenCenterOf(*menu->Find("Current/BtnCurrent"));
    // The finger goes down on the card, passes the halfway point and reaches the worn build, with
    // a frame at each place so that the menu sees it move.
    for (const Vec2 at : {from, Lerp(from, to, 0.5f), to}) {
        InputFeed::Touch(0, at);
        RunFrames(1);
    }
    EXPECT_TRUE(menu->Dragging());
    // Later siblings are drawn over earlier ones, so the entries must come after the worn build
    // during a drag.
    EXPECT_GT(menu->Find("Entries")->SiblingIndex(), menu->Find("Current")->SiblingIndex())
        << "the dragged card passes under the worn build";
    // A second finger taps the cross while the first still holds the card; the menu has to stay
    // open until the drop.
    InputFeed::Touch(1, Interface::ScreenCenterOf(*menu->Find("CloseButton")));
    RunFrames(1);
    InputFeed::Lift(1);
    RunFrames(1);
    EXPECT_TRUE(menu->isActive);
    // Lifting the first finger is the drop, and the entry is worn at once with no question to
    // answer.
    InputFeed::Lift(0);
    RunFrames(2);
    EXPECT_FALSE(menu->Dragging());
    EXPECT_EQ(player->GetAnyStandardSkill()->skillID, "UseFlameWolf");
}
