/*
 * Places shields, barriers, a decoy, an ice field and volley arrows straight into the scene, with
 * no enemy casting them, and checks when they strike and when they end. The player is the target,
 * and a handler on its health writes the skill level of each hit into hitLevels: the length of
 * that list counts the hits, and its values tell an ordinary strike from a final one. Place builds
 * an object from its template, and Ends runs the game until it is gone.
 */
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/spawning.h"
#include "enemies/enemy.h"
#include "enemies/objects/air_volley_arrow.h"
#include "enemies/objects/ice_objects.h"
#include "enemies/objects/shields.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

class SkillObjects : public EnemyTest {
protected:
    // The player is not pushed out of harm's way, and the level of each hit is noted.
    SkillObjects() {
        player->Endure(true, true);
        player->health->takeDamageActualHandlers.Add(
            player.Get(), [this](AttackInfo& hit, Entity*) { hitLevels.push_back(hit.skillLevel); });
    }

    template <class T>
    static Ref<T> Place(Vec2 position) {
        const Ref<T> object = Spawning::MakeCopy<T>(T::Template(), nullptr, position);
        // Decided at compile time by whether the type has a member called attack, so one helper
        // serves objects with and without one.
        if constexpr (requires { object->attack; })
            object->attack->SetAttackInfo(Enemy::globalEnemySkillCategory, "NeutralRogueAttack");
        return object;
    }

    template <class T>
    [[nodiscard]] static bool Ends(Ref<T> object) {
        // The reference is captured by copy and tests false once its object is destroyed, so a
        // caller may pass a temporary.
        return RunUntil([=] { return !object; });
    }

    std::vector<int> hitLevels;
};

TEST_F(SkillObjects, AReflectShieldBreaksAtItsCountAndComesBackWhole) {
    const auto shield = Place<ReflectShield>({});
    shield->parentEntity = player;
    shield->parentObject = player->Object();
    shield->followTrans = player->hurtBoxTransform;
    shield->skillCategory = player->skillCategory;
    shield->useReflectCount = shield->useRefreshTimer = true;
    shield->availableReflectCount = 1;
    shield->refreshTime = 1.5f;
    RunSeconds(0.5f);
    // A shot of its own side flies through untouched and costs it nothing; the shield still turns the others' back
    // once it has met that side.
    const auto own = Projectile::CreateProjectile(nullptr, Template::Find("Projectiles/BaseArrow"), {-5, 0.65f});
    own->attackBox->SetAttackInfo(Enemy::globalEnemySkillCategory, "NeutralArcherAttack");
    own->attackBox->atkInfo->skillCategory = player->skillCategory;
    *own->attackBox->atkInfo->targetNames = {"EnemyHurtBox"};
    own->Aim(Vec2::Right);
    RunSeconds(0.4f);
    ASSERT_TRUE(own);
    EXPECT_GT(own->Position().x, 1.5f);
    EXPECT_EQ(shield->availableReflectCount, 1);
    // The arrows come a second apart. The first uses up the single reflection, the second arrives
    // inside the 1.5 s refresh and hits, and the third, two seconds after the first, is turned
    // back again, so the count stays at 1.
    for (const size_t hitsSoFar : {0u, 1u, 1u}) {
        const auto arrow = Projectile::CreateProjectile(nullptr, Template::Find("Projectiles/BaseArrow"), {5, 0.65f});
        arrow->attackBox->SetAttackInfo(Enemy::globalEnemySkillCategory, "NeutralArcherAttack");
        arrow->Aim(Vec2::Left);
        RunSeconds(1);
        EXPECT_EQ(hitLevels.size(), hitsSoFar);
    }
}

TEST_F(SkillObjects, AFlameShieldBurnsFiveTimesASecondAndBurstsWhenStopped) {
    const auto shield = Place<FlameShield>({});
    shield->followTrans = player->hurtBoxTransform;
    shield->SetBurstVars(std::string(Enemy::globalEnemySkillCategory), "NeutralRogueAttack", 2, 3);
    // Long enough for burns at about 0, 0.2, 0.4, 0.6 and 0.8 s but not for a sixth at 1 s. The 2
    // that ends the expected list is the burst.
    RunSeconds(0.95f);
    shield->Stop();
    ASSERT_TRUE(Ends(shield));
    EXPECT_EQ(hitLevels, (std::vector{1, 1, 1, 1, 1, 2}));
}

TEST_F(SkillObjects, AnExplosionShieldStrikesOnceAtTheEndOfItsFuse) {
    const auto shield = Place<ExplosionShield>({2.5f, 0});
    // Stops a tenth of a second before the fuse is out, so an early strike shows.
    RunSeconds(shield->explodeTime - 0.1f);
    EXPECT_TRUE(hitLevels.empty());
    ASSERT_TRUE(Ends(shield));
    EXPECT_EQ(hitLevels.size(), 1u);
}

TEST_F(SkillObjects, BarriersBreakWithWhatTheyStandFor) {
    const Ref<Enemy> boss = SpawnEnemy("Knight", {18, 0});
    boss->health->SetCurrentShieldValue(10);
    const auto chaos = Place<ChaosBarrier>({});
    chaos->Initialize(&boss->Object(), boss->health, boss);
    const auto ice = Place<IceBarrier>({});
    // The ice barrier follows the chaos barrier, not the boss, so it has to break when that one
    // goes.
    ice->followTrans = chaos->Object();
    RunSeconds(2);
    EXPECT_FALSE(chaos->destroyQueued);
    boss->health->SetCurrentShieldValue(0);
    EXPECT_TRUE(Reaches(boss, "Hurt", 0.1f));
    EXPECT_TRUE(Ends(chaos));
    EXPECT_TRUE(Ends(ice));
}

TEST_F(SkillObjects, AnIceDecoyBlastsOnlyWhoeverBreaksItFromCloseBy) {
    // The three cases are near but unbroken, broken from too far, and broken within reach; only
    // the last hurts, so neither closeness nor breaking is enough alone.
    for (const auto& [distance, broken, hits] : {std::tuple{1.0f, false, 0u}, {6.0f, true, 0u}, {3.0f, true, 1u}}) {
        const auto decoy = Place<IceDecoy>({distance, 0});
        decoy->parentGroup = &Roster::enemies;
        RunSeconds(0.6f);
        // The decoy counts as an enemy while it stands, and must be off the roster once it ends.
        EXPECT_EQ(Roster::enemies.size(), 1u);
        if (broken) Strike(*decoy, PlayerHit(5));
        ASSERT_TRUE(Ends(decoy));
        EXPECT_EQ(hitLevels.size(), hits);
        EXPECT_TRUE(Roster::enemies.empty());
    }
}

TEST_F(SkillObjects, AnIceFieldStrikesAtEachInterval) {
    // The lambda holds the only named reference to the field; the 11 s are a limit on the wait,
    // not its lifetime.
    ASSERT_TRUE(RunUntil([field = Place<IceField>({})] { return !field; }, 11));
    EXPECT_EQ(hitLevels.size(), 20u);
}

TEST_F(SkillObjects, AVolleyArrowStrikesFiveTimesButNeverLandsInAPit) {
    const auto shootAt = [](Vec2 spot) {
        const auto arrow = Place<AirVolleyArrow>({-6, 0});
        arrow->targetPosition = spot;
        // No scatter, so the arrow comes down exactly on the spot, in the pit or on the player.
        arrow->targetOffsetRange = 0;
        return arrow;
    };
    AddPit({1, 0}, {1, 1});
    // The pit shot goes first, while the list is still empty, so the exact list below belongs to
    // the second arrow alone.
    ASSERT_TRUE(Ends(shootAt({1, 0})));
    EXPECT_TRUE(hitLevels.empty());
    ASSERT_TRUE(Ends(shootAt({})));
    EXPECT_EQ(hitLevels, (std::vector{1, 1, 1, 1, 2}));
}

}  // namespace
