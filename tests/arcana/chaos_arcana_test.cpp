#include "arcana/arcana_fixture.h"
#include "areaeffects/chaos/chaos_clones.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/chaos/void_shift.h"
#include "areaeffects/fire/dragon_breath.h"
#include "attacks/projectiles/chaos/chaos_ball.h"
#include "attacks/projectiles/chaos/chaos_lunge.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/device_role.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

#include <set>

namespace {

using ChaosArcanaTest = ArcanaTest;

// The held ball gathers three orbiting balls a charge, from five to twenty; only a full one leaves a pillar.
TEST_F(ChaosArcanaTest, AChaosBallGrowsWhileHeldAndOnlyAFullOneLeavesAPillar) {
    struct Case {
        int heldFrames;
        int orbiters;
        bool pillar;
    };
    for (const Case c : {Case{1, 5, false}, Case{45, 20, true}}) {
        SCOPED_TRACE(c.heldFrames);
        Equip("UseChaosBall");
        Hold(button);
        RunFrames(c.heldFrames);
        Ref<ChaosBall> held;
        for (const Ref<ChaosBall>& ball : Scenes::FindComponents<ChaosBall>())
            if (!ball->isNeedle && !ball->isSubBall) held = ball;
        ASSERT_TRUE(held);
        EXPECT_EQ(held->subProjCount, c.orbiters);
        Hold(button, false);
        bool pillarSeen = false;
        (void)RunUntil(
            [&] {
                pillarSeen = pillarSeen || !Scenes::FindComponents<ChaosPillar>().empty();
                return false;
            },
            2);
        EXPECT_EQ(pillarSeen, c.pillar);
        ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 10));
    }
}

// A second cast while the portals wait sets them off instead of throwing more, and only then does the arcana cool.
TEST_F(ChaosArcanaTest, AVoidShiftCastAgainSetsItsPortalsOffAndOnlyThenCools) {
    Equip("UseVoidShift");
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 2));
    EXPECT_FALSE(skill->cooldownRef->IsCharging());
    const auto portals = Scenes::FindComponents<VoidShift>();
    ASSERT_EQ(portals.size(), 2u);
    RunSeconds(0.6f);  // the exit has landed
    Tap(button);
    ASSERT_EQ(State(), "UseVoidShift");
    EXPECT_TRUE(RunUntil([&] { return skill->cooldownRef->IsCharging(); }, 1));
    EXPECT_TRUE(
        std::ranges::all_of(portals, [](const Ref<VoidShift>& portal) { return !portal || portal->detonateQueued; }));
}

// Cast in a level, the dragon strike takes in a dragon arcana that is held, out of its slot, and breathes with it.
TEST_F(ChaosArcanaTest, DragonfallTakesInAHeldDragonArcanaAndStrikesWithIt) {
    player->AssignSkillSlot(4, "UseDragonBreath", true);
    Equip("UseDragonGrade");
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 3));
    ASSERT_TRUE(player->HasSkill("UseDragonBreath"));  // not in a level
    ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 15));

    EnterScene("Fire");
    FinishSceneChange();
    skill->cooldownRef->Reset();
    Tap(button);
    ASSERT_EQ(State(), "UseDragonGrade");
    bool breathed = false;
    (void)RunUntil(
        [&] {
            breathed = breathed || !Scenes::FindComponents<DragonBreath>().empty();
            return breathed;
        },
        2);
    EXPECT_TRUE(breathed);
    EXPECT_FALSE(player->HasSkill("UseDragonBreath"));
}

// Counts the distinct objects of a kind seen over the next seconds that pass the test.
template <class Kind, class Test>
int SeenWithin(float seconds, Test test) {
    std::set<int> seen;
    const float end = Time::Now() + seconds;
    (void)RunUntil(
        [&] {
            for (const Ref<Kind>& item : Scenes::FindComponents<Kind>())
                if (test(*item)) seen.insert(item->InstanceId());
            return Time::Now() >= end;
        },
        seconds + 1);
    return static_cast<int>(seen.size());
}

// The ultimate lunge calls four doubles, each lunging three times at the third level, and all of them vanish.
TEST_F(ChaosArcanaTest, AnUltimateLungeCallsFourDoublesThatLungeThreeTimesEach) {
    Equip("UseChaosLunge", false, true);
    Tap(button);
    ASSERT_TRUE(skill->isUltimate);
    RunFrames(2);
    EXPECT_EQ(Scenes::FindComponents<ChaosLungeClone>().size(), 4u);
    const int lunges = SeenWithin<ChaosLunge>(3, [](const ChaosLunge& lunge) { return lunge.skillLv == 3; });
    EXPECT_EQ(lunges, 4 * 3);
    EXPECT_TRUE(Scenes::FindComponents<ChaosLungeClone>().empty());
}

// A dash double left alone dashes three times, first ahead of its caster's dash and then back to it, and vanishes;
// its one slash strikes at the second level along the current dash and is hidden between dashes.
TEST_F(ChaosArcanaTest, ADashDoubleLeftAloneDashesThreeTimesAndVanishes) {
    player->movement->dashVector = Vec2::Right;
    const auto clone = Spawning::MakeCopy<ChaosClone>(ChaosClone::Template(), nullptr, player->Position());
    clone->Initialize(player.Get(), "UseChaosLunge", Vec2(1, 1).Normalized(), FacingDirection::Right);
    const Vec2 caster = player->Position();
    int dashes = 0;
    bool wasDashing = false, slashShownIdle = false;
    std::vector<float> aims;  // How straight each dash heads at its mark: ahead of the caster's dash, then the caster.
    (void)RunUntil(
        [&] {
            if (!clone) return true;
            const bool dashing = clone->fsm && clone->fsm->CurrentStateName() == "Dash";
            if (dashing && !wasDashing) {
                const Vec2 mark = ++dashes == 1 ? caster + Vec2(2.5f, 0) : caster;
                aims.push_back(Dot(clone->moveVector, (mark - clone->Position()).Normalized()));
            }
            if (clone->dashAttack) {
                const bool shown = clone->dashAttack->Object().IsActive();
                if (!dashing && shown) slashShownIdle = true;
                if (dashing) EXPECT_EQ(clone->dashAttack->attack->knockbackOverwriteVector, clone->moveVector);
            }
            wasDashing = dashing;
            return false;
        },
        8);
    EXPECT_FALSE(clone);
    EXPECT_EQ(dashes, ChaosClone::maxDashCount);
    EXPECT_FALSE(slashShownIdle);
    for (float aim : aims) EXPECT_GT(aim, 0.95f);
}

// A caster's dash sends a sliding or idle double dashing at once, but not one that is dashing or has dashed thrice.
TEST_F(ChaosArcanaTest, ACastersDashSendsADoubleDashingOnlyWhenItMay) {
    const auto clone = Spawning::MakeCopy<ChaosClone>(ChaosClone::Template(), nullptr, player->Position());
    clone->Initialize(player.Get(), "UseChaosLunge", Vec2::Up, FacingDirection::Up);
    RunFrames(2);
    ASSERT_EQ(clone->fsm->CurrentStateName(), "Slide");
    Equip("Dash");
    Tap(button);
    EXPECT_EQ(clone->fsm->CurrentStateName(), "Dash");
    EXPECT_EQ(clone->dashCounter, 1);
    Tap(button);
    EXPECT_EQ(clone->dashCounter, 1);  // already dashing
    ASSERT_TRUE(clone->dashAttack);
    EXPECT_EQ(clone->dashAttack->attack->atkInfo->skillLevel, 2);
}

// The caster's double slams five drops and falls into one pillar; a double of the ultimate first looses five waves
// that strike as ultimates at the second level.
TEST_F(ChaosArcanaTest, ADropDoubleSlamsFiveDropsOrLoosesFiveWavesBeforeItsPillar) {
    struct Case {
        bool forceDrop;
        int drops, waves;
    };
    for (const Case c : {Case{true, 5, 0}, Case{false, 0, 5}}) {
        SCOPED_TRACE(c.forceDrop);
        const Vec2 start = player->Position() + Vec2(0, 3);
        const auto clone = Spawning::MakeCopy<ChaosDropClone>(ChaosDropClone::Template(), nullptr, start);
        clone->Initialize(player.Get(), "UseChaosLunge", Vec2::Down, FacingDirection::Down);
        clone->atkVector = Vec2::Down;
        clone->dropPos = start + Vec2(0, -1.75f);
        clone->forceDrop = c.forceDrop;
        int drops = 0, waves = 0, pillars = 0;
        std::set<int> seen;
        (void)RunUntil(
            [&] {
                for (const Ref<ChaosDrop>& drop : Scenes::FindComponents<ChaosDrop>())
                    if (seen.insert(drop->InstanceId()).second) ++drops;
                for (const Ref<ChaosCloneWave>& wave : Scenes::FindComponents<ChaosCloneWave>())
                    if (wave->IsActiveAndEnabled() && seen.insert(wave->InstanceId()).second) {
                        ++waves;
                        EXPECT_TRUE(wave->attackBox->atkInfo->isUltimate);
                        EXPECT_EQ(wave->attackBox->atkInfo->skillLevel, 2);
                    }
                for (const Ref<ChaosPillar>& pillar : Scenes::FindComponents<ChaosPillar>())
                    if (seen.insert(pillar->InstanceId()).second) ++pillars;
                return !clone;
            },
            4);
        EXPECT_FALSE(clone);
        EXPECT_EQ(drops, c.drops);
        EXPECT_EQ(waves, c.waves);
        EXPECT_EQ(pillars, 1);
        RunSeconds(2);
    }
}

}  // namespace

// On two devices a cast plays out from the seed that the caster's device sent with it. The chaos bolt's spot, the
// storm's swords, the rays of the ultimate's rifts and a flame trap's life were drawn from the game's numbers, which
// each device had drawn from in its own way, so the copy's fell elsewhere and moved the game's numbers on besides.
TEST_F(ChaosArcanaTest, OnTwoDevicesACastPlacesWhatItsSeedSaysAndDrawsNothingOfTheGames) {
    struct Case {
        const char* id;
        bool ultimate;
    };
    // With no foe about, as every hit draws.
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    for (const Case c : {Case{"UseChaosBasic", false}, Case{"UseChaosSwordStorm", false}, Case{"UseChaosBeam", true},
                         Case{"UseFlameTrap", false}}) {
        SCOPED_TRACE(c.id);
        // Where each hit box of the cast showed, to a sixteenth of a unit. (Its timers tick on the clock, which reads
        // otherwise from one run to the next, so not frame by frame.)
        const auto playOut = [&](uint64_t deviceSeed) {
            Equip(c.id, false, c.ultimate);
            player->SetPosition({-4, 1});
            Random::Seed(deviceSeed);
            const uint64_t game = Random::RulesDigest();
            skill->SeedCastDraws(77);
            skill->isUltimate = c.ultimate;
            player->fsm->ChangeState(skill->skillID);
            std::multiset<std::tuple<std::string, long, long>> seen;
            std::set<int> showing;
            for (int frame = 0; frame < 150; ++frame) {
                RunFrames(1);
                std::set<int> now;
                for (const Ref<Attack>& box : Scenes::FindComponents<Attack>()) {
                    if (!box->Object().IsActive() || box->GetInParents<Player>()) continue;
                    now.insert(box.InstanceId());
                    if (!showing.contains(box.InstanceId()))
                        seen.emplace(box->Object().Name(), std::lround(box->Position().x * 16),
                                     std::lround(box->Position().y * 16));
                }
                showing = now;
            }
            EXPECT_EQ(Random::RulesDigest(), game) << "the cast drew from the game's numbers";
            EXPECT_TRUE(
                RunUntil([&] { return State() == "Idle" && Scenes::FindComponents<Attack>().size() <= 1; }, 15));
            skill->isUltimate = false;
            return seen;
        };
        const auto first = playOut(1);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(playOut(2), first);
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}
