/*
 * Follows lightning shadows from their wait through their dash to the burst, first made directly
 * and then sent out by a combo fist that hits a foe. The fixture supplies a sturdy foe and a
 * shadow set up with the player's skill category; the tests poll for each stage and read the
 * target position, level and damage. Shadows and bursts are found by searching the scene, so each
 * case waits for its own to go before the next begins.
 */
#include "areaeffects/lightning/lightning_shadow.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/lightning/lightning_combo.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

class LightningShadowTest : public EnemyTest {
protected:
    // High enough for a foe to outlast the attacks, so that any damage shows as a value below it.
    static constexpr int foeHealth = 100000;

    Ref<Enemy> Foe(Vec2 at) {
        const Ref<Enemy> foe = SpawnEnemy("Knight", at);
        foe->health->healthStat.Initialize(foeHealth);
        foe->Endure(true, true);
        return foe;
    }
    // The shadow gets a vector of {1, 0} and a wait of 0.1 s; the tests' expected offset of 0.5 is
    // half that vector.
    Ref<LightningShadow> Shadow(Vec2 at, SceneObject* target, bool empowered) const {
        const auto shadow = Spawning::MakeCopy<LightningShadow>(LightningShadow::Template(), nullptr, at);
        shadow->Initialize(empowered, player->skillCategory, "UseShockSpear", target, {1, 0}, 0.1f, true, false);
        return shadow;
    }
};

// A shadow waits its time and 0.05 s, dashes to its target and half its vector beyond, and bursts there with radius
// and level 2 (3 empowered). One whose target is more than ten units off dashes on the spot.
TEST_F(LightningShadowTest, AShadowDashesThroughItsTargetAndBurstsAtTheEnd) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        const Vec2 start(-6, 4 * (empowered ? 1.0f : -1.0f));
        const Ref<Enemy> foe = Foe(start + Vec2(4, 0));
        auto shadow = Shadow(start, foe->hurtBoxTransform.Get(), empowered);
        // The given wait is over by now, but the dash is due at 0.1 + 0.05 = 0.15 s, so it must
        // not have begun.
        RunSeconds(0.1f);
        EXPECT_FALSE(shadow->dashStarted);
        ASSERT_TRUE(RunUntil([&] { return shadow->dashStarted; }, 0.2f));
        EXPECT_NEAR(Distance(shadow->targetPosition, foe->hurtBoxTransform->Position() + Vec2(0.5f, 0)), 0, 1e-3f);
        Ref<LightningBurst> burst;
        // The burst is caught while the shadow is still being watched, so that its Ref is held
        // from the moment it first appears.
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!burst && !Scenes::FindComponents<LightningBurst>().empty())
                    burst = Scenes::FindComponents<LightningBurst>().front();
                return !shadow;
            },
            2));
        // Allows for a burst that shows up just after the shadow has gone.
        ASSERT_TRUE(RunUntil([&] { return burst || !Scenes::FindComponents<LightningBurst>().empty(); }, 0.2f));
        if (!burst) burst = Scenes::FindComponents<LightningBurst>().front();
        EXPECT_FLOAT_EQ(burst->scaleValue, empowered ? 3 : 2);
        EXPECT_EQ(burst->attack->atkInfo->skillLevel, empowered ? 3 : 2);
        EXPECT_LT(foe->health->CurrentHealthValue(), foeHealth);
        // Gives this burst time to go; otherwise the next case's search could pick it up as its
        // own.
        RunSeconds(1.2f);
    }
    // The foe is 18 units from the shadow, beyond the reach of ten, so the target point becomes
    // the start plus half the vector: -6 + 0.5 = -5.5.
    const Ref<Enemy> distant = Foe({12, 0});
    auto shadow = Shadow({-6, 0}, distant->hurtBoxTransform.Get(), false);
    ASSERT_TRUE(RunUntil([&] { return shadow->dashStarted; }, 0.3f));
    EXPECT_NEAR(Distance(shadow->targetPosition, Vec2(-5.5f, 0)), 0, 1e-3f);
}

// The fist sticks in the first foe and sends five shadows (seven empowered) from a ring of radius 3 round it, each a
// tenth of a second after the last; it passes over anything that is not a foe.
TEST_F(LightningShadowTest, AComboFistSendsARingOfShadowsThroughTheFirstFoe) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        const float row = empowered ? 5.0f : -5.0f;
        const Ref<Enemy> foe = Foe({0, row});
        const auto fist = Projectile::CreateProjectile<LightningComboProjectile>(
            player.Get(), LightningComboProjectile::Template(), {-3, row + 0.65f});
        fist->attackBox->SetAttackInfo(player->skillCategory, "UseLightningShuriken");
        fist->isEmpowered = empowered;
        fist->facingDir = FacingDirection::Right;
        fist->Aim({1, 0});
        ASSERT_TRUE(RunUntil([] { return !Scenes::FindComponents<LightningShadow>().empty(); }, 1));
        // Taken as soon as any shadow exists, so the whole ring must appear together; just the
        // dashes are spread over time.
        const auto shadows = Scenes::FindComponents<LightningShadow>();
        ASSERT_EQ(shadows.size(), empowered ? 7u : 5u);
        for (const auto& shadow : shadows) {
            EXPECT_NEAR(Distance(shadow->Position(), foe->HurtBoxPosition()), 3, 0.05f);
            // Shadows of the ring have no burst and stay at level 1, even when the fist is
            // empowered.
            EXPECT_FALSE(shadow->useBurst);
            EXPECT_EQ(shadow->attack->atkInfo->skillLevel, 1);
        }
        std::vector<float> waits;
        for (const auto& shadow : shadows) waits.push_back(shadow->dashTime);
        std::ranges::sort(waits);
        // The waits run from 0.05 s to 0.45 s for five shadows and to 0.65 s for seven. They are
        // sorted first, as the search promises no order.
        for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], 0.05f + 0.1f * static_cast<float>(i), 1e-4f);
        // The ring must be gone before the next case, whose wait for a first shadow would
        // otherwise end at once on an old one.
        EXPECT_TRUE(RunUntil([] { return Scenes::FindComponents<LightningShadow>().empty(); }, 2));
        EXPECT_LT(foe->health->CurrentHealthValue(), foeHealth);
    }
}

}  // namespace
