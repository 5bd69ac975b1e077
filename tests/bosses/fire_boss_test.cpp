#include "bosses/fire/fire_boss.h"

#include "areaeffects/fire/meteor_strike.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/boss_states.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "rooms/boss/boss_room.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"

namespace {

class FireBossTest : public BossLevelTest {
protected:
    FireBossTest() : BossLevelTest("FireBossLevel") {}

    // Runs the ultimate's heel drop to its end and gives the spots of the meteors that it dropped. As a copy, it is
    // told to move on once `wordAfter` meteors have fallen, as a guest a moment behind the host is.
    std::vector<Vec2> MeteorRain(std::optional<int> wordAfter) {
        boss->fsm->ChangeState("Idle");
        RunSeconds(1.5f);
        boss->fsm->isNetEnemy = wordAfter.has_value();
        boss->SeedDraws(7);
        Random::Seed(7);
        boss->bossUltimateState->queueUltimate = true;
        wordAfter ? (void)boss->fsm->ChangeNetState("FireBossHeelDrop") : boss->fsm->ChangeState("FireBossHeelDrop");
        std::vector<Vec2> spots;
        std::vector<MeteorStrike*> falling;
        bool told = false;
        const auto watch = [&] {
            // The host's proxy keeps its copy and tells it where its target stands.
            if (wordAfter) {
                boss->delayNoConnectTime = Enemy::proxyGraceTime;
                boss->SetClosestTargetInfo(Entity::GetTargetInfoFromObject(&player->Object(), 5));
            }
            std::vector<MeteorStrike*> now;
            for (const Ref<MeteorStrike>& meteor : Scenes::FindComponents<MeteorStrike>()) {
                now.push_back(meteor.Get());
                if (!Contains(falling, meteor.Get())) spots.push_back(meteor->Position());
            }
            falling = now;
            if (wordAfter && !told && std::ssize(spots) >= *wordAfter) {
                told = true;
                EXPECT_TRUE(boss->fsm->ChangeNetState("Idle"));
            }
            return false;
        };
        static_cast<void>(RunUntil(watch, 12));
        boss->fsm->isNetEnemy = false;
        return spots;
    }
};

// The prize for a boss felled by its weakness is judged by the host, or by a device alone. A guest's copy of the boss
// hears of no blow's element, and may fall before the report of the blow that killed it, so the guest's relic waits
// for the host's word.
TEST_F(FireBossTest, OnlyTheHostOrADeviceAloneJudgesTheWeaknessPrize) {
    constexpr std::string_view prize = "GoldOnBossKillWithWeakness";
    const std::vector<ElementType> elements = EnumValues<ElementType>();
    const auto weakness = std::ranges::find_if(
        elements, [&](ElementType element) { return boss->health->GetElementalDamageModifier(element) > 1; });
    ASSERT_NE(weakness, elements.end());
    for (const auto& [side, spent] : {std::pair{NETWORKSTATE::CLIENT, false}, {NETWORKSTATE::NONE, true}}) {
        SCOPED_TRACE(static_cast<int>(side));
        BattleServerManager::State = side;
        if (!player->inventory->ContainsItem(prize)) ASSERT_TRUE(player->inventory->AddItem(prize));
        const auto blow = Shared<AttackInfo>::Make();
        blow->elementType = *weakness;
        boss->health->lastAttack = blow;
        Boss::bossDeadEventHandlers(boss.Get());
        EXPECT_EQ(!player->inventory->ContainsItem(prize), spent);
    }
}

// The room's own judgement of a fight, which it makes as the boss falls.
struct RoomJudge : BossRoomEventHandler {
    using BossRoomEventHandler::CheckForPerfectFight;
};

// A fight won unhurt is judged by the host, or by a device alone, whose players' health is the one that counts; the
// guest's copies of it come a moment late, and it hears of the perfect fight from the host.
TEST_F(FireBossTest, OnlyTheHostOrADeviceAloneJudgesAFightWonUnhurt) {
    int told = 0;
    BossRoomEventHandler::bossPerfectEventHandlers.Add(this, [&] { ++told; });
    for (const auto& [side, judged] : {std::pair{NETWORKSTATE::CLIENT, 0}, {NETWORKSTATE::NONE, 1}}) {
        BattleServerManager::State = side;
        (room.Get()->*&RoomJudge::CheckForPerfectFight)();
        EXPECT_EQ(told, judged) << static_cast<int>(side);
    }
    BossRoomEventHandler::bossPerfectEventHandlers.RemoveAll(this);
}

TEST_F(FireBossTest, EachSkillHurtsAPlayerWhoStandsStillAndEnds) {
    for (const auto& [name, state] : boss->fsm->States()) {
        if (!name.starts_with("FireBoss")) continue;
        const int before = player->health->CurrentHealthValue();
        EXPECT_TRUE(RunSkill(name)) << name;
        RunSeconds(1.5f);
        EXPECT_LT(player->health->CurrentHealthValue(), before) << name;
    }
}

TEST_F(FireBossTest, TheComboGoesOnWhenItsTargetVanishes) {
    boss->fsm->ChangeState("FireBossFireCombo");
    player->Object().DestroyNow();
    EXPECT_TRUE(RunUntil([&] { return boss->IsInState("Idle"); }, 2.5f));
}

TEST_F(FireBossTest, OnlyAnIdleBossStaggersAndItBreaksFreeAfterLosingAThird) {
    Hit(10);
    EXPECT_FALSE(boss->IsInState("Hurt"));
    boss->fsm->ChangeState("Idle");
    Hit(10);
    Hit(10);
    EXPECT_NEAR(boss->bossHurtState->RemainingTime(), 0.9f + 0.45f, 0.02f);
    Hit(460);
    RunFrames(2);
    EXPECT_TRUE(boss->IsInState("Ready"));
}

// The count of a stagger's blows stands on the notice board until the stagger ends; then the combo's call, which comes
// in where the count stands, takes its place, and the two never lie one over the other.
TEST_F(FireBossTest, ACombosCallTakesThePlaceOfItsCount) {
    const Ref<Text> notice = GameUI::Instance()->Find<Text>("NoticeBox/Text");
    ASSERT_TRUE(notice);
    boss->fsm->ChangeState("Idle");
    for (int blow = 0; blow < 6; ++blow) {
        Hit(10);
        RunFrames(2);
    }
    ASSERT_TRUE(boss->IsInState("Hurt"));
    EXPECT_TRUE(notice->Object().IsActive());
    EXPECT_EQ(notice->GetText(), "6 hits!");
    ASSERT_TRUE(RunUntil([&] { return GameScreens::stageTitleUI->CallArea().has_value(); }, 3));
    EXPECT_FALSE(notice->Object().IsActive()) << "the count lies under the call";
}

// Her template gives her patterns and health: three patterns at first, two more with each level, and all of them in a
// boss rush.
struct PatternCase {
    int difficulty;
    bool bossRush;
    size_t patterns;

    friend void PrintTo(const PatternCase& row, std::ostream* out) {
        *out << "difficulty " << row.difficulty << (row.bossRush ? " in a boss rush" : "");
    }
};

class FireBossTable : public GameTest, public testing::WithParamInterface<PatternCase> {};

TEST_P(FireBossTable, GivesMorePatternsAndHealthWithEachLevel) {
    const auto [difficulty, bossRush, patterns] = GetParam();
    RunCounters::startingDifficulty = difficulty;
    Level::isBossRushMode = bossRush;
    SpawnPlayer();
    const Ref<Boss> boss = Instantiate("Bosses/FireBoss", {.position = Vec2(0, 6)})->GetInChildren<Boss>();
    RunFrames(1);
    ASSERT_EQ(boss->attackPatternList.size(), patterns);
    EXPECT_EQ(boss->attackPatternList.back().size(), 5);
    EXPECT_EQ(boss->attackPatternList.front().front()->name, "FireBossFireCombo");
    EXPECT_EQ(boss->health->CurrentHealthValue(), 1500 + 125 * difficulty);
}

INSTANTIATE_TEST_SUITE_P(Levels, FireBossTable,
                         testing::Values(PatternCase{0, false, 3}, PatternCase{1, false, 5}, PatternCase{2, false, 7},
                                         PatternCase{4, false, 7}, PatternCase{0, true, 7}),
                         [](const auto& test) {
                             return Format("{}AtDifficulty{}", test.param.bossRush ? "BossRush" : "Run",
                                           test.param.difficulty);
                         });

TEST_F(FireBossTest, LowHealthForcesTheUltimateOnce) {
    Hit(700);
    ASSERT_TRUE(RunUntil([&] { return boss->bossUltimateState->isUltimate; }, 30));
    ASSERT_TRUE(RunUntil([&] { return boss->IsInState("Idle"); }));
    EXPECT_NEAR_VEC2(boss->Position(), boss->stageCenter, 0.5f);
    EXPECT_NE(boss->bossReadyState->GetAttackPatternIndex(), 0);
}

// The host moves on once its rain is over; its word reaches the guest's copy while the copy's rain still has meteors
// to drop, and the host's meteors strike the guest's player where it saw none fall.
TEST_F(FireBossTest, ACopysMeteorRainDropsEveryMeteorOfTheHostsAfterTheWordToMoveOn) {
    player->health->invulnerable = true;
    const std::vector<Vec2> hosts = MeteorRain(std::nullopt);
    ASSERT_GT(hosts.size(), 20u);
    const std::vector<Vec2> copies = MeteorRain(4);
    ASSERT_EQ(copies.size(), hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i) EXPECT_NEAR_VEC2(copies[i], hosts[i], 0.01f) << "meteor " << i;
}

TEST_F(FireBossTest, AnUntouchedWinIsPerfectAndOpensTheWay) {
    bool perfect = false;
    BossRoomEventHandler::bossPerfectEventHandlers.Add(room.Get(), [&] { perfect = true; });
    Hit(5000);
    EXPECT_TRUE(RunUntil([&] { return room->exitSpawned; }));
    RunSeconds(2);
    EXPECT_TRUE(perfect);
    EXPECT_FALSE(boss);
}

TEST_F(FireBossTest, TheDuelOfTwoSurvivorsCostsNoHealth) {
    const Ref<Player> partner = SpawnPlayer({2, 24});
    Roster::coopOn = true;
    partner->health->SetCurrentHealthValue(123);
    Hit(5000);
    ASSERT_TRUE(RunUntil(Roster::pvpOn, 30));
    partner->health->TakeDie();
    ASSERT_TRUE(RunUntil([] { return !Roster::pvpOn(); }));
    RunFrames(2);
    EXPECT_FALSE(partner->IsDead());
    EXPECT_EQ(partner->health->CurrentHealthValue(), 123);
}

}  // namespace
