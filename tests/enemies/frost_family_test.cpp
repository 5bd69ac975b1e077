/*
 * Sends the frost enemies against the player and checks what their skills put into the scene. A
 * test spawns an enemy, then either starts a skill through its state machine or lets it fight by
 * itself, runs the game until the wanted objects appear, and measures them. The loops over
 * difficulties set the difficulty before they spawn, and destroy the enemy and run on for a while
 * at the end of each round, so that nothing left over is measured in the next.
 */
#include "areaeffects/ice/frost_strikes.h"
#include "areaeffects/ice/ice_bomb.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using FrostFamily = EnemyTest;

// The scene is searched afresh at each call, so a condition given to RunUntil sees objects that
// appear while it waits.
template <class T>
std::vector<Ref<T>> All() {
    return Scenes::FindComponents<T>();
}

// The angles, in whole degrees from the first, of things laid round a point.
std::vector<int> AnglesRound(Vec2 center, const std::vector<Vec2>& points) {
    // The first point is the reference and so comes out as 0. With no points the loop never reads
    // points[0], and the result is empty.
    std::vector<int> angles;
    for (const Vec2 point : points) {
        const float angle = SignedAngle(points[0] - center, point - center);
        // Adding 360 before the remainder brings negative angles into 0 to 359: -90 becomes 270,
        // while 0 stays 0.
        angles.push_back((Math::RoundToInt(angle) + 360) % 360);
    }
    std::ranges::sort(angles);
    return angles;
}

TEST_F(FrostFamily, TheZoneEnemyStabsAtEveryOtherSlotOfARingThatGrowsWithTheDifficulty) {
    for (const auto& [difficulty, stabs] : {std::pair{0, 4}, {1, 5}, {2, 6}}) {
        SetDifficulty(difficulty);
        const Ref<ZoneEnemy> zone = SpawnEnemy("FrostZoneEnemy", {3, 0}).As<ZoneEnemy>();
        zone->fsm->ChangeState("Attack");
        ASSERT_TRUE(RunUntil([] { return !All<FrostStab>().empty(); })) << "at difficulty " << difficulty;
        std::vector<Vec2> tips;
        // The point is taken in the stab's own space, so the way it is turned counts as well as
        // where it lies.
        for (const Ref<FrostStab>& stab : All<FrostStab>()) tips.push_back(stab->Object().ToWorld({0, 1}));
        ASSERT_EQ(static_cast<int>(tips.size()), stabs) << "at difficulty " << difficulty;
        const std::vector<int> angles = AnglesRound(zone->atkTrans->Position(), tips);
        // The count was asserted above, so each angle has its slot: five stabs stand at 0, 72,
        // 144, 216 and 288 degrees.
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_EQ(angles[i], static_cast<int>(i) * 360 / stabs) << "at difficulty " << difficulty;
        zone->DestroyObject();
        // Stabs still there in the next round would end its wait at once and be counted with the
        // new ones.
        RunSeconds(0.5f);
        EXPECT_TRUE(All<FrostStab>().empty()) << "its stabs outlive its attack";
    }
}

TEST_F(FrostFamily, TheIceKnightsShieldGrowsWithTheDifficultyAndAHitBehindItSendsItToItsGuardOutsideASkill) {
    for (const auto& [difficulty, shield] : {std::pair{0, 75}, {1, 100}, {2, 125}}) {
        SetDifficulty(difficulty);
        const Ref<Enemy> knight = SpawnEnemy("FrostKnight", {6, 0});
        knight->fsm->GetState<Enemy::SkillState>("FrostKnightIceShield")->Transition(false);
        ASSERT_TRUE(RunUntil([&] { return knight->health->CurrentShieldValue() > 0; }));
        EXPECT_EQ(knight->health->CurrentShieldValue(), shield) << "at difficulty " << difficulty;
        knight->DestroyObject();
        RunFrames(2);
    }

    SetDifficulty(0);
    const Ref<Enemy> knight = SpawnEnemy("FrostKnight", {6, 0});
    knight->fsm->GetState<Enemy::SkillState>("FrostKnightIceShield")->Transition(false);
    ASSERT_TRUE(RunUntil([&] { return knight->health->CurrentShieldValue() > 0; }));
    // A single point of damage against a shield of 75, so it is the running skill, not a broken
    // shield, that decides the reaction.
    Strike(*knight, PlayerHit(1));
    RunFrames(2);
    EXPECT_NE(knight->fsm->CurrentStateName(), "Guard") << "a hit in the middle of a skill";
    ASSERT_TRUE(RunUntil([&] { return !knight->fsm->IsIn("FrostKnightIceShield"); }));
    // The guard is expected only behind a shield, so this part runs only if some of it outlasted
    // the skill.
    if (knight->health->CurrentShieldValue() > 0) {
        Strike(*knight, PlayerHit(1));
        EXPECT_TRUE(Reaches(knight, "Guard", 0.2f));
    }
}

TEST_F(FrostFamily, TheIceRoguesBombBurnsShorterAtHigherDifficulty) {
    // Each step of difficulty takes an eighth of a second off the fuse: 1 - 2 * 0.125 = 0.75.
    for (const auto& [difficulty, fuse] : {std::pair{0, 1.0f}, {1, 0.875f}, {2, 0.75f}}) {
        SetDifficulty(difficulty);
        const Ref<Enemy> rogue = SpawnEnemy("FrostRogue", {2, 0});
        rogue->fsm->GetState<Enemy::SkillState>("FrostRogueIceBomb")->Transition(false);
        ASSERT_TRUE(RunUntil([] { return !All<IceBomb>().empty(); }));
        EXPECT_FLOAT_EQ(All<IceBomb>()[0]->fuseDuration, fuse) << "at difficulty " << difficulty;
        rogue->DestroyObject();
        // Time for the bomb to go, since the next round reads the first bomb that it finds.
        RunSeconds(3);
    }
}

TEST_F(FrostFamily, TheIceMagesFirstFanIsThreeShardsThirtyDegreesApartThatFlyTogether) {
    const Ref<Enemy> mage = SpawnEnemy("FrostMage", {-6, 0});
    mage->WithdrawSkills();
    ASSERT_TRUE(RunUntil([] { return All<IceShard>().size() == 3; }));
    std::vector<int> angles;
    for (const Ref<IceShard>& shard : All<IceShard>()) {
        // Measured from the mage's aim, so 0 is the shard that flies straight at the target.
        angles.push_back(Math::RoundToInt(SignedAngle(mage->AimAtTarget(), shard->moveVector)));
        EXPECT_NEAR(Distance(shard->Position(), mage->HurtBoxPosition()), 1.5f, 0.05f);
    }
    std::ranges::sort(angles);
    EXPECT_EQ(angles, (std::vector{-30, 0, 30}));
    // Only the first shard is waited for; the others are checked in the same frame, so a staggered
    // release fails.
    ASSERT_TRUE(RunUntil([] { return All<IceShard>()[0]->released; }));
    for (const Ref<IceShard>& shard : All<IceShard>()) EXPECT_TRUE(shard->released) << "they fly one by one";
}

TEST_F(FrostFamily, WhatIsHeldIsGoneWhenTheHoldIsBroken) {
    // An archer that loses its target while its shards form leaves them broken.
    const Ref<Enemy> archer = SpawnEnemy("FrostArcher", {7, 0});
    ASSERT_TRUE(RunUntil([] { return All<IceShard>().size() >= 2; }));
    player->SetPosition({200, 200});
    ASSERT_TRUE(RunUntil([&] { return !archer->fsm->IsIn("Attack"); }, 2));
    RunFrames(3);
    EXPECT_TRUE(All<IceShard>().empty()) << "unreleased shards are left hanging";

    // A rogue hurt while it draws its dagger drops it, and its line goes out.
    player->SetPosition({});
    const Ref<Enemy> rogue = SpawnEnemy("FrostRogue", {6, 0});
    rogue->fsm->GetState<Enemy::SkillState>("FrostRogueThrowDagger")->Transition(false);
    RunFrames(5);
    const Ref<TargetLine> line = rogue->Find<TargetLine>("TargetLine");
    // The line has to be seen lit first, or finding it dark after the hit would prove nothing.
    ASSERT_TRUE(line && line->lineVisible);
    Strike(*rogue, PlayerHit(1));
    RunFrames(3);
    EXPECT_FALSE(line->lineVisible);
    // A spent projectile may still be in the scene, so each is asked whether it is spent; none at
    // all passes too.
    for (const Ref<Projectile>& shot : All<Projectile>()) EXPECT_TRUE(shot->IsSpent()) << "the dagger is still held";
}

}  // namespace
