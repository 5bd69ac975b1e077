#include "areaeffects/beams/laser.h"
#include "areaeffects/beams/laser_beam.h"
#include "areaeffects/lightning/lightning_storm.h"
#include "attacks/melee/mobius_ignition.h"
#include "attacks/target_line.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class LightningWeaving : public AttackTest {};

// A storm strikes only while its owner lives. At a chance of one it strikes one foe under it at each attempt; in a
// bolt deluge every foe under it at once, and none beyond its reach.
TEST_F(LightningWeaving, AStormStrikesTheFoesUnderItOnlyWhileItsOwnerLives) {
    const Ref<Entity> owner = SpawnDummy({0, 0});
    const Ref<Entity> near = SpawnEnemy({2, 0}), farther = SpawnEnemy({-1.5f, 1}), beyond = SpawnEnemy({7, 0});
    const auto storm = Spawning::MakeCopy<LightningStorm>(LightningStorm::Template(), &owner->Object(), {});
    storm->parentEntity = owner;
    storm->parentHealth = owner->health;
    storm->skillCategory = "Red";
    storm->skillID = "Hit10";
    storm->skillLevel = 1;
    storm->strikeDelay = 0.2f;
    storm->strikeChance = 1;
    ASSERT_GT(storm->radius, 3);
    ASSERT_LT(storm->radius, 6);

    owner->health->SetCurrentHealthValue(0);
    RunSeconds(1);
    EXPECT_EQ(HealthLost(*near) + HealthLost(*farther), 0) << "a fallen owner's storm is still";

    owner->health->SetCurrentHealthValue(100);
    RunSeconds(1.05f);
    const int struck = HealthLost(*near) + HealthLost(*farther);
    EXPECT_GE(struck, 30);
    EXPECT_LE(struck, 70) << "one foe at each attempt";
    EXPECT_EQ(HealthLost(*beyond), 0);

    const int nearBefore = HealthLost(*near), fartherBefore = HealthLost(*farther);
    storm->BoltDeluge();
    RunSeconds(0.35f);
    EXPECT_GE(HealthLost(*near) - nearBefore, 20);
    EXPECT_GE(HealthLost(*farther) - fartherBefore, 20);
    EXPECT_EQ(HealthLost(*beyond), 0);
    RunSeconds(1.5f);
    EXPECT_FALSE(storm->strikeAllTargets);
    EXPECT_FLOAT_EQ(storm->strikeDelay, 0.2f);
}

// A laser beam warns, blasts once along its line and is gone a quarter of a second later; taken back before its blast
// it is gone at once, and a blasted one finishes.
TEST_F(LightningWeaving, ALaserBeamBlastsOnceAndAResetOnlyTakesBackAnUnblastedOne) {
    const Ref<Entity> onLine = SpawnEnemy({0, 5}), offLine = SpawnEnemy({3, 5});
    auto beam = Spawning::MakeCopy<LaserBeam>(LaserBeam::Template(), nullptr, {});
    beam->attack->SetAttackInfo("Blue", "Hit10");
    beam->AutoBlast(0.3f);
    RunSeconds(0.2f);
    EXPECT_EQ(HealthLost(*onLine), 0) << "a warning strikes nothing";
    RunSeconds(0.15f);
    EXPECT_TRUE(beam->blastCalled);
    beam->Blast();
    beam->Reset();
    EXPECT_TRUE(beam) << "a blasted beam finishes";
    EXPECT_TRUE(RunUntil([&] { return !beam; }, 0.3f));
    EXPECT_EQ(HealthLost(*onLine), 10);
    EXPECT_EQ(HealthLost(*offLine), 0);

    beam = Spawning::MakeCopy<LaserBeam>(LaserBeam::Template(), nullptr, {});
    RunFrames(1);
    beam->Reset();
    RunFrames(1);
    EXPECT_FALSE(beam);
}

class LaserTest : public LightningWeaving {
protected:
    void SetUp() override {
        laser = Spawning::MakeCopy<Laser>(Laser::Template(), nullptr, {});
        laser->skillCategory = "Blue";
        laser->skillID = "Hit10";
        laser->lockOn = false;
        laser->turnSpeed = 40;
        RunFrames(1);
    }
    Vec2 Aim() const { return laser->targetLine0->aimVector; }

    Ref<Laser> laser;
};

// Without a charge the laser fires at once; with one, the telegraph lines pass through bodies while they warn and
// stop at them again when the beam fires.
TEST_F(LaserTest, FiresAtOnceWithoutAChargeAndTheTelegraphPassesThroughBodies) {
    laser->chargeTime = 0;
    laser->Activate(Vec3(10, 0, 0));
    EXPECT_EQ(laser->StateName(), "Shoot");
    laser->Deactivate();
    EXPECT_EQ(laser->StateName(), "Inactive");

    laser->chargeTime = 0.3f;
    laser->targetLineIgnoresEntities = true;
    const LayerMask stopping = laser->initialCollisionMask;
    EXPECT_TRUE(stopping.Has(Layer("Player")));
    laser->Activate(Vec3(10, 0, 0));
    EXPECT_EQ(laser->StateName(), "Charge");
    EXPECT_EQ(laser->targetLine0->collisionLayerMask, ChaosCollisions::layerUpperWall);
    ASSERT_TRUE(RunUntil([&] { return laser->StateName() == "Shoot"; }, 0.5f));
    EXPECT_EQ(laser->targetLine2->collisionLayerMask, stopping);
}

// A beam holds still for a target less than two degrees to its clockwise side, and turns at its speed towards one on
// the other side; its box is never shorter than its least length.
TEST_F(LaserTest, TurnsAtItsSpeedOutsideTwoDegreesAndKeepsItsBoxLongEnough) {
    laser->chargeTime = 0;
    laser->timeTilMaxRange = 0;
    laser->Activate(Vec3(10, 0, 0));
    RunFrames(2);
    ASSERT_NEAR(Aim().x, 1, 1e-4f);
    const Vec2 slightlyClockwise = Vec2(10, 0).Rotated(-1.5f);
    laser->targetVector = Vec3(slightlyClockwise, 0);
    RunFrames(10);
    EXPECT_NEAR(Aim().y, 0, 1e-4f);

    laser->targetVector = Vec3(Vec2(10, 0).Rotated(60), 0);
    RunSeconds(0.5f);
    EXPECT_NEAR(Aim().Angle(), 0.5f * 40, 1.5f);

    laser->attackOriginOffset = laser->maxRange * 0.6f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(laser->attackCollider->Size().x, laser->minAttackLen);
}

// A foe standing in the beam is struck once per hit interval, by a box that is off for a step between intervals; one
// beside the beam is not struck.
TEST_F(LaserTest, StrikesAFoeInTheBeamOncePerHitInterval) {
    const Ref<Entity> inBeam = SpawnEnemy({6, 0}), beside = SpawnEnemy({6, 4});
    laser->chargeTime = 0;
    laser->timeTilMaxRange = 0;
    laser->passThroughTargets = true;
    laser->SetPassThroughTargets(true);
    laser->hitCooldownTime = 0.1f;
    laser->Activate(Vec3(10, 0, 0));
    RunSeconds(1);
    laser->Deactivate();
    EXPECT_GE(HealthLost(*inBeam), 80);
    EXPECT_LE(HealthLost(*inBeam), 110);
    EXPECT_EQ(HealthLost(*beside), 0);
    RunSeconds(0.5f);
    const int after = HealthLost(*inBeam);
    RunSeconds(0.5f);
    EXPECT_EQ(HealthLost(*inBeam), after) << "an idle laser strikes nothing";
}

// The mark stacks to three: a fourth hit stays at three, yet strikes with the fourth level and keeps the mark. Left
// alone at two, it falls to one after three and a half seconds and is gone after seven.
TEST_F(LightningWeaving, AMobiusMarkStacksToThreeAndFallsAwayWhenLeftAlone) {
    LoadSkills(R"({"ID": ["Mark"], "damage": [1, 2, 3, 4], "criticalHitChance": [0], "elementType": ["Fire"],
                   "targetNames": ["EnemyHurtBox"]})",
               "Red");
    const Ref<Entity> foe = SpawnEnemy({0, 0});
    auto marker = Spawning::MakeCopy<MobiusIgnitionMarker>(MobiusIgnitionMarker::Template(), nullptr, {});
    marker->attack->SetAttackInfo("Red", "Mark");
    marker->targetEntity = foe;
    RunFrames(1);
    for (const auto& [level, damage] : std::array<std::pair<int, int>, 4>{{{1, 2}, {2, 3}, {3, 4}, {3, 4}}}) {
        const int before = HealthLost(*foe);
        marker->TargetHit();
        EXPECT_EQ(marker->MarkerLevel(), level);
        EXPECT_EQ(HealthLost(*foe) - before, damage);
    }
    int orbs = 0;
    for (const auto& slot : marker->orbitalMoveArray) orbs += slot && slot->Object().IsActiveSelf();
    EXPECT_EQ(orbs, 3);

    marker->SetMarkerLevel(2);
    marker->durationStopwatch.SetIsRunning(true);
    RunSeconds(3.6f);
    EXPECT_EQ(marker->MarkerLevel(), 1);
    RunSeconds(3.6f);
    EXPECT_FALSE(marker);
}

}  // namespace
