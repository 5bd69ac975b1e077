#include "arcana/arcana_fixture.h"
#include "attacks/projectiles/fire/fire_bounce.h"
#include "attacks/projectiles/projectile.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using FireBasicsTest = ArcanaTest;

// The fire bounce is bowled from the caster's feet, not from the hand as the other shots of a basic are.
TEST_F(FireBasicsTest, EachHitOfTheFireBounceBowlsOneBallFromTheFeetAlongTheAim) {
    Equip("FireBounceBasic");
    std::vector<std::pair<Vec2, Vec2>> bowled;  // From where, and which way.
    std::vector<Vec2> feet;
    Projectile::projectileSpawnEvent.Add(player.Get(), [&](Projectile& shot) {
        if (!dynamic_cast<FireBounce*>(&shot)) return;
        bowled.emplace_back(shot.Position(), shot.moveVector);
        feet.push_back(player->Position());
    });
    for (int frame = 0; bowled.size() < 3 && frame < 300; ++frame) Hold(button, frame % 6 != 0);
    Hold(button, false);
    ASSERT_EQ(bowled.size(), 3U);
    for (size_t hit = 0; hit < bowled.size(); ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_NEAR_VEC2(bowled[hit].first, feet[hit], 0.05f);
        EXPECT_GT(Distance(bowled[hit].first, player->AttackOrigin()), 0.2f);
        EXPECT_NEAR_VEC2(bowled[hit].second, Vec2::Right, 0.01f);
    }
    EXPECT_TRUE(ComesToRest());
}

}  // namespace
