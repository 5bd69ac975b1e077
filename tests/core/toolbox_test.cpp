/*
 * Checks free-standing helpers: time and percentage text, geometry and compass directions,
 * weighted draws, small containers, object pools, clips, particle overrides and animation
 * sections. The tests have no fixture class, and each builds the objects it needs. What they touch
 * in common is static, such as the pools and the network state. Draws come from locally seeded
 * generators, so the counts repeat from run to run.
 */
#include <gmock/gmock.h>

#include "core/animation/anim_frame_data.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/directions.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/grid_types.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/util/collections.h"
#include "core/util/fixed_size_queue.h"
#include "core/util/generic_dictionary.h"
#include "core/util/object_tools.h"
#include "core/util/particle_settings.h"
#include "core/util/weighted_randomizer.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "net/battle_server_manager.h"
#include "support/engine_fixture.h"

namespace {

using enum MapOrdinalDirections;
using testing::ElementsAre;

TEST(Toolbox, TimesAndPercentagesAreWrittenAsTheInterfaceShowsThem) {
    // Hundredths are cut off, not rounded, or 59.999 would show as a full minute. Minutes run on
    // past 60, as 3605 seconds shows below, and a percentage loses its minus sign: the caller
    // passes the sign it wants as the prefix.
    EXPECT_EQ(Globals::TimeToString(59.999f), "0:59.99") << "minutes are shown, so that it reads as a time";
    EXPECT_EQ(Globals::TimeToString(125.5f), "2:05.50");
    EXPECT_EQ(Globals::TimeFlatToString(3605), "60:05");
    EXPECT_EQ(Globals::PercentToStr(-0.125f), " 12.5 %");
    EXPECT_EQ(Globals::PercentToStr(1, "+"), "+ 100 %");
    EXPECT_EQ(Globals::PercentToStr(0.0f), " 0 %");
    EXPECT_EQ(Globals::PercentToStr(NumVarStatMod()), "");
}

TEST(Toolbox, RotationsTurnUpOntoADirectionAndSlotsRunClockwise) {
    const Vec2 direction = Vec2(3, -1).Normalized();
    EXPECT_NEAR_VEC2(Geometry::GetRotationQuaternion(direction) * Vec2::Up, direction, 1e-5);
    EXPECT_NEAR_VEC2(Quat::Euler(Geometry::GetRotationVector(direction)) * Vec2::Up, direction, 1e-5);
    EXPECT_EQ(Geometry::GetCirclePositionVector(4, 1), Vec2::Right);
    // The same slot with Up as its direction lands opposite to the plain circle's, so the two
    // calls are not interchangeable even for Up.
    EXPECT_EQ(Geometry::GetRotatedCircleVector(4, 1, Vec2::Up), Vec2::Left);
    // Places are centred on zero: four of them 2 apart lie at -3, -1, 1 and 3, and index 0 is the
    // leftmost.
    EXPECT_EQ(Geometry::GetPerpendicularPosition(4, 0, 2), Vec2(-3, 0));
    EXPECT_EQ(Geometry::GetRotatedPerpendicularPosition(Vec2::Right, 3, 2), Vec2::Down);

    const auto moon = SceneObject::Create("Moon");
    moon->SetPosition(Vec2(3, 1));
    RotateAroundTowardTarget(*moon, {1, 1}, {1, 9});
    // The moon keeps its distance of 2 from the pivot (1, 1) and ends on the line towards the
    // target, not at the target.
    EXPECT_EQ(moon->Position(), Vec2(1, 3));
}

TEST(Toolbox, CompassDirectionsAgreeBetweenAnglesVectorsAndGrids) {
    // Angles start at Up and grow counterclockwise unless the flag says clockwise, so 90 is West
    // or East. Sectors are 45 degrees wide: North still holds 22.5, and East, centred on -90,
    // still holds -112.5 but not -113.
    const std::tuple<float, bool, MapOrdinalDirections> angles[] = {
        {22.5f, false, North}, {90, false, West},  {-112.5f, false, East}, {-113, false, SouthEast},
        {-170, false, South},  {350, true, North}, {90, true, East},       {300, true, NorthWest}};
    for (const auto& [angle, clockwise, direction] : angles)
        EXPECT_EQ(Geometry::GetDirFromAngle(angle, clockwise), direction) << angle;
    EXPECT_EQ(Geometry::Vec2ToOrdDir({-1, 1}), NorthWest);
    // Clockwise from the first to the second, about the pivot; a vector of no length makes no angle.
    EXPECT_FLOAT_EQ(Geometry::Vector3AngleWithPivot({1, 2, 0}, {1, 1, 0}, {2, 1, 0}), 90);
    EXPECT_FLOAT_EQ(Geometry::Vector3AngleWithPivot(Vec3::Up, {}, {-1, 0, 0}), 270);
    EXPECT_FLOAT_EQ(Geometry::Vector3AngleWithPivot(Vec3::Up, {}, {0, 0, 2}), 90);
    EXPECT_EQ(Geometry::Vector3AngleWithPivot(Vec3::Up, Vec3::Up, {1, 0, 0}), 0);
    // A normalised diagonal gives None, while whole steps such as (-1, 1) above are recognised, so
    // a vector must not be normalised first.
    EXPECT_EQ(Geometry::Vec2ToOrdDir({0.707f, 0.707f}), None);
    EXPECT_EQ(Geometry::InvertDirections(West | NorthEast), East | SouthWest);
    // Rows grow southward: two steps north take the row from 5 to 3, and three east take the
    // column from 5 to 8.
    EXPECT_EQ(Geometry::GetDirectionalRowCol(5, 5, NorthEast, 2, 3), IntVec2(3, 8));
    EXPECT_THAT(GetActiveFlags(West | North), ElementsAre(None, West, North));
    EXPECT_EQ(Geometry::GetPrimaryDirection({1, 1}), FacingDirection::Neutral);
    EXPECT_EQ(Geometry::GetPrimaryDirection({-1, 5}, true), FacingDirection::Left);
    // The division rounds down, -3 / 2 to -2, where plain integer division would give -1.
    EXPECT_EQ(IntVec2(-3, 4) / 2, IntVec2(-2, 2));
    EXPECT_THROW(GridDimensions(5, 4), std::invalid_argument);
}

TEST(Toolbox, DrawsFollowTheirWeightsButAreFixedBetweenTwoDevices) {
    Rng draws(7);
    WeightedRandomizer<char> table;
    EXPECT_EQ(table.GetRandomItem(draws), nullptr);
    table.Add('a', 5, "a");
    table.Add('b', 0);
    table.Add('c', 15);
    std::map<char, int> counts;
    for (int i = 0; i < 2000; ++i) ++counts[table.GetRandomItem(draws)->item];
    // A weight of 5 out of 20 should win a quarter of 2000 draws; the margin of 80 is about four
    // standard deviations.
    EXPECT_NEAR(counts['a'], 500, 80);
    EXPECT_EQ(counts['b'], 0);

    const std::vector<int> numbers = {0, 1, 2, 3};
    std::set<int> picked;
    for (int i = 0; i < 100; ++i) picked.insert(ArrayExtension::GetRandomValue(numbers, draws, 1, 2));
    EXPECT_THAT(picked, ElementsAre(1, 3));

    // As host the draws no longer depend on the generator or the weights: the table gives its
    // first entry, though 'c' weighs more, and the list gives the value at the start index.
    BattleServerManager::State = NETWORKSTATE::HOST;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(table.GetRandomItem(draws)->item, 'a');
        EXPECT_EQ(ListExtension::GetRandomValue(numbers, draws, 1), 1);
    }
    table.Remove(table.Get("a"));
    EXPECT_EQ(table.GetRandomGroupID(draws), 1);
}

// A table that a catalogue fills draws by its entries' names: each wins in proportion to its weight, and an entry that
// joins the table changes only the draws that it wins.
TEST(Toolbox, DrawsByNameFollowTheWeightsAndMoveOnlyForANewcomersWins) {
    WeightedRandomizer<char> table, grown;
    for (const auto& [item, weight] : {std::pair{'a', 1}, {'b', 3}, {'c', 6}}) {
        table.Add(item, weight, std::string(1, item));
        grown.Add(item, weight, std::string(1, item));
        // The newcomer goes in right after 'a', not at the end, so the comparison below also shows
        // that the later entries' places in the table do not matter.
        if (item == 'a') grown.Add('n', 2, "n");
    }
    // Both generators start from the same seed and must use up the same amount per draw to stay in
    // step. With the newcomer's 2 the weights add up to 12, so 3000 draws give it about 500, 'c'
    // 1500 and 'a' 250.
    Rng before(3), after(3);
    std::map<char, int> counts;
    for (int i = 0; i < 3000; ++i) {
        const char old = table.GetItemByName(before)->item, now = grown.GetItemByName(after)->item;
        ++counts[now];
        if (now != 'n') ASSERT_EQ(now, old) << "draw " << i;
    }
    EXPECT_NEAR(counts['n'], 500, 90);
    EXPECT_NEAR(counts['c'], 1500, 120);
    EXPECT_NEAR(counts['a'], 250, 60);
}

TEST(Toolbox, ARingOverwritesItsOldestAndKeepsItsPlaceThroughAClear) {
    FixedSizeQueue<int> ring(3);
    for (const int entry : {1, 2, 3, 4}) ring.Enqueue(entry);
    // The fourth entry falls on the first place, and the array comes back in storage order, not by
    // age. Clear empties the places but keeps the write position at 1, which is where the 5 lands.
    EXPECT_THAT(ring.GetArray(), ElementsAre(4, 2, 3));
    ring.Clear();
    ring.Enqueue(5);
    EXPECT_THAT(ring.GetArray(), ElementsAre(0, 5, 0));
}

TEST(Toolbox, AValueComesOutOfAGenericDictionaryOnlyAsItsOwnType) {
    GenericDictionary values;
    values.Add("seven", std::make_shared<int>(7));
    EXPECT_EQ(*values.GetValue<int>("seven"), 7);
    EXPECT_EQ(values.GetValue<float>("seven"), nullptr);
    EXPECT_THROW(values.Add("seven", std::make_shared<int>(8)), std::invalid_argument);
}

TEST(Toolbox, APoolRotatesFromItsSecondCopyAndOutlastsScenes) {
    PoolManager::CreatePool<Attack>("Assets/Templates/AttackCircle.template", 3);
    PoolManager::CreatePool<Attack>("AttackBox", 1);
    // A second pool of the same name changes nothing: the order below still wraps after three
    // copies, not nine.
    PoolManager::CreatePool<Attack>("AttackCircle", 9);
    Scenes::Load("Excessive");
    RunFrames(1);
    std::vector<int> order;
    // The name works with or without "Pool" at its end, and both forms move the same rotation on.
    for (const char* name : {"AttackCircle", "AttackCirclePool", "AttackCircle", "AttackCircle"}) {
        order.push_back(PoolManager::GetPoolItem<Attack>(name)->Object().SiblingIndex());
    }
    EXPECT_THAT(order, ElementsAre(1, 2, 0, 1));
    EXPECT_EQ(GetPath(PoolManager::GetPoolItem<Attack>()->Object()), "AttackBoxPool/AttackBox");
    EXPECT_FALSE(PoolManager::GetPoolItem<Attack>("Nowhere"));
    EXPECT_FALSE(PoolManager::GetPoolItem<Health>());
    // A class asked for before is found in the pool made for it since.
    PoolManager::CreatePool<Attack>("AttackCircle", 2, "LaterCircles");
    EXPECT_EQ(GetPath(PoolManager::GetPoolItem<Attack>()->Object()), "LaterCircles/AttackCircle");
}

TEST(Toolbox, LeftClipsAreTheRightOnesAndCanBeFittedToADuration) {
    const auto anim = MakeObjectWith<Animator>();
    anim->SetClips(ClipSet::Find("Characters/Knight"));
    PlayDirectional(anim, "Hurt", FacingDirection::Left, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("HurtRight"));
    AdjustAnimSpeed(anim, "HurtLeft", 2);
    RunSeconds(0.9f);
    EXPECT_FALSE(AnimPlayed(anim));
    RunSeconds(0.2f);
    EXPECT_TRUE(AnimPlayed(anim));
}

TEST(Toolbox, AParticleOverrideLastsUntilTheSnapshotIsLoaded) {
    ParticleSystem& system = *MakeObjectWith<ParticleSystem>();
    system.lifetime = {1, 2};
    system.size = {3, 4};
    const ParticleSystemSnapshot snapshot = GetSnapshot(system);
    ApplyOverrides(system, {.startSize = 9, .sortingLayer = "Overlay", .startLifetime = 1.5f});
    // The override becomes the upper end and the lower one keeps its ratio: {1, 2} times 0.75. The
    // size, by contrast, becomes the single value 9.
    EXPECT_EQ(system.lifetime, FloatRange(0.75f, 1.5f));
    EXPECT_EQ(system.size, FloatRange(9));
    LoadSnapshot(system, snapshot);
    EXPECT_EQ(system.size, FloatRange(3, 4));
    EXPECT_EQ(system.SortingLayer(), "Effect");
}

TEST(Toolbox, AnimationSectionsStayInOrderAndCanBeRetimed) {
    AnimFrameData swing("Swing");
    swing.Add({"recover", 20, 29});
    swing.Add({"windUp", 0, 9});
    swing.Add({"strike", 10, 19});
    // Both ends of a section belong to it, so a section on frame 9 alone already collides with
    // windUp.
    EXPECT_THROW(swing.Add({"overlapping", 9, 9}), std::invalid_argument);
    EXPECT_THROW(swing.Add({"backwards", 41, 40}), std::invalid_argument);

    // The numbers are new lengths in frames. A length of 0 drops the strike, so windUp leads
    // straight to recover, and windUp's 10 frames spread over 20 play at speed 0.5.
    const AnimFrameData retimed =
        AnimFrameDataOverride({{"windUp", 20}, {"strike", 0}, {"recover", 5}}).Generate(swing);
    ASSERT_EQ(retimed.Sections().size(), 2u);
    EXPECT_EQ(retimed.Sections()[0].speed, 0.5f);
    EXPECT_EQ(retimed.Sections()[0].nextAnimSectionName, "recover");
}

}  // namespace
