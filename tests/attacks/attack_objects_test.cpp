/*
 * Checks the objects that carry attacks: projectiles, thrown items, melee swings and the aiming
 * line. The first test goes through every projectile template in the folder, does for each kind
 * what its holder would do to set it off, and demands that it hurts its enemy and then disappears.
 * The other tests take one object each and compare its positions, landings, damage or range with
 * figures that follow from where the walls and enemies were placed. No object acts until frames
 * are run, so settings made straight after a copy count from its first frame.
 */
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/air/air_sentry.h"
#include "attacks/projectiles/air/air_spinner.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/air/wind_ball.h"
#include "attacks/projectiles/air/wind_lance.h"
#include "attacks/projectiles/chaos/chaos_weapon.h"
#include "attacks/projectiles/chaos/mortal_coil_projectile.h"
#include "attacks/projectiles/earth/earth_shot.h"
#include "attacks/projectiles/earth/exploding_boulder.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "attacks/projectiles/earth/vine_seed.h"
#include "attacks/projectiles/fire/fire_boomerang.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/lightning/ball_lightning.h"
#include "attacks/projectiles/lightning/shock_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/water_arc.h"
#include "attacks/projectiles/water/water_ball.h"
#include "attacks/projectiles/water/water_barrage.h"
#include "attacks/target_line.h"
#include "attacks/thrown/thrown_coffin_block.h"
#include "attacks/thrown/thrown_fire.h"
#include "attacks/thrown/thrown_item.h"
#include "core/assets/asset_lookup.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "engine/assets/assets.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

class Template;

namespace {

using AttackObjectTest = AttackTest;

// New projectiles join this test by being in the folder.
TEST_F(AttackObjectTest, EveryProjectileStrikesWhatItIsAimedAtAndLeavesNothingBehind) {
    int kinds = 0;
    for (const std::string& path : Assets::List("Templates/Projectiles/")) {
        SCOPED_TRACE(path);
        const Template* source = AssetLookup::Get("Assets/" + path);
        ASSERT_TRUE(source);
        // Counting up here gives each kind a row of its own, ten units from the last, because the
        // enemies of earlier rounds stay in the scene. The same count later proves that the folder
        // was not empty.
        const Vec2 muzzle(0, 10.0f * static_cast<float>(++kinds));
        const auto enemy = SpawnEnemy(muzzle + Vec2(4, 0));
        const auto shot = Projectile::CreateProjectile(nullptr, source, muzzle);
        shot->attackBox->SetAttackInfo("Red", "Hit10");
        shot->Aim(Vec2::Right);
        // As gives an empty reference for any other kind, so each of these steps touches only the
        // projectiles that need it. A kind that waits to be released or given a target needs such
        // a step, or it may never strike or go.
        if (const auto steering = shot.As<FireBoomerang>()) steering->targetLocation = enemy->Position();
        if (const auto held = shot.As<IceShard>()) held->ReleaseIceShard(Vec2::Right);
        if (const auto wing = shot.As<FrostWingProjectile>()) wing->Release();
        if (const auto lance = shot.As<WindLance>()) lance->Activate();
        if (const auto arrow = shot.As<MultiShotArrow>()) arrow->SpeedUp();
        if (const auto spear = shot.As<ShockSpear>()) {
            RunFrames(1);  // it starts in the hand, harmless
            // Checked again because a frame has run since the cast, and the spear could have gone
            // in it.
            if (spear) spear->SetMode("Flying");
        }
        if (const auto ball = shot.As<WaterBallProjectile>()) ball->released = true;
        if (const auto ball = shot.As<BallLightning>()) ball->released = true;
        if (const auto ball = shot.As<WindBall>()) ball->released = true;
        if (const auto arrow = shot.As<ChargedArrow>()) arrow->released = true;
        if (const auto sentry = shot.As<AirSentry>()) sentry->Init({}, "Red", "Hit10", 3);
        if (const auto boulder = shot.As<ExplodingBoulder>()) boulder->released = true;
        if (const auto arc = shot.As<WaterArcProjectile>()) arc->targetVector = Vec2::Right;
        if (const auto rock = shot.As<EarthShot>()) {
            rock->targetVector = Vec2::Right;
            rock->spawnOffset = {};  // It rises to the height of the aim, which is the enemy's feet here.
        }
        if (const auto ball = shot.As<PoisonBall>()) ball->attackBox->collider->SetEnabled(true);
        if (const auto bolas = shot.As<PoisonBolasProjectile>()) bolas->ReleaseBolas();
        if (const auto seed = shot.As<VinePullProjectile>()) {
            // It strikes only through the vines that it sprouts where it comes down: here half a unit past the foe.
            // Its whole flight ends at the edge of its reach, which a frame more of flight puts out of it.
            seed->vineSkillCat = "Red";
            seed->vineSkillID = "Hit10";
            // Time is distance over speed: at a speed of 9, for instance, 4.5 units take half a
            // second.
            seed->flyTime = 4.5f / seed->moveSpeed;
            seed->RefreshFlightTime(true);
        }
        if (const auto drop = shot.As<WaterBarrage>()) {
            drop->destroyOnDisable = true;  // as it is out of its holder's pool
            drop->Release(enemy->Position());
        }
        if (const auto weapon = shot.As<ChaosWeapon>()) {
            weapon->SetVars("Red", "Hit10", nullptr, 1, 6, 0);
            weapon->FireWeapon(muzzle, Vec2::Right);
        }
        if (const auto coil = shot.As<MortalCoilProjectile>()) coil->parentObject = enemy->Object();
        if (const auto spinner = shot.As<AirSpinner>()) {
            // It circles the enemy itself, half a unit out, instead of flying there from the
            // muzzle.
            spinner->parentTrans = enemy->Object();
            spinner->orbitRange = 0.5f;
        }
        EXPECT_TRUE(RunUntil([&] { return !shot; }));
        // A lower bound, as some kinds strike more than once.
        EXPECT_GE(HealthLost(*enemy), 10);
    }
    EXPECT_GT(kinds, 0);
    // Whatever the last projectiles left behind, such as bursts or trails, gets two seconds to end
    // before the scene is searched.
    RunSeconds(2);
    EXPECT_TRUE(Scenes::FindComponents<Attack>().empty());
    EXPECT_FALSE(Scenes::Find("Trail"));
}

TEST_F(AttackObjectTest, AThrowArcsToItsTargetAndLandsOnce) {
    const auto item = Spawning::MakeCopy<ThrownItem>("ThrownItems/ThrownItem");
    // The same item is thrown a second time below, so it has to survive its first landing.
    item->destroyAfterLanding = false;
    item->targetPosition = {8, 0};
    int landings = 0;
    item->onLandingEventHandlers.Add(item.Get(), [&] { ++landings; });
    RunSeconds(0.26f);
    EXPECT_NEAR(item->Position().x, 4, 0.4f);
    // The object itself moves along the ground while only its sprite rises, so x is half of 8 and
    // the height is read from the sprite's local position.
    EXPECT_NEAR(item->spriteTrans->LocalPosition().y, 1.5f, 0.02f);

    item->PauseThrow();
    // Far longer than the rest of the flight, so a throw that was not really paused would land
    // here.
    RunSeconds(1);
    EXPECT_EQ(landings, 0);
    item->ResumeThrow();
    RunSeconds(0.4f);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR_VEC2(item->Position(), Vec2(8, 0), 0.001f);
    EXPECT_EQ(item->spriteTrans->LocalPosition(), Vec2::Zero);

    // The throw aims far beyond this wall, and the item comes down at x 11, half a unit short of
    // the wall's centre, where the line cast meets its face.
    AddWall({11.5f, 0});
    item->useLineCastPosition = true;
    item->ThrowToTargetVector({20, 0});
    ASSERT_TRUE(RunUntil([&] { return landings == 2; }));
    EXPECT_NEAR(item->Position().x, 11, 0.05f);
}

// It strikes at each landing, and a wall ahead makes its hop the last.
TEST_F(AttackObjectTest, ACoffinBlockHopsOnUntilAWallStopsIt) {
    AddWall({9, 0}, {1, 10});
    const auto block = Spawning::MakeCopy<ThrownCoffinBlock>(ThrownCoffinBlock::Template(), nullptr, {});
    // Keeps the block from throwing itself before its direction, count and range are set; the
    // explicit throw below starts it.
    block->initiateOnStart = false;
    block->attack->SetAttackInfo("Red", "Hit10");
    block->jumpVector = Vec2::Right;
    // Ten hops of 2.5 would carry it far past the wall at 9, so the count cannot be what ends
    // them. The first throw lands at 1 and the next hop at 1 + 2.5 = 3.5, where the enemy stands
    // and is struck once.
    block->jumpCountMax = 10;
    block->jumpRange = 2.5f;
    block->ThrowToTargetVector({1, 0});
    const auto near = SpawnEnemy({3.5f, 0.3f});
    float farthest = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
            // Noted every frame, since the block no longer exists when the result is checked.
            if (block) farthest = std::max(farthest, block->Position().x);
            return !block;
        },
        12));
    EXPECT_GT(farthest, 7);
    EXPECT_LT(farthest, 9) << "it hops through the wall";
    EXPECT_EQ(HealthLost(*near), 10);
}

TEST_F(AttackObjectTest, AFlaskBurstsAtLevelOneAndBurnsBothWaysAtLevelTwo) {
    // The flask bursts at (5, 0). East is 1.6 units away and within the burst, clear is 2.2 away
    // and outside it. North and south, at 4.5, are too far for the burst and can be hurt only by
    // the fire that runs up and down.
    const auto north = SpawnEnemy({5, 4.5f}), south = SpawnEnemy({5, -4.5f}), east = SpawnEnemy({6.6f, 0}),
               clear = SpawnEnemy({7.2f, 0});
    const auto flask = Spawning::MakeCopy<ThrownFireTrail>(ThrownFireTrail::Template());
    flask->Initialize("Red", "Hit10", Vec2::Up, FacingDirection::Right);
    flask->targetPosition = {5, 0};
    RunSeconds(3);
    EXPECT_FALSE(flask);
    EXPECT_EQ(HealthLost(*east), 10);
    EXPECT_EQ(HealthLost(*clear), 0);
    EXPECT_GE(HealthLost(*north), 20);
    EXPECT_GE(HealthLost(*south), 20);
}

TEST_F(AttackObjectTest, ASwingStrikesWhatIsBeforeItAndEndsWithItsClip) {
    const auto ahead = SpawnEnemy({1.2f, 0}), behind = SpawnEnemy({-1.2f, 0});
    const auto swing = Spawning::MakeCopy<MeleeAttackObject>(SlicingBarrage::Template(), nullptr, {},
                                                             Geometry::GetRotationQuaternion(Vec2::Right));
    swing->attack->SetAttackInfo("Red", "Hit10");
    swing->IncrementAttackLevel();
    RunSeconds(0.1f);
    // Has to be read while the swing exists, which is why the quarter of a second is run in two
    // parts.
    EXPECT_TRUE(swing->collisionOccurred);
    RunSeconds(0.15f);
    EXPECT_FALSE(swing);
    EXPECT_EQ(HealthLost(*ahead), 20);
    EXPECT_EQ(HealthLost(*behind), 0);
}

TEST_F(AttackObjectTest, TheAimLineStopsAtTheFirstThingThatCounts) {
    const auto line = Spawning::MakeCopy<TargetLine>(TargetLine::Template());
    line->aimVector = Vec2::Right;
    line->IsVisible(true);
    // A frame has to pass after each change before the range shows it.
    const auto measured = [&] {
        RunFrames(1);
        return line->range;
    };
    EXPECT_EQ(measured(), 20);
    EXPECT_FALSE(line->collisionOccurred);

    // The wall covers x 8 to 9 and y 0.1 to 1.1, so the middle of the line, at y 0, misses it by
    // 0.1. Only the check along the line's sides meets it, and without that check the range is 20
    // again.
    AddWall({8.5f, 0.6f}, {1, 1});
    EXPECT_NEAR(measured(), 8, 0.02f) << "its edge grazes the corner";
    line->skipSideCheck = true;
    EXPECT_EQ(measured(), 20);

    // The nearer enemy lets attacks pass, so the line must go on to the second one and stop at
    // about 5, which is 0.4 short of its centre.
    SpawnEnemy({3.4f, 0})->health->passThroughAttack = true;
    SpawnEnemy({5.4f, 0});
    const std::vector<std::string> names{"EnemyHurtBox"};
    line->SetCollisionLayerMask("", false, true, &names);
    EXPECT_NEAR(measured(), 5, 0.02f);
    // A floor under the result: the hit at 5 is still there, but the range does not go below 6.
    line->minRange = 6;
    EXPECT_EQ(measured(), 6);
}

}  // namespace
