/*
 * Sorts a player's unlocked arcana into lists by element and by kind, and carries a choice from
 * those lists into the build. LoadEleSkillDict has to run first: it creates the per-element
 * entries that LoadInfoSkills refills for a kind and that CheckElementIndex walks. SetEquipSlots
 * reads the build separately, so it needs another call after PutIntoBuild changes a slot. The
 * lists share the SkillState objects with the player rather than copying them.
 */
#include "ui/spellbook/spell_book_rules.h"

#include <algorithm>

#include "core/element_type.h"
#include "engine/base/ref.h"
#include "fx/sprites/elemental_variants.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"

// The second modulo keeps negative indices in range: -1 gives -1 + 6 = 5, the last element, and 6
// wraps to 0.
ElementType SpellBookLists::ElementAt(int index) {
    return arcanaElements[((index % elementCount) + elementCount) % elementCount];
}

SkillEquipType SpellBookLists::KindOf(const Player::SkillState& skill) {
    if (skill.isBasic) return SkillEquipType::Basic;
    if (skill.isDash) return SkillEquipType::Dash;
    return skill.isSignature ? SkillEquipType::Signature : SkillEquipType::Optional;
}

// An unknown ID changes nothing, and neither does choosing the arcana that already is the
// signature.
void SpellBookLists::PutIntoBuild(Player& player, const std::string& skillID, bool asSignature) {
    const Ref<Player::SkillState> chosenSkill = player.GetSkill(skillID);
    if (!chosenSkill) return;
    // An arcana in reserve that the book puts in a slot leaves the reserve.
    const auto takeOutOfReserve = [&] {
        if (player.stockSkill == chosenSkill) player.stockSkill = nullptr;
    };
    if (asSignature) {
        const Ref<Player::SkillState> chosen = player.GetAssignedSkill(skillID), signature = player.GetSignatureSkill();
        if (signature && !chosen) {
            // The slot is read while the old signature still holds it, and the old one gives up
            // its signature state before the newcomer is assigned.
            const int slot = signature->SetSkillSlot();
            signature->isSignature = false;
            signature->SetEmpowered(false, EmpowerStatMods::DefaultEmpowerMod());
            if (slot < 0) return;
            takeOutOfReserve();
            player.AssignSkillSlot(slot, skillID, true, true);
        } else if (signature && chosen != signature) {
            // Both slots and the old signature's ID are read before either assignment, so the
            // second call still works from the build as it stood. With the signature in slot 3 and
            // the choice in slot 1, the choice goes to 3 and the former signature to 1.
            const int signatureSlot = signature->SetSkillSlot(), chosenSlot = chosen->SetSkillSlot();
            const std::string formerSignature = signature->skillID;
            player.AssignSkillSlot(signatureSlot, skillID, true, true);
            player.AssignSkillSlot(chosenSlot, formerSignature, true, false);
        }
        return;
    }
    // Empty slots are skipped, so a choice replaces an arcana of its kind and never fills a gap.
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
        const Ref<Player::SkillState>& held = player.assignedSkills.at(static_cast<size_t>(slot));
        if (!held || held->isSignature || held->isBasic != chosenSkill->isBasic || held->isDash != chosenSkill->isDash)
            continue;
        takeOutOfReserve();
        player.AssignSkillSlot(slot, skillID, true, false);
        return;
    }
}

void SpellBookLists::LoadEleSkillDict(const Player& player) {
    eleOverdriveDict.clear();
    eleSpellDict.clear();
    infoEleSkillTupleList.clear();
    for (const ElementType element : arcanaElements) {
        infoEleSkillTupleList.emplace_back(element, SkillList{});
        // Indexing creates an empty list, which the contains() test below relies on; an arcana of
        // an element outside the six is left out.
        eleOverdriveDict[element];
        eleSpellDict[element];
    }
    for (const auto& [id, skill] : player.skillsDict) {
        if (!skill || !skill->isUnlocked || !eleSpellDict.contains(skill->element)) continue;
        eleSpellDict[skill->element].push_back(skill);
        // Such an arcana stands in both dictionaries.
        if (skill->hasSignatureVariant && skill->signatureUnlocked) eleOverdriveDict[skill->element].push_back(skill);
    }
}

void SpellBookLists::SetEquipSlots(const Player& player) {
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
        const Ref<Player::SkillState>& skill = player.assignedSkills.at(static_cast<size_t>(slot));
        if (!skill) continue;
        playerSkillSlots[KindOf(*skill)] = slot;
        plTypeSkillDict[KindOf(*skill)] = skill;
    }
}

// Only the inner lists are emptied; the element entries and their order stay, so an index here
// matches ElementAt.
void SpellBookLists::LoadInfoSkills(const Player& player, SkillEquipType kind, ElementType element, bool external) {
    for (auto& entry : infoEleSkillTupleList) entry.second.clear();
    infoSkillList.clear();
    for (const auto& [id, skill] : player.skillsDict) {
        if (!skill || !skill->isUnlocked || skill->isExternal != external) continue;
        // Signature asks whether the form is unlocked, not whether it is equipped, so a basic or
        // dash arcana can be listed there too.
        const bool fits = kind == SkillEquipType::Basic  ? skill->isBasic
                          : kind == SkillEquipType::Dash ? skill->isDash
                          : kind == SkillEquipType::Signature
                              ? skill->hasSignatureVariant && skill->signatureUnlocked
                              : !skill->isBasic && !skill->isDash && !skill->isSignature;
        if (!fits) continue;
        for (int index = 0; index < InfoElementCount(); ++index) {
            auto& [entryElement, list] = infoEleSkillTupleList[index];
            if (entryElement != skill->element) continue;
            list.push_back(skill);
            // The index moves only on a match; if the element has nothing of this kind it keeps
            // its earlier value.
            if (skill->element == element) {
                infoSkillList.push_back(skill);
                currentElementIndex = index;
            }
        }
    }
}

// With entries 4 and 5 empty and 0 filled, a start at 4 ends at 0. If all are empty, the full
// round ends where it began.
void SpellBookLists::CheckElementIndex() {
    for (int step = 0; step < InfoElementCount(); ++step) {
        if (!infoEleSkillTupleList[currentElementIndex].second.empty()) return;
        currentElementIndex = (currentElementIndex + 1) % InfoElementCount();
    }
}

bool SpellBookLists::CheckElementExist() const {
    return std::ranges::any_of(infoEleSkillTupleList, [](const auto& entry) { return !entry.second.empty(); });
}

// The empty list is static so that a reference to it outlives the call. Other results point into
// the dictionaries, which LoadEleSkillDict clears.
const SpellBookLists::SkillList& SpellBookLists::ElementList(bool od, ElementType element) const {
    static const SkillList none;
    const auto& lists = od ? eleOverdriveDict : eleSpellDict;
    const auto found = lists.find(element);
    return found == lists.end() ? none : found->second;
}

bool SpellBookLists::HasOverdriveUnlocked(ElementType element) const {
    return std::ranges::any_of(ElementList(true, element),
                               [](const Ref<Player::SkillState>& skill) { return skill->signatureUnlocked; });
}
