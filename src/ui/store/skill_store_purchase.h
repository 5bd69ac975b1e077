#pragma once

#include <optional>

#include "player/player.h"

// The skill store's price rule: an arcana's next level costs the "goldCost" of that level in its stat table, paid
// from the gold that both players share. Nothing is sold beyond the highest level.
class SkillStorePurchase {
public:
    // The price of the next level, or nothing at the highest level or without a stat row.
    static std::optional<int> NextLevelCost(const Player::SkillState& skill);
    // Raises the arcana by one level when the shared gold pays for it, with the store's sound either way.
    static bool Buy(Player::SkillState& skill);
    // Only the payment and the level, as the host makes them for its guest's player.
    static bool PayForNextLevel(Player::SkillState& skill);
};
