/*
 * Bowls a fire bounce along the x axis and checks how many times it lands and where it ends: after
 * its last hop, at a foe, over a pit or at a wall. Bowl stores the shot and a fresh landing count
 * in the fixture, and EndOfItsRun follows that stored shot, so each run has to begin with Bowl.
 */
#include "attacks/projectiles/fire/fire_bounce.h"

#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

// A fire bounce bowled to the right from the origin, which hops 4 units at a time.
class FireBounceTest : public AttackTest {
protected:
    Ref<FireBounce> Bowl(bool empowered = false, Vec2 from = {}) {
        bounce = Projectile::CreateProjectile<FireBounce>(nullptr, FireBounce::Template(), from);
        bounce->attackBox->SetAttackInfo("Red", "Hit20");
        bounce->moveVector = Vec2::Right;
        bounce->isEmpowered = empowered;
        landings = 0;
        RunFrames(1);
        bounce->throwScript->onLandingEventHandlers.Add(bounce.Get(), [this] { ++landings; });
        return bounce;
    }

    // Runs until it has ended, and says where.
    Vec2 EndOfItsRun() {
        // An emptied reference counts as ended, and the last position noted before that is
        // returned.
        Vec2 last;
        EXPECT_TRUE(RunUntil([&] { return bounce ? (last = bounce->Position(), bounce->IsSpent()) : true; }, 5));
        return last;
    }

    Ref<FireBounce> bounce;
    int landings = 0;
};

TEST_F(FireBounceTest, HopsFourTimesAlongItsAimAndEndsAtTheFourthLanding) {
    Bowl();
    EXPECT_GT(bounce->projectileSprite->LocalPosition().y, 0.9f);  // It leaves from the hand.
    // Four hops of 4 units end at 16.
    EXPECT_NEAR(EndOfItsRun().x, 16, 0.3f);
    EXPECT_EQ(landings, 4);
}

TEST_F(FireBounceTest, AFoeEndsItUnlessItIsEmpowered) {
    struct Case {
        bool empowered;
        int farFoeLoses;
        float endsAt;
    };
    // A plain one ends by the foe at 6 and leaves the one at 10 unhurt; an empowered one costs
    // both 20 and still reaches 16.
    for (const Case c : {Case{false, 0, 6}, Case{true, 20, 16}}) {
        SCOPED_TRACE(c.empowered);
        const auto nearFoe = SpawnEnemy({6, 0.35f}), farFoe = SpawnEnemy({10, 0.35f});
        Bowl(c.empowered);
        EXPECT_NEAR(EndOfItsRun().x, c.endsAt, 1.5f);
        EXPECT_EQ(HealthLost(*nearFoe), 20);
        EXPECT_EQ(HealthLost(*farFoe), c.farFoeLoses);
        nearFoe->Object().Destroy();
        farFoe->Object().Destroy();
        RunFrames(2);
    }
}

TEST_F(FireBounceTest, APitUnderALandingOrAWallInTheWayEndsIt) {
    // The pit lies under the first landing, at 4, so that landing still counts and is the last.
    AddGround(Layer("Pit"), {4, 0}, {1.5f, 3});
    Bowl();
    EXPECT_NEAR(EndOfItsRun().x, 4, 0.3f);
    EXPECT_EQ(landings, 1);

    // This row is clear of the pit. The wall at 7 stands between the landings at 4 and 8, so one
    // landing is counted.
    AddWall({7, 8});
    Bowl(false, {0, 8});
    EXPECT_LT(EndOfItsRun().x, 7);
    EXPECT_EQ(landings, 1);
}

}  // namespace
