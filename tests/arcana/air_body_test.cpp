#include "arcana/arcana_fixture.h"
#include "areaeffects/air/air_slide_trap.h"
#include "areaeffects/air/tornado.h"
#include "areaeffects/air/wind_strikes.h"
#include "attacks/projectiles/air/vacuum_shot.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

namespace {

using AirBody = ArcanaTest;

// The levels of the slams of wind that come down after it is made, in the order in which they appear.
class SlamWatch {
public:
    SlamWatch() {
        for (const auto& slam : Scenes::FindComponents<WindSlam>()) seen.insert(slam->Object().InstanceId());
    }

    std::vector<int> Until(const std::function<bool()>& done, float maxSeconds = 6) {
        (void)RunUntil(
            [&] {
                for (const auto& slam : Scenes::FindComponents<WindSlam>()) {
                    if (seen.insert(slam->Object().InstanceId()).second && slam->attack && slam->attack->atkInfo)
                        levels.push_back(slam->attack->atkInfo->skillLevel);
                }
                return done();
            },
            maxSeconds);
        return levels;
    }

    size_t Count() const { return levels.size(); }

private:
    std::set<int> seen;
    std::vector<int> levels;
};

// An empowered slam lands at its own level and sends two more ahead. Cut short in the middle of its bounces, the
// ultimate must leave the next ordinary cast just so, not bouncing at the ultimate's level without its follow-ups.
TEST_F(AirBody, AWindSlamUltimateCutShortLeavesTheNextCastAsAnOrdinaryOne) {
    const std::vector<int> ordinary{1, 2, 2};
    Equip("UseWindSlam", true);
    SlamWatch first;
    Tap(button);
    EXPECT_EQ(first.Until([&] { return State() == "Idle"; }), ordinary);

    Equip("UseWindSlam", true, true);
    SlamWatch cutShort;
    Tap(button);
    ASSERT_TRUE(skill->isUltimate);
    EXPECT_EQ(cutShort.Until([&] { return cutShort.Count() >= 2; }, 2), (std::vector<int>{2, 3}));
    player->fsm->ChangeState("Idle");
    RunFrames(2);

    Equip("UseWindSlam", true);
    SlamWatch next;
    Tap(button);
    ASSERT_EQ(State(), "UseWindSlam");
    ASSERT_FALSE(skill->isUltimate);
    EXPECT_EQ(next.Until([&] { return State() == "Idle"; }), ordinary);
}

// The whole ultimate: a slam where it begins, four bounces that slam harder and keep the camera still, and an ordinary
// last leap with the follow-ups that every ultimate has.
TEST_F(AirBody, AWindSlamUltimateSlamsAtEachBounce) {
    Equip("UseWindSlam", false, true);
    const Vec2 camera = player->cameraLockTransform->Position();
    SlamWatch watch;
    Tap(button);
    bool cameraStill = true;
    const auto levels = watch.Until([&] {
        if (watch.Count() < 5)
            cameraStill = cameraStill && Distance(player->cameraLockTransform->Position(), camera) < 0.01f;
        return State() == "Idle";
    });
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 3, 3, 3, 1, 2, 2}));
    EXPECT_TRUE(cameraStill);
}

// It comes down six units ahead, or short of the wall that stands nearer; the arena's walls are 20 units out.
TEST_F(AirBody, AWindSlamComesDownSixUnitsAheadOrShortOfAWall) {
    for (const auto& [startX, landsNear] : {std::pair{-4.0f, 2.0f}, std::pair{16.0f, 19.0f}}) {
        SCOPED_TRACE(startX);
        player->SetPosition({startX, 1});
        player->FaceTarget({100, 1});
        Equip("UseWindSlam");
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 3));
        EXPECT_NEAR(player->Position().x, landsNear, 1);
        EXPECT_NEAR(player->Position().y, 1, 0.25f);
    }
}

// The ultimate sends five more tornadoes out after the first, each farther along the way the stick points.
TEST_F(AirBody, ATornadoUltimateRaisesSixAlongTheStick) {
    Equip("SummonTornado", false, true);
    InputFeed::VirtualPad().SetLeftStick({0, 1});
    Tap(button);
    ASSERT_TRUE(skill->isUltimate);
    // The signature cast slows time for a moment, so the chain is timed by the game's clock.
    const float start = Time::Now();
    ASSERT_TRUE(RunUntil([] { return Scenes::FindComponents<Tornado>().size() >= 6; }, 3));
    EXPECT_NEAR(Time::Now() - start, 0.375f, 0.05f);
    RunSeconds(0.1f);
    const auto tornadoes = Scenes::FindComponents<Tornado>();
    EXPECT_EQ(tornadoes.size(), 6u);
    float highest = -100;
    for (const auto& tornado : tornadoes) highest = std::max(highest, tornado->Position().y);
    EXPECT_GT(highest - player->Position().y, 15);
}

// The slipstream guard dodges every blow only while its caster keeps moving, and hastens it only when empowered.
TEST_F(AirBody, ASlipstreamGuardDodgesOnlyWhileItsCasterMoves) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        Equip("UseWindDefense", empowered);
        const float walking = player->movement->moveSpeedStat.CurrentValue();
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 2));
        RunSeconds(0.3f);
        EXPECT_EQ(player->health->evadeStat.CurrentValue(), 0);
        InputFeed::VirtualPad().SetLeftStick({1, 0});
        EXPECT_TRUE(RunUntil([&] { return player->health->evadeStat.CurrentValue() == 1; }, 0.3f));
        EXPECT_EQ(player->movement->moveSpeedStat.CurrentValue() > walking, empowered);
        InputFeed::VirtualPad().SetLeftStick({});
        EXPECT_TRUE(RunUntil([&] { return player->health->evadeStat.CurrentValue() == 0; }, 0.5f));
        EXPECT_EQ(player->movement->moveSpeedStat.CurrentValue(), walking);
        EXPECT_FALSE(skill->IsReady());
        ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 20));
    }
}

// A foe that can be carried rides the leap and is dropped at the landing for the slam; a heavy one is struck and left.
TEST_F(AirBody, AnUpdraftSeizeCarriesOnlyAFoeThatCanBeCarried) {
    for (const bool heavy : {false, true}) {
        SCOPED_TRACE(heavy);
        player->SetPosition({-4, 1});
        player->FaceTarget({100, 1});
        Equip("UseHeroicLeap");
        const auto foe = AddTarget({1.5f, 0});
        foe->health->ignoreGrab = heavy;
        const Vec2 start = foe->Position();
        Tap(button);
        bool carried = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                carried = carried || Distance(foe->Position(), start) > 0.5f;
                return State() == "Idle";
            },
            4));
        EXPECT_EQ(carried, !heavy);
        if (!heavy) EXPECT_LT(Distance(foe->Position(), player->Position()), 1.5f);
        EXPECT_GT(DamageDealt(), 0);
        foe->DestroyObject();
        targets.clear();
        RunFrames(2);
    }
}

// A cyclone kick that strikes nothing slides as soon as its dash is over; one that strikes pins its foe in the tornado.
TEST_F(AirBody, ACycloneKickSlidesOutOfItsDash) {
    for (const bool foeAhead : {false, true}) {
        SCOPED_TRACE(foeAhead);
        player->SetPosition({-4, 1});
        player->FaceTarget({100, 1});
        Equip("UseTornadoKick");
        if (foeAhead) AddTarget({2.5f, 0});
        Tap(button);
        const float start = Time::Now();
        ASSERT_TRUE(RunUntil([&] { return State() == "PlayerSlide"; }, 2));
        EXPECT_NEAR(Time::Now() - start, foeAhead ? 0.25f : 0.275f, 0.08f);
        EXPECT_EQ(DamageDealt() > 0, foeAhead);
        ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 3));
        for (const auto& target : std::exchange(targets, {})) target->DestroyObject();
        RunSeconds(1.5f);
    }
}

// A snare that nobody steps on goes off at the end of its life and throws nothing; one that a foe steps on, once it has
// primed, hurls a vacuum shot back along the dash.
TEST_F(AirBody, ASnareGlideThrowsItsShotOnlyWhenAFoeSetsItOff) {
    for (const bool foeSteps : {false, true}) {
        SCOPED_TRACE(foeSteps);
        player->SetPosition({-4, 1});
        Equip("AirTrapDash");
        InputFeed::VirtualPad().SetLeftStick({1, 0});
        Tap(button);
        InputFeed::VirtualPad().SetLeftStick({});
        std::vector<Ref<AirSlideTrap>> snares;
        ASSERT_TRUE(RunUntil([&] { return !(snares = Scenes::FindComponents<AirSlideTrap>()).empty(); }, 1));
        const Ref<AirSlideTrap> snare = snares.front();
        ASSERT_TRUE(RunUntil([&] { return snare->primed; }, 1));
        player->SetPosition({-12, 1});
        if (foeSteps) AddTarget(snare->Position() - player->Position());
        std::vector<Ref<VacuumShot>> shots;
        ASSERT_TRUE(RunUntil([&] { return snare->detonated; }, 3));
        RunFrames(2);
        shots = Scenes::FindComponents<VacuumShot>();
        ASSERT_EQ(shots.size(), foeSteps ? 1u : 0u);
        if (foeSteps) {
            EXPECT_LT(shots.front()->moveVector.x, -0.9f) << "back the way the dash came";
            EXPECT_GT(DamageDealt(), 0);
        }
        for (const auto& target : std::exchange(targets, {})) target->DestroyObject();
        RunSeconds(1.5f);
    }
}

}  // namespace
