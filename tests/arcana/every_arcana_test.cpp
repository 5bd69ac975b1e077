// Every arcana that is registered goes through these.

#include <set>

#include "arcana/arcana_fixture.h"
#include "arcana/bases/melee_states.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/stat_data.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

namespace {

enum class Cast { Plain, Empowered, Ultimate };

// Which of the registered arcana are basics and which dashes, as the first of these tests in the process found them.
struct Kinds {
    bool known = false;
    std::set<std::string> basics, dashes;
};

Kinds& KnownKinds() {
    static Kinds kinds;
    return kinds;
}

class EveryArcana : public ArcanaTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ArcanaTest::SetUp();
        Kinds& kinds = KnownKinds();
        if (std::exchange(kinds.known, true)) return;
        for (const std::string& id : ArcanaRegistry::RegisteredIDs()) {
            const Ref<Player::SkillState> state = player->GetSkill(id);
            if (state && state->isBasic) kinds.basics.insert(id);
            if (state && state->isDash) kinds.dashes.insert(id);
        }
    }

    std::vector<Cast> Casts() const {
        if (!player->GetSkill(GetParam())->hasSignatureVariant) return {Cast::Plain, Cast::Empowered};
        return {Cast::Plain, Cast::Empowered, Cast::Ultimate};
    }

    // With one target at arm's length and one a few steps off.
    void Begin(Cast cast) {
        for (const auto& target : std::exchange(targets, {})) {
            if (target) target->DestroyObject();
        }
        player->SetPosition({-4, 1});
        player->FaceTarget({100, 1});
        for (const float distance : {1.6f, 4.5f}) AddTarget({distance, 0});
        Equip(GetParam(), cast != Cast::Plain, cast == Cast::Ultimate);
        Tap(button);
        ASSERT_EQ(State(), GetParam());
        ASSERT_EQ(skill->isUltimate, cast == Cast::Ultimate);
    }

    // Those that go with the scene, and the hit boxes that hang on the player.
    std::vector<std::string> LooseObjects() const {
        std::vector<std::string> names;
        for (const auto& root : Scenes::Roots()) {
            if (!root->SurvivesLoads() && root->Name() != "Enemy") names.push_back(root->Name());
        }
        for (const auto& attack : player->GetAllInChildren<Attack>(Inactive::Include)) names.push_back(attack->Name());
        std::ranges::sort(names);
        return names;
    }

    bool PlayerIsAsBefore() const {
        const Movement& movement = *player->movement;
        return !player->airborneStat.CurrentValue() && player->hurtBoxObj->IsActiveSelf() &&
               player->floorContact->GetLayer() == Layer("AllyFloorContact") &&
               std::ranges::all_of(
                   std::array{&movement.moveSpeedStat, &movement.dashSpeedStat, &movement.dashDurationStat},
                   [](const auto* stat) { return stat->CurrentValue() == stat->BaseValue(); });
    }

    // A buff may go on changing the player for a while after its cast, but not for ever.
    void ExpectPlayerAsBefore() const {
        (void)RunUntil([&] { return PlayerIsAsBefore(); }, longestEffect);
        const Movement& movement = *player->movement;
        EXPECT_FALSE(player->airborneStat.CurrentValue());
        EXPECT_TRUE(player->hurtBoxObj->IsActiveSelf());
        EXPECT_EQ(player->floorContact->GetLayer(), Layer("AllyFloorContact"));
        for (const auto* stat : {&movement.moveSpeedStat, &movement.dashSpeedStat, &movement.dashDurationStat})
            EXPECT_EQ(stat->CurrentValue(), stat->BaseValue());
    }

    bool HarmlessDash() const {
        if (!skill->isDash) return false;
        for (int level = 1; level <= SkillStats::maxSkillLevel; ++level) {
            if (skill->skillData->GetValue<int>(StatData::damageStr, level) > 0) return false;
        }
        return true;
    }

    static constexpr float longestEffect = 14;
};

TEST_P(EveryArcana, StrikesCoolsDownAndLeavesNothing) {
    const auto before = LooseObjects();
    for (const Cast cast : Casts()) {
        SCOPED_TRACE(static_cast<int>(cast));
        ASSERT_NO_FATAL_FAILURE(Begin(cast));
        bool cooled = skill->cooldownRef->MaxTime() == 0;
        // A dash's decoy does its work when foes take it for an ally of the player's.
        bool decoyed = false;
        const auto watch = [&] {
            decoyed = decoyed || (skill->isDash && std::ranges::any_of(Roster::allies, [](const auto& ally) {
                                      return ally && !ally->template Get<Player>();
                                  }));
            return cooled = cooled || skill->cooldownRef->IsCharging(), false;
        };
        EXPECT_TRUE(RunUntil([&] { return watch() || State() == "Idle"; }, 5));
        ExpectPlayerAsBefore();
        EXPECT_FALSE(RunUntil(watch, longestEffect));

        EXPECT_TRUE(cooled);
        EXPECT_TRUE(RunUntil([&] { return skill->IsReady(); }, 20));
        const bool onlyBuffs = skill->isBuffSkill && !skill->isSummonSkill;
        // A dash whose row gives no level any damage only moves its caster, and must have done so.
        if (HarmlessDash()) EXPECT_GT(Distance(player->Position(), {-4, 1}), 1);
        EXPECT_TRUE(onlyBuffs || decoyed || HarmlessDash() || DamageDealt() > 0);
        EXPECT_EQ(LooseObjects(), before);
        RecordProperty(Format("damage{}", static_cast<int>(cast)), DamageDealt());
    }
}

TEST_P(EveryArcana, SurvivesBeingHit) {
    const auto before = LooseObjects();
    for (const Cast cast : Casts()) {
        for (const int frames : {0, 14}) {
            SCOPED_TRACE(Format("cast {}, after {} frames", static_cast<int>(cast), frames));
            ASSERT_NO_FATAL_FAILURE(Begin(cast));
            RunFrames(frames);
            player->fsm->ChangeState("Hurt");
            EXPECT_TRUE(ComesToRest());
            ExpectPlayerAsBefore();
            EXPECT_TRUE(RunUntil([&] { return LooseObjects() == before && skill->IsReady(); }, 2 * longestEffect));
        }
    }
}

TEST_P(EveryArcana, SurvivesASceneChange) {
    ASSERT_NO_FATAL_FAILURE(Begin(Casts().back()));
    RunFrames(10);
    EnterScene("DevHub");
    EXPECT_TRUE(ComesToRest());
    ExpectPlayerAsBefore();
    EXPECT_TRUE(RunUntil([&] { return skill->IsReady(); }, 2 * longestEffect));
}

// On two devices a cast and all that it makes draw from the seed that the caster's device sent with it, and the
// game's own numbers stay where they were, so that the two devices, which cast at moments of their own, go on drawing
// alike. (With no foe about, as every hit draws.)
TEST_P(EveryArcana, OnTwoDevicesLeavesTheGamesNumbersAlone) {
    BattleServerManager::State = NETWORKSTATE::HOST;
    for (const Cast cast : Casts()) {
        SCOPED_TRACE(static_cast<int>(cast));
        player->SetPosition({-4, 1});
        player->FaceTarget({100, 1});
        Equip(GetParam(), cast != Cast::Plain, cast == Cast::Ultimate);
        const uint64_t game = Random::RulesDigest();
        Tap(button);
        EXPECT_TRUE(RunUntil([&] { return State() == "Idle" && skill->IsReady(); }, 2 * longestEffect));
        (void)RunUntil(
            [] {
                return std::ranges::none_of(Scenes::FindComponents<Attack>(), [](const Ref<Attack>& box) {
                    return box->Object().IsActive() && !box->GetInParents<Player>();
                });
            },
            longestEffect);
        EXPECT_EQ(Random::RulesDigest(), game) << "the cast drew from the game's numbers";
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// A test of what one kind of arcana does, which the others skip: once the kinds are known, before the game starts.
template <std::set<std::string> Kinds::*kind>
class EveryArcanaOfAKind : public EveryArcana {
protected:
    void SetUp() override {
        if (KnownKinds().known && !(KnownKinds().*kind).contains(GetParam())) GTEST_SKIP() << "not of the kind";
        EveryArcana::SetUp();
    }
};
using EveryArcanaBasic = EveryArcanaOfAKind<&Kinds::basics>;
using EveryArcanaDash = EveryArcanaOfAKind<&Kinds::dashes>;

// A basic, held or tapped through, plays each of its hits, and each one strikes; one that charges charges its last.
TEST_P(EveryArcanaBasic, ABasicPlaysItsWholeCombo) {
    if (!player->GetSkill(GetParam())->isBasic) GTEST_SKIP() << "not a basic";
    // The damage dealt when each hit first executes; a hit may execute more than once.
    std::vector<int> damageAtHits;
    const auto basic = player->GetSkill(GetParam()).As<Player::MeleeAttackState>();
    ASSERT_TRUE(basic);
    int lastHit = 0;
    player->skillExecEventHandlers.Add(this, [&] {
        if (std::exchange(lastHit, basic->comboCounter) != basic->comboCounter) damageAtHits.push_back(DamageDealt());
    });
    for (const Cast cast : {Cast::Plain, Cast::Empowered}) {
        SCOPED_TRACE(static_cast<int>(cast));
        damageAtHits.clear();
        lastHit = 0;
        ASSERT_NO_FATAL_FAILURE(Begin(cast));
        for (const auto& target : targets) target->health->ignoreKnockbackVarStat.Initialize(true);
        const auto charging = skill.As<Player::NegMeleeState>();
        const auto hits = static_cast<size_t>(basic->maxComboCount);
        const bool held = basic->autoHoldStat.CurrentValue();
        // A charging basic charges its last hit while the button stays down.
        const size_t before = charging && held ? hits - 1 : hits;
        Hold(button);
        for (int frame = 0; damageAtHits.size() < before && frame < 600; ++frame) Hold(button, held || frame % 6 != 0);
        if (charging && held) {
            ASSERT_TRUE(RunUntil([&] { return charging->charge->isCharged; }, 2));
            RunSeconds(0.1f);
        }
        Hold(button, false);
        EXPECT_TRUE(RunUntil([&] { return damageAtHits.size() >= hits && State() == "Idle"; }, 5));
        RunSeconds(1);
        ASSERT_EQ(damageAtHits.size(), hits);
        // Each hit has struck by the time the next one comes, and the last by the end.
        damageAtHits.push_back(DamageDealt());
        for (size_t hit = 1; hit < damageAtHits.size(); ++hit)
            EXPECT_GT(damageAtHits[hit], damageAtHits[hit - 1]) << "hit " << hit;
        RunSeconds(longestEffect);
        ASSERT_TRUE(ComesToRest());
    }
    player->skillExecEventHandlers.RemoveAll(this);
}

// Once past its cancel point a hit gives way to a dash.
TEST_P(EveryArcanaBasic, ABasicGivesWayToADash) {
    if (!player->GetSkill(GetParam())->isBasic) GTEST_SKIP() << "not a basic";
    player->AssignSkillSlot(1, "Dash", true);
    ASSERT_NO_FATAL_FAILURE(Begin(Cast::Plain));
    ASSERT_TRUE(RunUntil([&] { return skill->AnimTime() >= skill->cancelThreshold; }, 2));
    Tap(ControlType::Action1);
    EXPECT_EQ(State(), "Dash");
    EXPECT_TRUE(ComesToRest());
}

// Over a pit of three tiles just ahead, with the rim that keeps walkers out of it.
TEST_P(EveryArcanaDash, ADashCrossesAThreeTilePit) {
    if (!player->GetSkill(GetParam())->isDash) GTEST_SKIP() << "not a dash";
    for (const std::string_view layer : {"Pit", "PreventFallPitCollider"}) {
        const Ref<BoxCollider> box = MakeObjectWith<BoxCollider>(Vec2(-1.7f, 1));
        box->Object().SetLayer(Layer(layer));
        box->SetSize({3, 6});
        box->SetTrigger(layer == "Pit");
    }
    for (const Cast cast : {Cast::Plain, Cast::Empowered}) {
        SCOPED_TRACE(static_cast<int>(cast));
        ASSERT_NO_FATAL_FAILURE(Begin(cast));
        bool fell = false;
        EXPECT_TRUE(RunUntil([&] { return (fell = fell || State() == "Fall"), State() == "Idle"; }, 5));
        EXPECT_FALSE(fell);
        EXPECT_GT(player->Position().x, -0.2f);
        EXPECT_TRUE(RunUntil([&] { return skill->IsReady() && skill->cooldownRef->Ready(); }, 20));
    }
}

INSTANTIATE_TEST_SUITE_P(Built, EveryArcana, testing::ValuesIn(ArcanaRegistry::RegisteredIDs()),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Built, EveryArcanaBasic, testing::ValuesIn(ArcanaRegistry::RegisteredIDs()),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Built, EveryArcanaDash, testing::ValuesIn(ArcanaRegistry::RegisteredIDs()),
                         [](const auto& info) { return info.param; });

}  // namespace
