/*
 * Checks the numbers behind skills, from single stats through the skill table to cooldowns.
 * Modifiers attach to a stat under an id and are worked into its value by kind; the table loads
 * rows of JSON into records by category, and a record's fields take the same modifiers. Cooldowns
 * then read their length from such a record, so a change in how modifiers combine shows in all
 * three groups. Tests that load rows must do so before they ask for a record, and a record already
 * held stays as it was when its category is loaded again.
 */
#include <gmock/gmock.h>

#include "core/entity/entity.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"

namespace {

using enum VarStatModType;
using testing::ElementsAre;

// The kinds apply in a fixed order: the base is replaced by 50, the multipliers compound to 50 x
// 0.8 x 1.5 = 60, the addition makes 80 and the late multiplier 88. The late one is attached first
// here to show that attaching order plays no part.
TEST(Stat, ModifiersApplyByKindWhateverTheOrderOfAttaching) {
    NumVarStat stat(100);
    stat.SetCurrentValue(30);
    stat.AddMod({"late", 0.1f, 10, LateMultiplicative});
    stat.AddMod({"add", 20});
    stat.AddMod({"less", -0.2f, 10, Multiplicative});
    stat.AddMod({"more", 0.5f, 10, Multiplicative});
    stat.AddMod({"base", 50, 10, OverrideWithMods});
    EXPECT_FLOAT_EQ(stat.ModifiedValue(), 88);
    EXPECT_EQ(stat.CurrentValue(), 30);

    const NumVarStatMod weak{"weak", 10, 5, Override}, strong{"strong", 40, 0, Override};
    stat.AddMod(strong);
    stat.AddMod(weak);
    // A plain override shuts out the other modifiers. The 40 wins although the weak one is
    // attached later and has the larger third number.
    EXPECT_EQ(stat.ModifiedValue(), 40);
    stat.RemoveMod(strong);
    EXPECT_TRUE(stat.HasOverrideMod());
    stat.RemoveMod(weak);
    // The modifier that replaces the base is still attached, yet it does not count as an override.
    EXPECT_FALSE(stat.HasOverrideMod());
    EXPECT_FLOAT_EQ(stat.ModifiedValue(), 88);
    // While the weak override stood alone the maximum was 10, which cut the current value from 30
    // to 10.
    EXPECT_EQ(stat.CurrentValue(), 10) << "a maximum that comes back does not bring the current value with it";
}

// Two holders of one relic attach its modifier twice under one id, and a stat holds it once.
TEST(Stat, AnOverrideCountsOnlyWhileItIsAttached) {
    // A tally of overrides kept apart from the modifiers would go wrong twice here: the second
    // attaching would leave it at 1 after the removal, and the removal of an absent modifier would
    // take it below what is attached.
    NumVarStat stat(1);
    const NumVarStatMod flat{"flat", 99, 0, Override};
    stat.AddMod(flat);
    stat.AddMod(flat);
    stat.RemoveMod(flat);
    EXPECT_FALSE(stat.HasOverrideMod());
    EXPECT_EQ(stat.ModifiedValue(), 1);
    stat.RemoveMod(flat);
    stat.AddMod(flat);
    EXPECT_TRUE(stat.HasOverrideMod()) << "a removal of what was not there counts against the next";
    stat.RemoveMod("flat");
    EXPECT_FALSE(stat.HasOverrideMod()) << "removed by its id";
}

TEST(Stat, TheFloorAppliesAfterEveryModifier) {
    EXPECT_EQ(NumVarStat(-5).BaseValue(), 0);
    NumVarStat stat(10);
    stat.minMaxVal = 1;
    stat.AddMod({"drain", -50});
    stat.AddMod({"double", 1, 10, LateMultiplicative, true});
    // The floor is applied after each step and not once at the end: 10 - 50 = -40 is lifted to 1,
    // then doubled to 2. A single clamp at the end would give 1.
    EXPECT_EQ(stat.ModifiedValue(), 2);
    EXPECT_EQ(stat.CurrentValue(), 2);
}

TEST(Stat, AModifierIsSharedAndReplacesItsNamesake) {
    SyncedNumVarStat first(10), second(20);
    const NumVarStatMod bonus{"bonus", 1};
    first.AddMod(bonus);
    second.AddMod(bonus);
    // The modifier is a handle to shared values, so this write reaches the one attached to both
    // stats. The first is recalculated to 10 + 5 = 15; the second swaps its namesake for a new
    // modifier and gets 20 + 2 = 22, not 27.
    bonus->modValue = 5;
    first.Recalculate();
    second.AddMod({"bonus", 2});
    EXPECT_EQ(first.CurrentValue(), 15);
    EXPECT_EQ(second.CurrentValue(), 22);
}

// Priority 60 beats 10 even though the latter is attached later. Between two of priority 60, the
// later one decides.
TEST(Stat, AFlagFollowsItsHighestPriorityAndThenItsLatestModifier) {
    BoolVarStat flag;
    flag.AddMod({"b", false, 60});
    flag.AddMod({"a", true, 10});
    EXPECT_FALSE(flag.CurrentValue());
    flag.AddMod({"c", true, 60});
    EXPECT_TRUE(flag.CurrentValue());
    flag.Reset();
    EXPECT_FALSE(flag.CurrentValue());
}

TEST(Stat, AChangeHandlerMayRemoveTheModifierThatIsBeingApplied) {
    BoolVarStat flag;
    flag.statChangedEventHandlers.Add(&flag, [&] {
        // The removal changes the flag again while the first change is still being announced. The
        // check on the value ends that recursion, as the flag is false by then.
        if (flag.CurrentValue()) flag.RemoveMod("brief");
    });
    flag.AddMod({"brief", true});
    EXPECT_FALSE(flag.CurrentValue());
    EXPECT_TRUE(flag.Modifiers().empty());
}

TEST(Stat, AFieldIsFoundByItsNameWhereverTheNameLies) {
    const int damage = SkillStats::FieldIndex(StatData::damageStr);
    ASSERT_GE(damage, 0);
    EXPECT_NE(SkillStats::FieldIndex(StatData::intervalStr), damage);
    EXPECT_EQ(SkillStats::FieldIndex(std::string(StatData::damageStr)), damage);
    // The interval's name begins with the damage field's name, so its first letters must find the
    // damage field. A lookup that went by where the text starts, without its length, would return
    // the longer field.
    EXPECT_EQ(SkillStats::FieldIndex(StatData::intervalStr.substr(0, StatData::damageStr.size())), damage)
        << "a name that starts where a longer one does";
    EXPECT_EQ(SkillStats::FieldIndex(StatData::cdStr.substr(0, 4)), -1);
    EXPECT_EQ(SkillStats::FieldIndex("damages"), -1);
}

using SkillTable = CombatTest;

TEST_F(SkillTable, MissingLevelsRepeatAndMissingFieldsDefault) {
    LoadSkills(R"({"ID": ["Bolt"], "elementType": ["Fire", null, "Air"], "damage": [10, 20]}, {})");
    const auto bolt = StatManager::GetSkillData("Test", "Bolt");
    std::vector<int> damage;
    // Levels count from 1. Those below read the first value, and those past the end of the list
    // repeat the last.
    for (int level = -1; level <= 5; ++level) damage.push_back(bolt->GetValue<int>(StatData::damageStr, level));
    EXPECT_THAT(damage, ElementsAre(10, 10, 10, 20, 20, 20, 20));
    // A null in the list takes the value of the level before it.
    EXPECT_EQ(bolt->GetValue<std::string>(StatData::eleStr, 2), "Fire");
    EXPECT_EQ(bolt->GetValue<std::string>(StatData::subEleStr, 3), "Fire");
    EXPECT_EQ(bolt->GetValue<float>(StatData::frzDurStr), 1.5f);
    // The empty row is still loaded, under the id NoID.
    EXPECT_TRUE(StatManager::GetSkillData("Test", "NoID"));
    EXPECT_EQ(StatManager::GetSkillData("Player0", "Bolt"), bolt) << "borrowed from the last category that has it";
    // Borrowing serves a loaded category that lacks the row; one that was never loaded yields
    // nothing.
    EXPECT_FALSE(StatManager::GetSkillData("NeverLoaded", "Bolt"));
}

// A field found once reads what its key reads, through the modifiers attached since, to whichever field they were.
TEST_F(SkillTable, AFieldFoundOnceReadsAsItsKeyThroughEveryModifierAttachedSince) {
    LoadSkills(R"({"ID": ["Bolt"], "damage": [10, 20], "cooldown": [4], "canHitStun": [true]})");
    const auto bolt = StatManager::GetSkillData("Test", "Bolt");
    // The fields are looked up before any modifier exists, so a field that remembered a missing or
    // an old modifier entry would fail the later checks.
    const StatField damage(StatData::damageStr), cooldown(StatData::cdStr), stun(StatData::canStunStr);
    const auto expectBoth = [&](int wantedDamage, float wantedCooldown, bool wantedStun, const char* after) {
        EXPECT_EQ(bolt->GetValue<int>(damage, 2), wantedDamage) << after;
        EXPECT_EQ(bolt->GetValue<int>(StatData::damageStr, 2), wantedDamage) << after;
        EXPECT_EQ(bolt->AtLevel(2).Get<int>(damage), wantedDamage) << after;
        EXPECT_EQ(bolt->GetValue<float>(cooldown), wantedCooldown) << after;
        EXPECT_EQ(bolt->GetValue<bool>(stun), wantedStun) << after;
        EXPECT_EQ(bolt->GetValue<bool>(StatData::canStunStr), wantedStun) << after;
    };
    expectBoth(20, 4, true, "no modifiers");
    bolt->AddMod(StatData::cdStr, NumVarStatMod("quick", -0.5f, 10, VarStatModType::Multiplicative));
    expectBoth(20, 2, true, "a modifier on one field");
    // 20 x 1.26 = 25.2, and whole-number fields round up to 26.
    bolt->AddMod(StatData::damageStr, NumVarStatMod("boost", 0.26f, 10, VarStatModType::Multiplicative));
    expectBoth(26, 2, true, "one on another, once the first had been read");
    bolt->AddMod(StatData::canStunStr, BoolVarStatMod("calm", false));
    // Adds an entry that matches no field, which must not shift the entries that the fields find.
    bolt->EnsureVarStatEntry("notAField");
    expectBoth(26, 2, false, "a flag's, and an entry that is no field");
    bolt->RemoveMod(StatData::damageStr, "boost");
    expectBoth(20, 2, false, "one taken off");

    // The expectation has to be set before the read that reports the error, and once for each of
    // the two reads.
    ExpectError("Skills have no field \"damages\"");
    EXPECT_EQ(bolt->GetValue<int>(StatField("damages")), 0);
    ExpectError("Skills have no field \"damages\"");
    EXPECT_EQ(bolt->AtLevel(2).Get<int>(StatField("damages")), 0);
}

TEST_F(SkillTable, AWrongCellIsNamedWithItsFileRowAndField) {
    for (const char* error : {"TestSkills.json: row 'Bolt', field 'damage': \"ten\" where a number belongs",
                              "row 'Bolt', field 'cooldown': an empty list",
                              "row 'Bolt', field 'canHitStun': 1 at level 2 where true or false belongs",
                              "row 'Wave', field 'hitCount': 2.5 where a whole number belongs"}) {
        ExpectError(error);
    }
    // Four cells are wrong. The null in the duration list and the bare string for elementType draw
    // no complaint, as a single value may stand without a list.
    LoadSkills(R"({"ID": ["Bolt"], "damage": "ten", "cooldown": [], "canHitStun": [true, 1], "duration": [1, null]},
                  {"ID": ["Wave"], "hitCount": 2.5, "elementType": "Fire"})");
    EXPECT_EQ(StatManager::GetSkillData("Test", "Bolt")->GetValue<int>(StatData::damageStr), 0);
}

// The same row is loaded under four categories, and the suffix alone decides which hurt boxes and
// floor contacts it ends up with.
TEST_F(SkillTable, EachEnemyCategoryAimsAtItsOwnTargets) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Scaled", {"AllyHurtBox", "AllyFloorContact", "FFAHurtBox", "FFAFloorContact"}},
        {"Only", {"FFAHurtBox", "FFAFloorContact", "EnemyHurtBox", "EnemyFloorContact"}},
        {"FFA",
         {"AllyHurtBox", "AllyFloorContact", "FFAHurtBox", "FFAFloorContact", "EnemyHurtBox", "EnemyFloorContact"}},
        {"AsAlly", {"AllyHurtBox", "AllyFloorContact"}}};
    for (const auto& [suffix, expected] : cases) {
        LoadSkills(R"({"ID": ["Stomp"], "targetNames": ["AllyHurtBox", "AllyFloorContact"]})", "Enemy", suffix);
        auto names = StatManager::GetSkillData(Format("Enemy{}", suffix), "Stomp")->targetNames;
        // Blank entries are dropped so that the comparison covers real names, in their order.
        std::erase(names, "");
        EXPECT_EQ(names, expected) << suffix;
    }
}

TEST_F(SkillTable, ACategoryWideModifierRoundsUpSkipsWhatItIsToldToAndGoesWithAReload) {
    constexpr auto skills =
        R"({"ID": ["Bolt"], "damage": [10]}, {"ID": ["Burn"], "damage": [10], "isStatusEffect": [true]})";
    const auto damageOf = [](const char* id) {
        return StatManager::GetSkillData("Test", id)->GetValue<int>(StatData::damageStr);
    };
    const NumVarStatMod boost{"boost", 0.25f, 10, Multiplicative};
    LoadSkills(skills);
    StatManager::ModifyAllStatData(boost, "Test", StatData::damageStr, StatManager::IsNotStatusEffect);
    // 10 x 1.25 = 12.5 rounds up to 13, while the filter leaves the status effect at 10.
    EXPECT_EQ(damageOf("Bolt"), 13);
    EXPECT_EQ(damageOf("Burn"), 10);
    // The final false detaches the modifier, and the empty filter lets the call go over all the
    // records.
    StatManager::ModifyAllStatData(boost, "Test", StatData::damageStr, {}, false);
    EXPECT_EQ(damageOf("Bolt"), 10);

    // Holding the record across the reload shows that loading builds new records: the table is
    // back at 10, the held one keeps its 13.
    const auto old = StatManager::GetSkillData("Test", "Bolt");
    old->AddMod(StatData::damageStr, boost);
    LoadSkills(skills);
    EXPECT_EQ(damageOf("Bolt"), 10);
    EXPECT_EQ(old->GetValue<int>(StatData::damageStr), 13);
}

// The records of one row share its values until one of them is changed.
TEST_F(SkillTable, AValueSetInOneRecordIsThatRecordsAlone) {
    constexpr auto skills = R"({"ID": ["Bolt"], "damage": [10, 20], "cooldown": [4]})";
    LoadSkills(skills);
    LoadSkills(skills, "Other");
    const auto bolt = StatManager::GetSkillData("Test", "Bolt");
    bolt->SetValue(StatData::damageStr, 15, 2);
    bolt->SetValue(StatData::cdStr, 3, 1);  // the other type than the field's: every level
    EXPECT_EQ(bolt->GetValue<int>(StatData::damageStr, 2), 15);
    EXPECT_EQ(bolt->GetValue<float>(StatData::cdStr, 5), 3);

    // The other category is read as it was loaded, to show that the write did not leak into it.
    // The changed one is loaded again first, to show that the values kept for the row are
    // unspoiled.
    for (const char* category : {"Other", "Test"}) {
        if (category == std::string_view("Test")) LoadSkills(skills);
        const auto fresh = StatManager::GetSkillData(category, "Bolt");
        EXPECT_EQ(fresh->GetValue<int>(StatData::damageStr, 2), 20) << category;
        EXPECT_EQ(fresh->GetValue<float>(StatData::cdStr, 5), 4) << category;
    }
    EXPECT_EQ(bolt->GetValue<int>(StatData::damageStr, 2), 15) << "a record loaded over keeps its own values";
}

TEST_F(SkillTable, EveryStatusEffectTicksAWholeNumberOfTimesAtEveryLevel) {
    for (const char* category : {"Player0", "EnemyScaled"}) {
        for (const char* id : {"BurnStatus", "PoisonStatus", "ShockStatus", "ChaosStatus", "RootStatus"}) {
            const auto data = StatManager::GetSkillData(category, id);
            // A category without the row would borrow another's record, and the loop would then
            // check the wrong table.
            ASSERT_EQ(data->category, category) << id;
            for (int level = 1; level <= SkillStats::maxSkillLevel; ++level) {
                const float ticks = data->GetValue<float>(StatData::durStr, level) /
                                    data->GetValue<float>(StatData::intervalStr, level);
                // The quotient must be whole: 4 s at 0.5 s is 8 ticks and passes, 1 s at 0.4 s is
                // 2.5 and fails.
                EXPECT_TRUE(ticks >= 1 && ticks == std::floor(ticks)) << category << id << level;
            }
        }
    }
}

class Cooldowns : public CombatTest {
protected:
    // Spends a charge as a skill's use does: the count drops first, then the routine that brings
    // charges back runs on the owner.
    void UseCharge() {
        --manager.Find("Skill")->chargeCount;
        owner->StartRoutine(manager.StartChargeCounter("Skill"));
    }
    Cooldown& AddChargeSkill(int charges) {
        Cooldown& cooldown = manager.Add("Skill", 4);
        cooldown.isChargeSkill = true;
        cooldown.SetMaxChargeCount(cooldown.chargeCount = charges);
        return cooldown;
    }

    CooldownManager manager;
    Ref<Entity> owner = SpawnDummy();
};

TEST_F(Cooldowns, TheLengthComesFromTheModifiedTableAndCanBeShortened) {
    LoadSkills(R"({"ID": ["Skill"], "cooldown": [16]})");
    const auto data = StatManager::GetSkillData("Test", "Skill");
    data->AddMod(StatData::cdStr, NumVarStatMod("quick", -0.5f, 10, Multiplicative));
    manager.Add("Skill", 1, data);
    // No timer runs yet, so this must change nothing. The length is 16 x 0.5 = 8 s from the table,
    // not the 1 given to Add.
    manager.LowerAllCoolDownTimers(0.5f, nullptr, false, true);
    manager.StartCooldownTimer("Skill");
    RunSeconds(2);
    manager.LowerCoolDownTimer("Skill", 0.25f, nullptr, false, true);
    // After 2 s, 6 remain. The cut is a quarter of the whole 8 s, not of the remainder, so 4 are
    // left.
    EXPECT_NEAR(manager.GetRemainingTime("Skill"), 4, 0.05);
    EXPECT_FALSE(manager.CheckCooldown("Skill"));
    RunSeconds(4.1f);
    EXPECT_TRUE(manager.CheckCooldown("Skill"));
    EXPECT_FALSE(manager.CheckCooldown("Unknown"));
}

TEST_F(Cooldowns, ASecondUseKeepsTheProgressOfTheChargeThatIsComingBack) {
    Cooldown& cooldown = AddChargeSkill(2);
    cooldown.chargeDelayTime = 0.3f;
    UseCharge();
    // One charge is left, but the 0.3 s delay between uses still blocks it.
    EXPECT_FALSE(cooldown.Ready());
    RunSeconds(1);
    EXPECT_TRUE(cooldown.Ready());
    UseCharge();
    RunSeconds(2.9f);
    // 3.9 s have passed since the first use, and the charge is due at 4 s. Had the second use at 1
    // s restarted the timer, it would come at 5 s and the next check would fail.
    EXPECT_EQ(cooldown.chargeCount, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(cooldown.chargeCount, 1);
    EXPECT_TRUE(std::exchange(cooldown.queueCDPing, false));
    RunSeconds(10);
    EXPECT_EQ(cooldown.chargeCount, 2);
    // The ping marks a skill that had no charges getting one back; going from 1 to 2 raises none.
    EXPECT_FALSE(cooldown.queueCDPing);
}

TEST_F(Cooldowns, AResetRefillsTheChargesAndEndsTheirRoutine) {
    Cooldown& cooldown = AddChargeSkill(3);
    UseCharge();
    // The maximum becomes 3 + 0.5 = 3.5, which counts as 4 charges.
    cooldown.maxChargeStat.AddMod({"half", 0.5f});
    manager.ResetCooldowns();
    // Runs past the 4 s that a charge takes, so a routine that outlived the reset would have time
    // to add a fifth.
    RunSeconds(5);
    EXPECT_EQ(cooldown.chargeCount, 4);
}

}  // namespace
