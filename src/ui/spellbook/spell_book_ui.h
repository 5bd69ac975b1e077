#pragma once

#include <vector>

#include "player/player.h"

// The spell book, where a player chooses the arcana of each slot.
class SpellBookUI {
public:
    static constexpr int MaxSkillFlags = 5;

    // The kinds that an arcana has, as flag numbers: 0 basic, 1 dash, 2 movement, 3 jump, 4 melee, 5 projectile,
    // 6 buff, 7 summon, in that order.
    static void SetSkillFlagList(const Player::SkillState& skill, std::vector<int>& list);
    // The picture of a kind flag.
    static const Sprite* SkillFlagSprite(int flag);
};
