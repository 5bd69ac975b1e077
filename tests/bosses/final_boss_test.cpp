#include "bosses/final/final_boss.h"

#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/records/game_data.h"
#include "game/run/run_data.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "relics/bases/resurrect_item.h"
#include "relics/inventory.h"
#include "rooms/boss/final_boss_room.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/torch.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/enemy_health_bar.h"

namespace {

class FinalBossTest : public BossLevelTest {
protected:
    FinalBossTest() : BossLevelTest("FinalBossLevel") {}

    void SetUp() override {
        BossLevelTest::SetUp();
        finalBoss = boss.As<FinalBoss>();
        finalRoom = room.As<FinalBossRoomEventHandler>();
        ASSERT_TRUE(finalBoss && finalRoom);
    }

    // A blow as strong as its health and shield together, so that the form falls at once.
    void Fell() {
        Hit(finalBoss->health->CurrentShieldValue() + finalBoss->health->CurrentHealthValue() + 1);
        if (!finalBoss->IsInState("Dead")) Hit(finalBoss->health->CurrentHealthValue() + 1);
    }

    // Lets the room stage the next form, up to its first state after the rise.
    bool RiseAgain() {
        return RunUntil([&] { return finalBoss->IsInState("Intro"); }, 5) &&
               RunUntil([&] { return !finalBoss->IsInState("Intro") && !finalBoss->IsInState("Dead"); }, 10);
    }

    // The states it passes through, in order and without repeats, until `done` holds.
    std::vector<std::string> Record(const std::function<bool()>& done, float seconds = 40) {
        std::vector<std::string> states;
        const bool ended = RunUntil(
            [&] {
                player->SetPosition(finalBoss->stageCenter + Vec2(3, -3));
                const std::string& now = finalBoss->fsm->CurrentStateName();
                if (states.empty() || states.back() != now) states.push_back(now);
                return done();
            },
            seconds);
        EXPECT_TRUE(ended) << "it got no further than " << (states.empty() ? "" : states.back());
        return states;
    }

    Ref<FinalBoss> finalBoss;
    Ref<FinalBossRoomEventHandler> finalRoom;
};

bool IsChaosSkill(const std::string& state) {
    return state.starts_with("FinalBossChaos") && state != "FinalBossChaosShield";
}

// Chaos form, element form and super form in turn: each with its own maximum health, each death but the last taken
// up by the room into a rise, and the last the real defeat.
TEST_F(FinalBossTest, ItRisesThroughItsThreeFormsEachWithItsOwnHealth) {
    finalRoom->superModeAvailable = finalBoss->superModeAvailable = true;
    EXPECT_TRUE(finalBoss->chaosMode);

    Fell();
    ASSERT_TRUE(RiseAgain());
    EXPECT_FALSE(finalBoss->chaosMode);
    EXPECT_FALSE(finalBoss->superMode);
    EXPECT_EQ(finalBoss->health->healthStat.ModifiedValue(), 1750);
    EXPECT_EQ(finalBoss->health->CurrentHealthValue(), 1750);

    Fell();
    ASSERT_TRUE(RiseAgain());
    EXPECT_TRUE(finalBoss->superMode);
    // The super form's maximum replaces the element form's, which would otherwise outrank it.
    EXPECT_EQ(finalBoss->health->healthStat.ModifiedValue(), 2000);
    EXPECT_EQ(finalBoss->attackIndexCurrentMax, 6);
    EXPECT_FALSE(finalRoom->bossDefeated);

    GameDataManager::gameData.chaosSpellsAvailable = false;
    finalBoss->SetInvulnerable(false);
    Fell();
    ASSERT_TRUE(RunUntil([&] { return finalRoom->bossDespawned; }, 15));
    EXPECT_TRUE(finalRoom->bossDefeated);
    EXPECT_TRUE(GameDataManager::gameData.chaosSpellsAvailable);
    EXPECT_FALSE(finalBoss);
}

// Without the lamps broken the element form's death is the defeat, and the run's summary counts her among the
// wardens beaten.
TEST_F(FinalBossTest, WithoutTheLampsTheElementFormsDeathEndsTheFight) {
    RunData::Reset();
    Fell();
    ASSERT_TRUE(RiseAgain());
    EXPECT_FALSE(RunData::lastBossDefeated) << "a form that rises again is no defeat";
    Fell();
    ASSERT_TRUE(RunUntil([&] { return finalRoom->bossDespawned; }, 15));
    EXPECT_TRUE(finalRoom->bossDefeated);
    EXPECT_TRUE(RunData::lastBossDefeated);
    RunData::Reset();
}

// A fallen player who holds a resurrection relic is down, not standing: the boss's next form waits for the revival.
TEST_F(FinalBossTest, TheNextFormWaitsForAFallenPlayerToRise) {
    ASSERT_TRUE(player->inventory->AddItem("ResurrectRing"));
    player->fsm->ChangeState("Dead");
    Fell();
    RunSeconds(4);
    EXPECT_FALSE(finalRoom->secondFormStarted);
    EXPECT_TRUE(finalBoss->IsInState("Dead"));
    player->inventory->GetResurrectItem()->ResurrectPlayer();
    EXPECT_TRUE(RiseAgain());
}

// Behind its barrier it alternates chaos skills, never the same twice running, with pauses; breaking the barrier
// staggers it, and it comes back at the arena's middle behind a new one.
TEST_F(FinalBossTest, TheChaosFormAlternatesChaosSkillsWithPausesBehindItsBarrier) {
    const auto chaosSkillsIn = [](const std::vector<std::string>& states) {
        return std::ranges::count_if(states, IsChaosSkill);
    };
    std::vector<std::string> seen;
    std::vector<std::string> states = Record([&] {
        if (seen.empty() || seen.back() != finalBoss->fsm->CurrentStateName())
            seen.push_back(finalBoss->fsm->CurrentStateName());
        return chaosSkillsIn(seen) >= 4 && finalBoss->IsInState("FinalBossIdleShield");
    });
    std::erase(states, "Idle");
    ASSERT_GE(states.size(), 8u);
    EXPECT_EQ(states.front(), "FinalBossChaosShield");
    for (size_t i = 1; i < states.size(); ++i) {
        EXPECT_EQ(IsChaosSkill(states[i]), i % 2 == 1) << i << ": " << states[i];
        if (i >= 3 && i % 2 == 1) EXPECT_NE(states[i], states[i - 2]) << i;
    }
    EXPECT_EQ(finalBoss->health->CurrentShieldValue(), 300);
    EXPECT_TRUE(finalBoss->chaosBarrier);

    const int health = finalBoss->health->CurrentHealthValue();
    finalBoss->SetPosition(finalBoss->stageCenter + Vec2(5, 5));
    Hit(finalBoss->health->CurrentShieldValue() + 1);
    ASSERT_TRUE(RunUntil([&] { return finalBoss->IsInState("Hurt"); }, 2));
    ASSERT_TRUE(RunUntil([&] { return finalBoss->IsInState("FinalBossChaosShield"); }, 5));
    EXPECT_NEAR_VEC2(finalBoss->Position(), finalBoss->stageCenter, 0.5f);
    EXPECT_TRUE(finalBoss->chaosMode);
    EXPECT_GE(finalBoss->health->CurrentHealthValue(), health - 1);
    RunSeconds(1);
    EXPECT_EQ(finalBoss->health->CurrentShieldValue(), 300);
}

// The blow that fells the chaos form breaks its barrier too. The barrier's break staggered her out of her fall while
// her room's talk went on before her rise, so that she rose in the chaos form again, and at her second fall her room,
// which takes up each form once, left her lying for good.
TEST_F(FinalBossTest, ABarrierBrokenByTheFellingBlowLeavesHerToRiseInHerNextForm) {
    ASSERT_TRUE(RunUntil(
        [&] {
            return !finalBoss->IsInState("Intro") && !finalBoss->health->IsInvulnerable() && finalBoss->chaosBarrier &&
                   finalBoss->health->CurrentShieldValue() > 0;
        },
        10));
    finalRoom->playBossDialog = true;
    Hit(finalBoss->health->CurrentShieldValue() + finalBoss->health->CurrentHealthValue() + 1);
    RunSeconds(0.5f);
    EXPECT_TRUE(finalBoss->IsInState("Dead"));
    // Through her words.
    ASSERT_TRUE(RunUntil(
        [&] {
            InputFeed::VirtualPad().SetButton(ControlType::Action1, Time::Frame() % 2 == 0);
            return finalBoss->IsInState("Intro");
        },
        20));
    InputFeed::VirtualPad().SetButton(ControlType::Action1, false);
    ASSERT_TRUE(RiseAgain());
    EXPECT_FALSE(finalBoss->chaosMode);
    EXPECT_EQ(finalBoss->health->CurrentHealthValue(), 1750);
}

// At difficulty 0 a cycle of the hooded form is two element attacks and the signature of the third's element, each
// after a dash into range, then the greater form of a chaos skill, and an evade back to "Ready".
TEST_F(FinalBossTest, AnElementCycleEndsInTheSignatureOfItsLastElementAndAChaosFinisher) {
    Fell();
    ASSERT_TRUE(RiseAgain());
    ASSERT_TRUE(RunUntil([&] { return finalBoss->IsInState("Ready"); }, 5));
    const std::string third = finalBoss->standardPatternList.at(2)->name;
    const std::map<std::string, std::string> signatureOf = {{"FinalBossFireAttack", "FireBossDragonLine"},
                                                            {"FinalBossAirAttack", "AirBossGaleBlast"},
                                                            {"FinalBossEarthAttack", "EarthBossRockThrow"},
                                                            {"FinalBossLightningAttack", "LightningBossShockNet"},
                                                            {"FinalBossWaterAttack", "IceBossAquaBeam"}};
    const std::vector<std::string> order = {finalBoss->standardPatternList.at(0)->name,
                                            finalBoss->standardPatternList.at(1)->name, signatureOf.at(third)};
    bool finisherWasUltimate = false;
    bool leftReady = false;
    std::vector<std::string> states = Record([&] {
        const std::string& now = finalBoss->fsm->CurrentStateName();
        if (IsChaosSkill(now))
            finisherWasUltimate |= finalBoss->fsm->GetState<Boss::BossUltimateState>(now)->isUltimate;
        leftReady |= now != "Ready";
        return leftReady && now == "Ready";
    });
    std::erase_if(states,
                  [](const std::string& state) { return state == "Ready" || state == "Dash" || state == "Hurt"; });
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(std::vector(states.begin(), states.begin() + 3), order);
    EXPECT_TRUE(IsChaosSkill(states[3])) << states[3];
    EXPECT_TRUE(finisherWasUltimate);
}

// The super form plays all six super skills in a cycle and ends it with the eraser, through which it cannot be hurt.
TEST_F(FinalBossTest, ASuperCycleIsSixSuperSkillsAndTheEraser) {
    finalRoom->superModeAvailable = finalBoss->superModeAvailable = true;
    Fell();
    ASSERT_TRUE(RiseAgain());
    Fell();
    ASSERT_TRUE(RiseAgain());
    ASSERT_TRUE(finalBoss->superMode);
    bool eraserHurtable = false, leftReady = false;
    std::vector<std::string> states = Record([&] {
        const std::string& now = finalBoss->fsm->CurrentStateName();
        if (now == "FinalBossSuperEraser") eraserHurtable |= !finalBoss->health->IsInvulnerable();
        leftReady |= now != "Ready";
        return leftReady && now == "Ready";
    });
    std::erase_if(states, [](const std::string& state) { return !state.starts_with("FinalBossSuper"); });
    const std::vector<std::string> expectedSet = {"FinalBossSuperBeam",   "FinalBossSuperCluster",
                                                  "FinalBossSuperCoil",   "FinalBossSuperLunge",
                                                  "FinalBossSuperScythe", "FinalBossSuperSpear"};
    ASSERT_EQ(states.size(), 7u);
    EXPECT_EQ(states.back(), "FinalBossSuperEraser");
    std::vector<std::string> skills(states.begin(), states.end() - 1);
    std::ranges::sort(skills);
    EXPECT_EQ(skills, expectedSet);
    EXPECT_FALSE(eraserHurtable);
}

class FinalHallTest : public GameTest {};

// Lamps broken on the way up promise the third form, and the aisle's torches, still dark as they are, turn violet.
TEST_F(FinalHallTest, EveryLampBrokenTurnsTheDarkTorchesVioletAndPromisesTheThirdForm) {
    const Ref<Player> player = SpawnPlayer();
    EnterScene("FinalBossLevel");
    const Ref<FinalBossRoomEventHandler> room = Scenes::FindComponent<FinalBossRoomEventHandler>();
    ASSERT_TRUE(room);
    room->playBossDialog = false;
    for (const Ref<SceneObject>& lamp : Scenes::Find("SuperModeLamps")->Children()) lamp->Get<Destructible>()->Break();
    player->health->healthStat.Initialize(100000);
    const Ref<SceneObject> bossRoom = Scenes::Find("BossRoom");
    player->SetPosition(bossRoom->Position() + bossRoom->Get<Collider>()->Offset());
    ASSERT_TRUE(RunUntil([&] { return room->bossSpawned; }));

    EXPECT_TRUE(room->superModeAvailable);
    EXPECT_TRUE(room->boss.As<FinalBoss>()->superModeAvailable);
    const std::vector<Ref<Torch>> torches = Scenes::Find("Lights")->GetAllInChildren<Torch>(Inactive::Include);
    ASSERT_EQ(torches.size(), 18u);
    for (const Ref<Torch>& torch : torches) EXPECT_EQ(torch->torchColor, Torch::TorchColor::Purple) << torch->Name();
}

// She sits on her throne above the top of the aisle, out of sight as the hall closes. With her words the view goes up
// to her and stays while she speaks; met without them, her bar waits until she comes into view.
TEST_F(FinalHallTest, SheIsSeenWhileSheSpeaksAndHerBarWaitsUntilSheIs) {
    for (const bool words : {true, false}) {
        const Ref<Player> player = SpawnPlayer();
        EnterScene("FinalBossLevel");
        const Ref<FinalBossRoomEventHandler> room = Scenes::FindComponent<FinalBossRoomEventHandler>();
        ASSERT_TRUE(room);
        room->playBossDialog = words;
        player->health->healthStat.Initialize(100000);
        const Ref<SceneObject> bossRoom = Scenes::Find("BossRoom");
        player->SetPosition(bossRoom->Position() + bossRoom->Get<Collider>()->Offset());
        const auto inView = [&] { return Camera::Main()->View().Contains(room->boss->Position()); };
        if (words) {
            ASSERT_TRUE(RunUntil([] { return DialogManager::IsActive(); }));
            RunSeconds(1);
            EXPECT_TRUE(inView()) << "she speaks out of sight";
        } else {
            const Ref<Collider> trigger = bossRoom->Get<Collider>();
            ASSERT_TRUE(RunUntil([&] { return !trigger->Enabled(); }));
            RunFrames(3);
            ASSERT_FALSE(inView());
            EXPECT_FALSE(room->boss->healthBar->Object().IsActive()) << "her bar shows while she is out of sight";
            ASSERT_TRUE(RunUntil([&] { return room->bossSpawned; }));
            EXPECT_TRUE(inView());
            EXPECT_TRUE(room->boss->healthBar->Object().IsActive());
        }
    }
}

}  // namespace
