#include "bosses/lightning/lightning_boss.h"

#include <algorithm>

#include "areaeffects/lightning/shock_box.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/lightning/lightning_boss_skills.h"
#include "bosses/lightning/lightning_girl.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "enemies/uniques/orb_familiars.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/sprites/figure_ring.h"
#include "player/player.h"
#include "rooms/boss/boss_room.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

namespace {

class LightningBossTest : public BossLevelTest {
protected:
    LightningBossTest() : BossLevelTest("LightningBossLevel") {}

    Ref<LightningBoss> Lightning() const { return boss.As<LightningBoss>(); }
    template <class S>
    S& Skill(std::string_view name) const {
        return *boss->fsm->GetState<S>(name);
    }
};

// For the chain spin he stands as the coil, in the place of his figure, and keeps the ring that marks him in a crowd:
// before, the ring lay around his own sprite, which shows nothing while he is the coil.
TEST_F(LightningBossTest, TheCoilThatHeStandsAsIsRingedWithHim) {
    const Ref<FigureRing> ring = FigureRing::Of(*boss);
    const Ref<SpriteRenderer> coil = boss->Find<SpriteRenderer>("Pillar");
    ASSERT_TRUE(ring && coil);
    int framesAsCoil = 0;
    EXPECT_TRUE(RunSkill("LightningBossChainSpin", {7, 0}, 15, [&] {
        if (!coil->IsActiveAndEnabled()) return;
        ++framesAsCoil;
        const Rect ringed = ring->Bounds(), shown = coil->Bounds();
        EXPECT_TRUE(ring->Shows());
        EXPECT_EQ(Enclose(ringed, shown), ringed) << framesAsCoil;
    }));
    EXPECT_GT(framesAsCoil, 60);
}

// A still player stands beside the orbs that the blender calls up, so that their bursts reach; the rest strike from
// across the arena. Each skill leaves both of them open to blows again.
TEST_F(LightningBossTest, EachSkillHurtsAndEndsInIdle) {
    for (const auto& [name, state] : boss->fsm->States()) {
        if (!name.starts_with("LightningBoss")) continue;
        const int before = player->health->CurrentHealthValue();
        const auto besideAMinion = [&] {
            const auto& minions =
                Skill<LightningBoss::LightningBossShockBlenderState>("LightningBossShockBlender").orbList;
            if (name == "LightningBossShockBlender" && !minions.empty() && minions.front())
                player->SetPosition(minions.front()->Position() + Vec2(1, 0));
        };
        EXPECT_TRUE(RunSkill(name, {7, 0}, 15, besideAMinion)) << name;
        RunSeconds(1.5f);
        EXPECT_LT(player->health->CurrentHealthValue(), before) << name;
        EXPECT_TRUE(boss->hurtBoxTransform->IsActive()) << name;
    }
}

// The ultimate throws fifty orbs over the grid and strikes the arena's border ten times; the plain form throws seven.
TEST_F(LightningBossTest, TheTeleStrikeThrowsItsOrbsAndTheUltimateWalksTheGrid) {
    const auto lightning = Lightning();
    ASSERT_EQ(lightning->cornerList.size(), 4u);
    for (const auto& column : *lightning->gridArray) EXPECT_GE(column.size(), 5u);
    for (const bool ultimate : {false, true}) {
        SCOPED_TRACE(ultimate ? "ultimate" : "plain");
        int dashes = 0;
        boss->bossUltimateState->queueUltimate = ultimate;
        EXPECT_TRUE(RunSkill("LightningBossTeleStrike", {7, 0}, 15, [&] {
            const LightningGirl& partner = lightning->Partner();
            if (partner.fsm->IsIn("Dash") && partner.dashState->run->dashLerpValue == 0) ++dashes;
        }));
        EXPECT_EQ(dashes, ultimate ? 50 : 7);
    }
}

TEST_F(LightningBossTest, PingPongRunsUpAndDownTheColumns) {
    using Tele = LightningBoss::LightningBossTeleStrikeState;
    const std::pair<int, int> cases[] = {{3, 3}, {4, 2}, {6, 0}, {9, 3}, {2, 2}, {7, 1}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(Tele::GetPingPong(value, 3), expected) << value;
    EXPECT_EQ(Tele::GetPingPong(5, 0), 0);
}

// Six beats a use, right, left, right..., one wave toward the player each; the next use begins on the right again.
TEST_F(LightningBossTest, TheDrumBeatsSixWavesFromSideToSide) {
    auto& drum = Skill<LightningBoss::LightningBossThunderDrumState>("LightningBossThunderDrum");
    for (int use = 0; use < 2; ++use) {
        std::vector<bool> sides;
        bool last = drum.isRight;
        EXPECT_TRUE(RunSkill("LightningBossThunderDrum", {6, -3}, 15, [&] {
            if (drum.isRight != last) sides.push_back(last = drum.isRight);
        }));
        EXPECT_EQ(sides, (std::vector<bool>{true, false, true, false, true, false})) << "use " << use;
        EXPECT_EQ(drum.run->wavesSent, 6);
    }
}

// The outermost box strikes first and the innermost last.
TEST_F(LightningBossTest, TheShrinkingBoxesStrikeFromTheOutsideIn) {
    std::vector<float> order;
    EXPECT_TRUE(RunSkill("LightningBossShrinkBox", {5, 0}, 15, [&] {
        for (const Ref<ShockBox>& box : Scenes::FindComponents<ShockBox>())
            if (box->destroyQueued && std::ranges::find(order, box->hitRange) == order.end())
                order.push_back(box->hitRange);
    }));
    EXPECT_EQ(order, (std::vector<float>{12, 9, 6, 3}));
}

// Her nine runs turn a quarter each time, the first straight down.
TEST_F(LightningBossTest, TheChainSpinRunsRoundTheWalls) {
    auto& chain = Skill<LightningBoss::LightningBossChainSpinState>("LightningBossChainSpin");
    EXPECT_TRUE(RunSkill("LightningBossChainSpin", {7, 0}, 15));
    ASSERT_EQ(chain.dashDirections->size(), 9u);
    const Vec2 side = chain.moveClockwise ? Vec2::Right : Vec2::Left;
    const Vec2 turn[] = {Vec2::Down, side, Vec2::Up, -side};
    for (size_t i = 0; i < chain.dashDirections->size(); ++i) EXPECT_EQ((*chain.dashDirections)[i], turn[i % 4]) << i;
    EXPECT_FALSE(chain.currentLightningChain);
}

// A player who stands below him, in the way of her first run, is struck by the chain as it comes, not carried along by
// her to the hall's wall.
TEST_F(LightningBossTest, HerRunsPassAPlayerInTheirWay) {
    player->health->invulnerable = true;  // No blow of the chain's throws it back.
    const Vec2 below{0, -4};
    float most = 0;
    EXPECT_TRUE(RunSkill("LightningBossChainSpin", below, 15,
                         [&] { most = std::max(most, Distance(player->Position(), boss->stageCenter + below)); }));
    EXPECT_LT(most, 1.5f) << "carried off by her run";
}

// A second blender sends the minions of the first off to burst, and calls three new ones; his death kills them.
TEST_F(LightningBossTest, TheBlendersMinionsMakeWayForTheNextAndDieWithHim) {
    auto& blender = Skill<LightningBoss::LightningBossShockBlenderState>("LightningBossShockBlender");
    EXPECT_TRUE(RunSkill("LightningBossShockBlender", {7, 0}, 15));
    const std::vector<Ref<OrbMetalFamiliar>> first = blender.orbList;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(RunSkill("LightningBossShockBlender", {7, 0}, 15));
    ASSERT_EQ(blender.orbList.size(), 3u);
    for (const Ref<OrbMetalFamiliar>& old : first)
        EXPECT_EQ(std::ranges::find(blender.orbList, old), blender.orbList.end());
    Hit(100000);
    ASSERT_TRUE(RunUntil([&] { return boss->IsInState("Dead"); }, 1));
    RunSeconds(1);
    for (const Ref<OrbMetalFamiliar>& minion : blender.orbList) EXPECT_TRUE(!minion || minion->IsInState("Dead"));
}

// Only the idling boss staggers; at his death she goes with him, and the outro makes her anew to leave with him.
TEST_F(LightningBossTest, HeStaggersOnlyInIdleAndHisDefeatOpensTheWay) {
    Hit(10);
    EXPECT_FALSE(boss->IsInState("Hurt"));
    boss->fsm->ChangeState("Idle");
    Hit(10);
    EXPECT_TRUE(boss->IsInState("Hurt"));
    EXPECT_TRUE(RunUntil([&] { return boss->IsInState("Ready"); }, 3));
    const Ref<LightningGirl> partner = Lightning()->lightningGirl;
    ASSERT_TRUE(partner);
    Hit(100000);
    ASSERT_TRUE(RunUntil([&] { return boss->IsInState("Dead"); }, 1));
    RunFrames(2);
    EXPECT_FALSE(partner);
    EXPECT_TRUE(RunUntil([&] { return room->exitSpawned; }, 25));
    EXPECT_FALSE(boss);
}

// Her hurt box hands each blow on to his health.
TEST_F(LightningBossTest, ABlowOnHerLandsOnHim) {
    LightningGirl& partner = Lightning()->Partner();
    const int before = boss->health->CurrentHealthValue();
    AttackInfo hit;
    hit.damage = 40;
    partner.health->TakeDamage(hit, player);
    EXPECT_LT(boss->health->CurrentHealthValue(), before);
}

// Of a skill that dashes first the host tells only the dash. A guest's copy so told stays where the host's places put
// it, and waits for the host's word of the skill: before, it leapt to the middle of the arena and asked for a state
// with no name.
TEST_F(LightningBossTest, AGuestsCopyToldOnlyOfADashWaitsForTheSkill) {
    boss->fsm->ChangeState("Idle");
    RunSeconds(1.5f);
    boss->fsm->isNetEnemy = true;
    boss->SetPosition(boss->stageCenter + Vec2(6, 3));
    const Vec2 placed = boss->Position();
    const LogRecorder log;
    ASSERT_TRUE(boss->fsm->ChangeNetState("Dash"));
    RunSeconds(2);
    EXPECT_TRUE(boss->fsm->IsIn("Dash"));
    EXPECT_EQ(boss->Position(), placed);
    EXPECT_EQ(log.text.find("not found"), std::string::npos) << log.text;
}

}  // namespace
