#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/element_type.h"
#include "engine/base/data.h"

// What one kind of enemy, destructible or chest drops: a row of Data/Loot/LootTable. Every picker rolls anew.
struct DropTableEntry {
    static DropTableEntry From(const Data& row);
    // Completes the maxima that the row leaves out, so that a rate alone means one possible drop.
    void SetMaxValues();

    int SoulAmount() const;
    int GoldAmount() const;
    int PlatAmount() const;
    int SkillAmount() const;
    int HealthAmount() const;
    int ItemAmount() const;
    // One of the fixed list that is built and still of use; "" for a random one, or LootManager::noDropID for none.
    std::string SkillID() const;
    std::string ItemID() const;
    std::set<ElementType> SkillElementSet() const;
    std::vector<std::string> CalcSkillDropList() const { return skillDropList; }
    std::vector<std::string> CalcItemDropList() const { return itemDropList; }
    std::string ToString() const;

    std::string name = "UndefinedDropTableEntry";
    int minSoul = 0, maxSoul = 0;
    float goldDropRate = 1;
    bool goldCompensation = true;
    int minGold = 0, maxGold = 0;
    float platDropRate = 0;
    int minPlat = 0, maxPlat = 0;
    // At 0 a random arcana is a locked one if there is any, and at 1 that is never tried.
    float lockedSkillDropRate = 0;
    float signatureSkillDropRate = 0;
    // The minimum of each of these three always drops, and each further one at the rate.
    float skillDropRate = 0, healthDropRate = 0, itemDropRate = 0;
    int minSkill = 0, maxSkill = 0, minHealth = 0, maxHealth = 0, minItem = 0, maxItem = 0;
    std::vector<std::string> skillDropList, skillElementList, itemDropList;
};
