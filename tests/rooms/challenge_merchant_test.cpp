/*
 * Takes a challenge merchant through its course: the question, a refusal or consent, the first
 * wave, and an end by victory or by a hurt. The fixture puts in a wave of its own whose
 * `triggered` and `roomCleared` flags the tests flip in place of a real fight, and the merchant
 * picks them up in the frames run afterwards. A player must first walk up and be noticed before a
 * button press brings up the question. The test of the arcana skips all of this and calls
 * `EditPlayerSkills` directly.
 */
#include "rooms/challenge/challenge_merchant.h"
#include "core/fsm/fsm.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "rooms/survival/survival_room.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// A challenger three units east of a player, with one wave of its own that the test starts and ends by hand.
class ChallengeTest : public GameTest {
protected:
    void SetUp() override {
        player = SpawnPlayer();
        merchant = Instantiate<ChallengeMerchant>("Environment/ChallengeMerchant", {.position = Vec2{3, 0}});
        wave = SceneObject::Create("Wave", merchant->challengeRoom)->Add<SurvivalRoom>();
        wave->SetEnabled(false);  // Its state is the test's to set.
        // Frames run before the merchant's list of waves is replaced and the flags are reset, so
        // what the first frames do to either is overwritten rather than left to spoil the start.
        RunFrames(2);
        merchant->survivalRooms = {wave};
        wave->triggered = wave->roomCleared = false;
    }

    // The button is held for one frame and released for another, so that pressing the same one
    // again, as after a refusal, counts as a new press.
    static void Press(ControlType button) {
        InputFeed::VirtualPad().SetButton(button, true);
        RunFrames(1);
        InputFeed::VirtualPad().SetButton(button, false);
        RunFrames(1);
    }
    void WalkUp() {
        // At 1.8 the player stands 1.2 units west of the merchant at 3. The wait lasts until the
        // merchant has taken note of the player, for a second at most.
        player->Object().SetPosition({1.8f, 0});
        ASSERT_TRUE(RunUntil([&] { return merchant->playerScript == player; }, 1));
    }

    Ref<Player> player;
    Ref<ChallengeMerchant> merchant;
    Ref<SurvivalRoom> wave;
};

TEST_F(ChallengeTest, AskedAtItsStandItPausesThePlayerAndARefusalLetsThemAskAgain) {
    WalkUp();
    Press(ControlType::Action3);
    ASSERT_TRUE(merchant->questionBox->IsActiveSelf());
    EXPECT_TRUE(player->IsInState("Paused"));
    EXPECT_EQ(merchant->QuestionText(), "Take the challenge?\nDefeat all enemies !");
    Press(ControlType::Action2);
    EXPECT_FALSE(merchant->questionBox->IsActiveSelf());
    EXPECT_FALSE(player->IsInState("Paused"));

    Press(ControlType::Action3);
    ASSERT_TRUE(merchant->questionBox->IsActiveSelf());
    // Consent is given by calling the handler itself, where the refusal above went through the
    // pad.
    merchant->PlayerPressedConfirm();
    RunFrames(1);
    EXPECT_FALSE(merchant->spriteObject->IsActiveSelf()) << "it steps away";
    EXPECT_TRUE(merchant->challengeRoom->IsActiveSelf());
    EXPECT_EQ(merchant->status, ChallengeMerchant::ChallengeStatus::NotStarted) << "until the first wave begins";

    wave->triggered = true;
    RunFrames(1);
    EXPECT_EQ(merchant->status, ChallengeMerchant::ChallengeStatus::InProgress);
    // The wave is marked as won only after the merchant was seen in progress, so the two changes
    // are noticed in separate frames.
    wave->roomCleared = true;
    RunFrames(2);
    EXPECT_FALSE(merchant->Enabled()) << "its work is done";
    EXPECT_TRUE(merchant->spriteObject->IsActiveSelf());
}

TEST_F(ChallengeTest, TheQuestionAndItsAnswersAreInThePlayersLanguage) {
    TextManager::SetLanguage(Language::Russian);
    // The kind of challenge is chosen before the question is asked, as the second line of the text
    // depends on it.
    merchant->challengeType = ChallengeMerchant::ChallengeType::NoDamage;
    WalkUp();
    Press(ControlType::Action3);
    const SceneObject& box = *merchant->questionBox;
    EXPECT_EQ(box.Find<Text>("ChallengeTypeText")->GetText(),
              "Примете вызов?\nОдолейте всех врагов, не получив урона!");
    EXPECT_EQ(box.Find<Text>("Accept/Label")->GetText(), "Принять");
    EXPECT_EQ(box.Find<Text>("Refuse/Label")->GetText(), "Отклонить");
    // The language is shared by the whole program, so it is set back for the tests that follow.
    TextManager::SetLanguage(Language::English);
}

TEST_F(ChallengeTest, WithoutAScratchOneHurtFailsAndSendsTheChallengerAway) {
    merchant->challengeType = ChallengeMerchant::ChallengeType::NoDamage;
    WalkUp();
    Press(ControlType::Action3);
    merchant->PlayerPressedConfirm();
    wave->triggered = true;
    RunFrames(2);
    ASSERT_TRUE(merchant);
    EXPECT_EQ(merchant->status, ChallengeMerchant::ChallengeStatus::InProgress);
    // The player is put in the hurt state without any damage, so it is the state and not lost
    // health that fails the challenge.
    player->fsm->ChangeState("Hurt");
    RunFrames(2);
    // The fixture never clears this reference; it turns false because the merchant itself is gone.
    EXPECT_FALSE(merchant);
}

// Every slot from the first to the sixth is its own: the arcana taken are those of the slot that was read, and the
// last slot is no further than the last.
TEST_F(ChallengeTest, WithoutSpellsEveryArcanaButTheDashIsTakenFromItsOwnSlotAndGivenBack) {
    // One name is needed for each of the player's slots, all different, so that an arcana taken
    // from or returned to a neighbouring slot would show. The dash sits at index 1.
    const char* loadout[] = {"WindSlashBasic", "Dash",           "ShootFireball",
                             "UseFireMinion",  "UseFlameBuster", "ShootFireArc"};
    for (int k = 0; k < Player::maxSkillCount; ++k) player->AssignSkillSlot(k, loadout[k]);
    merchant->EditPlayerSkills(true);
    for (int k = 0; k < Player::maxSkillCount; ++k) {
        // `at` throws on an index past the end, so a slot too far would fail the test rather than
        // read stray memory.
        const Ref<Player::SkillState> held = player->assignedSkills.at(static_cast<size_t>(k));
        if (k == 1) {
            ASSERT_TRUE(held);
            EXPECT_EQ(held->skillID, "Dash");
        } else {
            EXPECT_FALSE(held) << "slot " << k;
        }
    }
    merchant->EditPlayerSkills(false);
    for (int k = 0; k < Player::maxSkillCount; ++k) {
        const Ref<Player::SkillState> held = player->assignedSkills.at(static_cast<size_t>(k));
        // An empty slot must stop the test here, since the next line reads through the reference.
        ASSERT_TRUE(held) << "slot " << k;
        EXPECT_EQ(held->skillID, loadout[k]);
    }
}

}  // namespace
