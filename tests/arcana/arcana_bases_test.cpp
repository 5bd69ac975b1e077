// The arcana bases that no arcana of ours stands on yet, each run through a stand-in that takes the row, button and
// slot of a real arcana.

#include "arcana/arcana_fixture.h"
#include "arcana/bases/dash_states.h"
#include "arcana/bases/melee_states.h"
#include "arcana/bases/projectile_states.h"
#include "areaeffects/beams/beam.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/arcana_stand_ins.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

class FSM;

namespace {

template <class StandIn>
class StandInTest : public ArcanaTest {
protected:
    void SetUp() override {
        ArcanaRegistry::Add<StandIn>(StandIn::replaces);
        ArcanaTest::SetUp();
    }
    // Reads `skill`, which Equip sets, so it may be called only once the replaced id has been
    // equipped.
    StandIn& Arcana() const { return *skill.template As<StandIn>(); }

    ArcanaStandIns standIns;
};

// The wind slash's cuts, charged: every one, or with auto-hold only the last.
class ChargedCut : public Player::NegMeleeState {
public:
    static constexpr std::string_view replaces = "WindSlashBasic";

    // What held at the moment of one strike. The defaulted comparison lets a test check a whole
    // combo against a list in one go.
    struct Hit {
        int number;
        bool plain, charged;
        bool operator==(const Hit&) const = default;
    };

    ChargedCut(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = Template::Find("PlayerSkills/WindSlashBasic");
        destroyAttackObjectOnExit = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "WindSlashBasic");
        animStartTime = 0.15f;
        animHoldTime = 0.2f;
        animExecTime = 0.3f;
        baseCancelThreshold = finalCancelThreshold = 0.5f;
        baseRunThreshold = 0.8f;
        finalRunThreshold = 0.9f;
    }

    void OnCharged() override { ++chargedLooks; }
    // The record is made before the base strikes, so it shows the state that the strike began
    // with, whatever the base changes afterwards.
    void ExecuteAttack() override {
        hits.push_back({comboCounter, useBaseMAS, charge->isCharged});
        NegMeleeState::ExecuteAttack();
    }

    std::vector<Hit> hits;
    int chargedLooks = 0;
};

using ChargedBasic = StandInTest<ChargedCut>;

TEST_F(ChargedBasic, HeldFromTheFirstPressOnlyTheLastHitChargesAndGoesOffByItself) {
    Equip("WindSlashBasic");
    Hold(button);
    // The button is still down when the third hit is recorded, which shows that the full charge
    // needs no release to go off.
    ASSERT_TRUE(RunUntil([&] { return Arcana().hits.size() == 3; }, 3));
    EXPECT_EQ(Arcana().hits, (std::vector<ChargedCut::Hit>{{1, true, false}, {2, true, false}, {3, false, true}}));
    EXPECT_EQ(Arcana().chargedLooks, 1);
    Hold(button, false);
    EXPECT_TRUE(ComesToRest());
}

TEST_F(ChargedBasic, WithoutAutoHoldEachHitChargesAndAnEarlyReleaseStrikesUncharged) {
    Equip("WindSlashBasic");
    // The constructor turned auto-hold on, so it is turned off here, on the equipped instance.
    Arcana().autoHoldStat.Initialize(false);
    Hold(button);
    RunSeconds(0.1f);
    Hold(button, false);
    ASSERT_TRUE(RunUntil([&] { return Arcana().hits.size() == 1; }, 1));
    // Not plain, since this hit could have charged, and not charged, since the button came up
    // after about 0.1 seconds.
    EXPECT_EQ(Arcana().hits[0], (ChargedCut::Hit{1, false, false}));
    ASSERT_TRUE(ComesToRest());

    Arcana().allowCharge = false;
    Tap(button);
    // `hits` still holds the strike of the first cast, so this cast's first strike makes the size
    // 2 and stands at index 1.
    ASSERT_TRUE(RunUntil([&] { return Arcana().hits.size() == 2; }, 1));
    EXPECT_TRUE(Arcana().hits[1].plain) << "a berserk hit never charges";
    EXPECT_EQ(Arcana().chargedLooks, 0);
}

// A dash that, held on, gathers itself for a slam.
class ChargedDash : public Player::NegDashState {
public:
    static constexpr std::string_view replaces = "Dash";

    ChargedDash(std::string id, FSM* fsm, Player* player) : NegDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }
    void PlayChargeEffects() override { ++chargeLooks; }

    int chargeLooks = 0;
};

using ChargedDashes = StandInTest<ChargedDash>;

TEST_F(ChargedDashes, AHeldDashChargesOnceItHasMovedAndSlamsOnRelease) {
    Equip("Dash");
    const Vec2 start = player->Position();
    Hold(button);
    // The count of looks below depends on this length: a shorter hold could miss the third look,
    // and a longer one could add a fourth.
    RunSeconds(0.75f);
    EXPECT_EQ(State(), "Dash");
    EXPECT_GT(Distance(player->Position(), start), 2);
    EXPECT_TRUE(Arcana().charge->isCharged);
    EXPECT_EQ(Arcana().chargeLooks, 3) << "begun, full, and once more a charge time later";
    Hold(button, false);
    ASSERT_TRUE(ComesToRest());
    // Looked at only after the release, as the slam waits for it.
    EXPECT_TRUE(Arcana().charge->dashExecuted);
}

TEST_F(ChargedDashes, ATappedDashSlidesAsAPlainOne) {
    Equip("Dash");
    // Tap keeps the button down for a single frame, too short for a charge to start, so the dash
    // passes into its slide.
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return State() == "PlayerSlide"; }, 1));
    EXPECT_FALSE(Arcana().charge->chargeStarted);
    EXPECT_EQ(Arcana().chargeLooks, 0);
}

// The water beam's look on the fire arc's row, with charges enough.
class HeldBeam : public Player::UseBaseBeam {
public:
    static constexpr std::string_view replaces = "ShootFireArc";

    HeldBeam(std::string id, FSM* fsm, Player* player) : UseBaseBeam(std::move(id), fsm, player) {
        beamTemplate = Template::Find("AreaEffects/AquaBeam");
        InitChargeSkillSettings(6, 0);
    }
};

using HeldBeams = StandInTest<HeldBeam>;

TEST_F(HeldBeams, ABeamWantsFiveChargesStrikesOnceForEachAndStopsWithTheCast) {
    Equip("ShootFireArc");
    AddTarget({6, 0});
    // Four charges are one too few. The count is then set straight to six, which also gives the
    // number of hits expected below.
    skill->cooldownRef->chargeCount = 4;
    EXPECT_FALSE(skill->IsReady());
    skill->cooldownRef->chargeCount = 6;
    ASSERT_TRUE(skill->IsReady());

    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return Arcana().currentBeam; }, 1));
    // A reference of the test's own, so that the beam can still be looked at once the cast is
    // over.
    const Ref<Beam> beam = Arcana().currentBeam;
    EXPECT_EQ(beam->hitCount, 6);
    // The remainder folds the difference into -180 to 180 degrees, so that 359 against 0 counts as
    // -1 and not as a near full turn.
    const float turn = std::remainder(beam->Object().Angle() - Geometry::GetRotationAngle({1, 0}), 360.0f);
    EXPECT_NEAR(turn, 0, 1) << "it starts along the aim";
    ASSERT_TRUE(ComesToRest());
    EXPECT_GT(DamageDealt(), 0);
    EXPECT_EQ(skill->cooldownRef->chargeCount, 0);
    // Either end will do: the beam destroyed, which empties the reference, or merely switched off.
    EXPECT_TRUE(RunUntil([&] { return !beam || !beam->Object().IsActive(); }, 2)) << "the beam outlived its cast";
}

}  // namespace
