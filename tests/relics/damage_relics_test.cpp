// The relics that raise the damage of arcana by element and by kind.

#include "arcana/bases/melee_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/water/water_bounce.h"
#include "core/animation/anim_speed_handler.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/catalogue/arcana_kind_damage.h"
#include "relics/inventory.h"
#include "relics/wallet.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Each test starts with an empty inventory, adds relics by id, and reads their effect through the
// modifiers on the stat entries or through the player's own stats. Where damage has to land or
// time has to pass, the helpers of the base fixture do it.
class DamageRelics : public EnemyTest {
protected:
    DamageRelics() {
        // A relic already held would shift the exact percentages that the tests expect, so the
        // inventory is emptied before anything else.
        Held().ClearInventory();
        player->health->healthStat.Initialize(500);
    }

    Inventory& Held() const { return *player->inventory; }
    // A failed ASSERT returns only from this helper, which is why it returns void. The failure is
    // recorded with the id, but the calling test goes on.
    void Give(std::string_view id) const { ASSERT_TRUE(Held().AddItem(id)) << id; }
    std::vector<Shared<StatData>> Entries() const {
        return StatManager::GetAllStatData(StatManager::statFieldStr, player->skillCategory);
    }
    // The share of its damage that an entry deals now, in percent.
    static int DamagePercent(StatData& data) {
        // A base of 100 goes through the entry's damage modifiers, so a bonus of 12% reads as 112
        // and an untouched entry as 100. Rounding absorbs float error, and with it any difference
        // below half a percent.
        return Math::RoundToInt(data.ApplyVarStatMod(StatData::damageStr, 100));
    }
    // Dereferences skillData, so the skill must have its data. SkillWhere returns only such
    // skills.
    static int DamagePercent(const Player::SkillState& skill) { return DamagePercent(*skill.skillData); }
    // The first entry that meets the test.
    Shared<StatData> EntryWhere(const std::function<bool(StatData&)>& test) const {
        for (const Shared<StatData>& data : Entries()) {
            if (test(*data)) return data;
        }
        // An empty pointer means that no entry met the test. Callers must check it before they
        // dereference it.
        return {};
    }
    Ref<Player::SkillState> SkillWhere(const std::function<bool(Player::SkillState&)>& test) const {
        for (Player::SkillState* skill : player->skillStates) {
            // The null check stands before the test, so a predicate can rely on skillData being
            // there.
            if (skill->skillData && test(*skill)) return skill;
        }
        return {};
    }
    // How many entries carry a damage modifier of the id.
    int EntriesModifiedBy(std::string_view id) const {
        int count = 0;
        for (const Shared<StatData>& data : Entries()) {
            // An entry without a damage stat in its dictionary has nothing to search and adds
            // nothing to the count.
            if (const auto* stat = data->numVarStatDict.Find(StatData::damageStr)) {
                for (const auto& mod : stat->Modifiers()) count += mod->ID == id;
            }
        }
        return count;
    }
};

std::string ElementOf(StatData& data) { return data.GetValue<std::string>(StatData::eleStr); }
bool IsStatus(StatData& data) { return data.GetValue<bool>(StatData::isStatStr); }

TEST_F(DamageRelics, AnElementsSigilRaisesItsArcanaButNotItsAilmentsNorASecondElement) {
    const Shared<StatData> fire = EntryWhere([](StatData& d) { return ElementOf(d) == "Fire" && !IsStatus(d); });
    const Shared<StatData> burn = EntryWhere([](StatData& d) { return ElementOf(d) == "Fire" && IsStatus(d); });
    const Shared<StatData> air = EntryWhere([](StatData& d) { return ElementOf(d) == "Air" && !IsStatus(d); });
    const Shared<StatData> fireSecond = EntryWhere([](StatData& d) {
        return ElementOf(d) != "Fire" && d.GetValue<std::string>(StatData::subEleStr) == "Fire" && !IsStatus(d);
    });
    // fireSecond is not required here: the data may hold no such entry, and its check further down
    // is then skipped.
    ASSERT_TRUE(fire && burn && air);
    // Both sigils are held together, so 112 on each side also shows that neither raises the
    // element of the other.
    Give("FireDamageUp");
    Give("AirDamageUp");
    EXPECT_EQ(DamagePercent(*fire), 112);
    EXPECT_EQ(DamagePercent(*air), 112);
    EXPECT_EQ(DamagePercent(*burn), 100);
    if (fireSecond) EXPECT_EQ(DamagePercent(*fireSecond), 100) << "fire as the second element is not raised";
    Held().RemoveItem("FireDamageUp", true);
    EXPECT_EQ(DamagePercent(*fire), 100);
    EXPECT_EQ(DamagePercent(*air), 112);
}

// A cursed relic of the signature's element that comes with no signature slotted.
TEST_F(DamageRelics, TheSignaturesCurseWaitsForASignatureAndAlwaysLeavesWhole) {
    const Ref<Player::SkillState> signature = player->GetSignatureSkill();
    ASSERT_TRUE(signature);
    // The index is taken while the signature is still slotted, because it is needed again to put
    // the signature back in the same place.
    const int slot =
        static_cast<int>(std::ranges::find(player->assignedSkills, signature) - player->assignedSkills.begin());
    // An empty id clears the slot, which the assertion after it confirms.
    player->AssignSkillSlot(slot, "");
    ASSERT_FALSE(player->GetSignatureSkill());
    const float hurtBefore = player->health->damageTakenStat.CurrentValue();
    ASSERT_TRUE(Held().AddItem(Shared<SigEleDamageUp>::Make()));
    // Modifiers are counted over all entries instead of reading one percentage, so a change to any
    // arcana would show. The rise in damage taken does not wait for the signature and is expected
    // at once.
    EXPECT_EQ(EntriesModifiedBy(SigEleDamageUp::staticID), 0) << "no signature, no change to damage";
    EXPECT_FLOAT_EQ(player->health->damageTakenStat.CurrentValue(), hurtBefore * 1.33f);

    // The arcana that should lose damage must be a standard one of another element. Neutral is
    // ruled out too, so the test says nothing about how neutral arcana fare.
    const Ref<Player::SkillState> other = SkillWhere([&](Player::SkillState& s) {
        return s.element != signature->element && s.element != ElementType::Neutral && s.IsStandard();
    });
    ASSERT_TRUE(other);
    player->AssignSkillSlot(slot, signature->skillID, true, true);
    // The pick-up event is raised by hand, and after the assignment, so that its handlers find the
    // signature already in its slot.
    player->skillPickUpEventHandlers(&*signature);
    ASSERT_EQ(player->GetSignatureSkill().Get(), signature.Get());
    EXPECT_EQ(DamagePercent(*signature), 150);
    EXPECT_EQ(DamagePercent(*other), 50);

    // The modifiers were added after the relic was gained, when the signature came. Removal must
    // still clear them from every entry, as well as the damage taken.
    Held().RemoveItem(SigEleDamageUp::staticID, true);
    EXPECT_EQ(EntriesModifiedBy(SigEleDamageUp::staticID), 0);
    EXPECT_FLOAT_EQ(player->health->damageTakenStat.CurrentValue(), hurtBefore);
}

TEST_F(DamageRelics, BasicAttacksGainWhatEveryOtherArcanaLoses) {
    Give("BasicDamageUpOtherDamageDown");
    EXPECT_EQ(DamagePercent(*player->GetBasicSkill()), 140);
    // The dash stands for the other arcana: 40% is lost where the basic attack gains 40%.
    EXPECT_EQ(DamagePercent(*player->GetDashSkill()), 60);
    Held().RemoveItem("BasicDamageUpOtherDamageDown", true);
    EXPECT_EQ(DamagePercent(*player->GetBasicSkill()), 100);
    EXPECT_EQ(DamagePercent(*player->GetDashSkill()), 100);
}

TEST_F(DamageRelics, LeapsOfAChainStrikeHarderUntilFiveSecondsPass) {
    const Ref<Player::SkillState> leap = SkillWhere([](Player::SkillState& s) { return s.isJumpSkill; });
    ASSERT_TRUE(leap);
    Give("BaseJumpSkillDamageUp");
    std::vector<int> dealt;
    // The damage is read between the enter and exit events, because the bonus exists only while
    // the leap lasts.
    const auto jump = [&] {
        player->skillEnterEventHandlers(&*leap);
        dealt.push_back(DamagePercent(*leap));
        player->skillExitEventHandlers(&*leap);
    };
    // The pauses of 2 s and 4 s keep the chain going, so the bonus climbs by 15 each time: 115,
    // 130, 145. The third leap comes 6 s after the first, so the five seconds count from the
    // previous leap and not from the start of the chain. The pause of 7 s breaks it, and the bonus
    // is back to 115.
    jump();
    RunSeconds(2);
    jump();
    RunSeconds(4);
    jump();
    RunSeconds(7);
    jump();
    EXPECT_EQ(dealt, (std::vector<int>{115, 130, 145, 115}));
    EXPECT_EQ(DamagePercent(*leap), 100) << "only while the leap lasts";
    // No exit event follows, so the relic is removed in the middle of a leap and has to take its
    // bonus back by itself.
    player->skillEnterEventHandlers(&*leap);
    Held().RemoveItem("BaseJumpSkillDamageUp", true);
    EXPECT_EQ(DamagePercent(*leap), 100) << "a leap under way when the relic goes keeps nothing";
}

TEST_F(DamageRelics, EmpowermentMovesAnArcanaFromTheLossToTheGain) {
    const Ref<Player::SkillState> skill = player->GetAnyStandardSkill();
    ASSERT_TRUE(skill && !skill->IsEmpowered());
    Give("EmpoweredDamageUp");
    EXPECT_EQ(DamagePercent(*skill), 75);
    // Empowerment is added straight to the stat, then announced by hand. The order matters to a
    // handler that reads the skill's state when the event arrives.
    skill->empoweredStat.AddMod(BoolVarStatMod("Test", true));
    player->skillEmpowerEventHandlers(&*skill);
    EXPECT_EQ(DamagePercent(*skill), 115);
    // A dropped arcana goes back to 100, not to the 75 of one that is merely not empowered: the
    // relic lets go of it altogether.
    player->skillDropEventHandlers(&*skill);
    EXPECT_EQ(DamagePercent(*skill), 100);
    skill->empoweredStat.RemoveMod("Test");
}

TEST_F(DamageRelics, AnArcanaOfBothKindsTakesTheMeleeLossOnly) {
    Give("ProjDamageUpMeleeDamageDown");
    // An arcana of both kinds may not exist, so only the pure projectile is required. For one that
    // does, 85 rules out both shares being applied: added they would give 100, multiplied about
    // 98.
    const Ref<Player::SkillState> both =
        SkillWhere([](Player::SkillState& s) { return s.isProjectileSkill && s.isMeleeSkill; });
    const Ref<Player::SkillState> projectile =
        SkillWhere([](Player::SkillState& s) { return s.isProjectileSkill && !s.isMeleeSkill; });
    ASSERT_TRUE(projectile);
    EXPECT_EQ(DamagePercent(*projectile), 115);
    if (both) EXPECT_EQ(DamagePercent(*both), 85);
}

TEST_F(DamageRelics, GoldSharpensTheArcanaASecondAfterItComesUpToACap) {
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    // The wallet is a static member of Player and outlives a single test, so the balance is set to
    // zero before the relic can count it.
    Player::goldWallet->balance = 0;
    Give("DamageUpWithGold");
    // A little over one second, so that the relic's delayed count has surely taken place before
    // the damage is read.
    RunSeconds(1.1f);
    EXPECT_EQ(DamagePercent(*basic), 100);
    Player::goldWallet->Deposit(250);
    EXPECT_EQ(DamagePercent(*basic), 100) << "counted a second later";
    RunSeconds(1.1f);
    EXPECT_EQ(DamagePercent(*basic), 110);
    // The balance is now 1000. At the rate seen with 250 gold, 10%, that would give 40%, so 120
    // shows the cap.
    Player::goldWallet->Deposit(750);
    RunSeconds(1.1f);
    EXPECT_EQ(DamagePercent(*basic), 120);
}

TEST_F(DamageRelics, KillsSharpenAndBlowsBlunt) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", player->Position() + Vec2(0, -5));
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    Give("DamageUpWithKills");
    Give("HalfHammer");
    // Only the kill event is raised. The knight stays alive, so one enemy can stand for any number
    // of kills.
    const auto kill = [&](int times) {
        AttackInfo hit;
        for (int i = 0; i < times; ++i) player->absEnemyKillEventHandlers(&*knight, hit);
    };
    const auto cooldownPercent = [&] { return basic->skillData->ApplyVarStatMod(StatData::cdStr, 100.0f); };
    kill(25);
    // The kill relic is at its cap of 20%, the hammer at 25 x 0.25%.
    EXPECT_EQ(DamagePercent(*basic), Math::RoundToInt(120 * 1.0625f));
    AttackInfo blow;
    blow.damage = 1;
    player->health->TakeDamage(blow);
    // One blow takes 5 points from the kill relic, 20% to 15%, however small its damage. The
    // hammer's share stays as it was.
    EXPECT_EQ(DamagePercent(*basic), Math::RoundToInt(115 * 1.0625f));
    Held().RemoveItem("DamageUpWithKills", true);
    // The hammer is now alone and has counted 25 + 75 = 100 kills: 100 x 0.25% is 25% more damage.
    // The cooldown grows by half of that, 12.5%.
    kill(75);
    EXPECT_EQ(DamagePercent(*basic), 125);
    EXPECT_FLOAT_EQ(cooldownPercent(), 112.5f);
    // 300 kills would make 75%, so 150 shows the cap at 50%. The cooldown stops at half of it
    // again.
    kill(200);
    EXPECT_EQ(DamagePercent(*basic), 150);
    EXPECT_FLOAT_EQ(cooldownPercent(), 125);
}

TEST_F(DamageRelics, CursesAndRelicsHeldAreCounted) {
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    Give("DamageUpWithInventoryCount");
    // The relic counts itself: one held, 1%.
    EXPECT_EQ(DamagePercent(*basic), 101);
    Give("DamageCritUpWithCursedRelics");
    // The second relic adds only to the count. With no curse held, its own bonus is still nothing.
    EXPECT_EQ(DamagePercent(*basic), 102);
    Give("BasicDamageUpOtherDamageDown");  // A curse, which also raises basic attacks by 40%.
    // Three relics held give 3%, and the single curse gives another 3%. Each multiplies the 140
    // separately, about 148.5 in all, where a plain sum would give 146.
    EXPECT_EQ(DamagePercent(*basic), Math::RoundToInt(140 * 1.03f * 1.03f));
    // With a base of 0 the result is the added critical chance alone: 3% for the one curse.
    EXPECT_NEAR(basic->skillData->ApplyVarStatMod(StatData::critChStr, 0.0f), 0.03f, 1e-5f);
}

// The base chance is 0.1, so 0.1 means that no relic is at work and 1 means a certain critical.
float CritChance(Player::SkillState& skill) { return skill.skillData->ApplyVarStatMod(StatData::critChStr, 0.1f); }

TEST_F(DamageRelics, ASecondEvadeProlongsTheCriticalWindowFromItself) {
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    Give("CritAfterEvade");
    player->health->AnnounceEvadeEvent();
    RunSeconds(2);
    player->health->AnnounceEvadeEvent();
    // This is 4.5 s after the first evade and 2.5 s after the second. The check below finds the
    // window closed 4 s after an evade, so the first one alone could not still hold it open here.
    RunSeconds(2.5f);
    EXPECT_FLOAT_EQ(CritChance(*basic), 1);
    RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(CritChance(*basic), 0.1f);
}

TEST_F(DamageRelics, OnlyAnArcanaAfterSevenQuietSecondsCritsAndEachCastRestartsTheWait) {
    const Ref<Player::SkillState> skill = player->GetAnyStandardSkill();
    ASSERT_TRUE(skill);
    Give("OutOfCombatCrit");
    player->skillEnterEventHandlers(&*skill);
    EXPECT_FLOAT_EQ(CritChance(*skill), 1) << "the first cast after gaining it";
    RunSeconds(3);
    EXPECT_FLOAT_EQ(CritChance(*skill), 0.1f) << "left at once, it keeps the crit for 2.5 s only";
    // These casts come 5 s and 10 s after the first. The last is well over 7 s from the cast that
    // did crit, but only 5 s from the one between, so a cast without the crit restarts the wait
    // too.
    for (int cast = 0; cast < 2; ++cast) {
        RunSeconds(cast == 0 ? 2.0f : 5.0f);  // Every 5 s from the first cast on.
        player->skillEnterEventHandlers(&*skill);
        EXPECT_FLOAT_EQ(CritChance(*skill), 0.1f) << "cast " << cast << " came within 7 s of another";
    }
    player->skillEnterEventHandlers(&*player->GetBasicSkill());
    RunSeconds(7.5f);
    player->skillEnterEventHandlers(&*skill);
    EXPECT_FLOAT_EQ(CritChance(*skill), 1) << "a basic attack does not restart the wait";
}

TEST_F(DamageRelics, TheGlassStilettoQuartersTheDamageAndMultipliesTheCritical) {
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    const float critBefore = basic->skillData->GetValue<float>(StatData::critDmgStr);
    Give("CritDamageUpDamageDown");
    EXPECT_EQ(DamagePercent(*basic), 25);
    // The gain is a flat 8 on top of the skill's own critical damage, which is why the value is
    // read before the relic is given.
    EXPECT_FLOAT_EQ(basic->skillData->GetValue<float>(StatData::critDmgStr), critBefore + 8);
}

TEST_F(DamageRelics, AilmentRelicsRaiseTheirOwnLevelOnArcanaButNotOnAilments) {
    const Shared<StatData> arcana = EntryWhere([](StatData& d) { return !IsStatus(d); });
    const Shared<StatData> tick = EntryWhere([](StatData& d) { return IsStatus(d); });
    ASSERT_TRUE(arcana && tick);
    // Each row holds a relic, the level field it raises and by how many levels.
    const std::tuple<std::string_view, std::string_view, float> rows[] = {{"BurnLevelUp", StatData::burnLvStr, 1},
                                                                          {"PoisonLevelUp", StatData::psnLvStr, 2},
                                                                          {"ShockLevelUp", StatData::shockLvStr, 1}};
    for (const auto& [id, field, levels] : rows) {
        // Read afresh for each row, and each relic is removed at the end of its row, so no row
        // depends on the one before.
        const float before = arcana->ApplyVarStatMod(field, 1.0f);
        Give(id);
        EXPECT_FLOAT_EQ(arcana->ApplyVarStatMod(field, 1.0f), before + levels) << id;
        // The base passed in is 1, so getting 1 back means that the ailment's entry has no
        // modifier on this field.
        EXPECT_FLOAT_EQ(tick->ApplyVarStatMod(field, 1.0f), 1) << id;
        EXPECT_FLOAT_EQ(arcana->ApplyVarStatMod(StatData::slowLvStr, 1.0f), 1) << id << " leaves other ailments";
        Held().RemoveItem(id, true);
        EXPECT_FLOAT_EQ(arcana->ApplyVarStatMod(field, 1.0f), before) << id;
    }
}

TEST_F(DamageRelics, TheSecondHalfOfTheMagicianMakesTheSetAndTheSetEmpowersUltimates) {
    Give("MagicianHat");
    Give("MagicianWand");
    // Comparing the whole list shows both that the set was made and that the two halves are gone.
    EXPECT_EQ(Held().GetItemIDList(), std::vector<std::string>{"MagicianSet"});
    EXPECT_EQ(DamagePercent(*player->GetBasicSkill()), 120);
    EXPECT_FLOAT_EQ(player->animSpeedHandler->animSpeedStat.CurrentValue(), 1) << "the set keeps no slowness";
    const Ref<Player::SkillState> skill = player->GetAnyStandardSkill();
    ASSERT_TRUE(skill && !skill->IsEmpowered());
    // A standard arcana is marked as an ultimate by hand. The mark has to stay until the exit
    // event has been handled, so that enter and exit see the same kind of skill.
    skill->isUltimate = true;
    player->skillEnterEventHandlers(&*skill);
    EXPECT_TRUE(skill->IsEmpowered());
    player->skillExitEventHandlers(&*skill);
    skill->isUltimate = false;
    EXPECT_FALSE(skill->IsEmpowered()) << "only for the cast";
    Held().RemoveItem("MagicianSet", true);
    EXPECT_EQ(DamagePercent(*player->GetBasicSkill()), 100);
}

TEST_F(DamageRelics, TheFlushWakesOnlyWithSevenArcanaOfItsElement) {
    const std::vector<std::string>& fire = Player::ElementSkillDict()[ElementType::Fire];
    const std::vector<std::string>& air = Player::ElementSkillDict()[ElementType::Air];
    // fire[6] is used below as the reserve, so the test needs at least seven fire arcana.
    ASSERT_GE(fire.size(), 7u);
    ASSERT_FALSE(air.empty());
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) player->AssignSkillSlot(slot, fire[slot]);
    player->stockSkill = player->GetSkill(air[0]);
    const Ref<Player::SkillState> fireArcana = player->assignedSkills[0];
    // The later checks scale this value instead of assuming 100, as the arcana may carry modifiers
    // of its own.
    const int plain = DamagePercent(*fireArcana);
    Give("SevenFlushFire");
    EXPECT_NE(player->outfitColorStat.CurrentValue(), 27) << "an air arcana in reserve";
    EXPECT_EQ(DamagePercent(*fireArcana), plain);
    player->stockSkill = player->GetSkill(fire[6]);
    // stockSkill is assigned directly, so the change is announced by hand. The slot changes
    // further down go through AssignSkillSlot and need no such call.
    player->skillChangedEventHandlers(&*player->stockSkill);
    EXPECT_EQ(DamagePercent(*fireArcana), Math::RoundToInt(plain * 1.2f));
    EXPECT_FLOAT_EQ(player->outfitColorStat.CurrentValue(), 27);
    player->AssignSkillSlot(1, "");
    EXPECT_EQ(DamagePercent(*fireArcana), plain) << "an empty slot breaks it";
    player->AssignSkillSlot(1, fire[1]);
    // The factor is 1.2 again and not 1.44: the bonus was taken off when the flush broke, so
    // waking a second time does not stack it.
    EXPECT_EQ(DamagePercent(*fireArcana), Math::RoundToInt(plain * 1.2f)) << "once, again";
    Held().RemoveItem("SevenFlushFire", true);
    EXPECT_EQ(DamagePercent(*fireArcana), plain);
}

TEST_F(DamageRelics, EachSwingRelicOfTheStrapRollsItsOwnShareOfTheCombo) {
    const Ref<Player::SkillState> basic = player->GetBasicSkill();
    auto* melee = dynamic_cast<Player::MeleeAttackState*>(&*basic);
    ASSERT_TRUE(melee);
    // Each relic's chance per swing depends on the length of the combo, so the length is fixed for
    // the expected counts below to hold.
    melee->maxComboCount = 3;
    Give("OnBasicFireArcItem");
    Give("OnBasicWaterShotItem");
    EXPECT_TRUE(Held().GetItem("OnBasicUseGroupItem")) << "two of them share a slot";
    // A fixed seed makes the rolls the same on each run.
    Random::Seed(7);
    constexpr int swings = 700;
    // No time runs between the swings, so the projectiles they create are all still there to be
    // counted afterwards.
    for (int i = 0; i < swings; ++i) player->skillExecEventHandlers(&*basic);
    // 0.45 / 3.5 a swing: about 90 of each, the fire arcs in pairs.
    const auto arcs = static_cast<int>(Scenes::FindComponents<FireArc>().size());
    const auto balls = static_cast<int>(Scenes::FindComponents<WaterBounceProjectile>().size());
    // Each fire roll sends out two arcs, so the total must be even, and half of it is the number
    // of rolls.
    EXPECT_EQ(arcs % 2, 0);
    EXPECT_NEAR(arcs / 2, 90, 30);
    EXPECT_NEAR(balls, 90, 30);
    player->skillExecEventHandlers(&*player->GetSkill("ShootFireArc"));
    EXPECT_EQ(static_cast<int>(Scenes::FindComponents<WaterBounceProjectile>().size()), balls) << "only a melee swing";
    Held().RemoveItem("OnBasicUseGroupItem", true);
    // At the chance above, 100 swings would bring about 13 more water balls if the relic were
    // still rolling.
    for (int i = 0; i < 100; ++i) player->skillExecEventHandlers(&*basic);
    EXPECT_EQ(static_cast<int>(Scenes::FindComponents<WaterBounceProjectile>().size()), balls);
}

TEST_F(DamageRelics, TheEchoStrikesAQuarterOfTheBasicHitOnceAndNoOtherArcana) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", player->Position() + Vec2(0, -5));
    // Enough health for the knight to live through all the strikes, so each loss can be measured
    // in full.
    knight->health->healthStat.Initialize(1000);
    Give("DoubleAttackChance");
    // Returns the damage dealt at once and then what the knight loses in the following half
    // second, which is the echo. The skill id is all that differs from one strike to the next.
    const auto strike = [&](std::string_view skillID) {
        AttackInfo hit = PlayerHit(10);
        hit.skillID = skillID;
        const int before = knight->health->CurrentHealthValue();
        Strike(*knight, hit);
        const int dealt = before - knight->health->CurrentHealthValue();
        RunSeconds(0.5f);
        return std::pair{dealt, before - dealt - knight->health->CurrentHealthValue()};
    };
    const auto [dealt, echo] = strike(player->GetBasicSkill()->skillID);
    EXPECT_EQ(dealt, 10);
    EXPECT_EQ(echo, 3) << "ceil(2.5), and the echo is not echoed again";
    EXPECT_EQ(strike("ShootFireArc").second, 0);
    Held().RemoveItem("DoubleAttackChance", true);
    EXPECT_EQ(strike(player->GetBasicSkill()->skillID).second, 0);
}

TEST_F(DamageRelics, ThePowderKegBurstsEveryKillAMomentLaterAndEveryoneTakesMore) {
    Give("ExplosionOnKill");
    EXPECT_FLOAT_EQ(player->health->damageTakenStat.CurrentValue(), 1.25f);
    const Vec2 spot = player->Position() + Vec2(0, -6);
    const Ref<Enemy> victim = SpawnEnemy("Knight", spot);
    const Ref<Enemy> neighbour = SpawnEnemy("Knight", spot + Vec2(1, 0));
    neighbour->health->healthStat.Initialize(1000);
    // The victim is really killed here, not just announced as dead, so the burst has to follow
    // from an actual death.
    Strike(*victim, PlayerHit(100000));
    RunFrames(2);
    // Two frames in, the burst must not have hit yet. Half a second later it must have.
    EXPECT_EQ(neighbour->health->CurrentHealthValue(), 1000) << "not at once";
    RunSeconds(0.5f);
    EXPECT_LT(neighbour->health->CurrentHealthValue(), 1000);
    Held().RemoveItem("ExplosionOnKill", true);
    EXPECT_FLOAT_EQ(player->health->damageTakenStat.CurrentValue(), 1);
    const int before = neighbour->health->CurrentHealthValue();
    // A second victim dies in the same place next to the same neighbour, so the missing relic is
    // the only reason for the neighbour to lose nothing.
    Strike(*SpawnEnemy("Knight", spot), PlayerHit(100000));
    RunSeconds(0.5f);
    EXPECT_EQ(neighbour->health->CurrentHealthValue(), before);
}

TEST_F(DamageRelics, TheTwoStanzasMakeTheOdeWhichSparesAilmentsAndGivesBasicsOnlyDamage) {
    // The base burn chance is 0.1, so 0.1 coming back means that no relic has touched the entry.
    const auto burnOf = [](StatData& data) { return data.ApplyVarStatMod(StatData::burnChStr, 0.1f); };
    const Shared<StatData> fire = EntryWhere([](StatData& d) {
        return ElementOf(d) == "Fire" && !IsStatus(d) && !Contains(d.GetValue<std::string>(StatData::idStr), "Basic");
    });
    const Shared<StatData> fireBasic = EntryWhere([](StatData& d) {
        return ElementOf(d) == "Fire" && Contains(d.GetValue<std::string>(StatData::idStr), "Basic");
    });
    const Shared<StatData> burn = EntryWhere([](StatData& d) {
        return Contains(d.GetValue<std::string>(StatData::idStr), "Status") &&
               d.GetValue<std::string>(StatData::subEleStr) == "Fire";
    });
    ASSERT_TRUE(fire && fireBasic && burn);
    // Held by reference, so each later read gives the current value as the stanzas come and go.
    const SyncedNumVarStat& water = *player->health->elemModDict.Find(ElementType::Water);
    const int plainBurnDamage = DamagePercent(*burn);

    Give("FireStanza");
    EXPECT_FLOAT_EQ(burnOf(*fire), 1);
    EXPECT_FLOAT_EQ(water.CurrentValue(), 2);
    Give("IceStanza");
    EXPECT_TRUE(Held().GetItem("FrostFlameStanza"));
    EXPECT_FALSE(Held().GetItem("FireStanza") || Held().GetItem("IceStanza"));
    EXPECT_FLOAT_EQ(water.CurrentValue(), 1) << "the curse ends with the ode";
    // The ode is weaker here than the single stanza: a base of 0.1 becomes 0.45 instead of 1.
    EXPECT_FLOAT_EQ(burnOf(*fire), 0.45f);
    EXPECT_EQ(DamagePercent(*fire), 120);
    EXPECT_EQ(DamagePercent(*fireBasic), 120);
    // The basic attack shares the 20% damage but keeps its plain burn chance.
    EXPECT_FLOAT_EQ(burnOf(*fireBasic), 0.1f);
    EXPECT_EQ(DamagePercent(*burn), plainBurnDamage);
    Held().RemoveItem("FrostFlameStanza", true);
    EXPECT_EQ(DamagePercent(*fire), 100);
    EXPECT_FLOAT_EQ(burnOf(*fire), 0.1f);
}

TEST_F(DamageRelics, ABurnSpreadsToTheFoesRoundTheVictimOnlyWithTheCenser) {
    const Vec2 spot = player->Position() + Vec2(0, -6);
    const Ref<Enemy> neighbour = SpawnEnemy("Knight", spot + Vec2(2, 0));
    neighbour->health->healthStat.Initialize(100000);
    // Tries up to 12 victims and stops at the first burn seen on the neighbour. If half of the
    // burns spread, all 12 fail only about once in 4096 runs.
    const auto burnsNeighbour = [&] {
        for (int i = 0; i < 12; ++i) {
            // A fresh one each time: a burn that is already there is not started again.
            const Ref<Enemy> victim = SpawnEnemy("Knight", spot);
            victim->health->healthStat.Initialize(100000);
            // Put back in place for each try, so that a neighbour that has moved does not end up
            // out of reach.
            neighbour->SetPosition(spot + Vec2(1.5f, 0));
            AttackInfo hit = PlayerHit(1);
            hit.targetNames->Add(GameNumbers::enemyHBStr);
            hit.elementType = ElementType::Fire;
            // The victim is certain to burn, which leaves the spreading as the only matter of
            // chance.
            hit.burnChance = 1;
            hit.burnLevel = 1;
            Strike(*victim, hit);
            RunSeconds(0.3f);
            victim->Object().Destroy();
            if (neighbour->dotManager->HasDot("BurnStatus")) return true;
        }
        return false;
    };
    // The run without the relic has to come first: once the neighbour burns, the helper would
    // report it whatever the cause.
    EXPECT_FALSE(burnsNeighbour());
    Give("AoEStatusEffects");
    EXPECT_TRUE(burnsNeighbour()) << "half of the burns spread";
}

TEST_F(DamageRelics, TheBacklashShellBurstsOnceAStatusTakesItsHolderThenRestsThreeSeconds) {
    Give("BurstOnDotItem");
    const auto bursts = [] { return Scenes::FindComponents<FlameBurst>().size(); };
    const size_t before = bursts();
    player->statusApplyEventHandlers(ElementType::Fire);
    EXPECT_EQ(bursts(), before + 1);
    player->statusApplyEventHandlers(ElementType::Fire);
    EXPECT_EQ(bursts(), before + 1) << "within 3 s";
    RunSeconds(3.2f);
    // Counted again after the pause, because the first burst may have ended by then and the old
    // number would no longer fit.
    const size_t rested = bursts();
    player->statusApplyEventHandlers(ElementType::Fire);
    EXPECT_EQ(bursts(), rested + 1);
}

}  // namespace
