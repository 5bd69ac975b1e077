#pragma once

#include <utility>
#include <vector>

#include "core/element_type.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"

// What both spell books list, element by element and kind by kind, and how a choice changes the build.
class SpellBookLists {
public:
    using SkillList = std::vector<Ref<Player::SkillState>>;

    static constexpr int elementCount = 6;

    // Fire, Air, Earth, Lightning, Water and Chaos.
    static ElementType ElementAt(int index);
    // Basic, then dash, then signature; standard otherwise.
    static SkillEquipType KindOf(const Player::SkillState& skill);
    // A signature choice takes the signature's place, swapping with it when it is already in the build; any other
    // takes the first slot of its kind that is not the signature.
    static void PutIntoBuild(Player& player, const std::string& skillID, bool asSignature);

    // The player's unlocked arcana by element, and those whose signature is unlocked.
    void LoadEleSkillDict(const Player& player);
    // The equipped arcana of each kind; where several slots hold one kind the highest wins.
    void SetEquipSlots(const Player& player);
    // Those of a kind in the chosen set, split by element; the element's own go into infoSkillList.
    void LoadInfoSkills(const Player& player, SkillEquipType kind, ElementType element, bool external);
    // From the current entry on, the first that holds arcana.
    void CheckElementIndex();
    bool CheckElementExist() const;
    const SkillList& ElementList(bool od, ElementType element) const;
    bool HasOverdriveUnlocked(ElementType element) const;
    int InfoElementCount() const { return static_cast<int>(infoEleSkillTupleList.size()); }

    int currentElementIndex = 0;
    SkillList infoSkillList;

protected:
    OrderedMap<ElementType, SkillList> eleOverdriveDict, eleSpellDict;
    std::vector<std::pair<ElementType, SkillList>> infoEleSkillTupleList;
    OrderedMap<SkillEquipType, Ref<Player::SkillState>> plTypeSkillDict;
    OrderedMap<SkillEquipType, int> playerSkillSlots;
};
