/*
 * Turns a skill's set flags into ascending flag numbers, and a flag number into its sprite.
 */
#include "engine/base/strings.h"
#include "engine/render/sprite.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/spellbook/spell_book_ui.h"

void SpellBookUI::SetSkillFlagList(const Player::SkillState& skill, std::vector<int>& list) {
    // The caller's list is reused, so entries from an earlier skill must go first.
    list.clear();
    const auto flags = skill.SkillFlags();
    for (int flag = 0; flag < Player::SkillState::MaxSkillFlags; ++flag)
        if (flags[static_cast<size_t>(flag)]) list.push_back(flag);
}

// Numbers 0 to 7 have names, so 4 looks up the Melee sprite; any other number gives null.
const Sprite* SpellBookUI::SkillFlagSprite(int flag) {
    static constexpr std::string_view names[] = {"Basic", "Dash",       "Movement", "Jump",
                                                 "Melee", "Projectile", "Buff",     "Summon"};
    return flag >= 0 && flag < std::ssize(names) ? Sprite::Find(Format("UI/SkillFlags/{}", names[flag])) : nullptr;
}
