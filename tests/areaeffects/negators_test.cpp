/*
 * Checks, in a running scene, two kinds of object that cancel attacks: a circle that ends hostile
 * waves and a ward that stops projectiles. The wave test sets six pairs on rows of their own, runs
 * them together and tells a stopped wave from a finished one by how many columns it got through.
 * The projectile test ties the negator to a swing, first round and then square, and judges it by
 * an enemy standing behind.
 */
#include "areaeffects/wards/negators.h"

#include "areaeffects/waves/wave.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class NegatorTest : public AttackTest {
protected:
    // A side whose skill strikes only enemies.
    NegatorTest() { LoadSkills(R"({"ID": ["AtFoes"], "damage": [20], "targetNames": ["EnemyHurtBox"]})", "Orange"); }

    static Ref<NegateWaves> AddWaveNegator(Vec2 position, std::string side) {
        const Ref<CircleCollider> circle = SceneObject::Create("Negator")->Add<CircleCollider>();
        circle->Object().SetLayer("Attack");
        circle->SetTrigger(true);
        circle->SetPosition(position);
        const auto negator = circle->Object().Add<NegateWaves>();
        negator->skillCategory = std::move(side);
        return negator;
    }

    // No frame runs between the copy and the settings, so they are in place before the first
    // column rises. Nine columns is also the number that the test compares with: a count below
    // nine means that something cut the wave short.
    static Ref<Wave> Send(Vec2 from, std::string_view side, std::string_view skill, bool ultimate = false) {
        const auto wave = Spawning::MakeCopy<Wave>(Template::Find("AreaEffects/Wave"), nullptr, from);
        wave->SetSkillData(side, skill, 1, ultimate);
        wave->moveVector = Vec2::Right;
        wave->SetColumnCount(9);
        return wave;
    }
};

TEST_F(NegatorTest, AWaveNegatorStopsOnlyTheHostileWavesThatItMay) {
    struct Case {
        const char* negatorSide;
        const char* waveSide;
        const char* skill;
        bool ultimate;
        bool stopped;
    };
    // The last two rows send the same Orange wave, which can strike enemies only. It passes the
    // BluePlayer negator and ends at the Blue one, so the skill's targets matter as well as the
    // two sides.
    const Case cases[] = {
        {"Blue", "Red", "Hit20", false, true},
        {"Blue", "Blue", "Hit20", false, false},      // its own side
        {"Blue", "Red", "Hit20", true, false},        // an ultimate
        {"BluePlayer", "Red", "Hit20", false, true},  // aimed at allies too
        {"BluePlayer", "Orange", "AtFoes", false, false},
        {"Blue", "Orange", "AtFoes", false, true},
    };
    std::vector<Ref<Wave>> waves;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Rows lie four units apart to keep each negator to its own wave; i = 5 puts the last pair
        // at y 20.
        const float y = 4.0f * static_cast<float>(i);
        AddWaveNegator({4, y}, cases[i].negatorSide);
        waves.push_back(Send({0, y}, cases[i].waveSide, cases[i].skill, cases[i].ultimate));
    }
    // Long enough for an unhindered wave to count nine columns, yet short enough that each wave
    // still exists, as its count is read afterwards.
    RunSeconds(0.6f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waves[i]);
        EXPECT_EQ(waves[i]->wavesElapsed < 9, cases[i].stopped) << waves[i]->wavesElapsed << " columns";
    }
}

TEST_F(NegatorTest, AProjectileNegatorTakesTheShapeOfTheAttackThatItTracksUntilThatGoes) {
    for (const Template* shape : {Attack::CircleTemplate(), Attack::BoxTemplate()}) {
        SCOPED_TRACE(shape == Attack::CircleTemplate() ? "circle" : "box");
        const auto swing = Spawning::MakeCopy<Attack>(shape, nullptr, {5, 1});
        swing->SetAttackInfo("Blue", "Hit20");
        // Whichever collider the template carries is sized; both shapes then reach 1.5 units to
        // each side of the centre.
        if (const auto circle = swing->Get<CircleCollider>()) circle->SetRadius(1.5f);
        if (const auto box = swing->Get<BoxCollider>()) box->SetSize({3, 3});
        const auto negator = Instantiate<ProjectileNegator>(ProjectileNegator::Template(), {});
        RunFrames(1);
        negator->Enable(swing.Get());
        RunFrames(1);
        EXPECT_NEAR_VEC2(negator->Position(), Vec2(5, 1), 0.001f);
        EXPECT_EQ(negator->negateCircleCollider2D->Enabled(), shape == Attack::CircleTemplate());
        EXPECT_EQ(negator->negateBoxCollider2D->Enabled(), shape == Attack::BoxTemplate());

        // A foe's arrow ends at it, short of what stands behind.
        const auto behind = SpawnEnemy({8, 1});
        const auto arrow = Projectile::CreateProjectile(nullptr, Template::Find("Projectiles/BaseArrow"), {0, 1});
        arrow->attackBox->SetAttackInfo("Red", "Hit20");
        arrow->Aim(Vec2::Right);
        arrow->moveSpeed = 10;
        // At speed 10 the arrow would cover ten units in this second and pass the enemy at x 8, so
        // an unhurt enemy means that it was stopped.
        RunSeconds(1);
        EXPECT_EQ(HealthLost(*behind), 0);
        behind->Object().Destroy();

        swing->SetPosition({5, -2});
        RunFrames(1);
        EXPECT_NEAR_VEC2(negator->Position(), Vec2(5, -2), 0.001f);
        swing->Object().Destroy();
        RunFrames(2);
        EXPECT_FALSE(negator);
    }
}

}  // namespace
