// Relics that soften what the elements do to their owner: the damage of an element, the chance of its status effect,
// or the status effect altogether.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/bases/hook_items.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

namespace {

// Turns elemental defence into stat mods on the owner's Health: they go on when a relic is
// activated and come off when it is deactivated. The single-element relics are built from table
// rows and put nothing on when GroupItemCreated returns true. The other two classes keep mods
// whose modValue moves during play, one with the damage taken and one with the arcana equipped.
// The numeric changes all pass through ModifyElement, while the immunities set a flag of Health.
constexpr int resistPriority = 10;
constexpr int immunePriority = 5;

// Puts `mod` on, or takes it off, both the damage and the status factor of `element`.
void ModifyElement(Health& health, ElementType element, const NumVarStatMod& mod, bool status) {
    for (Health::ElementStats* stats : {&health.elemModDict, &health.statusResDict}) {
        // An element missing from one dictionary is passed over there and still changed in the
        // other.
        if (SyncedNumVarStat* stat = stats->Find(element)) stat->Modify(mod, status);
    }
}

// One element's damage taken and status chance, a quarter less (FireResistanceUp and its kin).
class ElementalResistanceUp : public Item {
public:
    static constexpr std::string_view groupID = "ResistanceUpGroupItem";

    // The Item base is built before the members, so ID is already set when resistMod takes it.
    ElementalResistanceUp(std::string_view id, ElementType element)
        : Item(id), element(element), resistMod(ID, -0.25f, resistPriority, VarStatModType::Multiplicative) {}
    std::string ExtraInfo() override { return PercentToStr(resistMod, "+"); }
    void Activate() override {
        if (GroupItemCreated(groupID)) return;
        SetModStatus(true);
    }
    // Runs without asking about the group, so the removal also has to cope with a mod that
    // Activate never put on.
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        if (parentEntity && parentEntity->health) ModifyElement(*parentEntity->health, element, resistMod, status);
    }

    ElementType element;
    NumVarStatMod resistMod;
};

// One element's status effect never takes hold (BurnImmune and its kin).
class ElementalStatusImmune : public Item {
public:
    static constexpr std::string_view groupID = "ImmuneGroupItem";

    ElementalStatusImmune(std::string_view id, ElementType element)
        : Item(id), element(element), statMod(ID, true, immunePriority) {}
    void Activate() override {
        if (GroupItemCreated(groupID)) return;
        SetModStatus(true);
    }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        if (!parentEntity || !parentEntity->health) return;
        if (BoolVarStat* flag = ImmuneFlag(*parentEntity->health)) flag->Modify(statMod, status);
    }
    // Pairs each element with the flag of its own status effect. The pointer leads into the
    // owner's Health, so it is used at once and not kept.
    BoolVarStat* ImmuneFlag(Health& health) const {
        switch (element) {
            case ElementType::Fire: return &health.ignoreBurn;
            case ElementType::Water: return &health.ignoreFreeze;
            case ElementType::Air: return &health.ignoreSlow;
            case ElementType::Lightning: return &health.ignoreShock;
            case ElementType::Earth: return &health.ignorePoison;
            // An element without a status effect of its own, such as Neutral, gives null, and
            // SetModStatus then changes nothing.
            default: return nullptr;
        }
    }

    ElementType element;
    BoolVarStatMod statMod;
};

struct ElementRelicRow {
    std::string_view id;
    ElementType element;
    // Left out of the rows on purpose: the default is evaluated where the row is initialized, so
    // it gives the place of the row and not of this struct.
    std::source_location where = std::source_location::current();  // Of the row, for the content check.
};

// The factories keep references to these rows, so the tables must live as long as the registry can
// make relics. They also stand above `registered`, which reads them during start-up.
const ElementRelicRow resistanceRows[] = {
    {"FireResistanceUp", ElementType::Fire},   {"AirResistanceUp", ElementType::Air},
    {"EarthResistanceUp", ElementType::Earth}, {"LightningResistanceUp", ElementType::Lightning},
    {"WaterResistanceUp", ElementType::Water},
};
// The element decides which flag is set, so it has to agree with the switch in ImmuneFlag:
// SlowImmune carries Air, which leads to ignoreSlow.
const ElementRelicRow immuneRows[] = {
    {"BurnImmune", ElementType::Fire},       {"SlowImmune", ElementType::Air},     {"PoisonImmune", ElementType::Earth},
    {"ShockImmune", ElementType::Lightning}, {"FreezeImmune", ElementType::Water},
};

// Every elemental hit that costs health hardens the owner against all five elements, up to a fifth.
class ElementalResistanceUpOnHurt : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "ElementalResistanceUpOnHurt";
    // Resistance is negative here: modValue runs from 0 down to this bound, which is why the check
    // for having reached it is a <=.
    static constexpr float maxResist = -0.2f;
    // For each point of damage: a hit of 40 adds -0.02, and 400 points in all reach the bound of
    // -0.2.
    static constexpr float resistPerDmg = -0.0005f;

    ElementalResistanceUpOnHurt() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    std::string ExtraInfo() override { return PercentToStr(resistMod, "+"); }
    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        // Puts the mod on with whatever value it has already reached, not with a fresh 0.
        Apply(status);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (hit.elementType == ElementType::Neutral || resistMod->modValue <= maxResist) return;
        // At -0.19 a hit of 50 would give -0.215, and the clamp holds it at -0.2. The upper bound
        // of 0 keeps the resistance from ever turning into a weakness.
        resistMod->modValue =
            std::clamp(resistMod->modValue + resistPerDmg * static_cast<float>(hit.damage), maxResist, 0.0f);
        // All five elements get the changed mod again, not just the one that hit.
        Apply(true);
    }

private:
    void Apply(bool status) {
        if (!parentEntity || !parentEntity->health) return;
        for (const ElementType element : elementList) ModifyElement(*parentEntity->health, element, resistMod, status);
    }

    static constexpr ElementType elementList[] = {ElementType::Fire, ElementType::Air, ElementType::Earth,
                                                  ElementType::Lightning, ElementType::Water};
    // Kept when the relic is taken off: held again, it gives back what was reached.
    NumVarStatMod resistMod{ID, 0, resistPriority, VarStatModType::Multiplicative};
};

REGISTER_RELIC(ElementalResistanceUpOnHurt);

// Two or more equipped arcana of one element soften that element, by 5% for each of them.
class ElementalResistanceWithArcana : public Item {
public:
    static constexpr std::string_view staticID = "ElementalResistanceWithArcana";
    static constexpr float resPerCount = -0.05f;
    // Lies between one arcana (-0.05) and two (-0.10), with room for rounding in the float sum, so
    // a pair always passes and a single one never does.
    static constexpr float minResValue = -0.09f;

    ElementalResistanceWithArcana() : Item(staticID) {}
    void Activate() override {
        UpdateItemBar(ItemState::Disabled);
        if (!SetParentAsPlayer()) return;
        // Counts the arcana already equipped, because the handlers hear only of later changes.
        Recompute();
        SetHandlers(true);
    }
    void Deactivate() override {
        // Apply dereferences the health without a check of its own, so the check stands here.
        if (parentEntity && parentEntity->health) Apply(false);
        if (SetParentAsPlayer()) SetHandlers(false);
        RemoveFromItemBar();
    }

private:
    // Needs parentPlayer, so both callers run SetParentAsPlayer first.
    void SetHandlers(bool status) {
        Player& player = *parentPlayer;
        player.skillPickUpEventHandlers.Set(status, this, &ElementalResistanceWithArcana::OnSkillChange);
        player.skillDropEventHandlers.Set(status, this, &ElementalResistanceWithArcana::OnSkillChange);
        player.assignSkillSlotEventHandlers.Set(status, this, &ElementalResistanceWithArcana::OnSkillAssigned);
    }
    void OnSkillChange(Player::SkillState*) { Recompute(); }
    void OnSkillAssigned(Player::SkillState*, int) { Recompute(); }

    void Recompute() {
        if (!SetParentAsPlayer()) return;
        // Counting starts from zero each time, so an element whose last arcana was dropped ends at
        // 0 and Apply takes its mod off.
        for (auto& [element, mod] : eleModDict) mod->modValue = 0;
        const auto count = [&](const Ref<Player::SkillState>& skill) {
            if (!skill) return;
            NumVarStatMod& mod =
                eleModDict.emplace(skill->element, ID, 0, resistPriority, VarStatModType::Multiplicative).first->second;
            mod->modValue += resPerCount;
        };
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills) count(skill);
        // The stock skill counts like a slotted one: one Fire arcana in each place makes -0.10 and
        // switches Fire on.
        count(parentPlayer->stockSkill);
        Apply(true);
    }
    void Apply(bool status) {
        Health& health = *parentEntity->health;
        bool itemStatus = false;
        for (auto& [element, mod] : eleModDict) {
            // Decided per element: with two Fire and one Air, Fire goes on at -0.10 while Air at
            // -0.05 is taken off.
            const bool on = status && mod->modValue <= minResValue;
            ModifyElement(health, element, mod, on);
            itemStatus = itemStatus || on;
        }
        // On removal the bar is left alone, since Deactivate takes the entry out right after.
        if (status) UpdateItemBar(itemStatus ? ItemState::Active : ItemState::Disabled);
    }

    OrderedMap<ElementType, NumVarStatMod> eleModDict;  // Zeroed, not removed, when an element leaves.
};

REGISTER_RELIC(ElementalResistanceWithArcana);

[[maybe_unused]] const bool registered = [] {
    for (const ElementRelicRow& row : resistanceRows)
        RelicRegistry::Add(
            row.id, [&row]() -> Shared<Item> { return Shared<ElementalResistanceUp>::Make(row.id, row.element); },
            row.where);
    for (const ElementRelicRow& row : immuneRows)
        RelicRegistry::Add(
            row.id, [&row]() -> Shared<Item> { return Shared<ElementalStatusImmune>::Make(row.id, row.element); },
            row.where);
    // The id is captured by value because the loop variable is gone by the time the factory runs;
    // its text is a literal and stays.
    for (const std::string_view id : {ElementalResistanceUp::groupID, ElementalStatusImmune::groupID})
        RelicRegistry::Add(id, [id]() -> Shared<Item> { return Shared<GroupItem>::Make(id); });
    return true;
}();

}  // namespace
