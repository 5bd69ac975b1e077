/*
 * Checks how a hit or a heal becomes a change of health, in whole numbers worked out from the
 * modifiers in force. A test sets the target's stats or flags, deals a hit and compares the health
 * lost, so the results also fix the order in which element, armour, shield and cap apply. Timed
 * effects depend on the seconds run between steps. Healing is judged by what its handlers are
 * told, and the damage report by a round trip through JSON. The numbers rest on a dummy whose full
 * health is 1000.
 */
#include <gmock/gmock.h>

#include "core/combat/attack_info.h"
#include "core/combat/damage_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "net/battle_server_manager.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"

namespace {

using enum ElementType;
using testing::ElementsAre;

class Damage : public CombatTest {
protected:
    Ref<Entity> target = SpawnDummy();
    Health& health = *target->health;
};

// Results are rounded up after a float multiplication, which is why 100 gives 121 and not 120:
// 1.2f lies just above 1.2, so 100 times it lands on the float after 120. Ten times it rounds to
// exactly 12. Double precision would change such cases.
TEST_F(Damage, TheElementWheelRoundsUpInSinglePrecision) {
    const std::tuple<ElementType, ElementType, int, int> cases[] = {
        {Fire, Air, 10, 12},     {Fire, Fire, 10, 8},       {Fire, Water, 10, 9},       {Fire, Chaos, 10, 10},
        {Water, Fire, 100, 121}, {Air, Earth, 10, 12},      {Earth, Lightning, 10, 12}, {Lightning, Water, 10, 12},
        {Chaos, Chaos, 10, 8},   {Neutral, Neutral, 10, 10}};
    for (const auto& [damageElement, targetElement, damage, expected] : cases) {
        target->element = targetElement;
        EXPECT_EQ(Deal(*target, MakeHit(damage, damageElement)), expected)
            << Format("{} on {}", damageElement, targetElement);
    }
}

TEST_F(Damage, DefencesLeaveAtLeastOneAndStatusHitsPassArmour) {
    AttackInfo tick = MakeHit(20);
    tick.isStatusEffect = true;
    health.armorStat.Initialize(1.5f);
    EXPECT_EQ(Deal(*target, MakeHit(20)), 1);
    EXPECT_EQ(Deal(*target, MakeHit(0)), 0);
    EXPECT_EQ(Deal(*target, tick), 20);

    health.armorStat.Initialize(0);
    health.elemModDict.at(Fire).Initialize(2);
    health.damageCapStat.Initialize(50);
    EXPECT_EQ(Deal(*target, MakeHit(20, Fire)), 40);
    EXPECT_EQ(Deal(*target, MakeHit(80)), 50);
    // The override replaces the whole result and is not held by the cap of 50: a hit of 3 costs
    // 99.
    health.damageTakenStat.AddMod({"glass", 99, 10, VarStatModType::Override});
    EXPECT_EQ(Deal(*target, MakeHit(3)), 99);
}

TEST_F(Damage, ShieldAbsorbsBeforeArmour) {
    health.armorStat.Initialize(0.5f);
    health.SetCurrentShieldValue(40);
    EXPECT_EQ(Deal(*target, MakeHit(20)), 0);
    EXPECT_EQ(health.CurrentShieldValue(), 20);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Idle");
    // The shield takes 20 of the 30 and armour halves the other 10, leaving 5. With armour first,
    // the shield would swallow all 15.
    EXPECT_EQ(Deal(*target, MakeHit(30)), 5);
    EXPECT_EQ(health.CurrentShieldValue(), 0);
}

TEST_F(Damage, InvulnerabilitySparesTheShieldAndASecondOneRestartsItsTimer) {
    health.SetCurrentShieldValue(20);
    health.SetInvulnerabilityDuration(2, false);
    RunSeconds(1);
    health.SetInvulnerabilityDuration(2);
    // The clock now stands at 2.9 s, past the first window's end at 2 s but inside the second's,
    // which ends at 3 s.
    RunSeconds(1.9f);
    EXPECT_EQ(Deal(*target, MakeHit(30)), 0);
    EXPECT_EQ(health.CurrentShieldValue(), 20);
    RunSeconds(0.2f);
    EXPECT_EQ(Deal(*target, MakeHit(30)), 10);
    EXPECT_TRUE(health.showInvulnerableMsg);
}

// A timed invulnerability put back, as it ended, the flag as it had been when it began, and so undid what a boss's
// phase or the end of a round had set meanwhile; and a shorter one cut short a longer one that it overlapped.
TEST_F(Damage, ATimedInvulnerabilityUndoesNoOtherOne) {
    // The columns are the flag before the timed window and the flag set during it. When the window
    // ends, the latter must stand.
    const std::tuple<const char*, bool, bool> cases[] = {{"set meanwhile", false, true},
                                                         {"cleared meanwhile", true, false}};
    for (const auto& [what, before, meanwhile] : cases) {
        health.invulnerable = before;
        health.SetInvulnerabilityDuration(1);
        health.invulnerable = meanwhile;
        EXPECT_EQ(Deal(*target, MakeHit(30)), 0) << what;
        RunSeconds(1.1f);
        EXPECT_EQ(health.IsInvulnerable(), meanwhile) << what;
        EXPECT_EQ(Deal(*target, MakeHit(30)), meanwhile ? 0 : 30) << what;
    }
    health.invulnerable = false;
    health.SetInvulnerabilityDuration(2);
    // The shorter window would end at 0.5 s, so the hit at 1 s tells whether it replaced the
    // longer one.
    health.SetInvulnerabilityDuration(0.5f);
    RunSeconds(1);
    EXPECT_EQ(Deal(*target, MakeHit(30)), 0) << "the longer one still lasts";
    RunSeconds(1.1f);
    EXPECT_EQ(Deal(*target, MakeHit(30)), 30);
}

// Switching the object off in the middle of a window must not leave it invulnerable for good.
TEST_F(Damage, InvulnerabilityDoesNotOutlastBeingPutAway) {
    health.SetInvulnerabilityDuration(1);
    target->Object().SetActive(false);
    target->Object().SetActive(true);
    RunSeconds(2);
    EXPECT_EQ(Deal(*target, MakeHit(30)), 30);
}

TEST_F(Damage, AGuardBlocksOneHit) {
    int guarded = 0;
    health.guardEventHandlers.Add(this, [&](AttackInfo& hit) { guarded += hit.damage; });
    health.guardNextAtk = true;
    EXPECT_EQ(Deal(*target, MakeHit(30)), 0);
    EXPECT_EQ(Deal(*target, MakeHit(7)), 7);
    // The handler is told the blocked damage of 30, and the second hit of 7 does not reach it.
    EXPECT_EQ(guarded, 30);
}

// TakeDamage returns true for the hit that kills. Later ones, in the same frame or the next,
// return false and raise no second death.
TEST_F(Damage, DeathProofingKeepsOneAndTwoHitsInAFrameKillOnce) {
    int deaths = 0;
    health.deathEventHandlers.Add(this, [&] { ++deaths; });
    AttackInfo lethal = MakeHit(5000);
    health.deathProof.AddMod(Health::baseIgnoreMod);
    EXPECT_FALSE(health.TakeDamage(lethal));
    EXPECT_EQ(health.CurrentHealthValue(), 1);

    health.deathProof.Reset();
    EXPECT_TRUE(health.TakeDamage(lethal));
    EXPECT_FALSE(health.TakeDamage(lethal));
    RunFrames(1);
    EXPECT_FALSE(health.TakeDamage(lethal));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(target->currentStateName, "Dead");
}

TEST_F(Damage, AHitDealtByAHandlerDoesNotDisturbTheOneUnderWay) {
    health.SetCurrentShieldValue(5);
    health.takeDamageEventHandlers.Add(this, [&](AttackInfo& hit, Entity*) {
        // The handler sees the damage left after the shield, 100 - 5 = 95. This check also stops
        // it from answering its own hit of 1, which the new shield absorbs, leaving 9.
        if (hit.damage != 95) return;
        health.SetCurrentShieldValue(10);
        Deal(*target, MakeHit(1));
    });
    EXPECT_EQ(Deal(*target, MakeHit(100)), 95);
    EXPECT_EQ(health.CurrentShieldValue(), 9);
}

TEST_F(Damage, AGuestsDeviceDealsNone) {
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    EXPECT_EQ(Deal(*target, MakeHit(30)), 0);
    // No attack is recorded either, so the hit is turned away early and not merely reduced to 0.
    EXPECT_FALSE(health.lastAttack);
}

// The proxy applies its own element to its own health, 100 - 12 = 88, but hands its parent the
// plain 10, without the hit reaction or the certain burn.
TEST_F(Damage, AProxyPassesOnTheBareDamage) {
    const auto proxy = MakeObjectWith<HealthProxy>();
    proxy->parentHealth = health;
    proxy->entityElement = Air;
    AttackInfo hit = MakeHit(10, Fire);
    hit.burnChance = 1;
    proxy->TakeDamage(hit);
    EXPECT_EQ(proxy->CurrentHealthValue(), 88);
    EXPECT_EQ(HealthLost(*target), 10);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Idle");
    EXPECT_EQ(target->dotManager->ActiveDotCount(), 0);
}

TEST(DamageReport, SurvivesItsTextAndShrugsOffABadOne) {
    const Health::DamageInfo sent{.d_dmgStr = "12",
                                  .d_dpos = {1.5f, -2},
                                  .d_textColor = Color::Red,
                                  .hitType = HitSparkType::Large,
                                  .atkDamage = 10};
    const Data json = Data::Parse(sent.ToJson()).value();
    // The count pins the set of keys, with the position split into one key per axis, so adding or
    // removing a field means changing this number.
    EXPECT_EQ(json.Size(), 32);
    EXPECT_EQ(json["d_dpos_y"].Float(), -2);
    EXPECT_EQ(json["hitType"].Int(), 2);
    EXPECT_EQ(Health::DamageInfo::FromJson(sent.ToJson())->ToJson(), sent.ToJson());

    EXPECT_FALSE(Health::DamageInfo::FromJson("[1"));
    // An unknown hit type falls back to Small and a position of the wrong type is passed over,
    // while text that does not parse gives no report.
    EXPECT_EQ(Health::DamageInfo::FromJson(R"({"hitType": 77, "d_dpos": 3})")->hitType, HitSparkType::Small);
}

class Healing : public Damage {
protected:
    Healing() {
        health.healEventHandlers.Add(this, [this](int amount, int overheal) {
            amounts.push_back(amount);
            lastOverheal = overheal;
        });
    }
    std::vector<int> amounts;
    int lastOverheal = 0;
};

TEST_F(Healing, IsScaledDoubledAndOpenToHandlersUnlessItIsFull) {
    health.SetCurrentHealthValue(980);
    health.healModifierStat.Initialize(1.5f);
    health.critHealModStat.Initialize(1);
    health.RestoreHealth(10);
    // 10 x 1.5 x 2 = 30 is healed from 980, so 10 is over. Handlers get the full 30, not the 20
    // that fitted.
    EXPECT_EQ(lastOverheal, 10);

    health.SetCurrentHealthValue(900);
    health.healEnterEventHandlers.Add(this, [](int& amount) { amount = 0; });
    health.RestoreHealth(10);
    // Restores the missing 100 although it asks for 0, untouched by the scaling, the doubling or
    // the handler that zeroes amounts.
    health.RestoreHealth(0, true, true, true, false);
    EXPECT_THAT(amounts, ElementsAre(30, 0, 100));
    EXPECT_EQ(HealthLost(*target), 0);
}

TEST_F(Healing, RegenerationRoundsUpAndDownInTurnAndStopsAtFullHealth) {
    health.SetCurrentHealthValue(985);
    const RoutineHandle regeneration = health.StartRoutine(health.RegenHealth(10, 1.5f, 1));
    ASSERT_TRUE(RunUntil([&] { return !regeneration; }));
    // Steps of 1.5 alternate between 2 and 1. After six of them 9 is given, so the last step is
    // cut to the 1 that remains of 10.
    EXPECT_THAT(std::exchange(amounts, {}), ElementsAre(2, 1, 2, 1, 2, 1, 1));

    // Health stands at 995: 3 at once, then 2 x 0.5 = 1 per step, fills it after two steps and
    // leaves the rest of the 100 unused.
    health.StartRoutine(health.RegenHealth(100, 2, 0.5f, 3));
    RunSeconds(5);
    EXPECT_THAT(amounts, ElementsAre(3, 1, 1));
}

}  // namespace
