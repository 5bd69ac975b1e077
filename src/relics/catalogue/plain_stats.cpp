/*
 * Makes a whole set of relics out of a table instead of writing a class for each. While the
 * program starts, the lambda at the end registers a factory for every row, and then one for every
 * group id. A relic made from a row keeps a reference to it and reads its text, its owner check
 * and its modifiers from there. Each change in a row aims either at a skill field or at a function
 * that picks one stat of the owner, and that choice decides how the modifier is applied.
 */
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/bases/switched_item.h"
#include "relics/relic_registry.h"

// The relics that only put fixed modifiers on stats, and the groups, which only hold other relics.

class Item;

namespace {

// A stat as the owner sees it; none if the owner lacks it.
using StatOf = NumVarStat* (*)(Entity&);

// The owner must have health: this and the next two take it for granted, while `MoveSpeed` may
// return null.
NumVarStat* MaxHealth(Entity& owner) { return &owner.health->healthStat; }
NumVarStat* Armor(Entity& owner) { return &owner.health->armorStat; }
NumVarStat* Evade(Entity& owner) { return &owner.health->evadeStat; }
NumVarStat* MoveSpeed(Entity& owner) { return owner.movement ? &owner.movement->moveSpeedStat : nullptr; }
// The cast is unchecked, so a row that uses this or the next function must say `Owner::Player`, as
// both such rows do.
NumVarStat* OverdriveDecay(Entity& owner) { return &static_cast<Player&>(owner).overdriveBuildDecayRate; }
NumVarStat* ReadyOverdriveDecay(Entity& owner) { return &static_cast<Player&>(owner).overdriveActiveDecayRate; }

// Decides how a change is shown in the relic's text; None still applies the change but leaves it
// unmentioned.
enum class Info { Percent, Number, None };
enum class Owner { Any, Player };

struct Change {
    std::variant<std::string_view, StatOf> target;  // A field of all the owner's arcana, or one stat.
    VarStatModType type;
    float value;
    Info info = Info::Percent;
};

struct PlainRow {
    std::string_view id;
    Owner owner;
    std::vector<Change> changes;
    std::source_location where = std::source_location::current();  // Of the row, for the content check.
};

// Built on the first call and kept until the program ends, so the references held by factories and
// relics stay good.
const std::vector<PlainRow>& PlainRows() {
    using enum VarStatModType;
    // To read a row: ArmorUpDamageDown adds 0.2 to armour and takes a fifth off damage. Override
    // with 0 replaces the decay rate outright instead of scaling it. No row names the same target
    // twice.
    static const std::vector<PlainRow> rows = {
        {"CritChanceUp", Owner::Any, {{StatData::critChStr, Additive, 0.08f}}},
        {"BurnChanceUp", Owner::Player, {{StatData::burnChStr, Additive, 0.0625f}}},
        {"SlowChanceUp", Owner::Player, {{StatData::slowChStr, Additive, 0.1f}}},
        {"PoisonChanceUp", Owner::Player, {{StatData::psnChStr, Additive, 0.0625f}}},
        {"ShockChanceUp", Owner::Player, {{StatData::shockChStr, Additive, 0.0625f}}},
        {"FreezeChanceUp", Owner::Player, {{StatData::frzChStr, Additive, 0.0625f}}},
        {"HealthUp", Owner::Any, {{MaxHealth, Additive, 50, Info::Number}}},
        {"EvadeUp", Owner::Any, {{Evade, Additive, 0.08f}}},
        {"MoveSpeedUp", Owner::Any, {{MoveSpeed, Multiplicative, 0.15f}}},
        {"ArmorUpDamageDown", Owner::Any, {{Armor, Additive, 0.2f}, {StatData::damageStr, Multiplicative, -0.2f}}},
        {"DamageUpHitstunDown",
         Owner::Any,
         {{StatData::damageStr, Multiplicative, 0.33f},
          {StatData::stunDurStr, Multiplicative, -0.7f},
          {StatData::kbMultiStr, Multiplicative, -0.7f}}},
        {"ReduceCooldown", Owner::Any, {{StatData::cdStr, Multiplicative, -0.1f}}},
        {"ReduceCDReduceDamage",
         Owner::Any,
         {{StatData::cdStr, Multiplicative, -0.5f, Info::None}, {StatData::damageStr, Multiplicative, -0.35f}}},
        {"BrellsPocketWatch",
         Owner::Any,
         {{StatData::cdStr, Multiplicative, -0.2f}, {StatData::odProgStr, Multiplicative, -0.25f}}},
        // Less knockback, whatever its id says: enemies stay within reach.
        {"KnockbackUp", Owner::Player, {{StatData::kbMultiStr, LateMultiplicative, -0.9f, Info::None}}},
        {"OverdriveBuildDecayDown", Owner::Player, {{OverdriveDecay, Override, 0, Info::None}}},
        {"OverdriveDurationUp", Owner::Player, {{ReadyOverdriveDecay, Override, 0, Info::None}}},
        {"OverdriveGainUp", Owner::Any, {{StatData::odProgStr, Multiplicative, 0.15f}}},
    };
    return rows;
}

// A relic that is all told by its row.
class PlainRelic : public SwitchedItem {
public:
    explicit PlainRelic(const PlainRow& row) : SwitchedItem(row.id), row(row) {}

    // HealthUp gives "+ 50". ReduceCDReduceDamage tells of its damage loss alone, as its cooldown
    // change is marked None.
    std::string ExtraInfo() override {
        std::vector<std::string> parts;
        for (const Change& change : row.changes) {
            const std::string_view sign = change.value < 0 ? "-" : "+";
            if (change.info == Info::Percent) parts.push_back(PercentToStr(change.value, sign));
            // The sign is printed apart, so the number itself must be without one.
            if (change.info == Info::Number)
                parts.push_back(Format("{} {}", sign, Math::ToInt(std::abs(change.value))));
        }
        return Join(parts, " | ");
    }

private:
    // For player rows this is what makes the casts to `Player` in the stat functions valid.
    bool SuitsOwner() override { return row.owner == Owner::Player ? SetParentAsPlayer() : SwitchedItem::SuitsOwner(); }

    void SetModStatus(bool status) override {
        for (const Change& change : row.changes) {
            // Adding and removing each build their own mod, so a removal can't go by the object
            // and has to match by ID.
            const NumVarStatMod mod(ID, change.value, varStatDefaultPriority, change.type);
            if (const auto* field = std::get_if<std::string_view>(&change.target)) {
                // A string is a field name and goes to the skills; anything else is a function to
                // call on the owner.
                ModifySkillStat(mod, *field, status);
            } else if (NumVarStat* stat = std::get<StatOf>(change.target)(*parentEntity)) {
                // An owner without the stat, such as one with no movement, is passed over and the
                // row's other changes still apply.
                stat->Modify(mod, status);
            }
        }
    }

    const PlainRow& row;
};

// The value is never needed; initialising it is what runs the registration.
[[maybe_unused]] const bool registered = [] {
    // Capturing the row by reference is fine because the table is static. The ids below are
    // captured by copy, since that loop variable is gone when the factory runs.
    for (const PlainRow& row : PlainRows())
        RelicRegistry::Add(
            row.id, [&row]() -> Shared<Item> { return Shared<PlainRelic>::Make(row); }, row.where);
    for (const std::string_view id :
         {"StatusChanceUpGroupItem", "GoldGroupItem", "ChargeFamiliarGroupItem", "RoomLocatorGroupItem",
          "SummonGroupItem", "DiscountGroupItem", "ArcanaCountGroupItem"})
        RelicRegistry::Add(id, [id]() -> Shared<Item> { return Shared<GroupItem>::Make(id); });
    return true;
}();

}  // namespace
