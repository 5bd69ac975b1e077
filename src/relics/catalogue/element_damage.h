#pragma once

#include "core/element_type.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "relics/item.h"

// A relic that raises the damage of its owner's arcana of one element; the stanzas build on it too.
class ElementalDamageUp : public Item {
public:
    static constexpr std::string_view eleFieldStr = StatData::eleStr;
    static constexpr std::string_view subEleFieldStr = StatData::subEleStr;

    ElementalDamageUp(std::string_view id, ElementType element, float increase);

    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

    virtual void SetModStatus(bool status);
    // A skill entry of the element, not a status effect's.
    virtual bool AppliedCondition(StatData& data);

    ElementType element;
    std::string elementStr;  // "Fire"
    NumVarStatMod damageMod;
    bool useSubElement = false;  // Compares the second element of an entry instead of the first.
    std::string_view calcFieldStr = eleFieldStr;
};
