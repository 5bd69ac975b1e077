// Relics that strengthen summon arcana: their damage, length, cooldown, count and minions, armour for each one held,
// and healing from their kills; and a curse that trades longer cooldowns for stronger summons.

#include "arcana/bases/summon_states.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/relic_registry.h"

// Every relic here works by putting a modifier or a hook on when its SetModStatus is called with
// true and taking the same one off with false. Relics that only change one field of the summon
// arcana share a single class and differ by a row of a table, which is walked once at program
// start to register them. The rest are classes of their own, because they touch a minion limit,
// answer kills, count arcana or change several fields at once. Modifiers are kept as members or
// statics, so that removal names the same modifier that was applied.
class Entity;
class Item;

namespace {

bool IsSummonSkillConditional(Player::SkillState* skill) { return skill && skill->isSummonSkill; }

// One modifier on a field of every summon arcana.
struct SummonRow {
    std::string_view id;
    std::string_view field;
    VarStatModType type;
    float value;
    std::string_view sign;  // Of the info text; none shows nothing.
    // As a default member initialiser this is evaluated where a row is built, so each relic is
    // registered with a place in the table below and not with this line.
    std::source_location where = std::source_location::current();
};

const std::vector<SummonRow>& SummonRows() {
    using enum VarStatModType;
    // Built on the first call, so it is ready when registration runs during static initialisation.
    // It is const and never grows, so references to its rows stay valid.
    static const std::vector<SummonRow> rows = {
        {"SummonDamageItem", StatData::damageStr, Multiplicative, 0.2f, "+"},
        {"SummonDurationItem", StatData::durStr, Multiplicative, 0.5f, "+"},
        {"SummonCDItem", StatData::cdStr, Multiplicative, -0.25f, "-"},
        {"SummonCountItem", StatData::spawnStr, Additive, 1, {}},
    };
    return rows;
}

class SummonStatItem : public PlayerItem {
public:
    // The base is built before the members, so ID is already set when mod takes it as its
    // identifier.
    explicit SummonStatItem(const SummonRow& row)
        : PlayerItem(row.id), row(row), mod(ID, row.value, varStatDefaultPriority, row.type) {}
    // The count relic adds a whole summon, which a percentage would misstate, so its row has no
    // sign and its text stays empty.
    std::string ExtraInfo() override { return row.sign.empty() ? std::string() : PercentToStr(mod, row.sign); }

private:
    void SetModStatus(bool status) override {
        Player::ModifySkills(mod, parentPlayer, row.field, IsSummonSkillConditional, status);
    }

    const SummonRow& row;
    NumVarStatMod mod;
};

[[maybe_unused]] const bool registered = [] {
    // The factories outlive this loop. Each captures a reference to the table's own row; looping
    // over copies would leave them pointing at a dead local.
    for (const SummonRow& row : SummonRows())
        RelicRegistry::Add(
            row.id, [&row]() -> Shared<Item> { return Shared<SummonStatItem>::Make(row); }, row.where);
    return true;
}();

}  // namespace

// Two more minions of each minion arcana may live at once.
class SummonHealthItem : public PlayerItem {
public:
    static constexpr std::string_view staticID = "SummonHealthItem";
    static constexpr float summonIncValue = 2;

    SummonHealthItem() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return Format("+ {}", Math::ToInt(summonIncValue)); }

private:
    // One modifier for every holder: a second holder's copy replaces the first's.
    static const NumVarStatMod& summonInc() {
        static const NumVarStatMod mod{std::string(staticID), summonIncValue};
        return mod;
    }
    void SetModStatus(bool status) override {
        Player::ModifySkills(
            parentPlayer, IsMinionSkill,
            [](Player::SkillState* skill, bool on) {
                // The filter hands over a plain SkillState, while maxSummonStat belongs to
                // UseBaseMinion, so a state of another type is passed over.
                if (auto* minions = dynamic_cast<Player::UseBaseMinion*>(skill))
                    minions->maxSummonStat.Modify(summonInc(), on);
            },
            status);
    }
};

REGISTER_RELIC(SummonHealthItem);

// Kills by summons heal.
class SummonVampiricItem : public ModWithKills {
public:
    static constexpr std::string_view staticID = "SummonVampiricItem";
    static constexpr int killHeal = 3;

    SummonVampiricItem() : ModWithKills(staticID) {}
    void SetModStatus(bool status) override {
        // Only switching on is held back when the group already exists; switching off always
        // reaches the base, so the kill hook is taken off in any case.
        if (status && GroupItemCreated(parentGroupID)) return;
        ModWithKills::SetModStatus(status);
    }
    void HandleKillEvent(Entity*, AttackInfo& hit) override {
        if (!SetParentAsPlayer() || !parentPlayer->health) return;
        // The kill is traced to its arcana by the hit's skillID. An ID that the owner's dictionary
        // lacks, or one with an empty entry, heals nothing.
        const auto skill = parentPlayer->skillsDict.Find(hit.skillID);
        if (skill && *skill && (*skill)->isSummonSkill)
            parentPlayer->health->RestoreHealth(killHeal, true, true, false, true);
    }
};

REGISTER_RELIC(SummonVampiricItem);

// Armour for each summon arcana in the slots and the reserve.
class SummonArmorItem : public PlayerItem {
public:
    static constexpr std::string_view staticID = "SummonArmorItem";
    static constexpr float armorPerSkill = 0.04f;

    SummonArmorItem() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }

private:
    void SetModStatus(bool status) override {
        Recount(status);
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &SummonArmorItem::OnSkillPickUp);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &SummonArmorItem::OnSkillAssign);
    }
    // Counts from scratch each time instead of stepping up or down, so an arcana moved between a
    // slot and the reserve is not counted twice. Two summons in slots and one in reserve give 3 *
    // 0.04 = 0.12 armour; empty slots add nothing. When switched off it skips the count and only
    // removes the modifier.
    void Recount(bool status) {
        if (!SetParentAsPlayer()) return;
        if (status) {
            summonSkillCount = parentPlayer->stockSkill && parentPlayer->stockSkill->isSummonSkill ? 1 : 0;
            for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills)
                summonSkillCount += skill && skill->isSummonSkill ? 1 : 0;
            armorMod->modValue = armorPerSkill * static_cast<float>(summonSkillCount);
        }
        parentPlayer->health->armorStat.Modify(armorMod, status);
    }
    void OnSkillPickUp(Player::SkillState*) { Recount(true); }
    void OnSkillAssign(Player::SkillState*, int) { Recount(true); }

    NumVarStatMod armorMod = Additive(0);
    int summonSkillCount = 0;
};

REGISTER_RELIC(SummonArmorItem);

// A curse: summons strike harder and last longer, but come back half again as slowly.
class SummonDamageDurationUpCooldownUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "SummonDamageDurationUpCooldownUp";

    SummonDamageDurationUpCooldownUp() : PlayerItem(staticID) {}
    std::string ExtraInfo() override {
        return Join(std::vector{PercentToStr(damageMod, "+"), PercentToStr(durationMod, "+"), PercentToStr(cdMod, "+")},
                    " | ");
    }

private:
    void SetModStatus(bool status) override {
        Player::ModifySkills(damageMod, parentPlayer, StatData::damageStr, IsSummonSkill, status);
        Player::ModifySkills(durationMod, parentPlayer, StatData::durStr, IsSummonSkill, status);
        Player::ModifySkills(cdMod, parentPlayer, StatData::cdStr, IsSummonSkill, status);
    }

    // Fractions on top of one: taken alone, 0.2 turns 10 damage into 12, and 0.5 turns a cooldown
    // of 8 into 12.
    NumVarStatMod damageMod = Multiplicative(0.2f), durationMod = Multiplicative(0.5f), cdMod = Multiplicative(0.5f);
};

REGISTER_RELIC(SummonDamageDurationUpCooldownUp);
