#include "areaeffects/ice/frost_field.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

using FrostFieldTest = AttackTest;

// It reaches as far as its picture, and freezes only foes within it, now and then.
TEST_F(FrostFieldTest, StrikesOnlyFoesWithinItsRing) {
    const auto owner = SpawnDummy({0, -0.65f});
    const auto near = SpawnEnemy({1.5f, 0});
    const auto far = SpawnEnemy({8, 0});
    const auto field = Spawning::MakeCopy<FrostField>(FrostField::Template(), nullptr, owner->Position());
    field->parentEntity = owner;
    field->skillCategory = "Red";
    field->skillID = "Hit10";
    field->freezeChance = 1;
    EXPECT_NEAR(field->radius, 3, 0.1f);
    RunSeconds(1.5f);
    EXPECT_GE(HealthLost(*near), 20);
    EXPECT_EQ(HealthLost(*far), 0);
}

}  // namespace
