/*
 * Sets up arrow traps and a railing from their templates and checks what they do as frames run.
 * The trap tests share a fixture that listens for spawned projectiles, so a volley is judged by
 * when its shots appeared and where they headed. A test sets the trap's fields right after it is
 * made, before the first frame runs, and then waits for shots. The railing test needs no frames:
 * it reads the pieces back straight after choosing a type.
 */
#include "attacks/projectiles/projectile.h"
#include "core/device_role.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "rooms/stage/projectile_hazard.h"
#include "rooms/stage/railing.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Notes the time and direction of a projectile as it spawns, whoever fired it. The two lists match
// index by index only until a test clears one of them alone.
class WallPieces : public EnemyTest {
protected:
    WallPieces() {
        Projectile::projectileSpawnEvent.Add(this, [this](Projectile& shot) {
            shots.push_back(Time::Now());
            directions.push_back(shot.moveVector);
        });
    }
    // A trap at (0, 6) whose mark lies at the player's feet.
    static Ref<ProjectileHazard> Trap(ProjectileHazard::FireType fireType) {
        const auto trap = Instantiate<ProjectileHazard>("Environment/ArrowTrap", {.position = Vec2(0, 6)});
        trap->fireType = fireType;
        // Without spread a shot flies exactly at its mark, which lets a test compare directions
        // closely.
        trap->spreadModifier = 0;
        return trap;
    }

    std::vector<float> shots;
    std::vector<Vec2> directions;
};

TEST_F(WallPieces, AVolleyLeavesAtTheEndOfItsChargeOneShotApartAndTheTrapThenRests) {
    const auto trap = Trap(ProjectileHazard::FireType::OnTime);
    trap->attackChargeUpTime = 0.25f;
    trap->shotCount = 3;
    trap->shotDelay = 0.1f;
    trap->attackCooldown = 1;
    // Taken before any frame runs, so the charge counts from here: the shots are due at 0.25, 0.35
    // and 0.45 seconds.
    const float start = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return shots.size() == 3; }, 1));
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - start, 0.25f + 0.1f * i, 0.04f) << i;  // polled once a frame
    for (const Vec2 direction : directions) EXPECT_NEAR_VEC2(direction, Vec2::Down, 1e-5f);
    // Stays just inside the cooldown of one second. The next volley then needs the last tenth of
    // it and a charge of 0.25, which the further second below leaves room for.
    RunSeconds(0.9f);
    EXPECT_EQ(shots.size(), 3u) << "it rests after a volley";
    EXPECT_TRUE(RunUntil([&] { return shots.size() > 3; }, 1));
    EXPECT_GT(PlayerHealthLost(), 0);
}

// Each device fires its traps at moments of its own. On two devices a trap's spread comes from numbers that begin where
// it stands, so that one trap shoots alike on both and the game's numbers, which both keep in step, stay put.
TEST_F(WallPieces, OnTwoDevicesATrapsSpreadIsItsOwnAndAlikeOnBoth) {
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    std::vector<std::vector<Vec3>> volleys;
    for (int device = 0; device < 2; ++device) {
        // The trap must not fire by itself here, or shots of its own would use up numbers between
        // the three asked for.
        const auto trap = Trap(ProjectileHazard::FireType::Disable);
        trap->spreadModifier = 0.5f;
        // Lets the trap finish starting before the digest is taken, so that only the shots are
        // measured.
        RunFrames(1);
        const uint64_t untouched = Random::RulesDigest();
        volleys.emplace_back();
        for (int shot = 0; shot < 3; ++shot) {
            trap->InstantiateProjectile({0, -1, 0});
            volleys.back().push_back(trap->spreadVector);
        }
        EXPECT_EQ(Random::RulesDigest(), untouched) << device;
        // The second trap takes the same spot, which is what makes its numbers begin alike. The
        // frame after this lets the first one go before that.
        trap->Object().Destroy();
        RunFrames(1);
    }
    // Put back before the first ASSERT, which would leave the test at once and let the client
    // state leak into later tests.
    BattleServerManager::State = NETWORKSTATE::NONE;
    ASSERT_EQ(volleys[0].size(), 3u);
    // Two volleys without any spread would also be equal, so this keeps the next check from
    // passing for nothing.
    EXPECT_NE(volleys[0][0], volleys[0][1]) << "the shots still spread";
    EXPECT_EQ(volleys[0], volleys[1]);
}

TEST_F(WallPieces, ATrapWhoseTargetGoesMidVolleyRestsAndFiresAgain) {
    const auto trap = Trap(ProjectileHazard::FireType::Disable);
    trap->attackCooldown = 0.5f;
    trap->shotCount = 5;
    trap->shotDelay = 0.2f;
    const Ref<SceneObject> mark = SceneObject::Create("Mark");
    mark->SetPosition({3, 0});
    RunFrames(1);
    trap->ShootProjectile(mark);
    ASSERT_TRUE(RunUntil([&] { return !shots.empty(); }, 1));
    // Goes after the first of five shots, with the others still due 0.2 seconds apart.
    mark->Destroy();
    RunFrames(2);
    EXPECT_LT(shots.size(), 5u);
    EXPECT_FALSE(trap->targetLine->Enabled()) << "its line of fire goes with the volley";
    EXPECT_TRUE(RunUntil([&] { return trap->attackReady; }, 1)) << "a launcher left unready never fires again";
    // Counted after the trap is ready again, so a late shot of the broken volley cannot pass for a
    // new one.
    const size_t fired = shots.size();
    trap->fireType = ProjectileHazard::FireType::OnTime;
    EXPECT_TRUE(RunUntil([&] { return shots.size() > fired; }, 2));
}

TEST_F(WallPieces, ATriggeredTrapAnswersOnlyToTheColliderItIsSetFor) {
    for (const bool hurtBox : {true, false}) {
        SCOPED_TRACE(hurtBox);
        // The pass before left the player in front of the trap, where it would set off the new one
        // at once.
        player->SetPosition({20, 0});
        shots.clear();
        const auto trap = Trap(ProjectileHazard::FireType::OnTrigger);
        trap->targetHurtBox = hurtBox;
        trap->targetTriggerCollider = true;
        RunFrames(1);
        EXPECT_EQ(trap->targetTransName, hurtBox ? "AllyHurtBox" : "AllyFloorContact");
        const Ref<BoxCollider> stranger = SceneObject::Create("Stranger")->Add<BoxCollider>();
        // On the player's layer but under another name, so the layer alone must not be enough to
        // set the trap off.
        stranger->Object().SetLayer("Player");
        stranger->SetSize({1, 1});
        stranger->SetPosition({0, 2});
        RunSeconds(1);
        EXPECT_TRUE(shots.empty()) << "nothing set it off but a stranger";
        player->SetPosition({0, 2});
        EXPECT_TRUE(RunUntil([&] { return !shots.empty(); }, 1));
        stranger->Object().Destroy();
        trap->Object().Destroy();
    }
}

TEST_F(WallPieces, ARailingPlacesItsPiecesByItsTypeAndConnections) {
    const auto railing = Instantiate<Railing>("Environment/Railing", {.position = Vec2(4, 4)});
    // Set before the type, since SetRailingType places the joints from these flags.
    railing->hasBotConnection = railing->hasTopConnection = railing->hasRightConnection = true;
    railing->SetRailingType(Railing::RailingType::TopLeftCorner);
    EXPECT_TRUE(railing->botConSprite->Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(railing->botConSprite->Object().LocalPosition().y, -0.9375f);
    EXPECT_FALSE(railing->botConCollider->Enabled()) << "a top corner's lower joint is only drawn";
    EXPECT_TRUE(railing->topConCollider->Enabled());
    EXPECT_EQ(Vec2(railing->topConCollider->Object().LocalPosition()), Vec2(0.375f, 0.75f));
    EXPECT_TRUE(railing->rightConSprite->Object().IsActiveSelf());

    // The three connections are still set, so it is the type alone that hides the joints now.
    railing->SetRailingType(Railing::RailingType::BotHorizontalCenter);
    EXPECT_FALSE(railing->botConSprite->Object().IsActiveSelf()) << "only corners have joints";
    EXPECT_FALSE(railing->rightConSprite->Object().IsActiveSelf());
    EXPECT_EQ(Vec2(railing->floorCollider->Object().LocalPosition()), Vec2(0.5f, 0.75f));
    EXPECT_EQ(railing->floorCollider->Size(), Railing::horColSizeFull);

    int mirrored = 0;
    // Choosing the same type again draws the mirroring anew. Of 200 even draws about 100 are
    // mirrored, with a deviation near 7, so the bounds of 60 and 140 are more than five deviations
    // away.
    for (int i = 0; i < 200; ++i) {
        railing->SetRailingType(Railing::RailingType::BotRightCorner);
        mirrored += railing->spriteRenderer->Object().LocalScale().x < 0;
    }
    EXPECT_GT(mirrored, 60);
    EXPECT_LT(mirrored, 140) << "a corner is mirrored about half the time";
}

}  // namespace
