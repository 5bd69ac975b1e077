// The whirlwind and thunder waves, the wind and thunder seekers and the wind ward.

#include <map>
#include <set>

#include "areaeffects/air/tumble_fist.h"
#include "areaeffects/air/vortex_wave.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/seekers/thunder_seeker.h"
#include "areaeffects/seekers/wind_seeker.h"
#include "areaeffects/wards/wind_ward.h"
#include "areaeffects/waves/thunder_wave.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class WindThunderEffects : public AttackTest {
protected:
    WindThunderEffects() {
        // One level for each thing that a seeker or a ward may call, so that the damage tells which struck.
        LoadSkills(R"({"ID": ["Seek"], "damage": [1, 10, 100, 20], "criticalHitChance": [0],
                       "sameAttackImmunityTime": [0], "targetNames": ["EnemyHurtBox"]},
                      {"ID": ["Gust"], "damage": [10], "criticalHitChance": [0], "elementType": ["Air"],
                       "targetNames": ["EnemyHurtBox"]})",
                   "Green");
    }

    template <class Kind>
    static Ref<Kind> ThrowSeeker(bool empowered) {
        const auto seeker = Spawning::MakeCopy<Kind>(Kind::Template(), nullptr, {});
        seeker->attack->SetAttackInfo("Green", "Seek");
        seeker->isEmpowered = empowered;
        seeker->SetClusterID("Cast");
        seeker->SetThrowPosition({1, 0});
        seeker->SetDuration(5);
        return seeker;
    }
};

// All the whirlwinds strike together on one timer, however few stand yet; then they die down one a spawn interval.
TEST_F(WindThunderEffects, AVortexWaveStrikesItsCountThenDiesDownColumnByColumn) {
    const auto target = SpawnEnemy({1, 0.2f});
    const auto wave = Spawning::MakeCopy<VortexWave>(VortexWave::Template(), nullptr, {});
    wave->SetSkillData("Red", "Hit10");
    wave->moveVector = Vec2::Right;
    wave->SetColumnCount(5);
    wave->hitCount = 12;
    RunFrames(1);
    ASSERT_EQ(wave->wavePoolAttacks.size(), 5u);
    const float strikesOver = 12 * wave->hitInterval, spawnRate = wave->spawnRate;

    std::vector<float> downAt(5, -1);
    float elapsed = 0;
    const bool removed = RunUntil(
        [&] {
            elapsed += Time::Delta();
            if (!wave) return true;
            for (size_t i = 0; i < downAt.size(); ++i) {
                const auto& attack = wave->wavePoolAttacks[i];
                if (downAt[i] < 0 && (!attack || !attack->Object().IsActiveSelf())) downAt[i] = elapsed;
            }
            return false;
        },
        4);
    ASSERT_TRUE(removed);
    EXPECT_EQ(HealthLost(*target), 12 * 10);
    std::ranges::sort(downAt);
    for (size_t i = 0; i < downAt.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(downAt[i], strikesOver - 0.02f) << "only once the strikes are over";
        if (i > 0) EXPECT_NEAR(downAt[i] - downAt[i - 1], spawnRate, 0.035f);
    }
}

// A strike that would stand in the wall lands against its face, and the wave ends there. With `playSoundOnce` only
// every fourth strike is heard, from the second on.
TEST_F(WindThunderEffects, AThunderWaveEndsAgainstAWallAndMayBeHeardOnlyAtEveryFourthStrike) {
    for (const bool soundOnce : {false, true}) {
        SCOPED_TRACE(soundOnce);
        const Vec2 origin(soundOnce ? 40.0f : 0, 0);
        AddWall(origin + Vec2(5.5f, 0), {2, 4});
        const auto wave = Spawning::MakeCopy<ThunderWave>(ThunderWave::Template(), nullptr, origin);
        wave->SetSkillData("Red", "Hit10");
        wave->moveVector = Vec2::Right;
        wave->SetColumnCount(5);
        wave->spacing = 2;
        wave->spawnRate = 0.05f;
        wave->playSoundOnce = soundOnce;
        RunFrames(1);

        std::vector<bool> heard;
        for (const auto& column : wave->wavePoolTrans) heard.push_back(column->Get<LightningStrike>()->playAudio);
        EXPECT_EQ(heard, soundOnce ? (std::vector{false, true, false, false, false}) : std::vector(5, true));

        // Each strike shows for a moment only.
        std::map<size_t, Vec2> placed;
        (void)RunUntil(
            [&] {
                if (!wave) return true;
                for (size_t i = 0; i < wave->wavePoolTrans.size(); ++i) {
                    const auto& column = wave->wavePoolTrans[i];
                    if (column && column->IsActive() && !placed.contains(i)) placed[i] = column->Position() - origin;
                }
                return false;
            },
            1);
        ASSERT_EQ(placed.size(), 3u) << "the third stands against the wall, and no more come";
        std::vector<float> xs;
        for (const auto& [index, at] : placed) xs.push_back(at.x);
        std::ranges::sort(xs);
        EXPECT_NEAR(xs[1], 3, 0.05f);
        EXPECT_NEAR(xs[2], 4.5f, 0.15f);
    }
}

// Empowered, it leaps from foe to foe within seven units, linking each to the next with a stream, and dies at its
// fifth; with nobody near its first it dies at once.
TEST_F(WindThunderEffects, AnEmpoweredThunderSeekerChainsUpToFiveFoes) {
    struct Case {
        float spacing;
        int foes, struck, streams;
    };
    for (const Case c : {Case{5, 6, 5, 4}, Case{10, 2, 1, 0}}) {
        SCOPED_TRACE(c.spacing);
        std::vector<Ref<Entity>> foes;
        for (int i = 0; i < c.foes; ++i) foes.push_back(SpawnEnemy({3 + c.spacing * static_cast<float>(i), 0.4f}));
        const auto seeker = ThrowSeeker<ThunderSeeker>(true);
        std::set<int> streams;
        const auto struck = [&] {
            return static_cast<int>(std::ranges::count_if(foes, [](const auto& f) { return HealthLost(*f) > 0; }));
        };
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const auto& stream : Scenes::FindComponents<LightningStream>())
                    streams.insert(stream.InstanceId());
                return !seeker;
            },
            6));
        RunSeconds(0.5f);
        EXPECT_EQ(struck(), c.struck);
        EXPECT_EQ(static_cast<int>(streams.size()), c.streams);
        EXPECT_FALSE(seeker);
        for (const auto& foe : foes) foe->DestroyObject();
        RunSeconds(1);
    }
}

// A plain one bursts in wind at the second level; an empowered one at the third, and a tumbling fist goes on
// striking where it burst, five times at the fourth.
TEST_F(WindThunderEffects, AWindSeekersBurstIsStrongerEmpoweredAndLeavesAFist) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        const auto target = SpawnEnemy({4, 0.4f});
        const auto seeker = ThrowSeeker<WindSeeker>(empowered);
        ASSERT_TRUE(RunUntil([&] { return !seeker; }, 3));
        RunSeconds(1.5f);
        EXPECT_EQ(HealthLost(*target), empowered ? 1 + 100 + 5 * 20 : 1 + 10);
        EXPECT_TRUE(RunUntil([] { return Scenes::FindComponents<TumbleFist>().empty(); }, 3));
        target->DestroyObject();
        RunFrames(1);
    }
}

// Its clip calls its sound as it rolls along: the wind seeker's whirls on every second round.
TEST_F(WindThunderEffects, ASeekerIsHeardAsItRolls) {
    Instantiate("SoundManager");
    MakeObjectWith<Camera>();
    const auto heard = [](std::string_view sound) {
        return std::ranges::any_of(Scenes::FindComponents<AudioSource>(), [&](const Ref<AudioSource>& source) {
            return source->IsPlaying() && source->Clip() && source->Clip()->Name() == sound;
        });
    };
    const auto thunder = ThrowSeeker<ThunderSeeker>(false);
    EXPECT_TRUE(RunUntil([&] { return heard("SparkLoopShort"); }, 1));
    thunder->DestroyObject();
    ThrowSeeker<WindSeeker>(false);
    EXPECT_TRUE(RunUntil([&] { return heard("WindCircle"); }, 1.5f));
}

// It strikes as it lands and then once a second, and what it strikes is weak to wind; empowered, its circle reaches
// four units and brings a weakness to fire as well.
TEST_F(WindThunderEffects, AWindWardGustsFromItsArrivalAndEmpoweredReachesFartherAndWeakensToFire) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        const Vec2 at(empowered ? 30.0f : 0, 0);
        const auto near = SpawnEnemy(at + Vec2(2, 0)), far = SpawnEnemy(at + Vec2(3.6f, 0));
        const auto ward = Spawning::MakeCopy<WindWard>(WindWard::Template(), nullptr, at);
        ward->attack->SetAttackInfo("Green", "Gust");
        ward->isEmpowered = empowered;
        ward->duration = 2.5f;
        RunSeconds(0.1f);
        EXPECT_EQ(HealthLost(*near), 12) << "weak to wind from its first gust on";
        EXPECT_TRUE(near->dotManager->HasDot("AirWeakDotMod"));
        EXPECT_EQ(near->dotManager->HasDot("FireWeakDotMod"), empowered);
        EXPECT_EQ(HealthLost(*far), empowered ? 12 : 0);
        RunSeconds(1);
        EXPECT_EQ(HealthLost(*near), 2 * 12) << "and once more a second later";
        EXPECT_TRUE(RunUntil([&] { return !ward; }, 4));
    }
}

}  // namespace
