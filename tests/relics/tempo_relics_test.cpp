// The relics of arcana counts, cooldowns, the basic and the dash, the signature meter and empowering.

#include "arcana/bases/summon_states.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/skills/stat_data.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/sprites/elemental_variants.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

// A declaration is enough, because the tests only bind a reference to this type and pass it on to
// SetEmpowered.
class BoolVarStatMod;

namespace {

// Gives a player with an empty inventory the relics under test. Its maximum health is 100, so a
// health value reads directly as a percentage: HurtTo(30) leaves 30 %.
class TempoRelics : public EnemyTest {
protected:
    TempoRelics() {
        Held().ClearInventory();
        player->health->healthStat.Initialize(100);
        // Fills the health up to the new maximum although the amount is 0, so it has to follow
        // Initialize. Tests count on the full 100, as where a hit of 20 must leave 80.
        player->health->RestoreHealth(0, false, false, true);
    }

    Inventory& Held() const { return *player->inventory; }
    // A failed ASSERT leaves only this function, not the test that called it, so the test body
    // goes on without the relic.
    void Give(std::string_view id) const { ASSERT_TRUE(Held().AddItem(id)) << id; }
    // The relic must be held, since the text is asked of the held item itself.
    std::string Info(std::string_view id) const { return Held().GetItem(id)->ExtraInfo(); }
    // The first arcana of the player, slotted or not, that meets the test.
    Ref<Player::SkillState> SkillWhere(const std::function<bool(Player::SkillState&)>& test) const {
        for (Player::SkillState* skill : player->skillStates) {
            if (skill->skillData && test(*skill)) return skill;
        }
        // An empty reference means that no arcana fits, so callers check the result before using
        // it.
        return {};
    }
    int SlotOf(const Ref<Player::SkillState>& skill) const {
        // An arcana in no slot yields the number of slots, which is not a valid index. Ask only
        // for one that is slotted.
        return static_cast<int>(std::ranges::find(player->assignedSkills, skill) - player->assignedSkills.begin());
    }
    // Hits the player down to that many health, past its armour.
    void HurtTo(int left) const {
        AttackInfo hit;
        // The damage is the gap to the wanted value, so left must lie below the current health:
        // from 100, HurtTo(31) hits for 69. The armour is set to 0 before the hit, or less would
        // get through, and it stays 0 afterwards.
        hit.damage = static_cast<float>(player->health->CurrentHealthValue() - left);
        player->health->armorStat.Initialize(0);
        player->health->TakeDamage(hit);
    }
};

// The chance of an element's tally stone is fixed when it is taken, by the arcana of its element then unlocked.
TEST_F(TempoRelics, ATallyStonesChanceGrowsWithTheUnlockedArcanaOfItsElement) {
    // With every arcana locked the stone shows its base chance of 2 %. It is then removed and
    // taken again, because unlocking arcana would not change a stone already held.
    for (Player::SkillState* skill : player->skillStates) skill->isUnlocked = false;
    Give("FireArcanaCountItem");
    EXPECT_EQ(Info("FireArcanaCountItem"), Item::PercentToStr(0.02f, "+"));
    Held().RemoveItem("FireArcanaCountItem", true);

    int unlocked = 0;
    for (Player::SkillState* skill : player->skillStates) {
        // Counts and unlocks in one step: the increment makes the comparison true, and the limit
        // stops at four fire arcana. Those four raise the chance from 2 % to 4 %.
        if (skill->element == ElementType::Fire && unlocked < 4) skill->isUnlocked = ++unlocked > 0;
    }
    ASSERT_EQ(unlocked, 4);
    Give("FireArcanaCountItem");
    EXPECT_EQ(Info("FireArcanaCountItem"), Item::PercentToStr(0.04f, "+"));

    Give("AirArcanaCountItem");
    EXPECT_TRUE(Held().ContainsItem("ArcanaCountGroupItem")) << "a second stone makes the pouch";
    EXPECT_FALSE(Held().ContainsItem("FireArcanaCountItem"));
}

// Three empowered arcana and two plain ones among the slots: a signature counts neither way.
TEST_F(TempoRelics, TheLevellersScalesTradeEmpowermentForDamageAndPlainArcanaForCooldown) {
    const BoolVarStatMod& empowered = EmpowerStatMods::DefaultEmpowerMod();
    int empoweredCount = 0, plainCount = 0;
    for (const Ref<Player::SkillState>& skill : player->assignedSkills) {
        // Empty slots and signatures are passed over. The rest are set one way or the other
        // explicitly, so an arcana that was already empowered cannot upset the counts.
        if (!skill || skill->isSignature) continue;
        if (empoweredCount < 3) {
            skill->SetEmpowered(true, empowered);
            ++empoweredCount;
        } else {
            skill->SetEmpowered(false, empowered);
            ++plainCount;
        }
    }
    // The arcana in stock counts among the plain ones although it is in none of the assigned
    // slots.
    if (player->stockSkill && !player->stockSkill->isSignature) {
        player->stockSkill->SetEmpowered(false, empowered);
        ++plainCount;
    }
    ASSERT_EQ(empoweredCount, 3);
    Give("ArcanaBalancer");
    // Three empowered arcana give 15 %, and each plain one 4 %. The relic strips the empowerment
    // when taken, yet those three are not counted as plain, so both counts have to be made
    // beforehand.
    EXPECT_EQ(Info("ArcanaBalancer"), Item::PercentToStr(0.05f * 3, "+") + " | " +
                                          Item::PercentToStr(0.04f * static_cast<float>(plainCount), "-"));
    for (const Ref<Player::SkillState>& skill : player->assignedSkills) {
        if (skill && !skill->isSignature) EXPECT_FALSE(skill->IsEmpowered()) << skill->skillID;
    }
}

TEST_F(TempoRelics, TwoCooldownRelicsMultiplyAndTheSandCountsCurses) {
    const Ref<Player::SkillState> skill = SkillWhere([](Player::SkillState& s) { return s.IsStandard(); });
    ASSERT_TRUE(skill);
    // Measured before any relic is held, as the arcana may carry modifiers of its own. The factors
    // multiply: 10 seconds become 10 * 0.9 * 0.8 = 7.2, where adding the reductions would give 7.
    const float base = skill->skillData->ApplyVarStatMod(StatData::cdStr, 10);
    Give("ReduceCooldown");
    Give("BrellsPocketWatch");
    EXPECT_NEAR(skill->skillData->ApplyVarStatMod(StatData::cdStr, 10), base * 0.9f * 0.8f, 1e-3f);
    Held().ClearInventory();

    Give("ReduceCDWithCursedRelics");
    EXPECT_EQ(Info("ReduceCDWithCursedRelics"), Item::PercentToStr(0, "-") + " | " + Item::PercentToStr(0, "+"));
    // Three curses give 12 % and 15 %, so each adds 4 % to the first figure and 5 % to the second.
    // The zeros above show that the relic does not count itself.
    for (const char* curse : {"ReduceCDReduceDamage", "DoubleToil", "DoubleTrouble"}) Give(curse);
    EXPECT_EQ(Info("ReduceCDWithCursedRelics"),
              Item::PercentToStr(0.12f, "-") + " | " + Item::PercentToStr(0.15f, "+"));
}

// Only a hit that leaves 30 % or less counts, and then not again for ten seconds.
TEST_F(TempoRelics, TheLastGaspSandResetsAtLowHealthOnceInTenSeconds) {
    Give("FreeCooldownsAtLowHealth");
    const Ref<Player::SkillState> skill = SkillWhere([](Player::SkillState& s) { return s.IsStandard(); });
    ASSERT_TRUE(skill && skill->cooldownRef);
    // Starts a cooldown of 20 seconds and tells whether it is running, so that a later Ready can
    // only be the relic's doing.
    const auto cooling = [&] {
        skill->StartCooldownTimer(20, false);
        return !skill->cooldownRef->Ready();
    };
    // Read before the 20-second timer is started, as the arcana's own length is what the hundredth
    // is measured against.
    const float full = skill->cooldownRef->MaxTime();
    ASSERT_TRUE(cooling());
    HurtTo(31);
    EXPECT_FALSE(skill->cooldownRef->Ready()) << "31 % is not low enough";
    HurtTo(30);
    EXPECT_TRUE(skill->cooldownRef->Ready());
    RunSeconds(0.1f);
    skill->StartCooldownTimer();
    EXPECT_LE(skill->cooldownRef->RemainingTime(), full * 0.011f)
        << "a cooldown started in the next five seconds is a hundredth";

    // About 5.6 seconds have now passed since the reset: the five seconds of short cooldowns are
    // over, but the ten seconds before another reset are not.
    RunSeconds(5.5f);
    ASSERT_TRUE(cooling());
    HurtTo(20);
    EXPECT_FALSE(skill->cooldownRef->Ready()) << "within ten seconds of the first";
}

// The fifth exit of a standard arcana swaps it in its slot; a cast that chains into itself does not count.
TEST_F(TempoRelics, TheFickleGrimoireSwapsAnArcanaAfterItsFifthUse) {
    // Unlocking everything gives the curse other arcana to swap in.
    for (Player::SkillState* skill : player->skillStates) skill->isUnlocked = true;
    const Ref<Player::SkillState> skill =
        SkillWhere([&](Player::SkillState& s) { return s.IsStandard() && s.skillSlot >= 0; });
    ASSERT_TRUE(skill);
    // The slot number is noted now because the arcana is about to lose its slot.
    const int slot = skill->skillSlot;
    Give("RandomSkillAfterUse");
    // The exit event is raised directly, without a cast. Four uses must leave the slot alone, and
    // the fifth changes it.
    for (int use = 0; use < 4; ++use) player->skillExitEventHandlers(&*skill);
    EXPECT_EQ(player->assignedSkills[slot].Get(), skill.Get());
    player->skillExitEventHandlers(&*skill);
    ASSERT_TRUE(player->assignedSkills[slot]);
    EXPECT_NE(player->assignedSkills[slot]->skillID, skill->skillID);
}

// Held by both players, the curse counts each use for each of them but swaps the arcana once at its fifth: the one that
// took its place, never used, stays.
TEST_F(TempoRelics, TheFickleGrimoireHeldByBothSwapsOnce) {
    for (Player::SkillState* skill : player->skillStates) skill->isUnlocked = true;
    const Ref<Player::SkillState> skill =
        SkillWhere([&](Player::SkillState& s) { return s.IsStandard() && s.skillSlot >= 0; });
    ASSERT_TRUE(skill);
    const int slot = skill->skillSlot;
    const Ref<Player> partner = SpawnPlayer(Vec2(2, 0));
    partner->inventory->ClearInventory();
    Give("RandomSkillAfterUse");
    ASSERT_TRUE(partner->inventory->AddItem("RandomSkillAfterUse"));
    std::vector<std::string> swappedIn;
    // Records each arcana put into the watched slot; a null one is passed over. One entry after
    // five uses means that the second holder's curse did not swap again.
    player->assignSkillSlotEventHandlers.Add(this, [&](Player::SkillState* given, int at) {
        if (at == slot && given) swappedIn.push_back(given->skillID);
    });
    // The same arcana is reported each time, so both curses reach their fifth count on the same
    // event, and the second one finds the slot already changed.
    for (int use = 0; use < 5; ++use) player->skillExitEventHandlers(&*skill);
    ASSERT_EQ(swappedIn.size(), 1u) << "swapped again: " << testing::PrintToString(swappedIn);
    EXPECT_EQ(player->assignedSkills[slot]->skillID, swappedIn.front());
}

TEST_F(TempoRelics, TheMistwalkersMantleFillsTheMeterOnceForTwoQuickEvades) {
    const Ref<Player::SkillState> dash = player->GetDashSkill();
    ASSERT_TRUE(dash);
    Give("DashInvulnerability");
    player->SetOverdriveProgress(10);
    player->health->evadeEventHandlers();
    EXPECT_FLOAT_EQ(player->OverdriveProgress(), 10) << "an evade outside a dash gives nothing";
    // The dash state has to be entered before the evades count. Two evades 0.1 seconds apart then
    // pay 15 once, so the meter goes from 10 to 25 and not to 40.
    player->fsm->ChangeState(dash->skillID, true);
    player->health->evadeEventHandlers();
    RunSeconds(0.1f);
    player->health->evadeEventHandlers();
    EXPECT_NEAR(player->OverdriveProgress(), 25, 0.5f);
}

TEST_F(TempoRelics, TheWardingCrystalCatchesAHitOnlyWith35OnTheMeter) {
    Give("OverdriveDefense");
    AttackInfo hit;
    hit.damage = 20;
    player->health->armorStat.Initialize(0);
    // At 34 the hit goes through and 100 health become 80. At 35 it is caught, the health stays at
    // 80 and the meter is emptied.
    player->SetOverdriveProgress(34);
    player->health->TakeDamage(hit);
    EXPECT_EQ(player->health->CurrentHealthValue(), 80);
    RunSeconds(1);
    player->SetOverdriveProgress(35);
    player->health->TakeDamage(hit);
    EXPECT_EQ(player->health->CurrentHealthValue(), 80) << "caught whole";
    EXPECT_LT(player->OverdriveProgress(), 1);
}

TEST_F(TempoRelics, HealsFillANotYetFullMeterByAtMost35) {
    Give("HealOverdriveItem");
    player->SetOverdriveProgress(1);
    // Leaves 60 health missing, so the whole heal of 50 takes effect. The meter still gains only
    // 35, from 1 to 36.
    HurtTo(40);
    player->health->RestoreHealth(50);
    EXPECT_NEAR(player->OverdriveProgress(), 36, 0.5f);
}

TEST_F(TempoRelics, TheDesperateCrystalFollowsTheHealthThreshold) {
    Give("OverdriveMaxAtLowHealth");
    const Ref<Player::SkillState> skill = player->GetBasicSkill();
    const auto gain = [&] { return skill->skillData->ApplyVarStatMod(StatData::odProgStr, 1); };
    // Taken at full health with the relic already held, so the base has no bonus in it. At 30
    // health the gain is 1.3 times as much, and at 80 it is back to the base.
    const float base = gain();
    HurtTo(30);
    EXPECT_NEAR(gain(), base * 1.3f, 1e-4f);
    player->health->RestoreHealth(50);
    EXPECT_NEAR(gain(), base, 1e-4f);
}

// Whichever half comes second turns both into the set, the cursed doll too.
TEST_F(TempoRelics, TheWanderersHalvesBecomeTheKeepsakes) {
    Give("WanderersFigurine");
    Give("WanderersDoll");
    EXPECT_TRUE(Held().ContainsItem("WanderersSet"));
    EXPECT_FALSE(Held().ContainsItem("WanderersDoll"));
    EXPECT_FALSE(Held().ContainsItem("WanderersFigurine"));
}

TEST_F(TempoRelics, TheGildedKnuckleFollowsTheBasicAndLeavesNoCriticalBehind) {
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    // Another basic arcana that is not the one in use, to put in its place below.
    const Ref<Player::SkillState> other = SkillWhere([&](Player::SkillState& s) { return s.isBasic && &s != basic; });
    ASSERT_TRUE(basic && other);
    const auto crit = [](Player::SkillState& s) { return s.skillData->ApplyVarStatMod(StatData::critChStr, 0); };
    // Noted before the relic is taken, as this is the value that must return once it is gone.
    const float otherCrit = crit(*other);
    Give("EmpowerBasicItem");
    EXPECT_TRUE(basic->IsEmpowered());
    // Replacing the basic in its slot must move the relic's effect along: the old one loses its
    // empowerment, the new one gains it and 5 % critical chance.
    player->AssignSkillSlot(SlotOf(basic), other->skillID);
    EXPECT_FALSE(basic->IsEmpowered());
    EXPECT_TRUE(other->IsEmpowered());
    EXPECT_NEAR(crit(*other), otherCrit + 0.05f, 1e-4f);
    Held().RemoveItem("EmpowerBasicItem", true);
    EXPECT_NEAR(crit(*other), otherCrit, 1e-4f);
}

TEST_F(TempoRelics, TheHeartOfTheUnscathedEmpowersEverythingUntilTheFirstWound) {
    // The wound comes first, or the full heal on taking the relic could not be seen.
    HurtTo(50);
    Give("EmpowerAllArcanaAtMaxHealth");
    EXPECT_EQ(player->health->CurrentHealthValue(), 100) << "taking it heals fully";
    for (Player::SkillState* skill : player->skillStates) EXPECT_TRUE(skill->IsEmpowered()) << skill->skillID;
    // One lost point is enough to end the effect, and the dash stands in for the other arcana
    // here.
    HurtTo(99);
    EXPECT_FALSE(player->GetDashSkill()->IsEmpowered());
}

TEST_F(TempoRelics, TheHoarfrostCrystalBurstsRoundItsHolderWhenTheMeterFills) {
    Give("FrostNovaWithOverdrive");
    const Ref<Enemy> enemy = SpawnEnemy("Knight", player->Position() + Vec2(2, 0));
    RunFrames(2);
    // The enemy stands 2 units from the holder. Its health is read just before the meter is filled
    // to 100, so a loss in the next five frames is put down to the burst.
    const int before = enemy->health->CurrentHealthValue();
    player->SetOverdriveProgress(100);
    RunFrames(5);
    EXPECT_LT(enemy->health->CurrentHealthValue(), before);
}

TEST_F(TempoRelics, SpareLeashesLetTwoMoreMinionsLive) {
    const auto minions =
        SkillWhere([](Player::SkillState& s) { return Item::IsMinionSkill(&s); }).As<Player::UseBaseMinion>();
    ASSERT_TRUE(minions);
    Give("SummonHealthItem");
    // The limit of 3 rises to 5 while the relic is held, and removing the relic must take the two
    // back.
    EXPECT_FLOAT_EQ(minions->maxSummonStat.ModifiedValue(), 5);
    Held().RemoveItem("SummonHealthItem", true);
    EXPECT_FLOAT_EQ(minions->maxSummonStat.ModifiedValue(), 3);
}

}  // namespace
