#include "ui/store/skill_store_purchase.h"

#include "core/skills/stat_data.h"
#include "engine/base/ref.h"
#include "engine/net/net_message.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"

NET_SENDS(TransportObject, SetSkillLevelBought, (int playerID, const std::string& skillID));

std::optional<int> SkillStorePurchase::NextLevelCost(const Player::SkillState& skill) {
    if (!skill.skillData || skill.currentLevel >= SkillStats::maxSkillLevel) return std::nullopt;
    return skill.skillData->GetValue<int>(StatData::goldCostStr, skill.currentLevel + 1);
}

bool SkillStorePurchase::PayForNextLevel(Player::SkillState& skill) {
    const std::optional<int> cost = NextLevelCost(skill);
    if (!cost || !Player::goldWallet || !Player::goldWallet->Withdraw(*cost)) return false;
    skill.SetSkillLevel(skill.currentLevel + 1);
    return true;
}

bool SkillStorePurchase::Buy(Player::SkillState& skill) {
    if (PayForNextLevel(skill)) {
        Sounds::PlayAudio("MenuBuy");
        // A guest's purse follows the host's, which pays for the guest's player and raises the level of its copy; the
        // host tells its guest of its own player's.
        if (const Ref<TransportObject> self = BattleServerManager::Self(); self && skill.parent)
            Net::SetSkillLevelBought(self, skill.parent->playerID, skill.skillID);
        return true;
    }
    Sounds::PlayAudio("MenuError");
    return false;
}
