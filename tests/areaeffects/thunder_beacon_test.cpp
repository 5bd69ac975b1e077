/*
 * Checks a beacon that calls down a series of blasts, by the damage to one enemy inside its radius
 * and one outside, and a marker object that joins the list of allies for as long as it exists.
 */
#include "areaeffects/lightning/thunder_beacon.h"
#include "areaeffects/lightning/telestrike_object.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

class ThunderBeaconTest : public AttackTest {};

// A beacon of n blasts t apart strikes n times over (n - 1) t seconds, its first at once, and then goes.
TEST_F(ThunderBeaconTest, StrikesItsCountOfBlastsAndGoes) {
    for (const int count : {3, 1}) {
        SCOPED_TRACE(Format("{} blasts", count));
        const Vec2 spot(0, 20.0f * count);
        // The beacon's radius is 2.5, so 1.5 units away is within it and 3.5 is beyond it.
        const Ref<Entity> inside = SpawnEnemy(spot + Vec2(1.5f, 0)), outside = SpawnEnemy(spot + Vec2(3.5f, 0));
        const auto beacon = Spawning::MakeCopy<ThunderBeacon>(ThunderBeacon::Template(), nullptr, spot);
        beacon->Initialize("Red", "Hit10", count, 0.5f, 2.5f);
        RunFrames(3);
        EXPECT_EQ(HealthLost(*inside), 10) << "the first strikes at once";
        // Three blasts strike at 0, 0.5 and 1 second; the limit is then 2 seconds, which leaves
        // room for the beacon to go.
        EXPECT_TRUE(RunUntil([&] { return !beacon; }, 0.5f * static_cast<float>(count) + 0.5f));
        // Gives the last blast time to strike and vanish before damage and leftovers are counted.
        RunSeconds(0.3f);
        EXPECT_EQ(HealthLost(*inside), 10 * count);
        EXPECT_EQ(HealthLost(*outside), 0);
        EXPECT_TRUE(Scenes::FindComponents<ThunderBlast>().empty());
    }
}

TEST_F(ThunderBeaconTest, ATelestrikeMarkerCountsAsAnAllyWhileItsObjectLasts) {
    const Ref<SceneObject> mark = SceneObject::Create("Mark");
    mark->Add<TelestrikeObject>();
    EXPECT_NE(std::ranges::find(Roster::allies, mark), Roster::allies.end());
    mark->Destroy();
    RunFrames(1);
    EXPECT_EQ(std::ranges::find(Roster::allies, mark), Roster::allies.end());
}

}  // namespace
