#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/flip_book.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/live_list.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace {

Data TreeWith(std::string_view fields, std::string_view children = "") {
    return *Data::Parse(Format(R"({{"name": "Effect", "components": [{{"type": "ParticleSystem", "fields": {{{}}}}}],
                                   "children": [{}]}})",
                               fields, children));
}

Ref<ParticleSystem> MakeEffect(std::string_view fields, std::string_view children = "") {
    static int count = 0;
    const std::string id = Format("Test/Effect{}", ++count);
    Assets::Provide(Format("Templates/{}.template", id), TreeWith(fields, children).Json());
    return Instantiate<ParticleSystem>(id);
}

}  // namespace

TEST(Particles, EmitWorksWhileStoppedAndPlayingLastsAsLongAsTheyLive) {
    const auto effect = MakeEffect(R"("rate": 50, "lifetime": 0.5, "maxParticles": 8)");
    effect->Stop();
    effect->Object().SetActive(false);
    effect->Object().SetActive(true);
    EXPECT_FALSE(effect->IsPlaying());

    effect->Emit(20);
    RunSeconds(0.4f);
    EXPECT_EQ(effect->ParticleCount(), 8);
    EXPECT_TRUE(effect->IsPlaying());
    RunSeconds(0.2f);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST(Particles, AreBornAsTheEmissionSettingsSay) {
    const struct {
        const char* fields;
        int born;
        bool emitting;
    } cases[] = {{R"("rate": 10)", 25, true},
                 {R"("rate": 10, "simulationSpeed": 2)", 51, true},
                 {R"("rate": 10.5, "loop": false)", 10, false},
                 {R"("rate": 10, "emission": false)", 0, true},
                 {R"("burst": 4, "loop": false)", 4, false},
                 {R"("bursts": [[0, 4], [0.75, 1]])", 14, true},
                 {R"("ratePerUnit": 2)", 30, true},
                 {R"("burst": 4, "autoPlay": false)", 0, false}};
    for (const auto& [fields, born, emitting] : cases) {
        const auto effect = MakeEffect(fields);
        effect->lifetime = 100.0f;
        for (int frame = 0; frame < 154; ++frame) {
            effect->Object().Translate({0.1f, 0});
            RunFrames(1);
        }
        EXPECT_EQ(effect->ParticleCount(), born) << fields;
        EXPECT_EQ(effect->IsEmitting(), emitting) << fields;
    }
}

TEST(Particles, APrewarmedLoopIsFullOnItsFirstFrame) {
    const auto effect = MakeEffect(R"("rate": 20, "lifetime": 2, "prewarm": true)");
    RunFrames(1);
    EXPECT_NEAR(effect->ParticleCount(), 40, 2);
}

TEST(Particles, PrewarmedLoopsOfAKindStandFullAroundTheirOwnEmittersAndLookApart) {
    // A crowd's loops of one kind take warm-ups kept of that kind once a few have stepped through their own: each is as
    // full as the first, its particles around its own emitter in its own kind's colour, and not all look alike.
    const struct {
        const char* fields;
        Color color;
    } kinds[] = {
        {R"("rate": 20, "lifetime": 1, "speed": [0.2, 1], "color": "ff0000", "prewarm": true)", Color::Red},
        {R"("rate": 20, "lifetime": 1, "speed": [0.2, 1], "color": "0000ff", "prewarm": true)", Color::Blue},
        {R"("rate": 20, "lifetime": 1, "speed": [0.2, 1], "color": "0000ff", "prewarm": true, "space": "Local")",
         Color::Blue},
    };
    for (const auto& [fields, color] : kinds) {
        SCOPED_TRACE(fields);
        std::vector<Ref<ParticleSystem>> systems;
        for (int i = 0; i < 24; ++i) {
            systems.push_back(MakeEffect(fields));
            systems.back()->Object().SetPosition({static_cast<float>(i) * 10.0f, static_cast<float>(i % 5) * 3.0f});
        }
        RunFrames(1);
        std::vector<Vec3> arrangements;
        for (size_t i = 0; i < systems.size(); ++i) {
            const ParticleSystem& system = *systems[i];
            ASSERT_EQ(system.ParticleCount(), systems[0]->ParticleCount()) << "system " << i;
            EXPECT_EQ(system.PlaybackTime(), systems[0]->PlaybackTime()) << "system " << i;
            const Rect bounds = system.Bounds();
            EXPECT_TRUE(Rect::FromCenter(system.Position(), {2.5f, 2.5f}).Contains(bounds.Center())) << "system " << i;
            EXPECT_LT(std::max(bounds.width, bounds.height), 2.5f) << "system " << i;
            const ParticleValues values = system.Particles().Values();
            for (size_t k = 0; k < system.Particles().Size(); ++k) ASSERT_EQ(values.color[k], color) << "system " << i;
            const Vec3 first = values.Position(0) - (values.local[0] ? Vec3() : Vec3(system.Position(), 0.0f));
            if (i >= 12 && std::ranges::find(arrangements, first) == arrangements.end()) arrangements.push_back(first);
        }
        EXPECT_GT(arrangements.size(), 1u) << "the later ones all look alike";
        for (const auto& system : systems) system->Object().SetActive(false);
    }
}

TEST(Particles, ShootAlongLocalZAndOnlyLocalOnesFollowTheEmitter) {
    for (const SimulationSpace space : EnumValues<SimulationSpace>()) {
        const auto effect = MakeEffect(R"("shape": "Cone", "angle": 0, "radius": 0, "speed": 4, "lifetime": 2)");
        effect->space = space;
        effect->Object().SetLocalRotation(Quat::Euler(0, -90, 0));
        effect->Emit(1);
        effect->SetPosition({0, 10});
        RunFrames(60);
        EXPECT_NEAR_VEC2(effect->Bounds().Center(), Vec2(-4, space == SimulationSpace::Local ? 10 : 0), 0.01f);
    }
}

TEST(Particles, DepthStaysWithItsParticleAsTheDeadAreBuried) {
    // Shot along the emitter's depth, each has gone as deep as its age makes it, however many died before it.
    const auto effect = MakeEffect(
        R"("shape": "Cone", "angle": 0, "radius": 0, "speed": 4, "lifetime": [0.2, 1.2], "rate": 40, "space": "Local")");
    RunFrames(60);
    const ParticleValues values = effect->Particles().Values();
    ASSERT_GT(effect->Particles().Size(), 10u);
    for (size_t i = 0; i < effect->Particles().Size(); ++i) {
        EXPECT_NEAR(values.depth[i], 4 * values.age[i], 0.001f) << i;
        EXPECT_EQ(values.sinking[i], 4) << i;
    }
}

TEST(Particles, AnAimInThePlaneLosesNoSpeedToDepth) {
    const auto effect = MakeEffect(R"("shape": "Cone", "aim": [0, 1], "angle": 0, "speed": 4)");
    effect->Emit(1);
    EXPECT_NEAR_VEC2(effect->Particles().Values().velocity[0], Vec2(0, 4), 0.001f);
}

TEST(Particles, ChildrenShareBurstsInheritTheDeadAndObeyTheirParent) {
    const auto child = [](std::string_view name, std::string_view fields) {
        Data tree = TreeWith(fields);
        tree.Set("name", name);
        return tree.Json();
    };
    const auto effect =
        MakeEffect(R"("lifetime": 0.1, "onDeath": "Ash")", child("Smoke", R"("share": 0.5)") + "," + child("Ash", ""));
    effect->Stop();
    effect->Emit(6);
    RunSeconds(0.2f);
    EXPECT_EQ(effect->Find<ParticleSystem>("Smoke")->ParticleCount(), 3);
    EXPECT_EQ(effect->Find<ParticleSystem>("Ash")->ParticleCount(), 6);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying(ParticleSystem::Children::Include));
    effect->Clear();
    EXPECT_FALSE(effect->IsPlaying(ParticleSystem::Children::Include));
}

TEST(Particles, BornTogetherTheyAreWhatBirthsOneByOneGive) {
    // Against a turned, scaled and mirrored emitter, with every value drawn from a range.
    const char* const fields = R"("speed": [1, 3], "lifetime": [1, 2], "size": [3, 4], "rotation": [100, 110],
                                  "spin": [-30, 30], "hop": [0, 2], "color": ["ff0000", "0000ff"], "radius": 1,
                                  "turnWithEmitter": true, "maxParticles": 12)";
    const auto together = MakeEffect(fields), alone = MakeEffect(fields);
    for (const auto& effect : {together, alone}) {
        effect->Stop();
        effect->SetSeed(7);
        effect->SetPosition({2, 3});
        effect->Object().SetAngle(30);
        effect->Object().SetLocalScale({-2, 1.5f});
    }
    together->Emit(20);
    for (int i = 0; i < 20; ++i) alone->Emit(1);
    ASSERT_EQ(together->ParticleCount(), 12);
    ASSERT_EQ(alone->ParticleCount(), 12);
    const ParticleValues a = together->Particles().Values(), b = alone->Particles().Values();
    for (size_t i = 0; i < 12; ++i) {
        // Placed, grown, turned and mirrored by the emitter's pose.
        EXPECT_LE(Distance(a.position[i], Vec2(2, 3)), 2.0f) << i;
        EXPECT_TRUE(a.size[i] >= 6 && a.size[i] <= 8) << a.size[i];
        EXPECT_TRUE(a.rotation[i] >= 70 && a.rotation[i] <= 80) << a.rotation[i];
        EXPECT_TRUE(a.mirrored[i]) << i;
        EXPECT_EQ(a.Position(i), b.Position(i)) << i;
        EXPECT_EQ(a.Velocity(i), b.Velocity(i)) << i;
        EXPECT_EQ(a.color[i], b.color[i]) << i;
        EXPECT_EQ(a.size[i], b.size[i]) << i;
        EXPECT_EQ(a.rotation[i], b.rotation[i]) << i;
        EXPECT_EQ(std::tuple(a.lifetime[i], a.remainingLife[i], a.spin[i], a.climb[i], a.luck[i], a.driftVelocity[i]),
                  std::tuple(b.lifetime[i], b.remainingLife[i], b.spin[i], b.climb[i], b.luck[i], b.driftVelocity[i]))
            << i;
        EXPECT_EQ(std::tuple(a.row[i], a.local[i], a.mirrored[i], a.age[i], a.height[i], a.drift[i]),
                  std::tuple(b.row[i], b.local[i], b.mirrored[i], b.age[i], b.height[i], b.drift[i]))
            << i;
    }
}

TEST(Particles, AStreamsNewbornsAreMovedForTheRestOfTheirFrameAsAWholeStepMovesThem) {
    // Twins of one seed on one way, a few born in each frame: one's sprites follow their motion, which has each
    // newborn moved by all that a newborn's step works out, the other's only by its speed and spin, as is all that its
    // settings move. Both must move each newborn alike, for the part of the frame after its birth, hop or not.
    for (const char* const hop : {"0", "[2, 3]"}) {
        SCOPED_TRACE(hop);
        const auto fields = Format(R"("ratePerUnit": 6, "speed": [0.5, 2], "lifetime": [0.3, 0.5], "rotation": [0, 30],
                                      "spin": [-90, 90], "hop": {})",
                                   hop);
        const auto bySpeed = MakeEffect(fields), whole = MakeEffect(fields);
        whole->align = true;
        bySpeed->SetSeed(5), whole->SetSeed(5);
        for (int frame = 0; frame < 30; ++frame) {
            for (const auto& effect : {bySpeed, whole}) effect->Object().Translate({0.3f, 0.1f});
            RunFrames(1);
            const ParticleList &a = bySpeed->Particles(), &b = whole->Particles();
            ASSERT_EQ(a.Size(), b.Size()) << "frame " << frame;
            if (frame >= 5) ASSERT_GT(a.Size(), 4u) << "frame " << frame;
            const ParticleValues x = a.Values(), y = b.Values();
            for (size_t i = 0; i < a.Size(); ++i) {
                ASSERT_EQ(std::tuple(x.Position(i), x.Velocity(i), x.rotation[i], x.spin[i], x.age[i]),
                          std::tuple(y.Position(i), y.Velocity(i), y.rotation[i], y.spin[i], y.age[i]))
                    << "frame " << frame << ", particle " << i;
                ASSERT_EQ(std::tuple(x.remainingLife[i], x.height[i], x.climb[i], x.drift[i]),
                          std::tuple(y.remainingLife[i], y.height[i], y.climb[i], y.drift[i]))
                    << "frame " << frame << ", particle " << i;
            }
        }
        for (const auto& effect : {bySpeed, whole}) effect->Object().SetActive(false);
    }
}

TEST(Particles, AListKeepsEachParticlesValuesAsItGrowsAndBuriesTheDead) {
    // Every value of a particle follows from its number, so that one written into another's place or column shows.
    const auto values = [](int number) {
        const auto n = static_cast<float>(number);
        return std::tuple(n + 0.1f, n + 0.2f, Color{n, 0.5f, 0.25f, 1}, n + 0.3f, n + 0.4f, n + 0.5f, Vec2(n, n + 1),
                          2.0f, Vec2(-n, 1), -n, Vec2(n, -n), Vec2(-n, n), n + 0.6f, n + 0.7f, n + 0.8f, n + 0.9f,
                          number, static_cast<uint8_t>(number % 2), static_cast<uint8_t>(number % 3 == 0));
    };
    const auto write = [&](const ParticleList& list, size_t i, int number) {
        const ParticleValues at = list.Values();
        std::tie(at.lifetime[i], at.remainingLife[i], at.color[i], at.size[i], at.rotation[i], at.spin[i],
                 at.position[i], at.depth[i], at.velocity[i], at.sinking[i], at.drift[i], at.driftVelocity[i],
                 at.height[i], at.climb[i], at.age[i], at.luck[i], at.row[i], at.local[i], at.mirrored[i]) =
            values(number);
    };
    ParticleList list;
    std::vector<int> living;
    for (int round = 0, next = 0; round < 8; ++round) {
        // Some one at a time, and some made room for together. Born of their own colours, hopping, spinning, deep and
        // in their emitter's space, and drifting as a step notes, so that the list keeps every colour, drift, height,
        // spin, turn, depth and space.
        for (int i = 0; i < 1 + 5 * round; ++i) {
            list.Add({.color = {static_cast<float>(i), 0, 0, 1},
                      .spin = 1.0f,
                      .position = {0, 0, 1},
                      .climb = 1.0f,
                      .local = true});
            write(list, list.Size() - 1, next);
            living.push_back(next++);
        }
        list.Noted().drift = true;
        list.Grow(3);
        for (size_t i = list.Size() - 3; i < list.Size(); ++i) {
            list.Set(i, {.color = {-1, 0, 0, 1}, .spin = 1.0f, .position = {0, 0, 1}, .climb = 1.0f, .local = true});
            write(list, i, next), living.push_back(next++);
        }
        // In every other round the oldest die first, a run at the start, as a trail's do; then some among the rest.
        if (round % 2 == 1) {
            const size_t oldest = living.size() / 3;
            std::vector<uint8_t> keep(living.size(), 1);
            std::fill_n(keep.begin(), oldest, 0);
            list.KeepWhere(keep);
            living.erase(living.begin(), living.begin() + static_cast<ptrdiff_t>(oldest));
        }
        // Then, as a pool's do, some among the older half, each after a life of its own.
        std::vector<uint8_t> older(living.size(), 1);
        for (size_t i = 0; i < living.size() / 2; ++i) older[i] = living[i] % 3 != 1;
        list.KeepWhere(older);
        std::vector<int> survivors;
        for (size_t i = 0; i < living.size(); ++i) {
            if (older[i]) survivors.push_back(living[i]);
        }
        living = std::move(survivors);
        std::vector<uint8_t> keep;
        for (int number : living) keep.push_back(number % 4 != round % 4);
        list.KeepWhere(keep);
        std::erase_if(living, [&](int number) { return number % 4 == round % 4; });
        // And, as where a warmed-up loop has joined a pool, some among the oldest and some among the youngest, the
        // longest run of the kept between them.
        const size_t quarter = living.size() / 4;
        keep.assign(living.size(), 1);
        for (size_t i = 0; i < quarter; ++i) keep[i] = i % 3 != 0, keep[living.size() - 1 - i] = i % 2 != 0;
        list.KeepWhere(keep);
        for (size_t i = living.size(); i-- > 0;) {
            if (!keep[i]) living.erase(living.begin() + static_cast<ptrdiff_t>(i));
        }
        ASSERT_EQ(list.Size(), living.size());
        const ParticleValues at = list.Values();
        for (size_t i = 0; i < list.Size(); ++i) {
            ASSERT_EQ(
                std::tie(at.lifetime[i], at.remainingLife[i], at.color[i], at.size[i], at.rotation[i], at.spin[i],
                         at.position[i], at.depth[i], at.velocity[i], at.sinking[i], at.drift[i], at.driftVelocity[i],
                         at.height[i], at.climb[i], at.age[i], at.luck[i], at.row[i], at.local[i], at.mirrored[i]),
                values(living[i]))
                << "round " << round << ", particle " << i;
        }
    }
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

TEST(Particles, ThoseThatKeepTheirTurnsKeepTheirAxesAsTheirListGrowsAndClosesUp) {
    // Born at a rate with lives of their own, so that they die among the others, and some by Emit at turns given;
    // a list that none spins in draws each by the axis of its turn that it keeps.
    const auto effect = MakeEffect(R"("speed": 0, "rotation": [0, 360], "lifetime": [0.1, 1.5], "rate": 60)");
    for (int round = 0; round < 8; ++round) {
        RunSeconds(0.25f);
        effect->Emit(3, {.rotation = 40.0f * static_cast<float>(round)});
        const ParticleList& list = effect->Particles();
        ASSERT_TRUE(list.MayBeTurned() && !list.MaySpin());
        const ParticleValues at = list.Values();
        for (size_t i = 0; i < list.Size(); ++i)
            ASSERT_EQ(at.axis[i], Vec2::FromAngle(-at.rotation[i])) << "round " << round << ", particle " << i;
    }
    ParticleList list;
    list.Add({.rotation = 45.0f});
    list.Add({.rotation = 0.0f});
    EXPECT_EQ(std::pair(list.Values().axis[0], list.Values().axis[1]), std::pair(Vec2::FromAngle(-45.0f), Vec2::Right));
}

TEST(Particles, OneBornHoppingSpinningAndOfAnotherColourAmongTheStillIsMovedAndBuriedWithAllOfIt) {
    // The first comes to rest, and none spins, until the second is born in the air with a spin and a colour of its own;
    // then the first dies.
    const auto effect = MakeEffect(R"("hop": 3, "speed": 0, "radius": 0, "lifetime": 10)");
    effect->Stop();
    effect->Emit(1, {.color = Color::Red, .lifetime = 1.0f});
    RunSeconds(0.9f);
    ASSERT_EQ(effect->Particles().Values().height[0], 0.0f);
    effect->spin = 90.0f;
    effect->Emit(1, {.color = Color::Blue});
    RunSeconds(0.05f);
    const ParticleValues both = effect->Particles().Values();
    ASSERT_EQ(effect->ParticleCount(), 2);
    EXPECT_EQ(std::tuple(both.height[0], both.rotation[0]), std::tuple(0.0f, 0.0f));
    EXPECT_GT(both.height[1], 0.0f);
    EXPECT_GT(both.rotation[1], 0.0f);
    const float rotation = both.rotation[1];
    RunSeconds(0.1f);
    ASSERT_EQ(effect->ParticleCount(), 1);
    const ParticleValues left = effect->Particles().Values();
    EXPECT_GT(left.height[0], 0.0f);
    EXPECT_GT(left.rotation[0], rotation);
    EXPECT_EQ(left.color[0], Color::Blue);
}

TEST(Particles, ThoseLeftByABurialKeepTheDriftSpeedsThatAStretchedSpriteIsDrawnBy) {
    // Two systems alike but for the first particle's life: as it dies in one, the others must keep their own speeds,
    // which their sways set apart, for the drawing that follows the step.
    const char* const fields = R"("align": true, "stretch": 0.5, "wander": 2, "speed": 0, "lifetime": 10)";
    const auto dying = MakeEffect(fields), living = MakeEffect(fields);
    for (const auto& [effect, firstLife] : {std::pair(dying, 0.05f), std::pair(living, 10.0f)}) {
        effect->SetSeed(7);
        effect->Emit(1, {.lifetime = firstLife});
        effect->Emit(3);
    }
    for (int frame = 0; frame < 10 && dying->ParticleCount() == 4; ++frame) RunFrames(1);
    ASSERT_EQ(std::pair(dying->ParticleCount(), living->ParticleCount()), std::pair(3, 4));
    const ParticleValues left = dying->Particles().Values(), all = living->Particles().Values();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::pair(left.driftVelocity[i].x, left.driftVelocity[i].y),
                  std::pair(all.driftVelocity[i + 1].x, all.driftVelocity[i + 1].y))
            << i;
    }
}

TEST(Particles, CurvesAndGradientsLookedUpTogetherGiveWhatEachGivesAlone) {
    std::vector<float> times = {-1.0f, -0.0f, 0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.71f, 0.99f, 1.0f, 2.0f};
    // Many ages between the keys, where a share of the way that is rounded otherwise shows.
    for (int step = 1; step < 97; ++step) times.push_back(static_cast<float>(step) / 97.0f);
    const Curve curves[] = {Curve(3.0f),
                            Curve({{0.7f, 1.0f}, {1.0f, 0.0f}}),
                            Curve({{0.5f, 2.0f}, {0.5f, 4.0f}}),
                            Curve({{0.25f, 0.0f}, {0.1f, 1.0f}}),
                            Curve::Through({0.0f, 1.0f, 1.0f, 0.0f}),
                            Curve::Through({-0.0f, 2.5f}),
                            Curve::Through({0.3f, -7.0f}),
                            Curve({{-0.0f, -0.0f}, {1.0f, 3.0f}}),
                            Curve({{0.1f, 0.6f}, {0.9f, 1.7f}}),
                            Curve::Through({0.0f, 1.0f, 0.0f}),
                            Curve({{0.25f, 1.0f}, {0.25f, 3.0f}, {0.7f, -1.0f}}),
                            Curve({{0.5f, 1.0f}, {0.1f, 2.0f}, {0.9f, 3.0f}, {0.3f, 4.0f}}),
                            Curve::Through({0.0f, 0.2f, 0.9f, 1.0f, 0.4f, 0.0f}),
                            Curve::Through({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f})};
    for (const Gradient& gradient : {Gradient(Color::Red), Gradient(Color::Red, Color::Blue),
                                     Gradient::Steps({Color::Red, Color::Green, Color::Blue})}) {
        std::vector<Color> values(times.size());
        gradient.AtEach(times, values);
        for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(values[i], gradient.At(times[i])) << times[i];
    }
    times.push_back(std::numeric_limits<float>::quiet_NaN());
    for (size_t c = 0; c < std::size(curves); ++c) {
        std::vector<float> values(times.size(), -7.0f);
        curves[c].AtEach(times, values);
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(curves[c].At(times[i])))
                << "curve " << c << " at " << times[i];
    }
}

// A copy of a curve or a gradient looks up what it does, even once that has gone; and curves and gradients are alike
// by their keys and colours however they were made, as systems are joined in pools by them.
TEST(Particles, CopiesOfCurvesAndGradientsLookUpAsTheyDoAndAllAreAlikeByTheirValues) {
    const std::vector<Color> colors = {Color::Red, Color::Green, Color::Blue};
    std::optional<Curve> curve = Curve::Through({0.0f, 1.0f, 0.0f});
    std::optional<Gradient> gradient = Gradient::Steps(colors);
    const Curve curveCopy = *curve;
    const Gradient gradientCopy = *gradient;
    EXPECT_EQ(curveCopy, *curve);
    EXPECT_EQ(gradientCopy, *gradient);
    curve.reset(), gradient.reset();
    EXPECT_EQ(curveCopy.At(0.25f), 0.5f);
    EXPECT_EQ(gradientCopy.At(0.5f), Color::Green);

    EXPECT_EQ(curveCopy, Curve::Through({0.0f, 1.0f, 0.0f}));
    EXPECT_NE(curveCopy, Curve::Through({0.0f, 1.0f, 0.5f}));
    EXPECT_NE(curveCopy, Curve::Through({0.0f, 1.0f}));
    EXPECT_NE(curveCopy, Curve(0.0f));
    EXPECT_EQ(gradientCopy, Gradient::Steps(colors));
    EXPECT_NE(gradientCopy, Gradient::Blend(colors));
    EXPECT_NE(gradientCopy, Gradient::Steps({Color::Red, Color::Green}));
    EXPECT_NE(gradientCopy, Gradient::Steps({Color::Red, Color::Green, Color::Red}));
    EXPECT_EQ(Gradient(Color::Red, Color::Blue), Gradient::Blend({Color::Red, Color::Blue}));
}

// A copy of a sheet shows the frames that the sheet did, from the rows of the sheet itself, even once that has gone,
// each with its reach; and sheets are alike by their frames however they were made, as systems are joined in pools by
// them.
TEST(Particles, CopiesOfASheetReadItsRowsAndSheetsAreAlikeByTheirFrames) {
    const std::vector<const Sprite*> flame = Sprite::FindFrames("Effects/Particles/Flame");
    const std::vector<const Sprite*> tongue = Sprite::FindFrames("Effects/Fire/Tongue");
    ASSERT_GT(flame.size(), 1u);
    ASSERT_NE(flame.size(), tongue.size());
    std::optional<ParticleSheet> sheet = ParticleSheet({flame, tongue});
    const ParticleSheet copy = *sheet;
    EXPECT_EQ(copy.rows.data(), sheet->rows.data());
    sheet.reset();
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_TRUE(std::ranges::equal(copy.rows[0], flame));
    EXPECT_TRUE(std::ranges::equal(copy.rows[1], tongue));
    EXPECT_EQ(copy.rows[1].CountAsNumber(), static_cast<float>(tongue.size()));
    // Each frame's reach beside its row, which placing reads for the frame's own.
    for (const SheetRow& row : copy.rows) {
        for (size_t f = 0; f < row.size(); ++f)
            EXPECT_EQ(row.Reaches()[f], row[f]->Bounds().width + row[f]->Bounds().height) << row[f]->Id();
    }

    EXPECT_EQ(copy.rows, ParticleSheet({flame, tongue}).rows);
    EXPECT_NE(copy.rows, ParticleSheet({tongue, flame}).rows);
    EXPECT_NE(copy.rows, ParticleSheet({flame}).rows);
    EXPECT_NE(copy.rows, ParticleSheet({flame, {tongue.begin(), tongue.end() - 1}}).rows);
    EXPECT_TRUE(ParticleSheet(std::vector<std::vector<const Sprite*>>{}).rows.empty());
}

TEST(Particles, NeverDrawFromTheGamesGenerator) {
    const uint64_t untouched = Random::RulesDigest();
    MakeEffect(R"("rate": 100, "speed": [1, 2])");
    RunFrames(10);
    EXPECT_EQ(Random::RulesDigest(), untouched);
}

TEST(Particles, AreDrawnInOneBatchWithTheColoursAndSizesOfTheirAge) {
    MakeObjectWith<Camera>();
    const auto effect = MakeEffect(R"("lifetime": 1, "size": 2, "grow": [1, 3], "fade": [1, 0],
                                      "tint": {"steps": ["ff0000", "00ff00", "0000ff"]})");
    effect->Emit(50);
    RunFrames(30);
    RenderFrame frame;
    frame.Build();
    const auto batches = frame.List().Batches(frame.Passes().at(0).world);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].quadCount, 50u);
    const auto quad = frame.List().Corners(batches[0].firstQuad);
    EXPECT_NEAR_VEC2(quad[2].position - quad[0].position, Vec2(0.25f, 0.25f), 0.001f);
    EXPECT_EQ(quad[0].color[0], 0);
    EXPECT_EQ(quad[0].color[1], DrawList::colorOne);
    EXPECT_NEAR(quad[0].color[3], 2048, 4);
}

// A system of one colour and one tint, whose particles differ only in their fade, gives its vertices the colour that
// the list's form gives the colour times the tint, its opacity times the fade: where the opacity lies beyond what the
// vertices hold, where it rounds to nothing, and between.
TEST(Particles, OfOneColourTheirVerticesTakeTheColourTimesTheTintFaded) {
    MakeObjectWith<Camera>();
    const struct {
        const char* fields;
        Color color, tint;
        float fade;
    } cases[] = {{R"("color": [1, 0.5, 0.25, 1], "fade": 0.02455)", {1, 0.5f, 0.25f, 1}, Color::White, 0.02455f},
                 {R"("color": [2, 3, 4, 5], "tint": [4, 4, 4, 4], "fade": 1)", {2, 3, 4, 5}, {4, 4, 4, 4}, 1},
                 {R"("color": [0.3, 0.6, 0.9, 0.7], "tint": [0.9, 0.8, 0.7, 0.6], "fade": 0.33)",
                  {0.3f, 0.6f, 0.9f, 0.7f},
                  {0.9f, 0.8f, 0.7f, 0.6f},
                  0.33f},
                 {R"("fade": 0.0001)", Color::White, Color::White, 0.0001f}};
    RenderFrame frame;
    for (const auto& [fields, color, tint, fade] : cases) {
        const auto effect =
            MakeEffect(Format(R"("sprite": "Effects/Particles/Ember", "speed": 0, "lifetime": 10, {})", fields));
        effect->Emit(6);
        RunFrames(1);
        frame.Build();
        Color shade = color * tint;
        shade.a *= fade;
        const auto batches = frame.List().Batches(frame.Passes().at(0).world);
        ASSERT_EQ(batches.size(), 1u) << fields;
        ASSERT_EQ(batches[0].quadCount, 6u) << fields;
        for (uint32_t quad = batches[0].firstQuad; quad < batches[0].firstQuad + batches[0].quadCount; ++quad)
            EXPECT_EQ(frame.List().Corners(quad)[0].color, DrawList::FixedColor(shade)) << fields;
        effect->Object().DestroyNow();
    }
}

// A system's particles, tinted and faded by their age, some of them beyond the view: each quad drawn takes its own
// particle's colour times its tint, its opacity times its fade, in their order, whether they turn or stand upright, are
// of colours of their own or of one, and whether or not one among them has no size.
TEST(Particles, ThoseInViewTakeTheirOwnTintsAndFadesInTheirOrder) {
    MakeObjectWith<Camera>();
    const struct {
        const char* fields;
        bool oneUnsized;  // The fourth, in view, is given a size of 0, and is not drawn.
    } cases[] = {{R"("rotation": [10, 350], "randomFlip": true, "color": ["ff0000", "0000ff"],
                    "tint": ["ffffff", "00ff00", "ff00ff"], "fade": [1, 0.2])",
                  false},
                 {R"("color": ["ff000080", "0000ffff"], "fade": [1, 0.2])", false},
                 {R"("color": "ff8040c0", "fade": [1, 0.2])", false},
                 {R"("color": "ff8040c0", "fade": [1, 0.2])", true},
                 {R"("randomFlip": true, "tint": ["ffffff", "00ff00"], "fade": [1, 0, 1])", false}};
    for (const auto& [fields, oneUnsized] : cases) {
        const auto effect =
            MakeEffect(Format(R"("sprite": "Effects/Particles/Ember", "speed": 0, "lifetime": [1, 4], {})", fields));
        effect->Emit(23);
        RunFrames(40);
        RenderFrame frame;
        frame.Build();
        const Rect view = frame.Passes().at(0).view;
        const ParticleValues values = effect->Particles().Values();
        if (oneUnsized) values.size[3] = 0;
        std::vector<std::array<uint16_t, 4>> expected;
        for (size_t i = 0; i < effect->Particles().Size(); ++i) {
            const bool beyond = i % 3 == 1 || i % 7 == 2;
            const Vec2 at = beyond ? Vec2(view.Max().x + 5, view.Center().y) : view.Center() + Vec2(0.1f * i, 0);
            values.position[i] = at;
            const float progress = effect->Particles().Progress(i);
            Color shade = values.color[i] * effect->tint.At(progress);
            shade.a *= effect->fade.At(progress);
            if (!beyond && shade.a > 0 && values.size[i] > 0) expected.push_back(DrawList::FixedColor(shade));
        }
        frame.Build();
        std::vector<std::array<uint16_t, 4>> drawn;
        for (const DrawList::Batch& batch : frame.List().Batches(frame.Passes().at(0).world)) {
            for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad)
                drawn.push_back(frame.List().Corners(quad)[0].color);
        }
        EXPECT_EQ(drawn, expected) << fields;
        effect->Object().DestroyNow();
    }
}

// Upright ones of colours of their own under a white tint, born and dying among each other over many frames, some of
// them drawn: each quad takes its own particle's colour, its opacity times its fade, whoever died before it.
TEST(Particles, UprightOnesOfTheirOwnColoursKeepThemThroughBirthsAndBurials) {
    MakeObjectWith<Camera>();
    const auto effect = MakeEffect(R"("sprite": "Effects/Particles/Ember", "speed": 0, "lifetime": [0.05, 0.6],
                                      "rate": 60, "color": ["ff000080", "0000ffff"], "fade": [1, 0.2])");
    RenderFrame frame;
    for (int round = 0; round < 40; ++round) {
        RunFrames(1 + round % 3);
        frame.Build();
        const ParticleValues values = effect->Particles().Values();
        std::vector<std::array<uint16_t, 4>> expected, drawn;
        for (size_t i = 0; i < effect->Particles().Size(); ++i) {
            Color shade = values.color[i];
            shade.a *= effect->fade.At(effect->Particles().Progress(i));
            expected.push_back(DrawList::FixedColor(shade));
        }
        for (const DrawList::Batch& batch : frame.List().Batches(frame.Passes().at(0).world)) {
            for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad)
                drawn.push_back(frame.List().Corners(quad)[0].color);
        }
        ASSERT_EQ(drawn, expected) << "round " << round;
    }
}

TEST(Particles, EachFrameBuiltDrawsAndCullsThemWhereTheyAreThen) {
    MakeObjectWith<Camera>();
    const auto effect = MakeEffect(R"("speed": 0, "lifetime": 10)");
    effect->Emit(1);
    RunFrames(2);
    RenderFrame frame;
    const auto drawnAt = [&]() -> std::optional<Vec2> {
        frame.Build();
        const auto batches = frame.List().Batches(frame.Passes().at(0).world);
        if (batches.empty()) return std::nullopt;
        return frame.List().Corners(batches[0].firstQuad)[0].position;
    };
    const std::optional<Vec2> first = drawnAt();
    ASSERT_TRUE(first);
    EXPECT_EQ(drawnAt(), first);

    // Moved by hand, with no step in between.
    effect->Particles().Values().position[0].x += 1;
    EXPECT_NEAR_VEC2(drawnAt().value_or(Vec2::Zero), *first + Vec2(1, 0), 0.001f);
    effect->Particles().Values().position[0].x += 100;
    EXPECT_FALSE(effect->Bounds().Overlaps(frame.Passes().at(0).view));
    EXPECT_EQ(drawnAt(), std::nullopt);
}

TEST(Particles, ASystemBetweenItsParticlesLivesIsDrawnAgainFromItsFirstBirth) {
    // Steps with no particle alive take it out of the renderers' index; one born between the step and the frame still
    // shows in that frame. Disabled, it shows nothing of those born meanwhile until it is enabled again.
    MakeObjectWith<Camera>();
    const auto effect = MakeEffect(R"("speed": 0, "lifetime": 0.05)");
    RenderFrame frame;
    const auto quads = [&] {
        frame.Build();
        size_t count = 0;
        for (const auto& batch : frame.List().Batches(frame.Passes().at(0).world)) count += batch.quadCount;
        return count;
    };
    for (int round = 0; round < 3; ++round) {
        RunFrames(10);
        EXPECT_EQ(quads(), 0u) << round;
        if (round == 2) effect->SetEnabled(false);
        effect->Emit(3);
        EXPECT_EQ(quads(), round == 2 ? 0u : 3u) << round;
        if (round == 2) {
            effect->SetEnabled(true);
            effect->Emit(2);
            EXPECT_EQ(quads(), 5u);
        }
    }
}

TEST(Particles, OnlyThoseThatReachIntoTheViewAreDrawn) {
    MakeObjectWith<Camera>();
    // Blocks a quarter of a unit wide; a stretched one is over five units long.
    const struct {
        const char* fields;
        float beyond;  // From the right edge of the view to the particle's middle.
        bool drawn;
    } cases[] = {{R"("size": 4)", 0.1f, true},
                 {R"("size": 4)", 1.0f, false},
                 {R"("size": 4, "align": true, "stretch": 0.5)", 2.0f, true},
                 {R"("size": 4, "align": true, "stretch": 0.5)", 6.0f, false}};
    RenderFrame frame;
    for (const auto& [fields, beyond, drawn] : cases) {
        const auto effect = MakeEffect(Format(R"("speed": 0, "lifetime": 10, {})", fields));
        effect->Emit(2);
        RunFrames(1);
        frame.Build();
        const Rect view = frame.Passes().at(0).view;
        // The first keeps the system in view.
        effect->Particles().Values().position[0] = view.Center();
        effect->Particles().Values().position[1] = Vec2(view.Max().x + beyond, view.Center().y);
        effect->Particles().Values().velocity[1] = Vec2(10, 0);
        frame.Build();
        const auto batches = frame.List().Batches(frame.Passes().at(0).world);
        ASSERT_EQ(batches.size(), 1u) << fields;
        EXPECT_EQ(batches[0].quadCount, drawn ? 2u : 1u) << fields << " " << beyond;
        effect->Object().DestroyNow();
    }
}

// Systems that follow each other in the queue are drawn by one call, which adds what each one's Draw adds in turn,
// whatever their looks, however each draws its particles (turned ones of one look in a row among them) and wherever
// they lie.
TEST(Particles, SystemsDrawnInARowAddWhatEachOfThemAdds) {
    const char* const kinds[] = {
        R"("sprite": "Effects/Particles/Ember", "fade": [1, 0.5])",
        R"("sprite": "Effects/Particles/Ember", "color": ["ff0000", "0000ff"], "tint": ["ffffff", "00ff00"])",
        R"("sprite": "Effects/Particles/Flame", "randomFlip": true)",
        R"("sprite": "Effects/Particles/Ember", "additive": true)",
        R"("sprite": "Effects/Particles/Ember", "rotation": [0, 360])",
        R"("sprite": "Effects/Particles/Ember", "rotation": [0, 360], "color": ["ff0000", "0000ff"])",
        R"("sprite": "Effects/Particles/Flame", "spin": 90)",
        R"("size": 3)",
        R"("sprite": "Effects/Particles/Ember", "align": true)",
        R"("sprite": "Effects/Particles/Ember", "rotation": [0, 90], "fade": [1, 0.5])",
        R"("sprite": "Effects/Particles/Ember", "rotation": [0, 360], "_OutlineColor": [1, 0, 0, 1])",
        R"("sprite": "Effects/Particles/Ember", "_OutlineColor": [1, 0, 0, 1])",
        R"("sprite": "Effects/Particles/Ember", "lifetime": 0.01)",
        R"("sprite": "Effects/Particles/Flame")",
    };
    std::vector<Ref<ParticleSystem>> systems;
    for (const char* kind : kinds) {
        systems.push_back(MakeEffect(Format(R"("speed": [0.5, 3], "lifetime": 2, "radius": 1, {})", kind)));
        systems.back()->Emit(20);
    }
    RunFrames(20);
    std::vector<Renderer*> run(systems.begin(), systems.end());
    const Renderer::RunDrawer drawer = run.front()->DrawsInRuns();
    ASSERT_NE(drawer, nullptr);
    // Every run of them, from every one on, so that a run may start and end on each kind.
    for (size_t first = 0; first < run.size(); ++first) {
        DrawList together, inTurn;
        for (DrawList* list : {&together, &inTurn}) list->BeginSection({-1.5f, -1.5f, 3, 3}, 16);
        drawer(together, std::span(run).subspan(first));
        for (size_t k = first; k < run.size(); ++k) run[k]->Draw(inTurn);
        ASSERT_GT(inTurn.QuadCount(), 0u);
        const auto corners = together.Corners(), otherCorners = inTurn.Corners();
        ASSERT_EQ(corners.size(), otherCorners.size()) << first;
        EXPECT_EQ(std::memcmp(corners.data(), otherCorners.data(), corners.size() * sizeof(corners[0])), 0) << first;
        const auto styles = together.QuadStyles(), otherStyles = inTurn.QuadStyles();
        EXPECT_EQ(std::memcmp(styles.data(), otherStyles.data(), styles.size() * sizeof(styles[0])), 0) << first;
        ASSERT_EQ(together.Batches().size(), inTurn.Batches().size()) << first;
        for (size_t i = 0; i < together.Batches().size(); ++i) {
            const DrawList::Batch &a = together.Batches()[i], &b = inTurn.Batches()[i];
            EXPECT_EQ(std::tie(a.texture, a.palette, a.shading, a.firstQuad, a.quadCount),
                      std::tie(b.texture, b.palette, b.shading, b.firstQuad, b.quadCount))
                << first << " batch " << i;
        }
    }
}

// A particle shows the frame of its own row for its age, in a sheet of more rows than the system has particles as in
// one of fewer: as it would in a sheet of that row alone.
TEST(Particles, EachShowsItsRowsFrameForItsAgeHoweverManyRowsTheSheetHolds) {
    constexpr const char* settings = R"("radius": 0, "speed": 0, "lifetime": 0.5, "fade": 1, "autoPlay": false)";
    for (const int count : {1, 2, 5}) {
        const auto rows = MakeEffect(
            Format(R"("sprite": ["Effects/Fire/Lick", "Effects/Particles/Flame", "Effects/Fire/Tongue"], "row": 2, {})",
                   settings));
        const auto alone = MakeEffect(Format(R"("sprite": "Effects/Fire/Tongue", {})", settings));
        ASSERT_EQ(rows->sprite.rows.size(), 3u);
        ASSERT_EQ(alone->sprite.rows.size(), 1u);
        ASSERT_GT(alone->sprite.rows[0].size(), 2u);
        rows->Emit(count);
        alone->Emit(count);
        for (int step = 0; step < 25; ++step, RunFrames(1)) {
            DrawList inRows, inOne;
            for (DrawList* list : {&inRows, &inOne}) list->BeginSection({-1.5f, -1.5f, 3, 3}, 16);
            rows->Draw(inRows);
            alone->Draw(inOne);
            const auto corners = inRows.Corners(), otherCorners = inOne.Corners();
            ASSERT_EQ(corners.size(), 4u * static_cast<size_t>(count)) << count << " at " << step;
            ASSERT_EQ(corners.size(), otherCorners.size());
            EXPECT_EQ(std::memcmp(corners.data(), otherCorners.data(), corners.size() * sizeof(corners[0])), 0)
                << count << " at " << step;
            EXPECT_EQ(rows->Bounds(), alone->Bounds()) << count << " at " << step;
        }
    }
}

// A system with no particle alive is left out of the frame; given one again, with no step between, it is drawn in its
// place among the others, as many as a sort by their last places takes.
TEST(Particles, OneWithoutParticlesIsLeftOutAndComesBackInItsPlace) {
    MakeObjectWith<Camera>();
    constexpr int count = 24;
    std::vector<Ref<ParticleSystem>> systems;
    std::vector<int> all, thinned;
    for (int k = 0; k < count; ++k) {
        systems.push_back(MakeEffect(R"("speed": 0, "lifetime": 10, "rate": 0)"));
        systems.back()->SetSortingOrder(k);
        all.push_back(k);
        if (k % 3 != 1) thinned.push_back(k);
    }
    // Each system's particle stands at a place of its own, which tells its quad.
    const auto give = [&](int k) { systems[static_cast<size_t>(k)]->Emit(1, {.position = Vec3(0.1f * k - 1, 0, 0)}); };
    for (int k : all) give(k);
    RunFrames(2);
    RenderFrame frame;
    const auto drawnInTurn = [&] {
        frame.Build();
        std::vector<int> drawn;
        for (const DrawList::Batch& batch : frame.List().Batches(frame.Passes().at(0).world)) {
            for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
                const auto corners = frame.List().Corners(quad);
                const float middle = (corners[0].position.x + corners[2].position.x) / 2;
                drawn.push_back(Math::RoundToInt((middle + 1) * 10));
            }
        }
        return drawn;
    };
    ASSERT_EQ(drawnInTurn(), all);
    for (int k = 1; k < count; k += 3) systems[static_cast<size_t>(k)]->Clear();
    EXPECT_EQ(drawnInTurn(), thinned);
    EXPECT_EQ(drawnInTurn(), thinned);
    for (int k = 1; k < count; k += 3) give(k);
    EXPECT_EQ(drawnInTurn(), all);
}

// Systems in a row of which only some give way: those fade within a clearing, the others keep their colour.
TEST(Particles, InARowOnlyTheSystemsThatGiveWayFadeWithinAClearing) {
    MakeObjectWith<Camera>();
    std::vector<Ref<ParticleSystem>> systems;
    for (const bool givesWay : {true, true, false, true}) {
        systems.push_back(MakeEffect(R"("sprite": "Effects/Particles/Ember", "speed": 0, "lifetime": 10)"));
        systems.back()->SetSortingOrder(static_cast<int>(systems.size()));
        systems.back()->SetGivesWay(givesWay);
        systems.back()->Emit(3);
    }
    RunFrames(2);
    RenderFrame frame;
    const auto opacities = [&] {
        frame.Build();
        std::vector<uint16_t> opacity;
        for (const DrawList::Batch& batch : frame.List().Batches(frame.Passes().at(0).world)) {
            for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad)
                opacity.push_back(frame.List().Corners(quad)[0].color[3]);
        }
        return opacity;
    };
    const std::vector<uint16_t> clear = opacities();
    RenderFrame::SetClearings({{.center = {0, 0}, .radii = {2, 2}, .opacity = 0.25f}});
    const std::vector<uint16_t> faded = opacities();
    RenderFrame::SetClearings({});
    ASSERT_EQ(clear.size(), 12u);
    ASSERT_EQ(faded.size(), 12u);
    for (size_t quad = 0; quad < clear.size(); ++quad) {
        if (systems[quad / 3]->GivesWay()) {
            EXPECT_LT(faded[quad], clear[quad]) << quad;
        } else {
            EXPECT_EQ(faded[quad], clear[quad]) << quad;
        }
    }
}

TEST(Particles, MalformedSettingsAreNamed) {
    for (const char* field : {R"("speed": [1, 2, 3])", R"("grow": "big")", R"("color": {"steps": []})",
                              R"("bursts": [3])", R"("sprite": "No/Such")"}) {
        EXPECT_EQ(Template::Validate(TreeWith(field)).size(), 1u) << field;
    }
}

TEST(Particles, APooledSystemsParticlesLiveAndDieAsItsOwnWould) {
    // Twins of one seed on one way, one of them pooled: its first births, before its pool is made, stay with it, and
    // the rest go to the pool, where each must be moved and buried as the twin moves and buries its own. A prewarmed
    // loop warms up and takes its first step among its own, then gives them to a pool that another made before it.
    const struct {
        const char* fields;
        bool poolMadeBefore;
    } cases[] = {
        {R"("ratePerUnit": 4, "speed": [0, 1], "drag": 1, "gravity": -2, "lifetime": [0.2, 0.45])", false},
        {R"("rate": 30, "prewarm": true, "speed": [0, 1], "drag": 1, "lifetime": [0.2, 0.45],
            "color": ["ff0000", "0000ff"], "spin": [0, 90])",
         true},
    };
    for (const auto& [fields, poolMadeBefore] : cases) {
        SCOPED_TRACE(fields);
        if (poolMadeBefore) {
            // It makes the pool, and takes its particles out of it as it goes.
            const auto pioneer = MakeEffect(fields);
            pioneer->pooled = true;
            RunFrames(3);
            ASSERT_TRUE(pioneer->Pool());
            pioneer->Object().SetActive(false);
            ASSERT_TRUE(pioneer->Pool()->Particles().Empty());
        }
        const auto own = MakeEffect(fields), pooled = MakeEffect(fields);
        pooled->pooled = true;
        own->SetSeed(3), pooled->SetSeed(3);
        // Their ages, where the settings read them: a pool whose particles nothing pulls or sways leaves them behind.
        const bool agesRead = own->gravity != 0.0f || own->wander != 0.0f;
        const auto values = [agesRead](const ParticleList& list, size_t i) {
            const ParticleValues at = list.Values();
            return std::tuple(at.Position(i), at.Velocity(i), at.drift[i], agesRead ? at.age[i] : 0.0f,
                              at.remainingLife[i], at.size[i], at.color[i], at.rotation[i]);
        };
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 80) {
                ASSERT_GT(pooled->Pool()->Particles().Size(), 4u);
                own->Stop(), pooled->Stop();
            }
            for (const auto& effect : {own, pooled}) effect->Object().Translate({0.1f, 0.05f});
            RunFrames(1);
            ASSERT_EQ(pooled->ParticleCount(), own->ParticleCount()) << "frame " << frame;
            ASSERT_EQ(pooled->IsPlaying(), own->IsPlaying()) << "frame " << frame;
            const ParticleSystem* const pool = pooled->Pool();
            ASSERT_TRUE(frame < 10 || pool) << "frame " << frame;
            const ParticleList& first = pooled->Particles();
            if (poolMadeBefore) ASSERT_TRUE(first.Empty()) << "frame " << frame;
            for (size_t i = 0; i < own->Particles().Size(); ++i) {
                ASSERT_EQ(i < first.Size() ? values(first, i) : values(pool->Particles(), i - first.Size()),
                          values(own->Particles(), i))
                    << "frame " << frame << ", particle " << i;
            }
        }
        EXPECT_FALSE(own->IsPlaying());
        for (const auto& effect : {own, pooled}) effect->Object().SetActive(false);
    }
}

TEST(Particles, BurstsOfManyLivesInOnePoolEachCountTheirOwnDead) {
    // A crowd's hits burst from a rotation of pooled systems: their particles die one here and one there among the
    // living of the others, and each system must count down only its own, as its twin of its own list does.
    const char* const fields = R"("pooled": true, "autoPlay": false, "lifetime": [0.05, 0.6], "speed": [0, 2])";
    std::vector<Ref<ParticleSystem>> pooled, own;
    for (int seed = 1; seed <= 3; ++seed) {
        pooled.push_back(MakeEffect(fields)), own.push_back(MakeEffect(fields));
        own.back()->pooled = false;
        pooled.back()->SetSeed(seed), own.back()->SetSeed(seed);
    }
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 4 == 0 && frame < 40) {
            const size_t next = static_cast<size_t>(frame / 4) % pooled.size();
            pooled[next]->Emit(5 + frame % 7), own[next]->Emit(5 + frame % 7);
        }
        RunFrames(1);
        for (size_t i = 0; i < pooled.size(); ++i) {
            ASSERT_EQ(pooled[i]->ParticleCount(), own[i]->ParticleCount()) << "frame " << frame << ", system " << i;
            ASSERT_EQ(pooled[i]->IsPlaying(), own[i]->IsPlaying()) << "frame " << frame << ", system " << i;
        }
        if (frame == 20) ASSERT_GT(pooled[0]->Pool()->Particles().Size(), 16u);
    }
    for (const auto& effect : pooled) EXPECT_FALSE(effect->IsPlaying());
    for (const auto& effect : pooled) effect->Object().SetActive(false);
    for (const auto& effect : own) effect->Object().SetActive(false);
}

TEST(Particles, PooledParticlesCircleTheirOwnEmitters) {
    // Two pairs of twins, each pair on a way of its own, one of each pair pooled: the pool holds the particles of both,
    // and each must circle its own emitter where that stands, as its twin's own do. The second pair rides on objects
    // that move them, as a twister's rings ride on their shot.
    const char* const fields =
        R"("rate": 30, "shape": "Circle", "radius": 0.5, "speed": [0, 2], "orbit": 540, "lifetime": [0.2, 0.5])";
    struct Pair {
        Ref<ParticleSystem> own, pooled;
        Vec2 step;
    };
    std::vector<Pair> pairs;
    for (const auto& [start, step, seed, carried] :
         {std::tuple(Vec2(-3, 0), Vec2(0.1f, 0.05f), 3, false), std::tuple(Vec2(4, 2), Vec2(-0.05f, 0.12f), 8, true)}) {
        Pair pair{MakeEffect(fields), MakeEffect(fields), step};
        pair.pooled->pooled = true;
        for (const auto& effect : {pair.own, pair.pooled}) {
            effect->SetSeed(seed);
            if (!carried) {
                effect->Object().SetPosition(start);
                continue;
            }
            const Ref<SceneObject> carrier = SceneObject::Create("Carrier");
            carrier->SetPosition(start);
            effect->Object().SetParent(carrier.Get(), Keep::LocalPose);
            effect->Object().SetLocalPosition(Vec2(0, -0.2f));
        }
        pairs.push_back(pair);
    }
    const auto places = [](const ParticleList& list, std::vector<std::pair<float, float>>& into) {
        const ParticleValues at = list.Values();
        for (size_t i = 0; i < list.Size(); ++i) into.emplace_back(at.position[i].x, at.position[i].y);
    };
    for (int frame = 0; frame < 60; ++frame) {
        for (const Pair& pair : pairs) {
            for (const auto& effect : {pair.own, pair.pooled}) {
                const Ref<SceneObject> carrier = effect->Object().Parent();
                (carrier ? *carrier : effect->Object()).Translate(pair.step);
            }
        }
        RunFrames(1);
        std::vector<std::pair<float, float>> own, pooled;
        for (const Pair& pair : pairs) places(pair.own->Particles(), own), places(pair.pooled->Particles(), pooled);
        const ParticleSystem* const pool = pairs[0].pooled->Pool();
        ASSERT_TRUE(frame < 10 || (pool && pool == pairs[1].pooled->Pool())) << "frame " << frame;
        if (pool) places(pool->Particles(), pooled);
        std::ranges::sort(own), std::ranges::sort(pooled);
        ASSERT_EQ(pooled, own) << "frame " << frame;
    }
}

TEST(Particles, APoolHoldsOnlySystemsAlikeAndLetsGoOfOneThatGoes) {
    const char* const fields = R"("pooled": true, "rate": 40, "lifetime": 5)";
    const auto a = MakeEffect(fields), b = MakeEffect(fields), heavier = MakeEffect(fields);
    heavier->gravity = 3;
    RunFrames(30);
    ASSERT_TRUE(a->Pool());
    EXPECT_EQ(a->Pool(), b->Pool());
    EXPECT_NE(a->Pool(), heavier->Pool());
    EXPECT_GT(a->Pool()->Particles().Size(), 0u);
    const ParticleSystem& pool = *a->Pool();
    const auto pooledOf = [](const ParticleSystem& system) {
        return system.ParticleCount() - system.Particles().Size();
    };
    EXPECT_EQ(pool.Particles().Size(), pooledOf(*a) + pooledOf(*b));

    // Its particles go with it, as a system's own do, and the other's stay.
    a->Object().SetActive(false);
    EXPECT_EQ(a->ParticleCount(), 0);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(pool.Particles().Size(), pooledOf(*b));
    RunFrames(1);
    EXPECT_EQ(pool.Particles().Size(), pooledOf(*b));
}

TEST(Particles, APooledSystemMovedToAnotherLayerOrOrderIsDrawnAtItsNewPlace) {
    // Given another layer, it takes its particles back from the old pool at its next birth, to be drawn where it now
    // stands as its own would be. Given another order, as a sorter gives one, they live out their lives in the old
    // pool, and until they have gone what it gives birth to stays with it. Either way, it then joins a pool of its new
    // place, its particles as many as they were and living as long.
    struct Move {
        void (*move)(ParticleSystem&);
        bool takesBack;
    };
    for (const Move& move : {Move{+[](ParticleSystem& system) { system.SetSortingLayer("Trail"); }, true},
                             Move{+[](ParticleSystem& system) { system.SetSortingOrder(5); }, false}}) {
        const auto moved = MakeEffect(R"("pooled": true, "rate": 40, "lifetime": 0.3)");
        const auto twin = MakeEffect(R"("rate": 40, "lifetime": 0.3)");
        moved->SetSeed(7), twin->SetSeed(7);
        RunFrames(10);
        const ParticleSystem* const first = moved->Pool();
        ASSERT_TRUE(first);
        const auto inFirst = [&] {
            const ParticleSystem* const* const owner = first->Particles().Owners();
            return std::count(owner, owner + first->Particles().Size(), moved.Get());
        };
        ASSERT_GT(inFirst(), 0);
        // Where its particles stand, in its own list and in any pool, beside its twin's.
        const auto places = [&](const ParticleSystem& system) {
            std::vector<std::pair<float, float>> found;
            const auto add = [&](const ParticleList& list, bool pool) {
                const ParticleValues at = list.Values();
                for (size_t i = 0; i < list.Size(); ++i) {
                    if (!pool || at.owner[i] == &system) found.emplace_back(at.position[i].x, at.position[i].y);
                }
            };
            add(system.Particles(), false);
            add(first->Particles(), true);
            if (system.Pool() && system.Pool() != first) add(system.Pool()->Particles(), true);
            std::ranges::sort(found);
            return found;
        };
        move.move(*moved), move.move(*twin);
        RunFrames(1);
        EXPECT_GT(moved->Particles().Size(), 0u);
        EXPECT_EQ(inFirst() == 0, move.takesBack);
        EXPECT_EQ(places(*moved), places(*twin));
        RunFrames(30);
        ASSERT_TRUE(moved->Pool());
        EXPECT_NE(moved->Pool(), first);
        EXPECT_EQ(moved->Pool()->SortingLayer(), moved->SortingLayer());
        EXPECT_EQ(moved->Pool()->SortingOrder(), moved->SortingOrder());
        EXPECT_EQ(places(*moved), places(*twin));
        for (const auto& effect : {moved, twin}) effect->Object().SetActive(false);
    }
}

TEST(Particles, PoolsAskedForInOneStepLieAsTheirSystemsDid) {
    // A pool is drawn among the renderers of its layer by when it was made: the pools of two systems that first give
    // birth together are made in the order of the systems, whichever asked first.
    const auto older = MakeEffect(R"("pooled": true, "lifetime": 1, "size": 2)");
    const auto newer = MakeEffect(R"("pooled": true, "lifetime": 1, "size": 3, "gravity": 1)");
    newer->Emit(3), older->Emit(3);
    RunFrames(1);
    newer->Emit(3), older->Emit(3);
    ASSERT_TRUE(older->Pool() && newer->Pool());
    EXPECT_LT(older->Pool()->InstanceId(), newer->Pool()->InstanceId());
    for (const auto& effect : {older, newer}) effect->Object().SetActive(false);
}

TEST(Particles, ParticlesLeftToAPoolLiveOutTheirLivesThereWhateverTheirSystemDoes) {
    // Two pooled systems and their unpooled twins of one seed: once stopped and left, the pool holds what the twins
    // hold, frame by frame, while one of the two is put away and played again and the other freed.
    const char* const fields = R"("rate": 40, "speed": [0, 1], "lifetime": [0.3, 0.5])";
    const auto shelved = MakeEffect(fields), freed = MakeEffect(fields);
    const auto shelvedTwin = MakeEffect(fields), freedTwin = MakeEffect(fields);
    shelved->pooled = freed->pooled = true;
    shelved->SetSeed(3), shelvedTwin->SetSeed(3), freed->SetSeed(5), freedTwin->SetSeed(5);
    RunFrames(30);
    ASSERT_TRUE(shelved->Pool());
    ASSERT_EQ(shelved->Pool(), freed->Pool());
    const ParticleSystem& pool = *shelved->Pool();
    EXPECT_FALSE(shelved->LeaveParticlesToPool()) << "not while it emits";
    for (const auto& effect : {shelved, freed, shelvedTwin, freedTwin}) effect->Stop();
    RunFrames(1);
    ASSERT_TRUE(shelved->LeaveParticlesToPool());
    ASSERT_TRUE(freed->LeaveParticlesToPool());
    ASSERT_GT(pool.Particles().Size(), 8u);

    shelved->Object().SetActive(false);
    freed->Object().Destroy();
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 3) shelved->Object().SetActive(true);
        // Played again, its newborns are its own; those it left are the pool's.
        if (frame == 5) EXPECT_EQ(shelved->ParticleCount(), 0);
        ASSERT_EQ(pool.Particles().Size(), shelvedTwin->ParticleCount() + freedTwin->ParticleCount())
            << "frame " << frame;
        RunFrames(1);
    }
    EXPECT_FALSE(freed);
    EXPECT_TRUE(pool.Particles().Empty());
}

TEST(Particles, ASystemAtRestStepsAgainOnceWhatItWaitsForComes) {
    // Each of these rests, with nothing of its own to step. The last made takes the place of the first as that goes,
    // and must be found where it has come to when roused.
    const auto first = MakeEffect(R"("rate": 0, "lifetime": 5)"), idle = MakeEffect(R"("rate": 0, "lifetime": 5)");
    const auto spent = MakeEffect(R"("pooled": true, "rate": 60, "lifetime": 0.3)");
    const auto last = MakeEffect(R"("rate": 0, "lifetime": 5)");
    for (const auto& effect : {first, idle, last}) effect->Stop();
    RunFrames(20);
    ASSERT_TRUE(spent->Pool());
    spent->Stop();
    spent->GoWhenSpent();
    RunFrames(2);
    ASSERT_TRUE(spent->IsPlaying());
    first->Object().SetActive(false);

    last->Emit(3);
    RunFrames(1);
    ASSERT_EQ(last->Particles().Size(), 3u);
    const float lifeLeft = last->Particles().Values().remainingLife[0];
    RunFrames(1);
    EXPECT_LT(last->Particles().Values().remainingLife[0], lifeLeft);

    idle->rate = 60;
    idle->Play();
    RunFrames(3);
    EXPECT_GT(idle->ParticleCount(), 0);

    // It goes in the frame in which the last of its particles in the pool dies.
    const Ref<SceneObject> spentObject = &spent->Object();
    for (int frame = 0; spentObject && frame < 60; ++frame) {
        ASSERT_TRUE(spent->IsPlaying()) << "frame " << frame;
        RunFrames(1);
    }
    EXPECT_FALSE(spentObject);
}

TEST(Particles, AStreamRestingBetweenBirthsGivesBirthAsOneSteppedInEveryFrame) {
    // Twins of one seed in one pool on one way, one of them resting between its births: each frame their particles in
    // the pool are the same, as the stream thickens and slows again (its rest settled first) and stops.
    const char* const fields = R"("pooled": true, "rate": 9.3, "lifetime": [0.6, 0.9], "speed": [0, 1])";
    const auto stepped = MakeEffect(fields), resting = MakeEffect(fields);
    resting->restsBetweenBirths = true;
    stepped->SetSeed(5), resting->SetSeed(5);
    using Fume = std::tuple<float, float, float, float>;
    const auto fumes = [](const ParticleSystem& system) {
        std::vector<Fume> found;
        const ParticleSystem* const pool = system.Pool();
        if (!pool) return found;
        const ParticleValues values = pool->Particles().Values();
        for (size_t i = 0; i < pool->Particles().Size(); ++i) {
            if (values.owner[i] == &system)
                found.emplace_back(values.position[i].x, values.position[i].y, values.remainingLife[i], values.size[i]);
        }
        return found;
    };
    for (int frame = 0; frame < 270; ++frame) {
        if (frame >= 90 && frame < 96) {
            const float to = frame % 2 == 0 ? 27.9f : 9.3f;
            resting->SettleRest();
            for (const auto& effect : {stepped, resting}) effect->rate = to;
        }
        if (frame == 200) stepped->Stop(), resting->Stop();
        for (const auto& effect : {stepped, resting}) effect->Object().Translate({0.1f, 0.05f});
        RunFrames(1);
        ASSERT_EQ(resting->ParticleCount(), stepped->ParticleCount()) << "frame " << frame;
        ASSERT_EQ(resting->IsPlaying(), stepped->IsPlaying()) << "frame " << frame;
        ASSERT_EQ(fumes(*resting), fumes(*stepped)) << "frame " << frame;
        if (frame == 60) ASSERT_GT(stepped->ParticleCount(), 4);
    }
    EXPECT_FALSE(resting->IsPlaying());
    // Put away while it rests, and played again, it starts afresh as its twin does.
    for (const auto& effect : {stepped, resting}) effect->SetSeed(7), effect->Play();
    RunFrames(20);
    for (const auto& effect : {stepped, resting}) {
        effect->Object().SetActive(false), effect->Object().SetActive(true);
        effect->Play();
    }
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        ASSERT_EQ(fumes(*resting), fumes(*stepped)) << "again, frame " << frame;
    }
    EXPECT_GT(resting->ParticleCount(), 2);
}

TEST(Particles, EachIsSteppedAsItWouldBeInAListOfAnyLength) {
    // A step's passes take four at a time to the end of a list, over the room after its last where there is some: the
    // first nine of twelve must move as the nine alone do, to the bit, and all nine live on.
    for (const char* const fields :
         {R"("drag": 4, "wander": 2, "velocityY": [0, 2], "spin": [-90, 90], "align": true, "lifetime": [1, 2])",
          R"("drag": 4, "gravity": 3, "velocityX": [0, 1, 0], "speed": [1, 5], "stretch": 0.1, "lifetime": [1, 2])",
          R"("gravity": -2, "wander": 1, "lifetime": [1, 2])"}) {
        const auto nine = MakeEffect(fields), twelve = MakeEffect(fields);
        for (const auto& [effect, more] : {std::pair(nine, 0), std::pair(twelve, 3)}) {
            effect->Stop();
            effect->SetSeed(3);
            effect->Emit(9);
            effect->Emit(more);
        }
        RunFrames(20);
        ASSERT_EQ(std::pair(nine->ParticleCount(), twelve->ParticleCount()), std::pair(9, 12)) << fields;
        const ParticleValues a = nine->Particles().Values(), b = twelve->Particles().Values();
        const auto same = [](const auto* x, const auto* y) { return std::memcmp(x, y, 9 * sizeof(*x)) == 0; };
        EXPECT_TRUE(same(a.position, b.position) && same(a.velocity, b.velocity)) << fields;
        EXPECT_TRUE(same(a.drift, b.drift) && same(a.driftVelocity, b.driftVelocity)) << fields;
        EXPECT_TRUE(same(a.age, b.age) && same(a.remainingLife, b.remainingLife) && same(a.rotation, b.rotation))
            << fields;
    }
}

// A burst drawn ahead paints in each frame what its particle draws after as many steps: the sprite's frame by its age,
// where the particle stands from where the burst began, mirrored as it is; and it lives as long. A system whose
// particles are drawn otherwise than as they are is not drawn ahead.
TEST(Particles, AFlipBookPaintsEachStepOfABurstAsItsParticleIsDrawn) {
    MakeObjectWith<Camera>();
    constexpr const char* fields = R"("sprite": "Effects/Particles/Flame", "rowBySize": true, "autoPlay": false,
        "radius": 0.5, "speed": [1, 3], "drag": 4, "velocityY": [0, 2], "wander": 0.5, "lifetime": [0.2, 0.4],
        "fade": 1, "randomFlip": true)";
    // Seeds that throw it mirrored and not.
    std::set<bool> mirrorings;
    for (const int seed : {11, 12, 13, 14, 15}) {
        const auto drawn = MakeEffect(fields), played = MakeEffect(fields);
        for (const auto& effect : {drawn, played}) {
            effect->SetSeed(seed);
            // On a corner of a pixel, so that where the burst began snaps as the world's pixels do.
            effect->Object().SetPosition({0.25f, 0.125f});
        }
        const FlipBook::Burst bursts[] = {{drawn.Get(), 1}};
        const auto book = FlipBook::Make(bursts, 2);
        ASSERT_TRUE(book);
        EXPECT_EQ(drawn->ParticleCount(), 0);
        ASSERT_EQ(book->Sheet().rows.size(), 2u);
        const SheetRow& frames = book->Sheet().rows[0];
        const SheetRow& second = book->Sheet().rows[1];
        ASSERT_GT(frames.size(), 0u);
        ASSERT_GT(second.size(), 0u);
        // Both rows on one page, so that the bursts draw with no change of picture between them.
        const Texture& page = frames[0]->GetTexture();
        EXPECT_TRUE(page.Painted());
        EXPECT_EQ(&second[second.size() - 1]->GetTexture(), &page);
        DrawList painting;
        painting.BeginSection({0, 0, page.Size().x, page.Size().y}, 1);
        book->Paint(0, painting);
        painting.EndSection();
        const std::vector<DrawList::Vertex> painted = painting.Corners();
        ASSERT_EQ(painted.size(), 4 * frames.size());

        // Corners by their texels, which tell them apart however a quad is wound.
        const auto byTexel = [](std::vector<DrawList::Vertex> corners) {
            std::ranges::sort(corners, {}, [](const DrawList::Vertex& v) { return std::pair(v.texel.x, v.texel.y); });
            return corners;
        };
        played->Emit(1);
        mirrorings.insert(played->Particles().Values().mirrored[0] != 0);
        size_t step = 0;
        for (; played->ParticleCount() > 0; ++step, RunFrames(1)) {
            ASSERT_LT(step, frames.size());
            RenderFrame frame;
            frame.Build();
            const auto batches = frame.List().Batches(frame.Passes().at(0).world);
            ASSERT_EQ(batches.size(), 1u);
            ASSERT_EQ(batches[0].quadCount, 1u);
            const auto world = frame.List().Corners(batches[0].firstQuad);
            const auto shown = byTexel({world.begin(), world.end()});
            const auto made = byTexel({painted.begin() + 4 * step, painted.begin() + 4 * step + 4});
            // Where the burst began on the page: the frame's bottom left there, less its reach from that point.
            const Sprite& each = *frames[step];
            const Vec2 began =
                Vec2(each.Region().x, page.Size().y - each.Region().Max().y) - each.Bounds().Min() * 16.0f;
            for (size_t corner = 0; corner < 4; ++corner) {
                EXPECT_EQ(made[corner].texel, shown[corner].texel) << step;
                EXPECT_NEAR_VEC2((made[corner].position - began) / 16.0f, shown[corner].position - played->Position(),
                                 0.001f);
            }
        }
        EXPECT_EQ(step, frames.size());
        // Each frame shows for a step, the last while the particle lives.
        EXPECT_GT(book->Lifetime(0), static_cast<float>(frames.size() - 1) * Time::FrameLength);
        EXPECT_LT(book->Lifetime(0), static_cast<float>(frames.size()) * Time::FrameLength);
    }
    EXPECT_EQ(mirrorings.size(), 2u);

    for (const char* otherwise : {R"("tint": ["ff0000ff", "ffffffff"])", R"("fade": [1, 0])", R"("pooled": true)"}) {
        const auto effect =
            MakeEffect(Format(R"("sprite": "Effects/Particles/Flame", "rowBySize": true, {})", otherwise));
        const FlipBook::Burst each[] = {{effect.Get(), 3}};
        EXPECT_FALSE(FlipBook::Make(each, 1)) << otherwise;
    }
}

// A burst's rows share a page while they stand no taller on it than one is painted at, the rest on pages of their own;
// a row taller than every device takes alone takes a page twice as wide, and one too large for that is not drawn ahead.
TEST(Particles, AFlipBooksRowsShareAPageNoLargerThanEveryDeviceTakes) {
    MakeObjectWith<Camera>();
    struct Case {
        float lifetime, radius;
        size_t pages;  // None where the book is not made.
        bool wide;
    };
    for (const auto& [lifetime, radius, pages, wide] :
         {Case{0.5f, 1, 1, false}, Case{1.5f, 2, 2, false}, Case{1.5f, 3, 3, false}, Case{3, 3, 3, true},
          Case{6, 4, 0, false}}) {
        const auto drawn = MakeEffect(Format(R"("sprite": "Effects/Particles/Flame", "rowBySize": true,
            "autoPlay": false, "radius": {}, "thickness": 0, "speed": 0, "lifetime": {}, "fade": 1)",
                                             radius, lifetime));
        const std::string burst = Format("{} s at {} units", lifetime, radius);
        const FlipBook::Burst bursts[] = {{drawn.Get(), 40}};
        const auto book = FlipBook::Make(bursts, 3, 5);
        EXPECT_EQ(drawn->ParticleCount(), 0);
        if (pages == 0) {
            EXPECT_FALSE(book) << burst;
            continue;
        }
        ASSERT_TRUE(book) << burst;
        std::vector<const Texture*> found;
        size_t pixels = 0;
        for (const SheetRow& row : book->Sheet().rows) {
            ASSERT_GT(row.size(), 0u);
            for (const Sprite* frame : row) {
                const Texture* page = &frame->GetTexture();
                if (std::ranges::find(found, page) != found.end()) continue;
                found.push_back(page);
                pixels += static_cast<size_t>(page->Width()) * static_cast<size_t>(page->Height());
                EXPECT_LE(std::max(page->Width(), page->Height()), 2048) << burst;
                EXPECT_EQ(page->Width() > 1024, wide) << burst;
            }
        }
        EXPECT_EQ(found.size(), pages) << burst;
        EXPECT_EQ(book->PixelCount(), pixels) << burst;
    }
}

// Given a seed, a book is drawn from numbers of its own: the same from systems whatever their own numbers, which are
// left as they were for what they throw after.
TEST(Particles, AFlipBookDrawnFromASeedLeavesTheSystemsOwnNumbers) {
    MakeObjectWith<Camera>();
    constexpr const char* fields = R"("sprite": "Effects/Particles/Flame", "rowBySize": true, "autoPlay": false,
        "radius": 0.5, "speed": [1, 3], "drag": 4, "lifetime": [0.2, 0.4], "fade": 1, "randomFlip": true)";
    const auto painted = [](const FlipBook& book) {
        DrawList list;
        const Texture& page = book.Sheet().rows[0][0]->GetTexture();
        list.BeginSection({0, 0, page.Size().x, page.Size().y}, 1);
        book.Paint(0, list);
        list.EndSection();
        std::vector<Vec2> corners;
        for (const DrawList::Vertex& corner : list.Corners()) corners.push_back(corner.position);
        return corners;
    };
    std::vector<std::vector<Vec2>> books;
    for (const int seed : {21, 22}) {
        const auto drawn = MakeEffect(fields), untouched = MakeEffect(fields);
        drawn->SetSeed(seed), untouched->SetSeed(seed);
        const FlipBook::Burst bursts[] = {{drawn.Get(), 6}};
        const auto book = FlipBook::Make(bursts, 1, 7);
        ASSERT_TRUE(book);
        books.push_back(painted(*book));
        drawn->Emit(6), untouched->Emit(6);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(drawn->Particles().Values().Position(i), untouched->Particles().Values().Position(i)) << seed;
            EXPECT_EQ(drawn->Particles().Values().mirrored[i], untouched->Particles().Values().mirrored[i]) << seed;
        }
    }
    EXPECT_EQ(books[0], books[1]);
}

// A warm-up drawn ahead paints in each frame what its particles draw after as many steps: each sprite's frame by its
// age, where it stands from where the emitter stood, mirrored as it is, and in its own colour as it fades. A system
// that shows them otherwise than upright, unscaled and unlit is not drawn ahead.
TEST(Particles, AWarmUpDrawnAheadPaintsEachStepOfItsParticlesInTheirShades) {
    MakeObjectWith<Camera>();
    constexpr const char* fields = R"("sprite": "Effects/Particles/Mote", "autoPlay": false, "radius": 0.5,
        "speed": [0.5, 2], "velocityY": 1, "lifetime": [0.2, 0.4], "color": ["ff000080", "4080ffc0"],
        "randomFlip": true)";
    const auto drawn = MakeEffect(fields), played = MakeEffect(fields);
    for (const auto& effect : {drawn, played}) effect->Object().SetPosition({0.25f, 0.125f});
    played->SetSeed(5);
    played->Emit(6);
    ParticleList warmedUp;
    warmedUp.Append(played->Particles());
    const FlipBook::Start starts[] = {{&warmedUp, played->Position()}, {&warmedUp, played->Position()}};
    const auto book = FlipBook::MakeOf(*drawn, starts);
    ASSERT_TRUE(book);
    EXPECT_EQ(drawn->ParticleCount(), 0);
    ASSERT_EQ(book->Sheet().rows.size(), 2u);
    const SheetRow& frames = book->Sheet().rows[0];
    ASSERT_GT(frames.size(), 0u);
    ASSERT_GT(book->Sheet().rows[1].size(), 0u);
    // Both rows on one page, whose quads are painted frame by frame, each frame's particles in their order.
    const Texture& page = frames[0]->GetTexture();
    EXPECT_EQ(&book->Sheet().rows[1][0]->GetTexture(), &page);
    DrawList painting;
    painting.BeginSection({0, 0, page.Size().x, page.Size().y}, 1);
    book->Paint(0, painting);
    book->Paint(1, painting);
    painting.EndSection();
    const std::vector<DrawList::Vertex> painted = painting.Corners();

    const auto byTexel = [](std::vector<DrawList::Vertex> corners) {
        std::ranges::sort(corners, {}, [](const DrawList::Vertex& v) { return std::pair(v.texel.x, v.texel.y); });
        return corners;
    };
    size_t step = 0, quad = 0;
    std::set<std::array<uint16_t, 4>> shades;
    for (; played->ParticleCount() > 0; ++step, RunFrames(1)) {
        ASSERT_LT(step, frames.size());
        RenderFrame frame;
        frame.Build();
        const auto batches = frame.List().Batches(frame.Passes().at(0).world);
        const Sprite& each = *frames[step];
        const Vec2 began = Vec2(each.Region().x, page.Size().y - each.Region().Max().y) - each.Bounds().Min() * 16.0f;
        for (const DrawList::Batch& batch : batches) {
            for (uint32_t q = 0; q < batch.quadCount; ++q, ++quad) {
                ASSERT_LT(4 * quad + 4, painted.size() + 1) << step;
                const auto world = frame.List().Corners(batch.firstQuad + q);
                const auto shown = byTexel({world.begin(), world.end()});
                const auto made = byTexel({painted.begin() + 4 * quad, painted.begin() + 4 * quad + 4});
                for (size_t corner = 0; corner < 4; ++corner) {
                    EXPECT_EQ(made[corner].texel, shown[corner].texel) << step;
                    EXPECT_EQ(made[corner].color, shown[corner].color) << step;
                    EXPECT_NEAR_VEC2((made[corner].position - began) / 16.0f,
                                     shown[corner].position - played->Position(), 0.001f);
                }
                shades.insert(shown[0].color);
            }
        }
    }
    EXPECT_EQ(step, frames.size());
    EXPECT_EQ(4 * quad, painted.size() / 2) << "the second row, painted on the same page, is the first's twin";
    EXPECT_GT(shades.size(), 6u) << "each in its colour, fading";

    for (const char* otherwise : {R"("spin": [0, 90])", R"("lit": true)", R"("size": 2)"}) {
        const auto effect =
            MakeEffect(Format(R"("sprite": "Effects/Particles/Mote", "autoPlay": false, {})", otherwise));
        effect->Emit(3);
        ParticleList each;
        each.Append(effect->Particles());
        effect->Clear();
        const FlipBook::Start start[] = {{&each, effect->Position()}};
        EXPECT_FALSE(FlipBook::MakeOf(*effect, start)) << otherwise;
    }
}

// A burst whose particles circle their emitter as it moves, drawn ahead from a still one, and played by one particle
// of no speed that circles the moving emitter with them: each step's frame stands where the burst's own particles do,
// sized, turned and shaded as they are drawn, to the pixel.
TEST(Particles, ABurstDrawnAheadCirclesItsMovingEmitterAsItsOwnParticlesWould) {
    MakeObjectWith<Camera>();
    const std::string upright = R"("sprite": "Effects/Particles/Mote", "autoPlay": false, "radius": 0.5,
        "speed": [0.5, 2], "orbit": 300, "size": [0.5, 1.5], "lifetime": [0.2, 0.4], "fade": 1,
        "color": ["ff000080", "4080ffc0"], "lit": true)";
    // Each turned as it is born, and keeping its turn: the page holds them turned.
    for (const std::string& fields : {upright, upright + R"(, "rotation": [0, 360])"}) {
        SCOPED_TRACE(fields);
        const auto drawn = MakeEffect(fields), played = MakeEffect(fields), player = MakeEffect(fields);
        // The player far out of view, on a way of the same steps: what it shows is read from where its particle stands.
        const Vec2 apart{500, 0};
        drawn->Object().SetPosition({0.25f, 0.125f});
        played->Object().SetPosition({0.25f, 0.125f});
        player->Object().SetPosition(Vec2(0.25f, 0.125f) + apart);
        const auto book = FlipBook::MakeOfBurst(*drawn, 6, 1, 0, 1'000'000);
        ASSERT_TRUE(book);
        EXPECT_EQ(drawn->ParticleCount(), 0);
        // The book's only row from numbers of seed 0's own, as the burst's from the same numbers.
        played->SetSeed(1);
        player->PlayBurstsAs(*book);
        played->Emit(6);
        player->Emit(6);
        ASSERT_EQ(player->ParticleCount(), 1);
        const SheetRow& frames = book->Sheet().rows[0];
        const Texture& page = frames[0]->GetTexture();
        DrawList painting;
        painting.BeginSection({0, 0, page.Size().x, page.Size().y}, 1);
        book->Paint(0, painting);
        painting.EndSection();
        const std::vector<DrawList::Vertex> painted = painting.Corners();

        const auto byTexel = [](std::vector<DrawList::Vertex> corners) {
            std::ranges::sort(corners, {}, [](const DrawList::Vertex& v) { return std::pair(v.texel.x, v.texel.y); });
            return corners;
        };
        size_t step = 0, quad = 0;
        for (; played->ParticleCount() > 0; ++step) {
            ASSERT_LT(step, frames.size());
            ASSERT_EQ(player->ParticleCount(), 1) << step;
            RenderFrame frame;
            frame.Build();
            const Sprite& each = *frames[step];
            const Vec2 began =
                Vec2(each.Region().x, page.Size().y - each.Region().Max().y) - each.Bounds().Min() * 16.0f;
            const Vec2 hung = player->Particles().Values().position[0] - apart;
            for (const DrawList::Batch& batch : frame.List().Batches(frame.Passes().at(0).world)) {
                for (uint32_t q = 0; q < batch.quadCount; ++q, ++quad) {
                    ASSERT_LT(4 * quad + 4, painted.size() + 1) << step;
                    const auto world = frame.List().Corners(batch.firstQuad + q);
                    const auto shown = byTexel({world.begin(), world.end()});
                    const auto made = byTexel({painted.begin() + 4 * quad, painted.begin() + 4 * quad + 4});
                    for (size_t corner = 0; corner < 4; ++corner) {
                        EXPECT_EQ(made[corner].texel, shown[corner].texel) << step;
                        EXPECT_EQ(made[corner].color, shown[corner].color) << step;
                        // Within two pixels each way: a frame's quads lie on whole pixels from where the burst began,
                        // the world's on the world's, and a scaled quad's far corner rounds on its own.
                        EXPECT_NEAR_VEC2((made[corner].position - began) / 16.0f, shown[corner].position - hung, 0.18f);
                    }
                }
            }
            // Both emitters go on together, and the particles with them.
            for (const auto& effect : {played, player}) effect->Object().Translate(Vec2(0.15f, 0.05f));
            RunFrames(1);
        }
        EXPECT_GT(step, 10u);
        EXPECT_EQ(step, frames.size());
        EXPECT_EQ(4 * quad, painted.size()) << "every particle of every frame";
    }

    // One that spins, or draws otherwise than as the sprites are laid, is not drawn ahead.
    for (const char* otherwise : {R"("spin": [0, 90])", R"("align": true)", R"("additive": true)"}) {
        const auto effect =
            MakeEffect(Format(R"("sprite": "Effects/Particles/Mote", "autoPlay": false, {})", otherwise));
        EXPECT_FALSE(FlipBook::MakeOfBurst(*effect, 3, 1, 0, 1'000'000)) << otherwise;
    }
    EXPECT_FALSE(FlipBook::MakeOfBurst(*MakeEffect(upright), 6, 1, 0, 100)) << "within the pixels given";
}

// The warm-ups kept of a kind go when the engine starts again: a crowd of pooled loops after another game in the
// process starts and draws as it does in the first, where a kept warm-up would have been played as frames from its
// first loop.
TEST(Particles, ACrowdsPooledLoopsStartAsInAFreshGameAfterTheEngineStartsAgain) {
    const auto play = [] {
        Random::Seed(1);
        MakeObjectWith<Camera>();
        std::vector<Ref<ParticleSystem>> systems;
        // A couple make the pool and the first warm-ups; of those after, the first make the rest, and then the others
        // play theirs as frames.
        for (const int wave : {2, 40}) {
            for (int i = 0; i < wave; ++i) {
                systems.push_back(MakeEffect(R"("sprite": "Effects/Particles/Mote", "rate": 20, "lifetime": [0.5, 1],
                                                "speed": [0.2, 1], "color": ["ff0000c0", "0000ffc0"], "prewarm": true,
                                                "pooled": true)"));
                systems.back()->Object().SetPosition(
                    {static_cast<float>(i % 9) * 0.5f, static_cast<float>(i % 7) * 0.25f});
            }
            RunFrames(1);
        }
        std::vector<size_t> counts;
        for (const auto& system : systems) counts.push_back(system->ParticleCount());
        RenderFrame frame;
        frame.Build();
        std::vector<std::byte> drawn;
        for (const DrawList::Vertex& corner : frame.List().Corners()) {
            const auto bytes = std::as_bytes(std::span(&corner, 1));
            drawn.insert(drawn.end(), bytes.begin(), bytes.end());
        }
        return std::pair(counts, drawn);
    };
    const auto first = play();
    Engine::Reset();
    const auto again = play();
    EXPECT_EQ(again.first, first.first);
    EXPECT_FALSE(first.second.empty());
    EXPECT_TRUE(again.second == first.second) << "the crowd is drawn otherwise";
}

// A crowd's pooled loops of a kind, once its warm-ups are all made, each play the one they take as a particle of frames
// drawn ahead from it, where the loop stands; a loop that spins its particles keeps them.
TEST(Particles, ACrowdsPooledLoopsPlayTheirWarmUpsAsFramesWhereTheyStand) {
    MakeObjectWith<Camera>();
    for (const auto& [fields, drawnAhead] :
         {std::pair(R"("sprite": "Effects/Particles/Mote", "rate": 20, "lifetime": [0.5, 1], "speed": [0.2, 1],
                       "color": ["ff0000c0", "0000ffc0"], "prewarm": true, "pooled": true)",
                    true),
          std::pair(R"("sprite": "Effects/Particles/Mote", "rate": 20, "lifetime": [0.5, 1], "speed": [0.2, 1],
                       "spin": [0, 90], "prewarm": true, "pooled": true)",
                    false)}) {
        SCOPED_TRACE(fields);
        std::vector<Ref<ParticleSystem>> systems;
        std::set<std::pair<float, float>> stands;
        // The first make the warm-ups and the pool; those after take the warm-ups.
        for (const int wave : {0, 1}) {
            for (int i = 0; i < 60; ++i) {
                systems.push_back(MakeEffect(fields));
                const Vec2 at(static_cast<float>(i % 9) * 0.5f + static_cast<float>(wave) * 0.125f,
                              static_cast<float>(i % 7) * 0.25f);
                systems.back()->Object().SetPosition(at);
                if (wave == 1) stands.insert({at.x, at.y});
            }
            RunFrames(1);
        }
        size_t played = 0;
        for (const ParticleSystem* system : LiveList<ParticleSystem>::AllLive()) {
            if (system->sprite.rows.size() != 8 || !system->sprite.rows[0][0]->GetTexture().Painted()) continue;
            const ParticleValues values = system->Particles().Values();
            for (size_t i = 0; i < system->Particles().Size(); ++i, ++played)
                EXPECT_TRUE(stands.contains({values.position[i].x, values.position[i].y})) << i;
        }
        EXPECT_EQ(played > 0, drawnAhead);
        EXPECT_LT(played, systems.size());
        for (const auto& system : systems) system->Object().SetActive(false);
        RunFrames(60);
    }
}
