// Relics that raise the damage of one element's arcana.

#include "relics/catalogue/element_damage.h"
#include "core/element_type.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/util/shared.h"
#include "engine/base/named_enum.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

// Builds relics that each strengthen the skill entries of one element. Switching a relic on or off
// passes its modifier to StatManager along with AppliedCondition, which picks the entries by
// comparing their element name with elementStr. The rows at the end register a factory per element
// during static initialisation, so a relic is only made when its factory runs.
ElementalDamageUp::ElementalDamageUp(std::string_view id, ElementType element, float increase)
    : Item(id), element(element), elementStr(EnumName(element)), damageMod(Multiplicative(increase)) {
    category = Category::Offense;
}

void ElementalDamageUp::SetModStatus(bool status) {
    // Set before the call below, because AppliedCondition reads it for each entry; a later change
    // to useSubElement has no effect until this runs again.
    calcFieldStr = useSubElement ? subEleFieldStr : eleFieldStr;
    StatManager::ModifyAllStatData(
        damageMod, parentSkillCategory, StatData::damageStr, [this](StatData& data) { return AppliedCondition(data); },
        status);
}

bool ElementalDamageUp::AppliedCondition(StatData& data) {
    if (data.GetValue<bool>(StatData::isStatStr)) return false;
    return data.GetValue<std::string>(calcFieldStr) == elementStr;
}

namespace {

struct ElementRow {
    std::string_view id;
    ElementType element;
    std::source_location where = std::source_location::current();
};

[[maybe_unused]] const bool registered = [] {
    static constexpr float increase = 0.12f;
    // Static because the factories capture a row by reference and run after this lambda has
    // returned.
    static const std::vector<ElementRow> rows = {
        {"FireDamageUp", ElementType::Fire},   {"AirDamageUp", ElementType::Air},
        {"EarthDamageUp", ElementType::Earth}, {"LightningDamageUp", ElementType::Lightning},
        {"WaterDamageUp", ElementType::Water},
    };
    for (const ElementRow& row : rows) {
        RelicRegistry::Add(
            row.id, [&row]() -> Shared<Item> { return Shared<ElementalDamageUp>::Make(row.id, row.element, increase); },
            row.where);
    }
    return true;
}();

}  // namespace
