/*
 * Keeps a record for each newly unlocked arcana until its mark is cleared, with running counts by
 * element and by equip type beside the records. Add and Remove change both together, so that the
 * counts can be read without a walk through the records. An element counts an arcana once, while
 * its base and signature forms count apart.
 */
#include "ui/hud/new_spell_handler.h"

#include "core/element_type.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"

// Optional and Signature go by the flags because one record can hold both forms, while `skillType`
// names just one of them.
bool NewSpellRecord::IsSkillType(SkillEquipType type) const {
    switch (type) {
        case SkillEquipType::Basic:
        case SkillEquipType::Dash: return skillType == type;
        case SkillEquipType::Optional: return baseUnlocked;
        case SkillEquipType::Signature: return sigUnlocked;
    }
    return false;
}

NewSpellHandler::NewSpellHandler() { Reset(); }

void NewSpellHandler::Reset() {
    elementUnlockCount.clear();
    // The zeros are needed: RaiseElement changes only an entry that it finds.
    for (const ElementType element : arcanaElements) elementUnlockCount[element] = 0;
    using enum SkillEquipType;
    skillTypeUnlockCount = {{Basic, 0}, {Dash, 0}, {Optional, 0}, {Signature, 0}};
    newSpells.clear();
}

bool NewSpellHandler::HasRecord(const std::string& skillID, SkillEquipType type) const {
    const NewSpellRecord* record = GetRecord(skillID);
    return record && record->IsSkillType(type);
}

int NewSpellHandler::GetUnlockCount(ElementType element) const {
    const int* count = elementUnlockCount.Find(element);
    return count ? *count : 0;
}

int NewSpellHandler::GetUnlockCount(SkillEquipType type) const {
    const int* count = skillTypeUnlockCount.Find(type);
    return count ? *count : 0;
}

int NewSpellHandler::GetUnlockCount(SkillEquipType type, ElementType element) const {
    // Either total at zero rules out a match; otherwise the records are walked, as no count is
    // kept by pair.
    if (GetUnlockCount(type) == 0 || GetUnlockCount(element) == 0) return 0;
    int count = 0;
    for (const auto& [id, record] : newSpells) count += record.element == element && record.IsSkillType(type);
    return count;
}

void NewSpellHandler::RaiseElement(ElementType element, int by) {
    // Only the six elements of arcana have a tab to count on.
    if (int* count = elementUnlockCount.Find(element)) *count += by;
}

void NewSpellHandler::Add(const std::string& skillID, [[maybe_unused]] ElementType element, bool baseUnlocked,
                          bool sigUnlocked, [[maybe_unused]] SkillEquipType equipType, const Player& player) {
    // The player's own skill state decides the element and the type, and an arcana without one
    // gets no mark.
    const Ref<Player::SkillState>* found = player.skillsDict.Find(skillID);
    if (!found || !*found) return;
    const Player::SkillState& skill = **found;
    NewSpellRecord* record = newSpells.Find(skillID);
    // Only a form not yet marked counts. Base first and signature later raise Optional by 1, then
    // Signature by 1, but the element by 1 in all; a repeat changes nothing.
    const bool newBase = baseUnlocked && !(record && record->baseUnlocked);
    const bool newSig = sigUnlocked && !(record && record->sigUnlocked);
    if (!newBase && !newSig) return;

    using enum SkillEquipType;
    const bool created = !record;
    if (created) {
        // The element is the arcana's own, so that clearing the mark lowers the count that marking raised.
        record = &newSpells[skillID];
        record->skillID = skillID;
        record->element = skill.element;
        RaiseElement(skill.element, 1);
    }
    record->baseUnlocked |= newBase;
    record->sigUnlocked |= newSig;
    if (skill.isBasic || skill.isDash) {
        record->skillType = skill.isBasic ? Basic : Dash;
        // A basic or dash counts once, when its record is made, whichever forms are unlocked
        // later.
        if (created) Raise(record->skillType, 1);
        return;
    }
    if (newBase) Raise(Optional, 1);
    if (newSig) Raise(Signature, 1);
    record->skillType = record->sigUnlocked ? Signature : Optional;
}

void NewSpellHandler::Remove(const std::string& skillID, bool asSignature) {
    NewSpellRecord* record = newSpells.Find(skillID);
    if (!record) return;
    using enum SkillEquipType;
    // With both forms marked, the record and its element count stay for the form that is left.
    // `skillType` must move to that form, because Clear picks the count to lower by it.
    if (record->baseUnlocked && record->sigUnlocked) {
        if (asSignature) {
            record->sigUnlocked = false;
            Raise(Signature, -1);
            record->skillType = Optional;
        } else {
            record->baseUnlocked = false;
            Raise(Optional, -1);
            record->skillType = Signature;
        }
        return;
    }
    // A request for the form that is not marked leaves the other's mark alone.
    if (record->sigUnlocked != asSignature) return;
    Clear(*record);
}

void NewSpellHandler::Clear(const NewSpellRecord& record) {
    using enum SkillEquipType;
    const SkillEquipType type = record.skillType;
    Raise(type == Basic || type == Dash || type == Signature ? type : Optional, -1);
    RaiseElement(record.element, -1);
    newSpells.erase(record.skillID);
}
