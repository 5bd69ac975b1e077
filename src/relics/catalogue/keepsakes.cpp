// The relics that a new player starts with.

#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "relics/bases/switched_item.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// A keepsake. It does nothing but count the victories over the final boss.
class PlayerStartItem : public Item {
public:
    // The registry name comes from GameNumbers, so code that grants the starting relic can use the
    // same constant.
    static constexpr std::string_view staticID = GameNumbers::startingItemID;

    PlayerStartItem() : Item(staticID) {}
    // The count is read afresh from the game data's statistics at every call, so the relic keeps
    // no tally of its own.
    std::string ExtraInfo() override {
        return std::to_string(GameDataManager::gameData.gameStats.GetEnemyDefeatedCount("FinalBoss"));
    }
};

REGISTER_RELIC(PlayerStartItem);

// Damage and speed: more with a partner, and most if the partner holds one too.
class BuffWithFriendship : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "BuffWithFriendship";

    BuffWithFriendship() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+") + " | " + PercentToStr(speedMod, "+"); }

private:
    static constexpr float aloneBonus = 0.05f, coopBonus = 0.125f, sharedBonus = 0.15f;

    // Taking the relic registers the damage modifier and the listener, then calls the listener by
    // hand so that a first bonus is chosen and the speed put on. Dropping it chooses no bonus, so
    // the speed has to come off here.
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &BuffWithFriendship::OnInventoryChange);
        if (status) {
            OnInventoryChange(this, true);
        } else {
            SetSpeed(false);
            RemoveFromItemBar();
        }
        // A living partner with the same relic must choose again too, so this raises the partner's
        // own inventory event with this relic. Their handler accepts it because it compares IDs,
        // not objects.
        for (Player* other : Roster::LivePlayers()) {
            if (other != parentEntity && other->inventory->ContainsItem(ID))
                other->inventory->inventoryChangeEventHandler(this, status);
        }
    }
    void OnInventoryChange(Item* relic, bool added) {
        if (!parentEntity || !relic || relic->ID != ID) return;
        // The shared bonus needs `added`: when either copy is dropped, the other falls straight to
        // 0.125 in co-op or 0.05 alone, without asking who still holds one.
        if (added && Inventory::BothPlayersHaveItem(ID)) return SetBonus(sharedBonus, ItemState::Active);
        Roster::coopOn ? SetBonus(coopBonus, ItemState::Ready) : SetBonus(aloneBonus, ItemState::Disabled);
    }
    void SetBonus(float bonus, ItemState shown) {
        // The damage modifier is already registered, so only its value is rewritten; the speed
        // modifier is also passed to its stat again.
        damageMod->modValue = speedMod->modValue = bonus;
        SetSpeed(true);
        UpdateItemBar(shown);
    }
    void SetSpeed(bool status) {
        if (parentEntity->movement) parentEntity->movement->moveSpeedStat.Modify(speedMod, status);
    }

    NumVarStatMod damageMod = Multiplicative(aloneBonus), speedMod = Multiplicative(aloneBonus);
};

REGISTER_RELIC(BuffWithFriendship);
