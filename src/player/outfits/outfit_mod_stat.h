#pragma once

#include <string>
#include <vector>

#include "core/stats/stat_mod.h"
#include "engine/base/named_enum.h"

class BoolVarStat;
class NumVarStat;
class Player;

// One line of an outfit: what it changes and by how much. All lines of a kind share their modifiers' ids, so a later
// one takes the place of an earlier one.
class OutfitModStat {
public:
    NESTED_ENUM(OutfitModType, None, Health, Speed, Run, Evade, Armor, CritChance, CritDamage, Damage, Cooldown, Pride,
                Fall, ODRate, ODDamage, HealAmount, HealCrit, Gold, Platinum, AllowUpgrade);

    // A number that is 0 is not applied.
    explicit OutfitModStat(OutfitModType kind, float add = 0, float multi = 0, float overrideValue = 0,
                           bool boolValue = false);
    // A copy has modifiers of its own, with the values that the other's have now.
    OutfitModStat(const OutfitModStat& other);
    OutfitModStat& operator=(const OutfitModStat& other);

    // With `allowUpdate`, a Health line also refills the health.
    void SetModStatus(Player* player, bool status, bool allowUpdate);
    // With `addExtra`, the amount follows in brackets.
    std::string GetDescription(bool addExtra) const;

    OutfitModType modType = OutfitModType::None;
    bool isIncrease = false;
    bool hasAddValue = false, hasMultiValue = false, hasOverrideValue = false;
    NumVarStatMod addModifier, multiModifier, overrideModifier;
    BoolVarStatMod boolModifier;

private:
    void Initialize(OutfitModType kind, float add, float multi, float overrideValue, bool boolValue);
    std::vector<NumVarStat*> NumberTargets(Player& player) const;
    BoolVarStat* SwitchTarget(Player& player) const;
    std::string AmountText() const;
};
