/*
 * Runs an orb made from its template and checks it from outside: which points its lightning
 * streams aim at, in what order, how far apart in time, and whom they hurt. Lob sets the orb up
 * and throws it, and the tests then step the game and read the streams, the enemies' health and
 * the orb's own list of points left.
 */
#include "attacks/thrown/shock_net_orb.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

class ShockNetOrbTest : public AttackTest {
protected:
    static Ref<ShockNetOrb> Lob(Vec2 spot, std::vector<Vec2> points) {
        const auto orb = Spawning::MakeCopy<ShockNetOrb>(ShockNetOrb::Template(), nullptr, spot);
        orb->SetSkillVars("Red", "Hit10", 1);
        // With no height, flight time or first delay, and the throw aimed at the spot where the
        // orb already is, attackDelay is the one wait of any length.
        orb->throwHeight = 0;
        orb->baseFlightTime = 0;
        orb->initDelay = 0;
        orb->attackDelay = 0.2f;
        orb->atkHitCount = 1;
        orb->targetLocList = std::move(points);
        orb->ThrowToTargetVector(spot);
        return orb;
    }
};

// It strikes its points one after another and goes; given none, it strikes nothing and goes at once.
TEST_F(ShockNetOrbTest, StreamsToEachOfItsPointsInTurnAndGoesWhenTheyAreDone) {
    for (const int count : {3, 0}) {
        SCOPED_TRACE(Format("{} points", count));
        // The rounds lie 60 units apart, so enemies left over from the first are far from the
        // second.
        const Vec2 spot(0, 20.0f * count);
        std::vector<Vec2> points;
        std::vector<Ref<Entity>> marks;
        for (int i = 0; i < count; ++i) {
            points.push_back(spot + Vec2(4, 3.0f * static_cast<float>(i - 1)));
            marks.push_back(SpawnEnemy(points.back()));
        }
        const Ref<Entity> aside = SpawnEnemy(spot + Vec2(-4, 0));
        const auto orb = Lob(spot, points);
        std::vector<Vec2> ends;
        EXPECT_TRUE(RunUntil(
            [&] {
                // One stream can be seen on several frames, so its end is noted once. The order of
                // first sight is kept, which lets the comparison with points check the sequence
                // too.
                for (const Ref<LightningStream>& stream : Scenes::FindComponents<LightningStream>())
                    if (std::ranges::find(ends, stream->targetLocation) == ends.end())
                        ends.push_back(stream->targetLocation);
                return !orb;
            },
            3));
        EXPECT_EQ(ends, points);
        RunSeconds(0.3f);
        for (const Ref<Entity>& mark : marks) EXPECT_EQ(HealthLost(*mark), 10);
        EXPECT_EQ(HealthLost(*aside), 0);
    }
}

// Each stream waits for the one before it.
TEST_F(ShockNetOrbTest, WaitsItsDelayBetweenStreams) {
    const auto orb = Lob({}, {{4, 0}, {-4, 0}});
    RunFrames(3);
    // The first point leaves the list at once. The second stays through 0.1 s, short of the 0.2 s
    // delay, and has gone by 0.25 s.
    EXPECT_EQ(orb->targetLocList.size(), 1u);
    RunSeconds(0.1f);
    EXPECT_EQ(orb->targetLocList.size(), 1u);
    RunSeconds(0.15f);
    EXPECT_TRUE(orb->targetLocList.empty());
    EXPECT_TRUE(orb->attackComplete);
}

}  // namespace
