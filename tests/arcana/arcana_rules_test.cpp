/*
 * Casts arcana with the fixture's player and checks the rules of combos, volleys, summons and
 * waves. A test equips a skill, taps or holds its button and steps the game until a condition or a
 * time is reached. Two handlers, added once the base fixture is set up, meanwhile note the level
 * of each execution and of each shot. Those two lists only grow, so a test that casts several
 * skills must clear them between casts.
 */
#include "arcana/arcana_fixture.h"
#include "arcana/bases/melee_states.h"
#include "arcana/bases/summon_states.h"
#include "areaeffects/waves/ice_wave.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/skills/stat_data.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

class BasicMinion;

namespace {

class ArcanaRules : public ArcanaTest {
protected:
    void SetUp() override {
        ArcanaTest::SetUp();
        // The skill is looked up when the event fires, not here, so the handler follows whatever
        // is equipped later.
        player->skillExecEventHandlers.Add(this, [this] { executedLevels.push_back(skill->currentLevel); });
        // The event is static and hears of every projectile, whoever fires it.
        Projectile::projectileSpawnEvent.Add(this, &ArcanaRules::OnShot);
    }
    // Copies the number at once, so the list still holds after the shot is gone.
    void OnShot(Projectile& shot) { shotLevels.push_back(shot.attackBox->atkInfo->skillLevel); }

    std::vector<int> executedLevels, shotLevels;
};

TEST_F(ArcanaRules, AHeldBasicRunsThroughItsComboAndStartsOverAfterADash) {
    Equip("WindSlashBasic");
    Hold(button);
    ASSERT_TRUE(RunUntil([&] { return executedLevels.size() == 3; }, 1));
    Hold(button, false);
    ASSERT_TRUE(ComesToRest());
    // Compared only at rest, so a fourth hit begun after the release would show.
    EXPECT_EQ(executedLevels, (std::vector{1, 2, 3}));

    Tap(button);
    RunSeconds(0.2f);
    Tap(ControlType::Action1);
    ASSERT_TRUE(ComesToRest());
    Tap(button);
    // The tap before the dash was hit 1; a combo that carried on would stand at 2 here.
    EXPECT_EQ(skill.As<Player::MeleeAttackState>()->comboCounter, 1);
}

TEST_F(ArcanaRules, ADashWithoutItsChargeStillMovesButStrikesNothing) {
    Equip("Dash");
    // Spends the charge. The target comes only after this dash, or the charged one could add to
    // the damage counted below.
    Tap(button);
    ASSERT_TRUE(ComesToRest());
    const Vec2 start = player->Position();
    AddTarget({2, 0});
    Tap(button);
    ASSERT_TRUE(ComesToRest());
    EXPECT_GT(player->Position().x - start.x, 3);
    EXPECT_EQ(DamageDealt(), 0);
}

TEST_F(ArcanaRules, VolleysHaveTheirNumberOfShots) {
    const struct {
        const char* id;
        bool ultimate;
        size_t shots;
    } volleys[] = {{"ShootFireArc", false, 6},  {"UseFlameBuster", false, 7},   {"UseFrostFan", true, 20},
                   {"UseFlameSlash", true, 37}, {"UseFlameReturner", true, 21}, {"ShootFireball", true, 3}};
    // The fireball row must stay last, as the check after the loop reads the levels that it
    // leaves.
    for (const auto& volley : volleys) {
        shotLevels.clear();
        player->SetPosition({-4, 1});
        Equip(volley.id, false, volley.ultimate);
        Tap(button);
        // A fixed time rather than a wait for the count, so surplus shots are caught too.
        RunSeconds(3);
        EXPECT_EQ(shotLevels.size(), volley.shots) << volley.id;
    }
    EXPECT_EQ(shotLevels, (std::vector{2, 2, 3}));
}

TEST_F(ArcanaRules, BasicsThatShootFireTheirShotsAtTheirLevels) {
    const struct {
        const char* id;
        bool empowered;
        // In the order of firing. Plain darts come to 2 + 3 + 4 = 9, empowered ones to 3 + 4 + 5 =
        // 12.
        std::vector<int> levels;
    } basics[] = {
        {"AirDartBasic", false, {1, 1, 2, 2, 2, 3, 3, 3, 3}},          // one more dart than the hit's number
        {"AirDartBasic", true, {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3}},  // and one more again
        {"AquaCrestBasic", false, {1, 2, 3}},                          // three crests a cast
        {"AquaCrestBasic", true, {1, 2, 3, 3, 3}},                     // two more fan out with the third
        {"UseRockThrowBasic", true, {1, 1, 2, 2, 3}},                  // pairs until the last
    };
    for (const auto& basic : basics) {
        SCOPED_TRACE(Format("{} {}", basic.id, basic.empowered));
        shotLevels.clear();
        player->SetPosition({-4, 1});
        Equip(basic.id, basic.empowered);
        Hold(button);
        // At least, not exactly: several shots can come in one frame and step over the number. The
        // full comparison after the rest catches any excess.
        ASSERT_TRUE(RunUntil([&] { return shotLevels.size() >= basic.levels.size(); }, 3));
        Hold(button, false);
        ASSERT_TRUE(ComesToRest());
        EXPECT_EQ(shotLevels, basic.levels);
    }
}

TEST_F(ArcanaRules, TheBlitzUltimateSparesItsVictimOnlyWhileItLasts) {
    const auto victim = AddTarget({2, 0});
    Equip("UseBlazingBlitz", false, true);
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return victim->health->deathProof.CurrentValue(); }, 1));
    // Cuts the ultimate short while its victim cannot die. No frame runs before the checks, so
    // leaving the state must itself lift both protections.
    player->fsm->ChangeState("Hurt");
    EXPECT_FALSE(victim->health->deathProof.CurrentValue());
    EXPECT_FALSE(victim->health->IgnoreKnockback());
}

TEST_F(ArcanaRules, AMeteorStormNeverTakesBackItsFirstMeteor) {
    const auto target = AddTarget({3.5f, 0});
    // Keeps hits from pushing the target out from under the later meteors.
    target->health->ignoreKnockbackVarStat.Initialize(true);
    int heaviest = 0;
    target->health->takeDamageActualHandlers.Add(
        this, [&](AttackInfo& hit, Entity*) { heaviest = std::max(heaviest, hit.damage); });
    Equip("SummonMeteorStrike", false, true);
    Tap(button);
    RunSeconds(5);
    // Lighter hits may land as well; one of full weight is enough.
    EXPECT_GE(heaviest, skill->skillData->GetValue<int>(StatData::damageStr, 2));
}

TEST_F(ArcanaRules, AFourthMinionDismissesTheFirst) {
    std::vector<Ref<BasicMinion>> minions;
    for (int i = 0; i < 4; ++i) {
        Equip("UseFireMinion");
        Tap(button);
        ASSERT_TRUE(ComesToRest());
        // The newest minion is at the back, even once the list has begun to drop old ones.
        minions.push_back(skill.As<Player::UseBaseMinion>()->minionList.back());
    }
    RunSeconds(1);
    // A reference turns false when its object is destroyed. The second minion must live on, so the
    // fourth cast costs one, not more.
    EXPECT_FALSE(minions[0]);
    EXPECT_TRUE(minions[1]);
}

TEST_F(ArcanaRules, AnIceWaveThatAWallStopsComesBackOnce) {
    const auto wave = Spawning::MakeCopy<IceWaveBase>(IceWaveBase::Template(), nullptr, {16, 0});
    wave->SetSkillData(player->skillCategory, "SummonIceWave");
    wave->moveVector = Vec2::Right;
    wave->maxWaveCount = 8;
    ASSERT_TRUE(RunUntil([&] { return wave->returnWave != nullptr; }, 2));
    EXPECT_TRUE(wave->hitStopLayerMask);
    const auto first = wave->returnWave;
    // Ends when the wave is gone or has sent a second return. The check below tells these apart,
    // since after a second return the wave would still be there.
    EXPECT_TRUE(RunUntil([&] { return !wave || wave->returnWave != first; }, 3));
    EXPECT_FALSE(wave);
}

}  // namespace
