#pragma once

#include <string>

#include "core/element_type.h"
#include "engine/base/ordered_map.h"
#include "player/skills/skill_equip_type.h"

class Player;

// An arcana that the spell book shows as new, and in which roles.
struct NewSpellRecord {
    std::string skillID;
    ElementType element = ElementType::Neutral;
    bool baseUnlocked = false;                            // The arcana itself is new.
    bool sigUnlocked = false;                             // Its signature form is new.
    SkillEquipType skillType = SkillEquipType::Optional;  // The role that its mark counts under.

    // Whether the mark shows on a tab or card of that kind of slot.
    bool IsSkillType(SkillEquipType type) const;
};

// The marks on newly unlocked arcana, kept until each is put in a slot in the role it was unlocked for, with counts
// for the element and slot tabs of the spell book. They live in memory only, for as long as the game runs.
class NewSpellHandler {
public:
    NewSpellHandler();

    bool HasRecord(const std::string& skillID) const { return newSpells.contains(skillID); }
    bool HasRecord(const std::string& skillID, SkillEquipType type) const;
    const NewSpellRecord* GetRecord(const std::string& skillID) const { return newSpells.Find(skillID); }

    int GetUnlockCount(ElementType element) const;
    int GetUnlockCount(SkillEquipType type) const;
    int GetUnlockCount(SkillEquipType type, ElementType element) const;

    // The kind of the arcana comes from the player's own; the equip type is only what the caller thought it was. A
    // second call for a marked arcana adds only the roles that were not marked yet.
    void Add(const std::string& skillID, ElementType element, bool baseUnlocked, bool sigUnlocked,
             SkillEquipType equipType, const Player& player);
    // The arcana went into a slot, as the signature or not.
    void Remove(const std::string& skillID, bool asSignature);
    void Reset();

    OrderedMap<ElementType, int> elementUnlockCount;
    OrderedMap<SkillEquipType, int> skillTypeUnlockCount;
    OrderedMap<std::string, NewSpellRecord> newSpells;

private:
    void Raise(SkillEquipType type, int by) { skillTypeUnlockCount[type] += by; }
    void RaiseElement(ElementType element, int by);
    void Clear(const NewSpellRecord& record);
};
