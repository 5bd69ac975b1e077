/*
 * Launches each chaos attack on its own, steps the clock and checks what it leaves behind: health
 * lost by targets, objects spawned, and when everything is gone. A test makes the object from its
 * template, gives it its skill data, sets it moving where it needs that, then waits with
 * RunSeconds, RunFrames or RunUntil. Results come from the targets, from fields of the object, or
 * from a search for components across the scene. Since such a search also finds what earlier steps
 * left over, objects must be gone before the next count is taken.
 */
#include <set>

#include "areaeffects/chaos/chaos_beam.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/chaos/chaos_summons.h"
#include "areaeffects/chaos/mortal_coil.h"
#include "attacks/projectiles/chaos/chaos_eraser.h"
#include "attacks/projectiles/chaos/chaos_lunge.h"
#include "attacks/projectiles/chaos/chaos_sword.h"
#include "attacks/projectiles/chaos/chaos_weapon.h"
#include "attacks/projectiles/chaos/mortal_coil_projectile.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/chaos_cluster.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

using ChaosObjectsTest = AttackTest;

// Every pillar that is up at some moment of the next seconds.
int PillarsRaisedWithin(float seconds) {
    // Keyed by instance id, so a pillar seen in many frames counts once, and one that goes before
    // the end still counts.
    std::set<int> seen;
    const float end = Time::Now() + seconds;
    (void)RunUntil(
        [&] {
            for (const Ref<ChaosPillar>& pillar : Scenes::FindComponents<ChaosPillar>())
                seen.insert(pillar->InstanceId());
            return Time::Now() >= end;
        },
        seconds + 1);
    // The condition turns true at the end time, a second before the wait would run out, so
    // RunUntil serves here as a per-step sampler and its result does not matter.
    return static_cast<int>(seen.size());
}

TEST_F(ChaosObjectsTest, AClusterRaisesARingOfPillarsAndTheUltimateSlamsThreeTimes) {
    struct Case {
        bool ultimate;
        int pillars;
    };
    // One slam raises seven pillars; three slams raise 3 * 7 = 21.
    for (const Case c : {Case{false, 6 + 1}, Case{true, 3 * (6 + 1)}}) {
        SCOPED_TRACE(c.ultimate);
        const auto cluster = Spawning::MakeCopy<ChaosCluster>(ChaosCluster::Template(), nullptr, {0, 0});
        cluster->SetSkillInfo("Red", "Hit10", 1, c.ultimate);
        if (c.ultimate) cluster->cascadeCount = 3;
        cluster->ThrowToTargetVector({7, 0});
        EXPECT_EQ(PillarsRaisedWithin(5), c.pillars);
        // Gives the cluster time to go. Pillars left standing from the first case would also be
        // counted in the second.
        RunSeconds(4);
        EXPECT_TRUE(Scenes::FindComponents<ChaosCluster>().empty());
    }
}

TEST_F(ChaosObjectsTest, AnEraserRunsThroughAWholeLineOneCatchAtATime) {
    std::vector<Ref<Entity>> line;
    for (float x : {3.0f, 6.0f, 9.0f}) line.push_back(SpawnEnemy({x, 0}));
    const auto rift = Projectile::CreateProjectile<ChaosEraser>(nullptr, ChaosEraser::Template(), {0, 0});
    // The skill is given to the first rift alone, so the damage dealt by the later ones shows that
    // they took it over. Each enemy loses 10 + 10 + 200 = 220 in all.
    rift->attackBox->SetAttackInfo("Red", "Hit10");
    rift->Aim(Vec2::Right);
    RunSeconds(8);
    // Each is struck by the rift that catches it and by the next one setting off through it, and held for ten strikes
    // at the second level; no rift catches one twice.
    for (const Ref<Entity>& held : line) EXPECT_EQ(HealthLost(*held), 10 + 10 + 10 * 20) << held->Position().x;
    EXPECT_TRUE(Scenes::FindComponents<ChaosEraser>().empty());
}

TEST_F(ChaosObjectsTest, EachLungeThatTouchesLeavesAChaosOfItsOwn) {
    const auto target = SpawnEnemy({2, 0});
    // Two lunges at the same target, two frames apart, must give two effects running side by side,
    // not one renewed.
    for (int i = 0; i < 2; i++) {
        const auto lunge = Projectile::CreateProjectile<ChaosLunge>(nullptr, ChaosLunge::Template(), {0, 0});
        lunge->SetVars("Red", "Hit10", 1, false, Vec2::Right);
        RunFrames(2);
    }
    ASSERT_TRUE(RunUntil([&] { return target->dotManager->ActiveDotCount() == 2; }, 1));
}

TEST_F(ChaosObjectsTest, ABeamTellsOfTheFirstCreatureItStrikesOnly) {
    // Both enemies stand in one column above the orb, so a handler called once per creature struck
    // would count 2.
    for (float y : {3.0f, 5.0f}) SpawnEnemy({0, y});
    const auto orb = Spawning::MakeCopy<ChaosBeamOrb>(ChaosBeamOrb::Template(), nullptr, {0, 0});
    orb->SetSkillInfo("Red", "Hit10", 1, false);
    orb->targetTime = 0.1f;
    int told = 0;
    orb->BeamHitHandler.Add(orb.Get(), [&] { ++told; });
    RunSeconds(3);
    EXPECT_EQ(told, 1);
    // A Ref tests false once its object is destroyed, so this checks that the orb has removed
    // itself.
    EXPECT_FALSE(orb);
    EXPECT_TRUE(Scenes::FindComponents<ChaosBeam>().empty());
}

// The blade and the shard burst with the arcana's own row, at levels 3 and 2; the elements with a row of their own.
TEST_F(ChaosObjectsTest, AChaosWeaponEndsInTheBurstOfItsElement) {
    // The damage list is read by level: Blade deals 1 at level 1, 7 at level 2 and 50 at level 3.
    LoadSkills(R"({"ID": ["Blade"], "damage": [1, 7, 50], "criticalHitChance": [0], "elementType": ["Chaos"],
                  "targetNames": ["EnemyHurtBox"]},
                 {"ID": ["BladeFire"], "damage": [33], "criticalHitChance": [0], "elementType": ["Fire"],
                  "targetNames": ["EnemyHurtBox"]})",
               "Arms");
    struct Case {
        int element;
        int damage;
    };
    float y = 0;
    // The flying weapon hits for 1, then its burst adds its own damage: 50 from Blade at level 3,
    // 33 from BladeFire, 7 from Blade at level 2. The totals are 51, 34 and 8.
    for (const Case c : {Case{0, 1 + 50}, Case{1, 1 + 33}, Case{6, 1 + 7}}) {
        SCOPED_TRACE(c.element);
        // Nothing removes the earlier targets, so each case gets a row of its own ten units
        // further up.
        y += 10;
        const auto target = SpawnEnemy({4, y});
        const auto weapon = Projectile::CreateProjectile<ChaosWeapon>(nullptr, ChaosWeapon::Template(), {0, y});
        weapon->SetVars("Arms", "Blade", nullptr, 5, c.element, 0);
        weapon->FireWeapon({0, y}, Vec2::Right);
        RunSeconds(2);
        EXPECT_EQ(HealthLost(*target), c.damage);
    }
}

// Its line stops at the first wall, and the coil sets off home from there.
TEST_F(ChaosObjectsTest, AMortalCoilStrikesToTheWallAndItsCoilStartsThere) {
    AddWall({5, 0});
    const Ref<SceneObject> caster = SceneObject::Create("Caster");
    const auto coil = Spawning::MakeCopy<MortalCoil>(MortalCoil::Template(), nullptr, {0, 0});
    coil->Initialize(0, 0, 0, 1, 0, "Red", "Hit10", false, caster.Get(), 8);
    // The line's length and its coil are read once the attack has started, so the test must wait
    // for that flag first.
    ASSERT_TRUE(RunUntil([&] { return coil->attackStarted; }, 1));
    // The wall is centred on x = 5 and the line ends half a unit before that, at its near face.
    EXPECT_NEAR(coil->lineLength, 4.5f, 0.05f);
    ASSERT_TRUE(coil->mortalCoilProj);
    EXPECT_NEAR(coil->mortalCoilProj->Position().x, 4.5f, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return !coil; }, 5));
}

// A sword sticks in what it strikes and bursts into one sword from the floor after its delay, however often it is
// told to end; one that strikes nothing only fades.
TEST_F(ChaosObjectsTest, AFlungSwordSticksAndBurstsOnceAfterItsDelay) {
    SpawnEnemy({3, 0});
    const auto sword =
        Projectile::CreateProjectile<ChaosSwordProjectile>(nullptr, ChaosSwordProjectile::Template(), {0, 0});
    sword->attackBox->SetAttackInfo("Red", "Hit10");
    sword->detonateDelay = 1;
    sword->Aim(Vec2::Right);
    ASSERT_TRUE(RunUntil([&] { return sword->targetHit; }, 1));
    // The sword struck up to 0.8 s ago and its delay is 1 s, so nothing may have burst yet. The
    // next wait covers 0.8 s to 1.3 s, which takes in the moment it is due.
    RunSeconds(0.8f);
    EXPECT_TRUE(Scenes::FindComponents<ChaosSwordSummon>().empty());
    ASSERT_TRUE(RunUntil([&] { return !Scenes::FindComponents<ChaosSwordSummon>().empty(); }, 0.5f));
    // The sword may already be gone when its burst appears. If it is still there, this tells it to
    // end once more, and the two frames after give a second burst the chance to show.
    if (sword) sword->ResetProjectile();
    RunFrames(2);
    EXPECT_EQ(Scenes::FindComponents<ChaosSwordSummon>().size(), 1u);
    EXPECT_TRUE(RunUntil([&] { return Scenes::FindComponents<ChaosSwordSummon>().empty(); }, 3));

    // Flung upwards from y = 5, away from the enemy at (3, 0). The first sword's burst has gone by
    // now, so one found at the end could come from this sword alone.
    const auto stray =
        Projectile::CreateProjectile<ChaosSwordProjectile>(nullptr, ChaosSwordProjectile::Template(), {0, 5});
    stray->attackBox->SetAttackInfo("Red", "Hit10");
    stray->Aim(Vec2::Up);
    EXPECT_TRUE(RunUntil([&] { return !stray; }, 3));
    EXPECT_TRUE(Scenes::FindComponents<ChaosSwordSummon>().empty());
}

}  // namespace
