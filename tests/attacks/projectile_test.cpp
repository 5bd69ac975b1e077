/*
 * Fires projectiles of many kinds along measured paths and checks how they fly, strike, clash,
 * turn back, change sides and clean up after themselves. Most tests launch through Shoot, whose
 * fixed speed and flight time turn distances into moments: a thing 3 units away is met after about
 * 0.3 seconds. They then run the scene for a chosen time and read the health lost, or whether the
 * reference to the shot has become empty, which is how a shot's end shows. Timer tests compare a
 * count of live timers before and after.
 */
#include "attacks/projectiles/projectile.h"

#include <functional>

#include "areaeffects/fire/flak_field.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "attacks/projectiles/fire/fire_boomerang.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/spawning.h"
#include "core/timers/timer_census.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/status/status_visuals.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Targets, walls and shields are placed by each test; the fixture supplies the shots and the
// shields with a side.
class ProjectileTest : public AttackTest {
protected:
    // The damage picks the skill by name, 20 giving Hit20, so a skill of that name must exist.
    // Speed and flight time are set last, over whatever the template gave: at 10 units a second
    // for 1 second a shot covers 10 units, and the timings in the tests rest on that.
    template <class Kind = Projectile>
    static Ref<Kind> Shoot(Vec2 from, Vec2 direction, int damage = 20, std::string_view side = "Red",
                           const Template* source = Template::Find("Projectiles/BaseArrow")) {
        const auto shot = Projectile::CreateProjectile<Kind>(nullptr, source, from);
        shot->attackBox->SetAttackInfo(side, Format("Hit{}", damage));
        shot->Aim(direction);
        shot->moveSpeed = 10;
        shot->flyTime = 1;
        return shot;
    }

    // Puts the negating component on a plain attack circle. Its side defaults to the opposite of
    // Shoot's, so the two are hostile unless a test says otherwise.
    static Ref<NegateProjectiles> AddShield(Vec2 position, std::string side = "Blue") {
        const auto shield = Spawning::MakeCopy(Attack::CircleTemplate(), nullptr, position)->Add<NegateProjectiles>();
        shield->skillCategory = std::move(side);
        return shield;
    }
};

// A spent shot's trail fades out where it was left; once its last particle has died it is gone, unless its object
// shows something else, which stays for the whole delay.
TEST_F(ProjectileTest, ATrailLeftToFadeGoesWithItsLastParticleUnlessItShowsMore) {
    const auto trailWith = [](bool lit) {
        const auto system = SceneObject::Create("Trail")->Add<ParticleSystem>();
        // At 40 a second, each living 0.3 seconds, about 12 particles are alive once the trail has
        // run for half a second.
        system->rate = 40;
        system->lifetime = 0.3f;
        if (lit) system->Object().Add<Light>();
        return system;
    };
    const Ref<ParticleSystem> plain = trailWith(false), lit = trailWith(true);
    RunSeconds(0.5f);
    ASSERT_GT(plain->ParticleCount(), 0);
    LeaveToFade(plain, 1), LeaveToFade(lit, 1);
    // The checks fall at 0.2, 0.4 and 1.1 seconds after the trails are left: before the 0.3 second
    // particles have died, after they have, and past the full delay of 1.
    RunSeconds(0.2f);
    ASSERT_TRUE(plain) << "it goes only once its particles have died";
    EXPECT_GT(plain->ParticleCount(), 0);
    RunSeconds(0.2f);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(lit);
    RunSeconds(0.7f);
    EXPECT_FALSE(lit);
}

TEST_F(ProjectileTest, AppearsOnceTurnedAndFliesForTheTimeThatItsCreatorSet) {
    const auto shot = Shoot({}, Vec2::Right);
    EXPECT_FALSE(shot->projectileSpriteRenderer->Enabled());
    // At speed 10 this gives 9 units, and a further 0.15 seconds passes the flight time of 1.
    RunSeconds(0.9f);
    EXPECT_TRUE(shot->projectileSpriteRenderer->Enabled());
    EXPECT_NEAR_VEC2(shot->Object().Up(), Vec2::Right, 0.001f);
    EXPECT_NEAR(shot->Position().x, 9, 0.2f);
    RunSeconds(0.15f);
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, EndsAtItsFirstTargetUnlessItPierces) {
    const auto near = SpawnEnemy({3, 0}), far = SpawnEnemy({6, 0});
    Shoot({}, Vec2::Right);
    // Running past the flight time of 1 second makes sure the first shot is gone before the second
    // is fired.
    RunSeconds(1.1f);
    EXPECT_EQ(HealthLost(*near), 20);
    EXPECT_EQ(HealthLost(*far), 0);

    Shoot({}, Vec2::Right)->disableOnHit = false;
    RunSeconds(1.1f);
    // The near foe carries 20 from the first shot and 20 from the piercing one, so the totals are
    // 40 and 20.
    EXPECT_EQ(HealthLost(*near), 40);
    EXPECT_EQ(HealthLost(*far), 20);
}

TEST_F(ProjectileTest, AWallEndsItOnceAndAKeptShotFliesAgain) {
    // The two walls all but coincide, so the shot meets both at nearly the same moment, and the
    // handler must still run once.
    AddWall({3, 0});
    AddWall({3, 0.05f});
    const auto shot = Shoot({}, Vec2::Right);
    // With this off the spent shot is switched off instead of destroyed, which lets the test use
    // it again below.
    shot->destroyOnDisable = false;
    int wallHits = 0;
    shot->wallCollisionEvents.Add(shot.Get(), [&] { ++wallHits; });
    RunSeconds(0.5f);
    EXPECT_FALSE(shot->Object().IsActive());
    EXPECT_EQ(wallHits, 1);

    shot->SetPosition({});
    shot->Object().SetActive(true);
    shot->Aim(Vec2::Right);
    // The wall at 3 is reached after 0.3 seconds, within the 0.5 for which walls are ignored, so
    // after 0.6 seconds the shot is near 6.
    shot->SetTimedIgnoreWalls(0.5f);
    RunSeconds(0.6f);
    EXPECT_GT(shot->Position().x, 5);
}

TEST_F(ProjectileTest, ABoomerangStrikesBothWaysAndEndsAtItsThrower) {
    const auto enemy = SpawnEnemy({4.5f, 0});
    const auto shot = Shoot({}, Vec2::Right);
    shot->parentObject = SceneObject::Create("Thrower");
    shot->boomerang = true;
    shot->disableOnHit = false;
    // It turns at about 4.5 units, right where the enemy stands. One strike out and one back make
    // 40, and the whole trip takes about 0.9 seconds.
    shot->flyTime = 0.45f;
    Vec2 last;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Noted before the end is tested, so that the last place it was seen alive is kept for
            // the check on the thrower.
            if (shot) last = shot->Position();
            return !shot;
        },
        1.2f));
    EXPECT_LT(last.Length(), 0.8f);
    EXPECT_EQ(HealthLost(*enemy), 40);
}

// At the turn it times its flight home afresh; the timers of the way out must not run on beside the new ones.
TEST_F(ProjectileTest, AFireBoomerangTurningForHomeLeavesNoTimerOfItsWayOutRunning) {
    const Ref<SceneObject> thrower = SceneObject::Create("Thrower");
    const auto boomerang = Projectile::CreateProjectile<FireBoomerang>(nullptr, FireBoomerang::Template(), {});
    boomerang->attackBox->SetAttackInfo("Red", "Hit10");
    boomerang->parentObject = boomerang->parentTrans = thrower;
    boomerang->moveVector = Vec2::Up;
    boomerang->targetLocation = {6, 0};
    int beforeTurn = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (boomerang->boomerangReturning) return true;
        // Overwritten at each poll until the turn, so it ends up as the count from the last poll
        // of the way out.
        beforeTurn = TimerCensus::Live();
        return false;
    }));
    // An equal count means that each timer started for the way home took the place of one from the
    // way out.
    EXPECT_EQ(TimerCensus::Live(), beforeTurn);
    ASSERT_TRUE(RunUntil([&] { return !boomerang; }));
    EXPECT_EQ(TimerCensus::Live(), beforeTurn - 2) << "its flight and life timers went with it";
}

// Spun in the hand it holds its growth's stopwatch paused; dropped before it is loosed, it must let go of it, or the
// timer service keeps it for minutes.
TEST_F(ProjectileTest, ABolasDroppedFromTheHandLeavesNoTimerBehind) {
    // The count covers all live timers and not just this shot's, so it has to be compared with one
    // taken before the shot exists.
    const int before = TimerCensus::Live();
    const auto bolas =
        Projectile::CreateProjectile<PoisonBolasProjectile>(nullptr, PoisonBolasProjectile::Template(), {});
    bolas->attackBox->SetAttackInfo("Red", "Hit10");
    RunFrames(2);
    bolas->ResetProjectile();
    ASSERT_TRUE(RunUntil([&] { return !bolas; }));
    // Three seconds is far less than the minutes a forgotten stopwatch would be kept, so a
    // leftover would still be counted.
    RunSeconds(3);
    EXPECT_EQ(TimerCensus::Live(), before);
}

// A shot's cloud, kept once it has begun to clear while its fumes live out their lives, is lent to the next shot fuming
// as a new one, skulls and all, whatever the first did to it; the first shot's hold on it reads as gone.
TEST_F(ProjectileTest, AClearedPoisonCloudIsLentAgainAsNewAndLetGoByItsFirstShot) {
    const auto shot = SceneObject::Create("Shot");
    const Ref<PoisonEffect> cloud = PoisonEffect::Take(nullptr, {});
    ASSERT_TRUE(cloud);
    cloud->followTrans = shot;
    cloud->worldSpaceSkulls = true;
    // Taken beside the plain reference on purpose: the cloud object stays alive when it is put
    // away, so the plain reference goes on reading as valid while the hold must not.
    const CloudHold firstHold = cloud;
    RunFrames(2);
    // The checks below rely on the order found here: the first two emitters are the fumes and the
    // third is the skulls.
    const auto emitters = cloud->GetAllInChildren<ParticleSystem>();
    ASSERT_EQ(emitters.size(), 3u);
    std::vector<float> rates;
    // The rates are saved before the cloud is altered, to be compared once it is lent again.
    for (const auto& emitter : emitters) rates.push_back(emitter->rate);
    cloud->DisableSkullEmitter();
    cloud->ThickenFumes();
    RunFrames(60);
    EXPECT_FALSE(emitters[2]->Object().IsActive()) << "its spent skulls are put away";
    // The cloud follows this object, and losing it is what makes the cloud clear.
    shot->Destroy();
    RunFrames(3);
    EXPECT_FALSE(firstHold) << "given back as soon as it clears";
    EXPECT_GT(emitters[0]->ParticleCount() + emitters[1]->ParticleCount(), 0) << "its fumes live on in the world";
    RunSeconds(2);
    EXPECT_TRUE(cloud->Object().SurvivesLoads()) << "kept out of the scene";

    const Ref<PoisonEffect> again = PoisonEffect::Take(nullptr, {3, 0});
    ASSERT_EQ(again.Get(), cloud.Get());
    EXPECT_FALSE(again->Object().SurvivesLoads());
    // The same object is in use again, yet the old hold must not come back to life with it, while
    // a hold taken now is good.
    EXPECT_FALSE(firstHold);
    EXPECT_TRUE(CloudHold(again));
    again->followTrans = SceneObject::Create("NextShot");
    RunFrames(30);
    // Each emitter has to be active, at its first rate and emitting, the skulls included, though
    // they were switched off during the first loan.
    for (size_t i = 0; i < emitters.size(); ++i) {
        SCOPED_TRACE(emitters[i]->Object().Name());
        EXPECT_TRUE(emitters[i]->Object().IsActive());
        EXPECT_EQ(emitters[i]->rate, rates[i]);
        EXPECT_TRUE(emitters[i]->IsEmitting());
        EXPECT_GT(emitters[i]->ParticleCount(), 0);
    }
}

// Shots that end their own way, fading out before they go, never pass through the common reset: their fly and life
// timers must go with them all the same, or each runs on unread for the ten seconds of a life.
TEST_F(ProjectileTest, AShotThatFadesOutLeavesNoTimerBehind) {
    for (const char* kind : {"Projectiles/MultiShotArrow", "Projectiles/AirDart", "Projectiles/ThunderOrbProjectile",
                             "Projectiles/ChaosSwordProjectile"}) {
        SCOPED_TRACE(kind);
        const int before = TimerCensus::Live();
        const auto shot = Shoot({}, Vec2::Right, 10, "Red", Template::Find(kind));
        // The shot gets two frames of flight before it is ended, so that it is ended as a shot
        // under way.
        RunFrames(2);
        shot->ResetProjectile();
        ASSERT_TRUE(RunUntil([&] { return !shot; }));
        // One second is well short of a life of ten, so a timer left running would still show in
        // the count.
        RunSeconds(1);
        EXPECT_EQ(TimerCensus::Live(), before);
    }
}

TEST_F(ProjectileTest, ARicochetVisitsEachVisibleTargetOnceUpToItsLimit) {
    // Each is 4 units from the one before. The enemy at 6 is nearer to the first, just 3 away, but
    // the wall at 4.5 hides it; the one at -5 is 4 from the third and is spared by the limit of 3.
    const Ref<Entity> inTurn[] = {SpawnEnemy({3, 0}), SpawnEnemy({3, 4}), SpawnEnemy({-1, 4})};
    const auto behindWall = SpawnEnemy({6, 0}), oneTooMany = SpawnEnemy({-5, 4});
    AddWall({4.5f, 0});
    const auto shot = Shoot({}, Vec2::Right);
    shot->ricochet = true;
    shot->ricochetAmount = 3;
    shot->disableOnHit = false;
    ASSERT_TRUE(RunUntil([&] { return !shot; }));
    for (const auto& enemy : inTurn) EXPECT_EQ(HealthLost(*enemy), 20);
    EXPECT_EQ(HealthLost(*behindWall) + HealthLost(*oneTooMany), 0);
}

TEST_F(ProjectileTest, AClashLeavesTheStrongerWithTheDifference) {
    struct Case {
        int left, right;
        bool leftAlwaysWins, rightAlwaysWins;
        std::string_view rightSide;
        int leftDeals;
        bool rightSurvives;
    };
    // 50 against 20 goes on with 30, but 30 against 25 ends both: a lead of 5 is not carried on. A
    // shot that always wins keeps its full damage, so 10 beats 50 and deals 10; when both always
    // win, both end. Shots of one side pass each other whole.
    const Case cases[] = {
        {50, 20, false, false, "Blue", 30, false}, {30, 25, false, false, "Blue", 0, false},
        {20, 50, false, false, "Blue", 0, true},   {10, 50, true, false, "Blue", 10, false},
        {50, 20, true, true, "Blue", 0, false},    {50, 20, false, false, "Red", 50, true},
    };
    float y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("{} against {} of {}", c.left, c.right, c.rightSide));
        // Each case has a row of its own, 5 units from the last, so that leftovers of one cannot
        // meet the next.
        y += 5;
        const auto target = SpawnEnemy({6, y});
        Shoot({0, y}, Vec2::Right, c.left)->alwaysWinCollision = c.leftAlwaysWins;
        const auto right = Shoot({4, y}, Vec2::Left, c.right, c.rightSide);
        right->alwaysWinCollision = c.rightAlwaysWins;
        // The shots, 4 apart and closing at 20 units a second, meet after 0.2 seconds, and the
        // target is reached after 0.6. Stopping at 0.8 keeps a surviving right shot within its
        // flight time of 1.
        RunSeconds(0.8f);
        EXPECT_EQ(HealthLost(*target), c.leftDeals);
        EXPECT_EQ(right != nullptr, c.rightSurvives);
    }
}

TEST_F(ProjectileTest, AShieldNegatesOnlyHostileShots) {
    const auto shield = AddShield({3, 0});
    int negated = 0;
    shield->negateEventHandlers.Add(shield.Get(), [&] { ++negated; });
    // Looks at 0.6 seconds, when a shot at 10 units a second would be well past the shield at 3.
    // The answer is stored before the further half second, which carries the shot past its flight
    // time so that it is gone before the next is fired.
    const auto passes = [](const Ref<Projectile>& shot) {
        RunSeconds(0.6f);
        const bool passed = shot;
        RunSeconds(0.5f);
        return passed;
    };
    EXPECT_FALSE(passes(Shoot({}, Vec2::Right)));
    EXPECT_EQ(negated, 1);
    EXPECT_TRUE(passes(Shoot({}, Vec2::Right, 20, "Blue")));

    auto shot = Shoot({}, Vec2::Right);
    shot->ignoreNegate = true;
    EXPECT_TRUE(passes(shot));

    // The shield now belongs to a player, while the shot is made to name enemies alone, so the two
    // are of different sides and the shot still passes.
    shield->skillCategory = "Player0";
    shot = Shoot({}, Vec2::Right);
    *shot->attackBox->atkInfo->targetNames = {"EnemyHurtBox"};
    EXPECT_TRUE(passes(shot)) << "it could not have hurt a player";

    shield->SetEnabled(false);
    EXPECT_TRUE(passes(Shoot({}, Vec2::Right)));
}

TEST_F(ProjectileTest, AReflectedShotChangesSidesAndStrikesItsShooter) {
    const auto shooter = SpawnEnemy({-1.5f, 0});
    const auto shield = AddShield({3, 0});
    shield->reflect = true;
    shield->damageModifier = 1.5f;
    const auto shot = Shoot({}, Vec2::Right);
    // The shot is made out to be the enemy's, and names allies as its targets. The enemy can be
    // hurt by it only if the reflection changes its targets as well as its side.
    shot->attackBox->parentObject = shot->parentObject = shooter->Object();
    *shot->attackBox->atkInfo->targetNames = {"AllyHurtBox"};
    RunSeconds(0.3f);
    EXPECT_EQ(shot->attackBox->atkInfo->skillCategory, "Blue");
    EXPECT_NEAR_VEC2(shot->Object().Up(), Vec2::Left, 0.001f);
    RunSeconds(0.5f);
    // 20 times the shield's modifier of 1.5.
    EXPECT_EQ(HealthLost(*shooter), 30);

    const auto stubborn = Shoot({}, Vec2::Right);
    stubborn->ignoreReflect = true;
    RunSeconds(0.3f);
    EXPECT_FALSE(stubborn) << "what cannot be reflected is negated";
}

// Shots of one side are kept out of touch with each other, and one that changes sides takes up where it stood: it
// does not clash with the old ally it flew beside all along, but does with the next one that meets it.
TEST_F(ProjectileTest, ShotsOfOneSideIgnoreEachOtherAndOneThatChangesSidesClashesOnlyWithThoseItMeetsAfresh) {
    // The two start 0.1 apart and fly at one speed, so they overlap the whole way.
    const auto turncoat = Shoot({}, Vec2::Right), ally = Shoot({0.1f, 0}, Vec2::Right);
    const auto listened = Shoot({0, 5}, Vec2::Right);
    // A negating component on the hit box listens to the same collisions, so this shot must stay
    // out of any group, which reads as 0.
    listened->attackBox->Object().Add<NegateProjectiles>()->skillCategory = "Red";
    RunSeconds(0.1f);
    const auto group = [](const Ref<Projectile>& shot) { return shot->attackBox->collider->Group(); };
    EXPECT_NE(group(turncoat), 0u);
    EXPECT_EQ(group(turncoat), group(ally));
    EXPECT_EQ(group(listened), 0u) << "another listener may care about its own side";

    // The side is written straight into the record, with no call to tell the shot; it has to
    // notice in flight.
    turncoat->attackBox->atkInfo->skillCategory = "Blue";
    RunSeconds(0.1f);
    EXPECT_NE(group(turncoat), group(ally));
    EXPECT_TRUE(turncoat && ally) << "they overlapped before it changed sides";

    // The rival is Red like the ally and passes it, but clashes with the turncoat, now Blue. Both
    // carry 20, so neither is left.
    const auto rival = Shoot({4, 0}, Vec2::Left);
    RunSeconds(0.3f);
    EXPECT_FALSE(turncoat);
    EXPECT_FALSE(rival);
    EXPECT_TRUE(ally);
}

// A flying shot keeps what its record says of its side, and follows each way in which the record can come to name
// other targets: aimed away from the enemy ahead, then back at it, it strikes.
TEST_F(ProjectileTest, AFlyingShotStrikesWhatItsRecordComesToNameHoweverItsTargetsChange) {
    using Targets = AttackInfo::TargetNames;
    // Each case gives one way for the enemy's hurt box to come among the targets of a shot in
    // flight. The last changes nothing and must cost the enemy nothing, which shows that the
    // strikes of the others come from the change.
    const struct {
        const char* how;
        std::function<void(Attack&)> aimBack;
    } cases[] = {
        {"its names given anew", [](Attack& a) { *a.atkInfo->targetNames = {"EnemyHurtBox"}; }},
        {"a name added", [](Attack& a) { a.atkInfo->targetNames->Add("EnemyHurtBox"); }},
        {"another list",
         [](Attack& a) { a.atkInfo->targetNames = Shared<Targets>::Make(std::vector<std::string>{"EnemyHurtBox"}); }},
        {"through a copy that shares the list", [](Attack& a) { a.atkInfo->Copy()->targetNames->Add("EnemyHurtBox"); }},
        {"another record", [](Attack& a) { a.SetAttackInfo("Red", "Hit20"); }},
        {"another record put in its place", [](Attack& a) { a.atkInfo = a.GetAtkInfoAtLevel(1); }},
        {"left as it was", nullptr},
    };
    for (const auto& c : cases) {
        const auto enemy = SpawnEnemy({3, 0});
        const auto shot = Shoot({}, Vec2::Right);
        *shot->attackBox->atkInfo->targetNames = {"AllyHurtBox"};
        // The shot flies for a few steps with the wrong target first, so that its side is already
        // settled, as the group shows, when the targets change. It is then about half a unit
        // along, with the enemy still ahead at 3.
        RunSeconds(0.05f);
        ASSERT_NE(shot->attackBox->collider->Group(), 0u);
        if (c.aimBack) c.aimBack(*shot->attackBox);
        RunSeconds(0.5f);
        EXPECT_EQ(HealthLost(*enemy), c.aimBack ? 20 : 0) << c.how;
        enemy->Object().Destroy();
        // A shot that struck is gone already; the one left as it was flies on and would reach into
        // the next test of the loop.
        if (shot) shot->Object().Destroy();
        RunSeconds(0.05f);
    }
}

// A flying shot tells its colliders its side again once anything else has told them otherwise, however long its side
// has stood.
TEST_F(ProjectileTest, AShotTellsItsCollidersItsSideAgainOnceTheyAreToldOtherwise) {
    const auto shot = Shoot({}, Vec2::Right);
    RunSeconds(0.1f);
    Collider& hitBox = *shot->attackBox->collider;
    const uint32_t side = hitBox.Group();
    ASSERT_NE(side, 0u);
    // The two colliders are given different wrong groups, none and another one, and both must be
    // put right within 0.05 seconds.
    hitBox.SetGroup(0);
    shot->wallCollider->SetGroup(side + 1);
    RunSeconds(0.05f);
    EXPECT_EQ(hitBox.Group(), side);
    EXPECT_EQ(shot->wallCollider->Group(), side);
}

// A flying shot whose body is taken from it while its side stands finds it gone at its next step, as any step that goes
// through a dead reference does, and steers nothing.
TEST_F(ProjectileTest, AFlyingShotWhoseBodyIsTakenFindsItGoneAtItsNextStep) {
    const auto shot = Shoot({}, Vec2::Right);
    RunSeconds(0.1f);
    // Announced before the step that raises it. The text names BaseArrow because that is the
    // template Shoot uses by default.
    ExpectError("Projectile::FixedUpdate on BaseArrow: used an empty or dead Ref<Body>");
    shot->rigidbody2D->DestroyComponentNow();
    RunSeconds(0.05f);
}

// A listener that comes below a flying shot, on its hit box or its wall collider, takes it out of its side's group.
TEST_F(ProjectileTest, AListenerThatComesLaterBelowAShotTakesItOutOfItsSidesGroup) {
    const auto group = [](const Ref<Projectile>& shot) { return shot->attackBox->collider->Group(); };
    for (const bool onTheWallCollider : {false, true}) {
        const auto shot = Shoot({}, Vec2::Right);
        RunSeconds(0.1f);
        ASSERT_NE(group(shot), 0u);
        SceneObject& below = onTheWallCollider ? shot->wallCollider->Object() : shot->attackBox->Object();
        // The listener is of the shot's own side, so it does not negate the shot, and what changes
        // is the grouping. Both colliders must leave the group, whichever of them the listener was
        // put on.
        below.Add<NegateProjectiles>()->skillCategory = "Red";
        RunSeconds(0.05f);
        EXPECT_EQ(group(shot), 0u) << (onTheWallCollider ? "on the wall collider" : "on the hit box");
        EXPECT_EQ(shot->wallCollider->Group(), 0u);
    }
}

TEST_F(ProjectileTest, AShieldRollsItsChanceOnceForEachShot) {
    const auto shield = AddShield({2, 0});
    shield->reflect = true;
    // Of 200 shots about 60 should turn back, and the bounds of 40 and 80 allow about three
    // standard deviations either way. A second roll for each would raise the chance to 1 - 0.7 *
    // 0.7 = 0.51, about 102 shots, and fail.
    shield->reflectChance = 0.3f;
    std::vector<Ref<Projectile>> shots;
    for (int i = 0; i < 200; ++i) shots.push_back(Shoot({}, Vec2::Right));
    RunSeconds(0.4f);
    // Every shot is read here, so the time run must stay below the flight time of 1 second, or
    // some references would be empty.
    const auto reflected = std::ranges::count_if(shots, [](const auto& shot) { return shot->moveVector.x < 0; });
    EXPECT_GT(reflected, 40);
    EXPECT_LT(reflected, 80);
}

TEST_F(ProjectileTest, AFireballsBlastReachesBystandersAndGrowsOnlyOnce) {
    // The second foe stands 1.9 to the side of the path, about 2 units from the first, to be
    // reached by the blast and not by the ball.
    const auto struck = SpawnEnemy({3, 0}), beside = SpawnEnemy({2.5f, 1.9f});
    const auto ball = Shoot<Fireball>({}, Vec2::Right, 20, "Red", Fireball::Template());
    ball->isEmpowered = true;
    ASSERT_TRUE(RunUntil([&] { return ball->impactPlayed; }));
    RunSeconds(0.2f);
    // Read 0.2 seconds after the impact, when a second growth would have taken the scale past 1.5;
    // the 20 lost by each foe likewise rules out a second strike.
    EXPECT_EQ(ball->Object().LocalScale(), Vec2(1.5f, 1.5f));
    EXPECT_EQ(HealthLost(*struck), 20);
    EXPECT_EQ(HealthLost(*beside), 20);
    EXPECT_TRUE(RunUntil([&] { return !ball; }, 0.3f));
}

TEST_F(ProjectileTest, AFlakShellAtAWallLeavesOneFieldThatAimsAtFeet) {
    AddWall({3, 0});
    Shoot({}, Vec2::Right, 20, "Red", FlakFieldProjectile::Template());
    // The wall at 3 is met after about 0.3 seconds, so the field is looked for shortly after the
    // shell has ended.
    RunSeconds(0.4f);
    const auto fields = Scenes::FindComponents<FlakField>();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_TRUE(Contains(*fields[0]->attack->atkInfo->targetNames, GameNumbers::enemyFCStr));
}

TEST_F(ProjectileTest, AShurikenCurvesTowardsItsTargetForALimitedTime) {
    const auto star = Shoot<Shuriken>({}, Vec2::Right, 20, "Red", Shuriken::Template());
    star->flyTime = 2;
    star->targetTrans = SceneObject::Create("Target");
    // So far off that the direction to it stays almost straight up wherever the star has got to.
    star->targetTrans->SetPosition(Vec2(0, 100));
    RunSeconds(0.8f);
    const Vec2 heading = star->moveVector;
    EXPECT_GT(heading.y, 0.9f);
    // The target jumps to the opposite side after the star's turning time has run out. The heading
    // must then be exactly the same, since any steering left would bend it downwards.
    star->targetTrans->SetPosition(Vec2(0, -100));
    RunSeconds(0.5f);
    EXPECT_EQ(star->moveVector, heading);
    EXPECT_FLOAT_EQ(star->moveSpeed, 10);
}

// Stars that fly together spin each at its own rate, step by step.
TEST_F(ProjectileTest, StarsSpinEachAtItsOwnRate) {
    const auto fast = Shoot<Shuriken>({}, Vec2::Right, 20, "Red", Shuriken::Template());
    const auto slow = Shoot<Shuriken>({0, 3}, Vec2::Right, 20, "Red", Shuriken::Template());
    // Half a turn a second for half a second is about 90 degrees, and the slow star's quarter of
    // that about 22.5. The check compares the two with each other, so the exact number of steps
    // does not matter.
    fast->rotationsPerSecond = 0.5f;
    slow->rotationsPerSecond = 0.125f;
    RunSeconds(0.5f);
    const float turned = fast->projectileSprite->LocalRotation().Angle();
    EXPECT_GT(turned, 45);
    EXPECT_NEAR(slow->projectileSprite->LocalRotation().Angle(), turned / 4, 0.5f);
}

TEST_F(ProjectileTest, AnIceShardWaitsHeldUntilLoosedAndCanBeTakenBackToFlyAgain) {
    const auto enemy = SpawnEnemy({4, 0});
    // Made without Shoot, which would aim it and set its flight time; a held shard is to wait with
    // neither.
    const auto shard = Projectile::CreateProjectile<IceShard>(nullptr, IceShard::Template(), {});
    shard->attackBox->SetAttackInfo("Red", "Hit10");
    shard->destroyOnDisable = false;
    RunSeconds(2);
    ASSERT_TRUE(shard->Object().IsActive()) << "a held shard outlasts its flight time";
    EXPECT_TRUE(shard->ignoreNegate);

    shard->PointIceShard(Vec3(Vec2::Right, 0), true);
    // The flash is still going after 0.1 seconds and the shard has turned by 0.25, which brackets
    // the length of the flash.
    RunSeconds(0.1f);
    EXPECT_FALSE(shard->flashDone) << "it flashes first";
    RunSeconds(0.15f);
    EXPECT_NEAR_VEC2(shard->Object().Up(), Vec2::Right, 0.01f);
    // At 20 units a second the enemy at 4 is reached in 0.2 seconds, within the 0.3 that are run.
    shard->moveSpeed = 20;
    shard->ReleaseIceShard(Vec2::Right);
    EXPECT_FALSE(shard->ignoreNegate);
    RunSeconds(0.3f);
    EXPECT_EQ(HealthLost(*enemy), 10);
    EXPECT_FALSE(shard->Object().IsActive());

    // Works on the shard that destroyOnDisable kept: it is active, held and proof against negation
    // again, as before its first flight.
    shard->RecycleProjectile();
    EXPECT_TRUE(shard->Object().IsActive());
    EXPECT_FALSE(shard->released);
    EXPECT_TRUE(shard->ignoreNegate);
    shard->PointIceShard(Vec3(Vec2::Up, 0), true);
    // One frame is enough now, where the first pointing had to wait for the flash.
    RunFrames(1);
    EXPECT_NEAR_VEC2(shard->Object().Up(), Vec2::Up, 0.01f) << "no second flash";
}

}  // namespace
