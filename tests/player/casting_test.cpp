/*
 * Casts arcanas through the virtual pad or by changing the state directly, and follows them from
 * the press through execution and cooldown back to Idle or Run. The fixture's count of executions
 * tells a cast that was really made from a state that was merely entered. Time passes only in the
 * Run helpers and in the fixture's input methods, which run frames themselves, so the order of
 * presses and waits is part of each test. The PartnerCasting tests write a cast into the transport
 * object instead, run a frame and look at the partner, and also check that the request was used
 * up.
 */
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/player_fixture.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

using Casting = PlayerTest;

TEST_F(Casting, ACastExecutesOnceAndOpensUpByItsThresholds) {
    player->GetSkill(standard)->SetAnimTimes(0, 0, 0.2f, 0.5f, 0.8f, 1);
    Hold(standardButton);
    EXPECT_EQ(State(), standard);
    EXPECT_EQ(executions, 0);
    // The stick is held during the cast, so the player goes to Run as soon as the cast may be
    // left: not within the first 0.3 s, but within the next 0.15 s.
    Push(Vec2::Right);
    RunSeconds(0.3f);
    EXPECT_EQ(State(), standard);
    ASSERT_TRUE(Reaches("Run", 0.15f));
    EXPECT_EQ(executions, 1);

    Hold(standardButton, false);
    Tap(standardButton);
    EXPECT_EQ(State(), "Run") << "it is cooling down";
    RunSeconds(1.6f);
    // This tap must start a second cast. Without it the held basic button would be answered at
    // once, and the check that basic has not begun within 0.15 s would fail.
    Tap(standardButton);
    Hold(basicButton);
    EXPECT_FALSE(Reaches(basic, 0.15f));
    EXPECT_TRUE(Reaches(basic, 0.1f));
}

TEST_F(Casting, AHoldArcanaWaitsForItsRelease) {
    player->GetSkill(standard)->isHoldSkill = true;
    Hold(standardButton);
    RunSeconds(2);
    // The stick moves only after the button has been held for 2 s, so Left in inputVector shows
    // that the aim is still open until the release.
    Push(Vec2::Left);
    EXPECT_EQ(executions, 0);
    Hold(standardButton, false);
    RunFrames(1);
    EXPECT_EQ(executions, 1);
    EXPECT_EQ(player->GetSkill(standard)->inputVector, Vec2::Left);
}

TEST_F(Casting, ChargesRunOutAndComeBackOneAtATime) {
    Skill& skill = *player->GetSkill(standard);
    skill.InitChargeSkillSettings(2, 0);
    // Together these two let a new press restart the cast from within itself, so that only the
    // charges limit the three taps below.
    skill.allowSelfTransition = true;
    skill.cancelThreshold = 0;
    Hold(standardButton);
    RunFrames(10);
    EXPECT_EQ(executions, 1) << "a held button does not repeat it";
    Hold(standardButton, false);
    for (int i = 0; i < 3; ++i) Tap(standardButton);
    EXPECT_EQ(executions, 2);
    // A charge takes 2 s to come back. After 2.1 s one of the two has returned, while both would
    // need about 4 s.
    RunSeconds(2.1f);
    EXPECT_EQ(skill.cooldownRef->chargeCount, 1);
}

TEST_F(Casting, ACastLeavesTheAimLockAsTheSettingHasIt) {
    // Both values are tried, since a cast that left the lock at one fixed value would pass for the
    // other.
    for (const bool setting : {false, true}) {
        GameDataManager::gameSettings.lockControllerAim = setting;
        Tap(basicButton);
        ASSERT_TRUE(Reaches("Idle"));
        EXPECT_EQ(PlayerInput::lockControllerAim, setting);
    }
}

TEST_F(Casting, AnArcanaWithoutARowIsNeverReady) {
    // Announced before AddState and Transition, so that the error is already expected when the
    // missing row is reported.
    ExpectError("No skillData found in StatManager for skillID: Unlisted");
    EXPECT_FALSE(player->fsm->AddState<Skill>("Unlisted", player.Get()).Transition());
}

TEST_F(Casting, TheLockTurnsCastsButNotDashesOrAMousesAim) {
    const Ref<SceneObject> far = Instantiate("Actors/Enemy", {.position = Vec2(1, -7)});
    const Ref<SceneObject> near = Instantiate("Actors/Enemy", {.position = Vec2(1, 5)});
    const auto aimOf = [&](const char* id) {
        player->fsm->ChangeState(id, true);
        return player->GetSkill(id)->inputVector;
    };
    // The stick points away from the near enemy, so an aim of Up can only come from the lock, and
    // the dash's Down only from the stick.
    Push(Vec2::Down);
    EXPECT_NEAR_VEC2(aimOf(basic), Vec2::Up, 0.01f);
    EXPECT_TRUE(near->Find("SelectBg")->IsActive());
    EXPECT_EQ(aimOf(dash), Vec2::Down);

    GameDataManager::gameSettings.ifAttack = AttackEnum::AutoAttack1;
    EXPECT_NEAR_VEC2(aimOf(basic), Vec2::Down, 0.01f);
    EXPECT_FALSE(near->Find("SelectBg")->IsActive());

    GameDataManager::gameSettings.ifAttack = AttackEnum::AutoAttack2;
    // The key press makes keyboard and mouse the device in use in place of the pad. The mouse is
    // then put far to the right, where neither enemy stands.
    InputFeed::TapKey(KeyCode::F);
    InputFeed::MoveMouse({1270, 360});
    RunFrames(2);
    EXPECT_NEAR_VEC2(aimOf(basic), Vec2::Right, 0.15f);
    EXPECT_FALSE(far->Find("SelectBg")->IsActive());
}

// The lock keeps the health that it found above each hurt box; taking a hurt box from its enemy, giving it back and
// taking the enemy's health away must each be seen at the next look.
TEST_F(Casting, TheLockSeesEachChangeToTheHealthAboveAHurtBox) {
    GameDataManager::gameSettings.ifAttack = AttackEnum::AutoAttack2;
    const Ref<SceneObject> far = Instantiate("Actors/Enemy", {.position = Vec2(1, -7)});
    const Ref<SceneObject> near = Instantiate("Actors/Enemy", {.position = Vec2(1, 5)});
    const Ref<SceneObject> hurtBox = near->Find("EnemyHurtBox");
    // It has no health, so a hurt box hung under it no longer leads to one and its enemy stops
    // being a target.
    const Ref<SceneObject> bare = SceneObject::Create("Bare");
    // Forces a new basic cast, which makes the player look for a target again. Without ifHaveEnemy
    // the answer is null, so an enemy left in currentLockEnemy does not count.
    const auto locked = [&] {
        player->fsm->ChangeState(basic, true);
        return player->ifHaveEnemy ? player->currentLockEnemy : nullptr;
    };
    EXPECT_EQ(locked(), near);
    hurtBox->SetParent(bare);
    EXPECT_EQ(locked(), far);
    hurtBox->SetParent(near);
    EXPECT_EQ(locked(), near);
    // The leading :: is needed because the fixture's own Health() hides the type's name inside a
    // test.
    near->Get<::Health>()->DestroyComponentNow();
    EXPECT_EQ(locked(), far);
}

TEST_F(Casting, ABuffOutlivesItsCastAndOnlyThenCoolsDown) {
    // Slot 2 is the one that standardButton casts.
    player->AssignSkillSlot(2, buff);
    Skill& skill = *player->GetSkill(buff);
    Tap(standardButton);
    ASSERT_TRUE(Reaches("Idle"));
    // The cooldown has not begun while the buff runs, so it counts as ready although the arcana is
    // not.
    EXPECT_TRUE(skill.cooldownRef->Ready());
    EXPECT_FALSE(skill.IsReady());
    RunSeconds(0.8f);
    // The buff lasts 1 s and the cooldown 2 s. Had the cooldown begun with the cast, clearly less
    // than 1.8 s would be left by now.
    EXPECT_NEAR(skill.cooldownRef->RemainingTime(), 1.8f, 0.2f);
}

TEST_F(Casting, AJumpClearsAPitAndPutsEverythingBackEvenIfCutShort) {
    // The pit is 3 wide around x = 4, so it reaches from 2.5 to 5.5, and the landing near 6.6 lies
    // beyond it. The unchanged health shows that the player did not fall in.
    AddGround("Pit", {4, 1}, {3, 6});
    player->AssignSkillSlot(2, jump);
    Push(Vec2::Right);
    Tap(standardButton);
    Push({});
    EXPECT_FALSE(player->hurtBoxObj->IsActive());
    ASSERT_TRUE(Reaches("Idle"));
    EXPECT_NEAR(player->Position().x, 6.6f, 0.3f);
    EXPECT_EQ(Health(), 500);

    // No frame runs between the two changes, so leaving the jump must itself restore the hurt box,
    // the airborne stat and the sorting layer.
    player->fsm->ChangeState(jump);
    player->fsm->ChangeState("Paused");
    EXPECT_TRUE(player->hurtBoxObj->IsActive() && !player->airborneStat.CurrentValue());
    EXPECT_EQ(player->spriteRenderer->SortingLayer(), "Actor");
}

TEST_F(Casting, AFullMeterCastsTheSignatureAsTheUltimateOnce) {
    Skill& skill = *player->GetSkill(signature);
    std::vector<std::pair<bool, bool>> news;
    player->overdriveEventHandlers.Add(this, [&](bool ready, bool timedOut) { news.emplace_back(ready, timedOut); });
    // Started on purpose, so that a ready cooldown below shows that filling the meter ended it.
    skill.StartCooldownTimer();
    player->SetOverdriveProgress(104);
    RunFrames(1);
    EXPECT_TRUE(player->overdriveReady && skill.cooldownRef->Ready());

    Tap(signatureButton);
    EXPECT_TRUE(skill.IsCurrent() && skill.isUltimate && player->health->IsInvulnerable());
    ASSERT_TRUE(Reaches("Idle"));
    RunFrames(1);
    EXPECT_FALSE(skill.isUltimate);
    EXPECT_EQ(executions, 1);

    player->SetOverdriveProgress(100);
    // A full meter that is not used is still ready after 10.5 s and runs out within the next half
    // second.
    RunSeconds(10.5f);
    EXPECT_TRUE(player->overdriveReady);
    RunSeconds(0.5f);
    // In order: filled, spent by the cast, filled again, and lost by running out, the only one
    // with timedOut set.
    EXPECT_EQ(news, (decltype(news){{true, false}, {false, false}, {true, false}, {false, true}}));
}

TEST_F(Casting, RelicsStretchOrRedirectTheMeter) {
    for (BoolVarStat* rule :
         {&player->overdriveDoubleStat, &player->overdriveForceInstead, &player->overdriveHealsInstead}) {
        rule->SetBaseValue(true);
    }
    player->health->critHealModStat.Initialize(0);
    player->health->SetCurrentHealthValue(100);
    player->SetOverdriveProgress(100);
    RunFrames(1);
    // With the doubling rule the first cast leaves the meter full and the second empties it. The
    // two casts together heal 50, from 100 to 150.
    for (const bool staysFull : {true, false}) {
        Tap(signatureButton);
        EXPECT_EQ(player->overdriveReady, staysFull);
        ASSERT_TRUE(Reaches("Idle"));
    }
    EXPECT_EQ(Health(), 150);

    player->ignoreODValMod.SetBaseValue(true);
    player->SetOverdriveProgress(50);
    // With this stat set, adding 50 leaves the meter practically empty.
    EXPECT_LT(player->OverdriveProgress(), 1);
}

// This device is the host, and the second player's object is filled in as the network would.
class PartnerCasting : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        partner = SpawnPlayer({5, 5});
        if (!BattleServerManager::Instance()) Instantiate("Network/SocketManager");
        link = MakeObjectWith<TransportObject>();
        // Disabled, so that the component does not run by itself and its fields hold just what a
        // test writes.
        link->SetEnabled(false);
        BattleServerManager::Instance()->ClientObject = link;
        BattleServerManager::State = NETWORKSTATE::HOST;
    }
    // The state is static and outlives the fixture, so later tests would otherwise run as a host.
    void TearDown() override { BattleServerManager::State = NETWORKSTATE::NONE; }

    Ref<Player> partner;
    Ref<TransportObject> link;
};

TEST_F(PartnerCasting, ItFollowsItsDeviceAndNotThisOnesButtons) {
    Tap(basicButton);
    EXPECT_EQ(partner->fsm->CurrentStateName(), "Idle");
    EXPECT_NEAR_VEC2(partner->Position(), Vec2(5, 5) * 0.64f, 0.01f);

    // Cast where its device stood a while ago, as one held behind a loss comes after later places: the cast goes, and
    // the copy does not step back to where it began.
    link->currentPos = partner->Position();
    link->skillInfo = {2, standard, Vec2(-4, 0), true};
    RunFrames(1);
    EXPECT_EQ(partner->fsm->CurrentStateName(), standard);
    EXPECT_NEAR_VEC2(partner->Position(), link->currentPos, 0.01f);
}

// The partner's ultimate is its own device's press, which waits here until the meter is full here too.
TEST_F(PartnerCasting, ItsUltimateComesFromItsDevicesPressOnce) {
    Skill& skill = *partner->GetSkill(signature);
    partner->SetOverdriveProgress(Player::overdriveMaxValue);
    RunFrames(1);
    ASSERT_TRUE(partner->overdriveReady);
    Tap(signatureButton);
    EXPECT_FALSE(skill.IsCurrent()) << "this device's button is not the partner's";

    link->isMaxSkill = true;
    RunFrames(1);
    EXPECT_TRUE(skill.IsCurrent() && skill.isUltimate);
    EXPECT_FALSE(link->isMaxSkill) << "the press is used up";
}

TEST_F(PartnerCasting, ACastThatMakesNoSenseIsDropped) {
    // Slots -1 and 6 lie outside the six slots, slot 5 does not hold basic, "Dead" is a state but
    // no arcana, and the empty id names nothing.
    const std::pair<int, const char*> casts[] = {{-1, basic}, {6, basic}, {5, basic}, {0, "Dead"}, {0, ""}};
    for (const auto& [slot, id] : casts) {
        link->skillInfo = {slot, id, {}, true};
        RunFrames(1);
        EXPECT_EQ(partner->fsm->CurrentStateName(), "Idle") << slot << id;
        // Dropping a cast also clears its flag, or the same request would still be pending in the
        // next frame.
        EXPECT_FALSE(link->skillInfo.isNetSend);
        EXPECT_EQ(partner->assignedSkills[0]->skillID, basic);
    }
}

// The copy began the partner's last cast a moment after its device did, and so cools down a moment later: the next
// cast, made there as soon as the device's own cooldown let it, waits here for that moment. The host decides the hits
// of a guest's casts, and a few in a hundred went unmade there while the guest's screen showed them fly. One that comes
// long before the copy's cooldown ends is not made.
TEST_F(PartnerCasting, ACastThatComesAMomentBeforeTheCopyHasCooledDownWaitsForIt) {
    Skill& skill = *partner->GetSkill(standard);
    for (const auto& [early, made] : {std::pair{0.1f, true}, {1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << early << " s before the copy's cooldown ends");
        // Makes the arcana ready again, so that the second round does not start with what the
        // first left of the cooldown.
        skill.cooldownRef->Reset();
        link->skillInfo = {2, standard, {}, true, 1};
        ASSERT_TRUE(RunUntil([&] { return skill.IsCurrent(); }, 0.1f));
        ASSERT_TRUE(RunUntil([&] { return partner->IsInState("Idle"); }, 2));
        ASSERT_GT(skill.cooldownRef->RemainingTime(), early);
        // Leaves exactly `early` seconds: with 1.5 left and early at 0.1, it takes off 1.4. The
        // assertion before it keeps the reduction above zero.
        skill.cooldownRef->ReduceRemainingTime(skill.cooldownRef->RemainingTime() - early);
        link->skillInfo = {2, standard, {}, true, 2};
        RunFrames(1);
        EXPECT_FALSE(skill.IsCurrent()) << "made before the copy's cooldown let it";
        // The wait of 1.5 s is longer than either remainder, so in the second round the cooldown
        // does end within it, and the missing cast shows that the request was dropped rather than
        // still waiting.
        EXPECT_EQ(RunUntil([&] { return skill.IsCurrent(); }, 1.5f), made);
        EXPECT_FALSE(link->skillInfo.isNetSend);
        ASSERT_TRUE(RunUntil([&] { return partner->IsInState("Idle"); }, 2));
    }
}
