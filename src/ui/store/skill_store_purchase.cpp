#include "ui/store/skill_store_purchase.h"

#include "core/skills/stat_data.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"

std::optional<int> SkillStorePurchase::NextLevelCost(const Player::SkillState& skill) {
    if (!skill.skillData || skill.currentLevel >= SkillStats::maxSkillLevel) return std::nullopt;
    return skill.skillData->GetValue<int>(StatData::goldCostStr, skill.currentLevel + 1);
}

bool SkillStorePurchase::Buy(Player::SkillState& skill) {
    const std::optional<int> cost = NextLevelCost(skill);
    if (cost && Player::goldWallet && Player::goldWallet->Withdraw(*cost)) {
        skill.SetSkillLevel(skill.currentLevel + 1);
        Sounds::PlayAudio("MenuBuy");
        return true;
    }
    Sounds::PlayAudio("MenuError");
    return false;
}
