// The cursed almanac, which rains disasters on the floors of a run.

#include "areaeffects/earth/boulder_drop.h"
#include "areaeffects/fire/meteor_strike.h"
#include "areaeffects/ice/blizzard.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "areaeffects/waves/pressure_wave.h"
#include "core/device_role.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/markers/casting_circle.h"
#include "game/level_route.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/catalogue/random_disasters.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

// Gives the player the almanac and checks which disasters it brings, how many, from where and
// when. Some tests call SpawnDisaster for a chosen kind, while others let time run and watch what
// the almanac does by itself. Both rely on Standing, which counts the disaster components in the
// scene, and drawn disasters must be gone before the next draw or they would be counted twice. The
// last test takes the guest's role and runs the network message by hand, as if the host had sent
// it.
class WireError;

NET_SENDS(TransportObject, ShowDisaster, (int piece, Vec2 spot, Vec2 direction, float animSpeed));

namespace {

using Disaster = RandomDisasters::Disaster;

class Disasters : public EnemyTest {
protected:
    Disasters() {
        player->inventory->ClearInventory();
        // EXPECT and not ASSERT, because ASSERT returns from its function and cannot be used in a
        // constructor.
        EXPECT_TRUE(player->inventory->AddItem(RandomDisasters::staticID));
    }

    RandomDisasters& Almanac() const {
        // Needs the relic to be held; an item of another type would make the cast throw.
        return dynamic_cast<RandomDisasters&>(*player->inventory->GetItem(RandomDisasters::staticID));
    }
    // The almanac acts by itself only in scenes on this list, which the test arena is not on at
    // first.
    static void MakeThisAFloorOfTheRun() { LevelRoute::levelNameList.push_back(Scenes::Active()); }

    // Of one kind, or of all kinds with their warnings.
    static int Standing(std::optional<Disaster> kind = {}) {
        const auto count = [](auto components) { return static_cast<int>(components.size()); };
        int meteors = 0;
        // A meteor whose animation stands still is in the scene but is not counted.
        for (const Ref<MeteorStrike>& meteor : Scenes::FindComponents<MeteorStrike>())
            meteors += meteor->anim->Speed() > 0;
        const int blizzards = count(Scenes::FindComponents<Blizzard>());
        const int waves = count(Scenes::FindComponents<PressureWave>());
        const int blasts = count(Scenes::FindComponents<ThunderBlast>());
        const int boulders = count(Scenes::FindComponents<BoulderDrop>());
        // Casting circles are counted here, so a total of 0 means that nothing is announced
        // either.
        if (!kind)
            return meteors + blizzards + waves + blasts + boulders + count(Scenes::FindComponents<CastingCircle>());
        switch (*kind) {
            case Disaster::Blizzard: return blizzards;
            case Disaster::Meteors: return meteors;
            case Disaster::PressureWaves: return waves;
            case Disaster::ThunderBlast: return blasts;
            case Disaster::Boulders: return boulders;
        }
        return 0;
    }
};

TEST_F(Disasters, EachKindComesInItsOwnNumbers) {
    struct Case {
        Disaster kind;
        std::set<int> counts;
    };
    const Case cases[] = {
        {Disaster::Blizzard, {1}},         {Disaster::Boulders, {2, 3}},  {Disaster::Meteors, {1, 2}},
        {Disaster::PressureWaves, {1, 2}}, {Disaster::ThunderBlast, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.kind));
        std::set<int> seen;
        // Comparing sets asks for two things: no number outside the expected ones, and each
        // expected one seen at least once. Several draws give both numbers of a range the chance
        // to turn up.
        for (int draw = 0; draw < 8; ++draw) {
            Almanac().SpawnDisaster(c.kind);
            // Each kind is counted at a moment when its pieces should be standing; boulders are
            // read later than the rest and a blast almost at once.
            RunSeconds(c.kind == Disaster::ThunderBlast ? 0.1f : c.kind == Disaster::Boulders ? 1.8f : 1.2f);
            seen.insert(Standing(c.kind));
            // Waits for an empty scene, so leftovers of this draw are not counted in the next.
            ASSERT_TRUE(RunUntil([] { return Standing() == 0; }, 12));
        }
        EXPECT_EQ(seen, c.counts);
    }
}

TEST_F(Disasters, BlizzardsAndWavesSetOutFromOffScreenTowardsTheMiddle) {
    // How far a course passes from the middle, and how far out it began.
    const auto course = [this](Vec2 start, Vec2 direction) {
        const Vec2 middle = Almanac().parentPosition;
        const Vec2 out = middle - start;
        // Takes away the part of the way that lies along the course and leaves the sideways miss,
        // which needs a direction of length 1. With out = (8, 5) and direction (1, 0), the part
        // along it is 8 and the miss is (0, 5), so 5.
        const Vec2 across = out - direction * Dot(out, direction);
        // Absolute distances, so one pair of bounds serves for a start on any side of the middle.
        return std::pair{across.Length(), Vec2(std::abs(start.x - middle.x), std::abs(start.y - middle.y))};
    };
    for (int draw = 0; draw < 6; ++draw) {
        Almanac().SpawnDisaster(Disaster::Blizzard);
        Almanac().SpawnDisaster(Disaster::PressureWaves);
        RunSeconds(0.76f);
        const Ref<Blizzard> blizzard = Almanac().currentBlizzard;
        const Ref<PressureWave> wave = Almanac().currentPressureWave;
        // Both are dereferenced below, so the test stops here if one has not come.
        ASSERT_TRUE(blizzard && wave);

        const auto [blizzardMiss, blizzardStart] = course(blizzard->Position(), blizzard->movement->moveVector);
        // The aim may pass the middle by up to 3; the hundredth is for rounding.
        EXPECT_LE(blizzardMiss, 3.01f);
        // The blizzard's present position stands in for its start, so the ranges of 8 to 10 and 4
        // to 6 get a tenth of slack.
        EXPECT_TRUE(blizzardStart.x >= 7.9f && blizzardStart.x <= 10.1f && blizzardStart.y >= 3.9f &&
                    blizzardStart.y <= 6.1f)
            << blizzardStart.x << ", " << blizzardStart.y;
        EXPECT_EQ(blizzard->movement->moveSpeedStat.CurrentValue(), 6);
        EXPECT_EQ(blizzard->duration, 4);
        EXPECT_EQ(blizzard->maxHitCount, 16);

        // The wave keeps its origin, so its bounds need no slack.
        const auto [waveMiss, waveStart] = course(wave->origin, wave->moveVector);
        EXPECT_LE(waveMiss, 3.01f);
        EXPECT_TRUE(waveStart.x >= 12 && waveStart.x <= 14 && waveStart.y >= 8 && waveStart.y <= 10)
            << waveStart.x << ", " << waveStart.y;
        EXPECT_EQ(wave->maxWaveCount, 40);
        EXPECT_FALSE(wave->useMaxHitCount);
        ASSERT_TRUE(RunUntil([] { return Standing() == 0; }, 12));
    }
}

TEST_F(Disasters, TheyFallOnlyOnTheFloorsOfARunAndEndWithTheRelic) {
    // Twice the longest gap of 4 seconds, so silence here is not just a long wait.
    RunSeconds(8);
    EXPECT_EQ(Standing(), 0) << "this arena is no floor of a run";

    MakeThisAFloorOfTheRun();
    int turns = 0;
    int before = 0;
    // 12 seconds frame by frame. Every rise in the count is one turn, however many pieces appear
    // in that frame, and even gaps of 4 seconds leave time for three.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        RunFrames(1);
        const int now = Standing();
        turns += now > before;
        before = now;
    }
    EXPECT_GE(turns, 3) << "one every 2.5 to 4 seconds";

    ASSERT_TRUE(player->inventory->RemoveItem(RandomDisasters::staticID, true));
    RunSeconds(8);  // What was announced still falls.
    // 6 seconds is longer than any gap, so a relic still at work would have shown itself.
    EXPECT_FALSE(RunUntil([] { return Standing() > 0; }, 6)) << "nothing new comes";
}

TEST_F(Disasters, OnTwoDevicesTheHostDecidesWhereTheyFallAndTheGuestShowsThem) {
    MakeThisAFloorOfTheRun();
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    // Longer than the longest gap, on a scene that now counts as a floor, so only the client role
    // can keep it quiet.
    RunSeconds(5);
    EXPECT_EQ(Standing(), 0) << "a guest's own almanac lets nothing fall";

    const auto sync = SceneObject::Create("Sync")->Add<TransportObject>();
    // The guest builds the piece from the message alone, so the wave must have exactly the
    // direction that was sent.
    Net::ShowDisaster.Run(*sync, static_cast<int>(RandomDisasters::Piece::PressureWave), {12, 8},
                          Vec2(-1, -1).Normalized(), 1);
    const auto waves = Scenes::FindComponents<PressureWave>();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves.front()->moveVector, Vec2(-1, -1).Normalized());
    // Numbers that name no piece, and a direction of length 5 where 1 is expected, must be refused
    // with an exception.
    for (const auto& [piece, direction] : {std::pair{-1, Vec2::Zero}, {99, Vec2::Zero}, {0, Vec2(5, 0)}})
        EXPECT_THROW(Net::ShowDisaster.Run(*sync, piece, {}, direction, 1), WireError) << piece;
}

}  // namespace
