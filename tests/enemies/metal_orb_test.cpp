/*
 * Checks how a summoned metal orb obeys QueueBurst: it stays in its Spawn state until ordered,
 * outlives plain bursts, and heeds nothing more once told to destroy itself. Bursts are counted by
 * the LightningBurst components found in the scene.
 */
#include "areaeffects/lightning/lightning_strikes.h"
#include "core/combat/health.h"
#include "enemies/enemy.h"
#include "enemies/uniques/orb_familiars.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

class MetalOrbs : public EnemyTest {
protected:
    Ref<OrbMetalFamiliar> Summon() { return SpawnEnemy("OrbMetalFamiliar", {5, 0})->Get<OrbMetalFamiliar>(); }
    static int Bursts() { return static_cast<int>(Scenes::FindComponents<LightningBurst>().size()); }
};

TEST_F(MetalOrbs, WaitWhereTheyAppearUntilOrdered) {
    const Ref<OrbMetalFamiliar> orb = Summon();
    RunSeconds(3);
    EXPECT_TRUE(orb->IsInState("Spawn"));
    orb->QueueBurst(3, 0, false, true);
    RunFrames(2);
    EXPECT_EQ(Bursts(), 1);
    EXPECT_TRUE(orb->health->CurrentHealthValue() > 0 && !orb->IsInState("Burst")) << "it is spent by a plain burst";
    orb->QueueBurst(2, 0, false, false);
    RunFrames(2);
    // The first burst is still in the scene a few frames later, so the count goes up to two.
    EXPECT_EQ(Bursts(), 2) << "a plain burst is not its last";
}

TEST_F(MetalOrbs, TakeNoOrderAfterASelfDestruct) {
    const Ref<OrbMetalFamiliar> orb = Summon();
    orb->QueueBurst(3, 1, true, false);
    orb->QueueBurst(3, 0, false, false);
    // Still inside the one second of the first order; the second, with no delay, would have burst
    // by now.
    RunSeconds(0.8f);
    EXPECT_TRUE(orb->IsInState("SelfDestruct")) << "a later order cut its warning short";
    EXPECT_EQ(Bursts(), 0);
    EXPECT_TRUE(Reaches(orb, "Dead", 0.5f));
    EXPECT_EQ(Bursts(), 1);
}
