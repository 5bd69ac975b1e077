#include "arcana/arcana_fixture.h"
#include "attacks/projectiles/air/air_sentry.h"
#include "attacks/projectiles/air/sword_throw.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/air/wind_arrow.h"
#include "attacks/projectiles/air/wind_falcon.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

namespace {

using AirShots = ArcanaTest;

// The angles, from the aim, of the kinds of shot made since it was made, in the order in which they appear.
template <class Kind>
class ShotWatch {
public:
    explicit ShotWatch(std::function<bool(const Kind&)> counts = {}) : counts(std::move(counts)) {
        for (const auto& shot : Scenes::FindComponents<Kind>()) seen.insert(shot->Object().InstanceId());
    }

    void Look(Vec2 aim) {
        for (const auto& shot : Scenes::FindComponents<Kind>()) {
            if (!seen.insert(shot->Object().InstanceId()).second || (counts && !counts(*shot))) continue;
            shots.push_back(shot);
            angles.push_back(std::remainder(shot->moveVector.Angle() - aim.Angle(), 360.0f));
        }
    }
    std::vector<float> Until(Vec2 aim, const std::function<bool()>& done, float maxSeconds = 4) {
        (void)RunUntil([&] { return Look(aim), done(); }, maxSeconds);
        return angles;
    }

    std::function<bool(const Kind&)> counts;
    std::set<int> seen;
    std::vector<Ref<Kind>> shots;
    std::vector<float> angles;
};

// A fan of 7 arrows 360/29 degrees apart, or of 9 arrows 360/37 apart when empowered, centred on the aim.
TEST_F(AirShots, AGustFanIsCentredOnTheAim) {
    for (const auto& [empowered, count, steps] : {std::tuple{false, 7, 29}, std::tuple{true, 9, 37}}) {
        SCOPED_TRACE(empowered);
        Equip("MultiShot", empowered);
        ShotWatch<MultiShotArrow> watch;
        Tap(button);
        const auto angles = watch.Until(Vec2::Right, [&] { return State() == "Idle"; });
        ASSERT_EQ(angles.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(angles[static_cast<size_t>(i)], 360.0f / static_cast<float>(steps) * (i - count / 2), 0.01f);
    }
}

// Interrupted by a blow, the fan is lost before it leaves; left in any other way, it flies.
TEST_F(AirShots, AGustFanCutShortByABlowIsLost) {
    for (const bool hurt : {false, true}) {
        SCOPED_TRACE(hurt);
        Equip("MultiShot");
        ShotWatch<MultiShotArrow> watch;
        Tap(button);
        watch.Until(Vec2::Right, [&] { return !watch.shots.empty(); });
        ASSERT_FALSE(watch.shots.empty());
        player->fsm->ChangeState(hurt ? "Hurt" : "Idle");
        RunSeconds(0.2f);
        for (const auto& arrow : watch.shots) EXPECT_EQ(!arrow || !arrow->isReleased, hurt);
        RunSeconds(1);
    }
}

// It shoots the charges that it holds, and needs three. The ultimate's twenty home in, and it leaves the quiver
// empty but of its usual size.
TEST_F(AirShots, AQuiverOfWindLoosesTheArrowsThatItHolds) {
    Equip("ShootArrow");
    const int usual = skill->cooldownRef->MaxChargeCount();
    skill->cooldownRef->chargeCount = 2;
    EXPECT_FALSE(skill->IsReady());

    skill->cooldownRef->chargeCount = 5;
    ShotWatch<Arrow> plain;
    Tap(button);
    plain.Until(Vec2::Right, [&] { return State() == "Idle"; });
    EXPECT_EQ(plain.shots.size(), 5u);

    Equip("ShootArrow", false, true);
    ShotWatch<Arrow> ultimate;
    Tap(button);
    ASSERT_TRUE(skill->isUltimate);
    ultimate.Until(Vec2::Right, [&] { return State() == "Idle"; });
    ASSERT_EQ(ultimate.shots.size(), 20u);
    EXPECT_EQ(skill->cooldownRef->chargeCount, 0);
    EXPECT_EQ(skill->cooldownRef->MaxChargeCount(), usual);
}

// The five swords of the ultimate sweep to alternate sides, and the next ultimate begins on the other side from the
// last one's first. Each also splits at its turn, as the ultimate is empowered; the copies do not sweep.
TEST_F(AirShots, HomewardBladeUltimatesAlternateTheirSides) {
    std::vector<bool> firsts;
    for (int cast = 0; cast < 2; ++cast) {
        Equip("SwordThrow", false, true);
        ShotWatch<SwordThrowProjectile> watch([](const SwordThrowProjectile& sword) { return sword.useArc; });
        Tap(button);
        watch.Until(Vec2::Right, [&] { return State() == "Idle"; });
        ASSERT_EQ(watch.shots.size(), 5u);
        for (size_t i = 1; i < watch.shots.size(); ++i)
            EXPECT_NE(watch.shots[i]->positiveArc, watch.shots[i - 1]->positiveArc);
        firsts.push_back(watch.shots.front()->positiveArc);
        RunSeconds(3);
    }
    EXPECT_NE(firsts[0], firsts[1]);
}

// A new charm ends the last; a foe that cannot be grabbed is never charmed, but the arrow that strikes it still frees
// the one charmed before.
TEST_F(AirShots, OnlyOneFoeIsCharmedAtATime) {
    const auto charmed = [](const Ref<Enemy>& enemy) {
        return enemy->dotManager->DotIsActive(MindControlCloudDotEffect::mindControlStr);
    };
    const Ref<Enemy> first = Enemy::Spawn("TrainingDummy", player->Position() + Vec2{3, 0});
    const Ref<Enemy> second = Enemy::Spawn("TrainingDummy", player->Position() + Vec2{0, 3});
    const Ref<Enemy> ungrabbable = Enemy::Spawn("TrainingDummy", player->Position() + Vec2{0, -3});
    RunFrames(2);
    // A dummy cannot be grabbed, as it comes.
    first->health->ignoreGrab = second->health->ignoreGrab = false;
    // Each arrow is cast with only its target about, so that the aim cannot be drawn to another.
    const auto castAt = [&](const Ref<Enemy>& enemy) {
        for (const auto& other : {first, second, ungrabbable})
            if (other != enemy) other->Object().SetActive(false);
        player->FaceTarget(enemy->Position());
        Equip("UseMindControlCloud");
        Tap(button);
        (void)RunUntil([&] { return State() == "Idle"; }, 3);
        RunSeconds(0.5f);
        for (const auto& other : {first, second, ungrabbable}) other->Object().SetActive(true);
    };

    castAt(first);
    EXPECT_TRUE(charmed(first));
    castAt(second);
    EXPECT_FALSE(charmed(first));
    EXPECT_TRUE(charmed(second));
    castAt(ungrabbable);
    EXPECT_FALSE(charmed(second));
    EXPECT_FALSE(charmed(ungrabbable));
}

// The ultimate's falcon splits at its first foe into five, from 60 degrees to one side to 60 to the other.
TEST_F(AirShots, AStoopingFalconUltimateSplitsIntoFive) {
    AddTarget({3, 0});
    Equip("UseWindFalcon", false, true);
    ShotWatch<WindFalcon> watch;
    Tap(button);
    ASSERT_TRUE(skill->isUltimate);
    EXPECT_EQ(skill->cooldownRef->chargeCount, 0);
    const auto angles = watch.Until(
        Vec2::Right, [&] { return watch.shots.size() >= 6; }, 2);
    ASSERT_EQ(angles.size(), 6u);
    const std::vector<float> split(angles.begin() + 1, angles.end());
    EXPECT_EQ(split.size(), 5u);
    for (size_t i = 0; i < split.size(); ++i) EXPECT_NEAR(split[i], -60 + 30 * static_cast<float>(i), 0.5f);
}

// With no foe in sight its sentries are all still there when it bursts, and each looses its arrow then.
TEST_F(AirShots, AVaneWheelWithNoFoeInSightLoosesEveryArrowAsItBursts) {
    for (const auto& [empowered, count] : {std::pair{false, 12u}, std::pair{true, 15u}}) {
        SCOPED_TRACE(empowered);
        Equip("UseAirSentry", empowered);
        ShotWatch<Arrow> arrows;
        ShotWatch<AirSentry> wheels;
        Tap(button);
        arrows.Until(Vec2::Right, [&] {
            wheels.Look(Vec2::Right);
            return !wheels.shots.empty() && (!wheels.shots.front() || wheels.shots.front()->IsSpent());
        });
        RunFrames(1);
        arrows.Look(Vec2::Right);
        EXPECT_EQ(arrows.shots.size(), count);
        RunSeconds(1);
    }
}

// An external twin keeps charges of its own.
TEST_F(AirShots, TheSilverUndertowSpendsNoChargesOfTheUndertowGust) {
    Equip("ShootVacuumShot");
    const auto standard = skill;
    Equip("ExternalOptionalSigWind_Test2");
    Tap(button);
    (void)RunUntil([&] { return State() == "Idle"; }, 3);
    EXPECT_EQ(skill->cooldownRef->chargeCount, 1);
    EXPECT_EQ(standard->cooldownRef->chargeCount, standard->cooldownRef->MaxChargeCount());
}

}  // namespace
