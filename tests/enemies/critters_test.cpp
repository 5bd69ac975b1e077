#include <string>
#include <vector>

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/sorting.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using Critters = EnemyTest;

// Only feet count for a player; any part of an enemy does. A rat is spared for its first quarter of a second.
TEST_F(Critters, AStepOrAnEnemysTouchKillsACritter) {
    const Ref<Enemy> spared = SpawnEnemy("Rat", {0, 0.1f});
    RunSeconds(0.1f);
    EXPECT_FALSE(spared->IsInState("Dead")) << "trodden on at once";
    spared->DestroyObject();

    for (const bool byEnemy : {false, true}) {
        const Ref<Enemy> victim = SpawnEnemy("Rat", {6, byEnemy ? -6.0f : 6.0f});
        RunSeconds(0.3f);
        victim->canMove = false;
        if (byEnemy) {
            const Ref<Enemy> knight = SpawnEnemy("Knight", victim->Position() + Vec2(3, 0));
            knight->SetPosition(victim->Position());
        } else {
            player->SetPosition(victim->Position());
        }
        EXPECT_TRUE(RunUntil([&] { return !victim || victim->IsInState("Dead"); }, 0.5f))
            << (byEnemy ? "an enemy" : "the player") << " walks over it";
    }

    // No shot treads on one, not even one that an enemy holds, whose other parts would.
    const Ref<Enemy> victim = SpawnEnemy("Rat", {-6, -6});
    RunSeconds(0.3f);
    victim->canMove = false;
    const Ref<Enemy> holder = SpawnEnemy("Knight", victim->Position() + Vec2(-8, 0));
    holder->canMove = false;
    const Ref<Projectile> held =
        Projectile::CreateProjectile(holder.Get(), Template::Find("Projectiles/BaseArrow"), victim->Position());
    held->Object().SetParent(&holder->Object());
    held->moveSpeed = 0;
    held->attackBox->collider->SetEnabled(true);
    for (int frame = 0; frame < 20 && held; ++frame) {
        held->SetPosition(victim->Position());
        RunFrames(1);
    }
    EXPECT_TRUE(victim && !victim->IsInState("Dead")) << "under a held shot";
}

TEST_F(Critters, ADoveFliesOffFromAnyoneNearAndIsGoneSoonAfter) {
    const Ref<Enemy> dove = SpawnEnemy("Dove", {3, 1});
    ASSERT_TRUE(Reaches(dove, "Fly", 0.5f));
    RunSeconds(0.5f);
    EXPECT_GT(dove->Position().x, 3) << "away from the player";
    EXPECT_GT(dove->Position().y, 1);
    EXPECT_FALSE(Contains(Roster::enemies, &dove->Object()));
    EXPECT_TRUE(RunUntil([&] { return !dove; }, 6.1f));
}

// A dove that no one is near rests between its turns and hops, and turns and hops as one kept awake does, frame by
// frame, from the same draws. It still dies where it is trodden on, and flies off from anyone who comes near or from a
// pit that opens under it.
TEST_F(Critters, ADoveAtRestActsWhenOneAwakeWould) {
    const Ref<Enemy> awake = Enemy::Spawn("Dove", {-4, -3}), resting = Enemy::Spawn("Dove", {-4, 9});
    awake->SeedDraws(11);
    resting->SeedDraws(11);
    // The player stands within waking reach of the first, beyond its fleeing distance.
    const auto trace = [](const Enemy& dove, Vec2 from) {
        return std::string(dove.currentStateName) + (dove.isFacingRight ? ">" : "<") +
               std::to_string(std::lround((dove.Position().x - from.x) * 100)) + "," +
               std::to_string(std::lround((dove.Position().y - from.y) * 100));
    };
    const Vec2 awakeFrom = awake->Position(), restingFrom = resting->Position();
    int framesAtRest = 0, turns = 0, hops = 0;
    bool facedRight = resting->isFacingRight;
    for (int frame = 0; frame < 600; ++frame) {
        player->SetPosition(awake->Position() + Vec2(5.5f, 0));
        RunFrames(1);
        ASSERT_TRUE(awake && resting);
        ASSERT_FALSE(awake->IsResting());
        ASSERT_EQ(trace(*awake, awakeFrom), trace(*resting, restingFrom)) << "frame " << frame;
        framesAtRest += resting->IsResting();
        turns += std::exchange(facedRight, resting->isFacingRight) != facedRight;
        hops += resting->currentStateName == "Roam";
    }
    EXPECT_GT(framesAtRest, 300);
    EXPECT_GT(turns, 0);
    EXPECT_GT(hops, 0);

    player->SetPosition({-4, -3});
    ASSERT_TRUE(RunUntil([&] { return resting->IsResting(); }, 3));
    // Moved as it rests, it is drawn by its new height.
    const Ref<SortSpriteLayer> sorter = resting->GetInChildren<SortSpriteLayer>();
    ASSERT_TRUE(sorter && resting->spriteRenderer);
    const int orderBefore = resting->spriteRenderer->SortingOrder();
    const float heightBefore = resting->Position().y;
    resting->SetPosition(resting->Position() - Vec2(0, 3));
    RunFrames(1);
    EXPECT_EQ(resting->spriteRenderer->SortingOrder() - orderBefore,
              sorter->GetSortingOrder(resting->Position().y) - sorter->GetSortingOrder(heightBefore));
    ASSERT_TRUE(RunUntil([&] { return resting->IsResting(); }, 3));
    const Ref<Enemy> knight = SpawnEnemy("Knight", resting->Position() + Vec2(3, 0));
    knight->SetPosition(resting->Position());
    EXPECT_TRUE(RunUntil([&] { return !resting || resting->IsInState("Dead"); }, 0.5f)) << "an enemy walks over it";

    const Ref<Enemy> another = SpawnEnemy("Dove", {6, 9});
    ASSERT_TRUE(RunUntil([&] { return another->IsResting(); }, 3));
    player->SetPosition({6, 6});
    EXPECT_TRUE(Reaches(another, "Fly", 0.1f));

    // The floor gives way under one at rest, far from anyone: it takes wing then and there.
    const Ref<Enemy> stranded = SpawnEnemy("Dove", {6, -6});
    ASSERT_TRUE(RunUntil([&] { return stranded->IsResting(); }, 3));
    AddPit(stranded->Position(), {2, 2});
    EXPECT_TRUE(Reaches(stranded, "Fall", 0.05f)) << "over a pit";
}

// A resting dove's machine changed from outside wakes it for its next update, as one awake would act on it: a change
// queued or one made at once, each alone in its frame. A dove left alone rests on.
TEST_F(Critters, ADoveAtRestWakesAsItsMachineIsChangedFromOutside) {
    player->SetPosition({0, 0});
    const Ref<Enemy> queued = SpawnEnemy("Dove", {-6, 9}), changed = SpawnEnemy("Dove", {6, 9}),
                     left = SpawnEnemy("Dove", {6, -9});
    const auto allRest = [&] { return queued->IsResting() && changed->IsResting() && left->IsResting(); };
    ASSERT_TRUE(RunUntil(allRest, 3));
    queued->fsm->QueueChangeState("Fly");
    RunFrames(1);
    EXPECT_TRUE(queued->IsInState("Fly"));
    EXPECT_TRUE(changed->IsResting() && left->IsResting());

    changed->fsm->ChangeState("Roam");
    RunFrames(1);
    EXPECT_FALSE(changed->IsResting());
    EXPECT_TRUE(changed->IsInState("Roam"));
    EXPECT_TRUE(left->IsResting());
}

}  // namespace
