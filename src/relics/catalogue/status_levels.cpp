/*
 * Defines a relic that adds a fixed amount to the level of one element's ailment, and registers
 * one such relic per row of a table. The constructor turns the element into a stat key once, and
 * activation and deactivation add and remove the same modifier under that key. Registration runs
 * during static initialisation, and the factories read their row each time they make a relic.
 */
#include "core/element_type.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

// Relics that make the ailments of one element's hits stronger.

// Raises the level of the ailment that hits of one element start; an element without levels changes nothing.
class ElementalStatusLevelUp : public Item {
public:
    ElementalStatusLevelUp(std::string_view id, ElementType element, float levelIncrease)
        : Item(id),
          element(element),
          statusLevelStr(ElementToStatusLevel(element)),
          statusLevelUpMod(Additive(levelIncrease)) {
        category = Category::Offense;
    }

    // The level key of the element's ailment, or "".
    static std::string_view ElementToStatusLevel(ElementType element) {
        switch (element) {
            case ElementType::Fire: return StatData::burnLvStr;
            case ElementType::Air: return StatData::slowLvStr;
            case ElementType::Lightning: return StatData::shockLvStr;
            case ElementType::Earth: return StatData::psnLvStr;
            // Water lands here too, since its freeze has no level key in this switch.
            default: return {};
        }
    }

    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }
    void SetModStatus(bool status) {
        if (!statusLevelStr.empty()) ModifySkillStat(statusLevelUpMod, statusLevelStr, status);
    }

    ElementType element;
    std::string_view statusLevelStr;
    NumVarStatMod statusLevelUpMod;
};

namespace {

struct LevelRow {
    std::string_view id;
    ElementType element;
    float levelIncrease;
    std::source_location where = std::source_location::current();
};

[[maybe_unused]] const bool registered = [] {
    // Static because the factories capture their row by reference and run long after this lambda
    // has returned; a local vector would leave them dangling.
    static const std::vector<LevelRow> rows = {
        {"BurnLevelUp", ElementType::Fire, 1},
        {"PoisonLevelUp", ElementType::Earth, 2},
        {"ShockLevelUp", ElementType::Lightning, 1},
    };
    for (const LevelRow& row : rows) {
        RelicRegistry::Add(
            row.id,
            [&row]() -> Shared<Item> {
                return Shared<ElementalStatusLevelUp>::Make(row.id, row.element, row.levelIncrease);
            },
            row.where);
    }
    return true;
}();

}  // namespace
