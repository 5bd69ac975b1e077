// The foes that fire beams: the cyclops, whose one laser burns for as long as it keeps hitting, and the laser orb,
// whose four beams go off in a cross.

#include "areaeffects/beams/laser.h"
#include "areaeffects/beams/laser_beam.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/uniques/cyclops.h"
#include "enemies/uniques/laser_orb.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

class BeamEnemies : public EnemyTest {
protected:
    BeamEnemies() {
        player->health->takeDamageEventHandlers.Add(this, [this](AttackInfo& hit, Entity*) {
            if (hit.skillID == Cyclops::attackID) ++beamHits;
        });
    }
    static std::vector<Ref<LaserBeam>> Beams() { return Scenes::FindComponents<LaserBeam>(); }

    int beamHits = 0;
};

// A burst lands 6 hits at the lowest difficulty and 10 from the second, one per hit tick while the beam stays on the
// player, and ends at the last; the beam leaves from the eye, which sits higher when the cyclops faces up.
TEST_F(BeamEnemies, ACyclopsBurstEndsAtItsLastHitAndLeavesFromItsEye) {
    for (const auto& [difficulty, hits] : {std::pair{0, 6}, {2, 10}}) {
        SCOPED_TRACE(difficulty);
        SetDifficulty(difficulty);
        beamHits = 0;
        const Ref<Cyclops> cyclops = SpawnEnemy("Cyclops", {0, -5})->Get<Cyclops>();
        ASSERT_TRUE(cyclops && cyclops->currentLaser);
        const Ref<Laser> laser = cyclops->currentLaser;
        ASSERT_TRUE(Reaches(cyclops, "Laser", 6));
        EXPECT_EQ(cyclops->facingDirection, FacingDirection::Up);
        EXPECT_NEAR_VEC2(laser->Position(), cyclops->Position() + Vec2(0, 1.75f), 0.05f);
        ASSERT_TRUE(RunUntil([&] { return !cyclops->IsInState("Laser"); }, 3));
        EXPECT_EQ(beamHits, hits);
        EXPECT_EQ(laser->StateName(), "Inactive");
        cyclops->Object().Destroy();
        RunFrames(1);
        EXPECT_FALSE(laser) << "its laser goes with it";
    }
}

// A target that slips out of the beam ends the burst 0.15 s after the last hit, long before its time is up.
TEST_F(BeamEnemies, ACyclopsBurstThatStopsHittingEndsAMomentAfterwards) {
    SetDifficulty(2);
    const Ref<Cyclops> cyclops = SpawnEnemy("Cyclops", {5, 0})->Get<Cyclops>();
    ASSERT_TRUE(Reaches(cyclops, "Laser", 6));
    ASSERT_TRUE(RunUntil([&] { return beamHits > 0; }, 2));
    player->SetPosition({0, 30});
    const float lastHit = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return !cyclops->IsInState("Laser"); }, 2));
    EXPECT_LT(beamHits, 10);
    EXPECT_NEAR(Time::Now() - lastHit, 0.15f, 0.08f);
}

// Held in place, the orb never leaves it; each attack is four beams a quarter turn apart; sent to its end, it dies
// only once its next attack is over.
TEST_F(BeamEnemies, ALaserOrbHeldInPlaceFiresItsCrossAndDiesAfterItsNextAttack) {
    const Ref<LaserOrb> orb = SpawnEnemy("LaserOrb", {4, 2})->Get<LaserOrb>();
    orb->allowRoam = false;
    orb->queueDead = true;
    const Vec2 home = orb->Position();
    ASSERT_TRUE(Reaches(orb, "Attack", 8));
    EXPECT_NEAR_VEC2(orb->Position(), home, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return Beams().size() == 4; }, 0.2f));
    std::vector<float> angles;
    for (const Ref<LaserBeam>& beam : Beams()) angles.push_back(beam->Object().Rotation().EulerAngles().z);
    std::ranges::sort(angles);
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 90, 0.5f);
    const float charging = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return orb->IsInState("Dead"); }, 3));
    EXPECT_GT(Time::Now() - charging, 0.5f) << "it dies after the attack, not at the end of a leg";
    EXPECT_NEAR_VEC2(orb->Position(), home, 0.05f);
}

// A charge cut short takes its four beams away unfired.
TEST_F(BeamEnemies, ALaserOrbFrozenInItsChargeTakesItsBeamsAwayUnfired) {
    const Ref<LaserOrb> orb = SpawnEnemy("LaserOrb", {4, 0})->Get<LaserOrb>();
    orb->allowRoam = false;
    ASSERT_TRUE(Reaches(orb, "Attack", 8));
    ASSERT_TRUE(RunUntil([&] { return Beams().size() == 4; }, 0.2f));
    orb->fsm->ChangeState("Frozen");
    RunFrames(2);
    EXPECT_TRUE(Beams().empty());
    EXPECT_EQ(PlayerHealthLost(), 0);
}

}  // namespace
