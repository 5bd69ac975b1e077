#include <algorithm>

#include "arcana/arcana_fixture.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/lightning/lightning_x_strike.h"
#include "attacks/projectiles/lightning/shock_dragon.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using WeavingShots = ArcanaTest;

// A plain dragon weaves four arcs of its range over its speed, turns back once after the second striking a level
// higher, and then falls in a burst at the third level; the ultimate spends both charges on eight, 45 degrees apart
// from the aim, which fly three arcs each and fall a shot index of 0.15 s apart.
TEST_F(WeavingShots, AShockDragonWeavesTurnsBackOnceAndDropsAtTheThirdLevel) {
    AddTarget({5, 0});
    Equip("UseShockDragon");
    Tap(button);
    ASSERT_TRUE(RunUntil([] { return !Scenes::FindComponents<ShockDragon>().empty(); }, 1));
    const Ref<ShockDragon> dragon = Scenes::FindComponents<ShockDragon>().front();
    EXPECT_FLOAT_EQ(dragon->arcStopwatch.Delay(), dragon->arcRange / dragon->moveSpeed);
    const Vec2 outward = dragon->initMoveVector;
    ASSERT_TRUE(RunUntil([&] { return dragon->arcCounter == 2; }, 2));
    RunFrames(1);
    EXPECT_TRUE(dragon->arcFlipped);
    EXPECT_EQ(dragon->initMoveVector, -outward);
    EXPECT_EQ(dragon->attackBox->atkInfo->skillLevel, 2);
    ASSERT_TRUE(RunUntil([&] { return dragon->arcCompleted; }, 2));
    EXPECT_EQ(dragon->arcCounter, 4);
    EXPECT_TRUE(dragon->arcFlipped && dragon->initMoveVector == -outward) << "only one turn back";
    ASSERT_TRUE(RunUntil([&] { return !dragon; }, 3));
    EXPECT_GT(DamageDealt(), 0);
    ASSERT_TRUE(ComesToRest());

    skill->cooldownRef->Reset();
    Equip("UseShockDragon", false, true);
    Tap(button);
    ASSERT_TRUE(skill->isUltimate);
    ASSERT_TRUE(RunUntil([] { return Scenes::FindComponents<ShockDragon>().size() == 8; }, 1));
    std::vector<Ref<ShockDragon>> volley = Scenes::FindComponents<ShockDragon>();
    std::ranges::sort(volley, {}, [](const Ref<ShockDragon>& shot) { return shot->shotIndex; });
    for (int k = 0; k < 8; ++k) {
        const ShockDragon& shot = *volley[static_cast<size_t>(k)];
        EXPECT_EQ(shot.shotIndex, k);
        EXPECT_NEAR(AngleBetween(shot.initMoveVector, {1, 0}), std::min(45.0f * k, 360 - 45.0f * k), 0.5f);
        EXPECT_EQ(shot.arcMaxCount, 3);
        EXPECT_TRUE(shot.goThroughWalls && shot.useParentPosition);
    }
    EXPECT_EQ(skill->cooldownRef->chargeCount, 0) << "both charges are spent";
    EXPECT_FALSE(skill->allowSelfTransition);
    ASSERT_TRUE(RunUntil([&] { return volley.back()->riseStarted; }, 3));
    const float firstFell = Time::Now();
    (void)RunUntil([&] { return volley.back()->riseCompleted; }, 2);
    EXPECT_GE(Time::Now() - firstFell, 7 * 0.15f - 0.05f) << "the last of the volley falls last";
}

// Each pair starts on either side of the aim and crosses it; its flight of 7.8 flip times ends only at its next turn
// onto its second diagonal. Plain, nothing bursts; empowered, the first pair bursts at its crossings and the second
// starts farther back.
TEST_F(WeavingShots, CrossingBoltsZigzagPairwiseAndBurstOnlyWhenEmpowered) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        Equip("UseLightningXStrike", empowered);
        const Vec2 origin = player->AttackOrigin();
        Tap(button);
        ASSERT_TRUE(RunUntil([] { return Scenes::FindComponents<LightningXStrike>().size() == 4; }, 1));
        const auto strikes = Scenes::FindComponents<LightningXStrike>();
        int bursting = 0;
        float rearmost = 100;
        for (const auto& strike : strikes) {
            ASSERT_TRUE(strike->otherXStrike);
            EXPECT_EQ(strike->otherXStrike->otherXStrike, strike);
            EXPECT_EQ(strike->mainVec, strike->otherXStrike->altVec);
            const float flip = strike->flipStopwatch.Delay();
            EXPECT_NEAR(strike->flyTime, 7.8f * flip, 1e-4f);
            // They have not moved yet: each starts its distance to the side, which it crosses in one flip time.
            const float side = std::abs(strike->Position().y - origin.y);
            EXPECT_NEAR(side, side < 2 ? 1.75f : 2.25f, 0.05f);
            EXPECT_NEAR(side / strike->moveSpeed, flip, 1e-3f);
            bursting += strike->useBurst;
            if (strike->useBurst) {
                EXPECT_EQ(strike->burstLevel, 2);
                EXPECT_FLOAT_EQ(strike->burstScale, 1.25f);
            }
            rearmost = std::min(rearmost, strike->Position().x - origin.x);
        }
        EXPECT_EQ(bursting, empowered ? 1 : 0);
        EXPECT_NEAR(rearmost, empowered ? -0.75f : -0.5f, 0.05f);

        const Ref<LightningXStrike> strike = strikes.front();
        ASSERT_TRUE(RunUntil([&] { return strike->bounceCounter == 2; }, 2));
        EXPECT_TRUE(strike->goThroughWalls) << "through walls from its second turn on";
        ASSERT_TRUE(RunUntil([&] { return strike->resetQueued; }, 2));
        EXPECT_TRUE(strike) << "the end of its flight waits for its next turn";
        const float asked = Time::Now(), flip = strike->flipStopwatch.Delay();
        ASSERT_TRUE(RunUntil([&] { return !strike || strike->IsSpent(); }, 1));
        EXPECT_LE(Time::Now() - asked, 2 * flip + 0.05f) << "it ends on its next turn";
        EXPECT_TRUE(RunUntil([] { return Scenes::FindComponents<LightningXStrike>().empty(); }, 1));
        ASSERT_TRUE(ComesToRest());
        skill->cooldownRef->Reset();
    }
}

}  // namespace

namespace {

// The spare rod strikes as the storm rod does, yet every burst and bolt it calls down is its own copy of them.
TEST_F(WeavingShots, TheSpareStormRodCallsDownOnlyItsOwnCopiesOfTheBurstAndTheBolt) {
    AddTarget({2, 0});
    Equip("ExternalOptionalLightningWard");
    Tap(button);
    int copies = 0, originals = 0;
    const auto count = [&] {
        for (const auto& burst : Scenes::FindComponents<LightningBurst>()) {
            const LightningBurst& kind = *burst;
            ++(typeid(kind) == typeid(LightningBurst_Ext) ? copies : originals);
        }
        for (const auto& strike : Scenes::FindComponents<LightningStrike>()) {
            const LightningStrike& kind = *strike;
            ++(typeid(kind) == typeid(LightningStrike_Ext) ? copies : originals);
        }
        return false;
    };
    (void)RunUntil(count, 2.5f);
    EXPECT_GT(copies, 0);
    EXPECT_EQ(originals, 0);
    EXPECT_GT(DamageDealt(), 0);
}

}  // namespace
