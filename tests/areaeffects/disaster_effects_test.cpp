/*
 * Sets off thunder blasts and pressure waves beside enemies placed at chosen distances, then reads
 * where and how often they strike. The fixture's two helpers make a configured object and hand it
 * back before any time passes; the tests then step the clock and compare health lost, at 10 a hit,
 * or the places the wave has reached.
 */
#include "areaeffects/lightning/thunder_blast.h"
#include "areaeffects/waves/pressure_wave.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

// The helpers fill in the fields without running a frame, which matters because a blast with no
// delay strikes at its first step.
class DisasterEffectTest : public AttackTest {
protected:
    static Ref<ThunderBlast> CallThunder(Vec2 spot, float delay, bool withLight = true) {
        const auto blast = Spawning::MakeCopy<ThunderBlast>(ThunderBlast::Template(), nullptr, spot);
        blast->SetSkillData("Red", "Hit10");
        blast->delayTime = delay;
        blast->atkRadius = 3;
        // Without its light the blast must still keep its delay and strike; the third case covers
        // this.
        if (!withLight) blast->lightPartSys = nullptr;
        return blast;
    }

    static Ref<PressureWave> SendWave(Vec2 from, int columns, bool spendOnHits = true) {
        const auto wave = Spawning::MakeCopy<PressureWave>(PressureWave::Template(), nullptr, from);
        wave->SetSkillData("Red", "Hit10");
        wave->moveVector = Vec2::Right;
        wave->maxWaveCount = columns;
        wave->useMaxHitCount = spendOnHits;
        return wave;
    }
};

TEST_F(DisasterEffectTest, AThunderBlastStrikesItsCircleOnceWhenItsDelayIsOver) {
    struct Case {
        float delay;
        bool withLight;
    };
    const Case cases[] = {{0.5f, true}, {0, true}, {0.5f, false}};
    Vec2 spot;
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("delay {}, light {}", c.delay, c.withLight));
        // Rows fifteen units apart keep a blast of radius 3 away from the targets of earlier
        // cases.
        spot.y += 15;
        const auto inside = SpawnEnemy(spot + Vec2(2.5f, 0)), outside = SpawnEnemy(spot + Vec2(4, 0));
        const auto blast = CallThunder(spot, c.delay, c.withLight);
        RunFrames(2);
        EXPECT_EQ(HealthLost(*inside), c.delay == 0 ? 10 : 0) << "a blast without delay strikes at its first step";
        // Takes the clock past the longest delay, 0.5 s. For the blast without delay it also shows
        // that the loss stays at 10 and no second strike follows.
        RunSeconds(0.6f);
        EXPECT_EQ(HealthLost(*inside), 10);
        EXPECT_EQ(HealthLost(*outside), 0);
        EXPECT_TRUE(RunUntil([&] { return !blast; }, 1));
    }
}

// The first column stands one spacing out; after column k the step is 1.5 + k / 5, over walls too.
TEST_F(DisasterEffectTest, APressureWaveLengthensItsStepsAndPassesOverWalls) {
    AddWall({3.5f, 0});
    const auto wave = SendWave({}, 5);
    std::vector<float> places;
    EXPECT_TRUE(RunUntil([&] {
        // Notes one place each time the column count goes up. Two columns within one step would
        // leave the list short and fail the size check.
        if (wave->wavesElapsed > static_cast<int>(places.size())) places.push_back(wave->activationPosition.x);
        return wave->wavesElapsed == 5;
    }));
    ASSERT_EQ(places.size(), 5u);
    // The steps are 1.7, 1.9, 2.1 and 2.3, so 1 + 1.7 = 2.7, then 4.6, 6.7 and 9. The wall at 3.5
    // lies between the second and third columns.
    const float expected[] = {1, 2.7f, 4.6f, 6.7f, 9};
    for (size_t i = 0; i < places.size(); ++i) EXPECT_NEAR(places[i], expected[i], 0.001f) << i;
    EXPECT_TRUE(RunUntil([&] { return !wave; }, 3));
}

TEST_F(DisasterEffectTest, APressureWaveSpendsItselfOnItsSecondHitUnlessToldToRunOn) {
    // Where the third, fifth and seventh of ten columns stand.
    const float columns[] = {4.3f, 8, 12.1f};
    // With ten columns the step after column k is 1.5 + k / 10, not k / 5: the places run 1, 2.6,
    // 4.3, 6.1, 8, 10, 12.1.
    for (const bool spendOnHits : {true, false}) {
        SCOPED_TRACE(spendOnHits ? "spends itself" : "runs on");
        const float y = spendOnHits ? 0 : 8;
        std::vector<Ref<Entity>> targets;
        for (const float x : columns) targets.push_back(SpawnEnemy({x, y}));
        const auto wave = SendWave({0, y}, 10, spendOnHits);
        RunSeconds(2);
        // Two hits of 10 in both runs. The third target tells them apart, as a wave that spends
        // itself is over before it gets there.
        EXPECT_EQ(HealthLost(*targets[0]) + HealthLost(*targets[1]), 20);
        EXPECT_EQ(HealthLost(*targets[2]), spendOnHits ? 0 : 10);
        EXPECT_FALSE(wave) << "it is gone once its time is up";
    }
}

}  // namespace
