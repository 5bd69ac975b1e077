// The messages that keep pickups, wallets, stores and loadouts in step. Each arrives on both devices, the sender's too.

#include "allies/npc/services/outfit_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "core/combat/health.h"
#include "engine/engine.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/pickups/item_spawner.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "ui/gear/inventory_menu.h"

namespace {

// More than any player's health, so the restore fills it.
constexpr int fullHeal = 9999;

}  // namespace

Player* TramsportObject::SendingPartner() const {
    return IsPartner() ? GameController::ActivePlayer(PlayerIndex()) : nullptr;
}

void TramsportObject::RunSpawnItemInfo(const std::string& json) {
    const Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    if (spawner && BattleServerManager::IsClient()) spawner->SpawnItem(ItemSpawner::ItemInfo::FromJson(json));
}

void TramsportObject::RunOnPickupItem(const PoolInfo& pickup) {
    if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) spawner->ReceivePickup(pickup);
}

void TramsportObject::RunOnPlayerDrop(const std::string& itemID) {
    Player* player = GameController::ActivePlayer(PlayerIndex());
    if (!player) return;
    player->inventory->DropItem(itemID);
    if (const Ref<InventoryMenu> menu = InventoryMenu::OpenFor(*player)) menu->LoadMenu(player);
}

void TramsportObject::RunGetChangeSkill(const std::string& json, int playerID) {
    Player* player = SendingPartner();
    if (!player || playerID != PlayerIndex()) return;
    // A short list would empty the slots that it leaves out.
    const Data record = ParseNetRecord(json);
    const auto holdsAllSlots = [&](std::string_view member) {
        return record[member].IsList() && std::ssize(record[member].Items()) >= Player::maxSkillCount;
    };
    if (!holdsAllSlots("id") || !holdsAllSlots("isSig")) throw WireError("it does not fill every arcana slot");
    const auto slots = GameController::SkillChangeInfo::FromJson(json);
    for (int slot = 0; slot < Player::maxSkillCount; ++slot)
        player->AssignSkillSlot(slot, slots.id[slot], true, slots.isSig[slot]);
}

void TramsportObject::RunGetChangeItem(const std::string& itemID) {
    Player* player = SendingPartner();
    if (!player) return;
    // What the relic chest does for a player of this device.
    player->inventory->RemoveItem(player->designatedItemID);
    player->GiveDesignatedItem(itemID);
    GameDataManager::Save(true, true);
    player->health->RestoreHealth(fullHeal, false, false, true);
}

void TramsportObject::RunGetChangeWardrobe(const std::string& outfitID) {
    Player* player = SendingPartner();
    if (!player) return;
    player->EquipOutfit(outfitID);
    GameDataManager::Save(true, true);
}

void TramsportObject::RunGetWallCost(const std::string& json) { RunGetWalletDis(json); }

void TramsportObject::RunGetWalletDis(const std::string& json) {
    if (IsPartner()) WalletData::FromJson(json).Apply();
}

void TramsportObject::RunOnSkillItemStoreItemInfo(int standIndex, const std::string& skillID) {
    Log::Info("-----------index {}-- skilld {}---------------------", standIndex, skillID);
    if (BattleServerManager::IsClient())
        HostObject().skillStoreItemInfo.push_back({standIndex, "", skillID, false, scenesAnnounced});
}

void TramsportObject::RunSetItemStoreItemInfo(const StoreItemInfo& offer) {
    Log::Info("----set------SetItemStoreItemInfo------info.index-{}-    newid-{}-   oldid {}", offer.index, offer.newId,
              offer.oldId);
    OnItemStoreItemInfo(offer.ToJson());
}

void TramsportObject::RunOnItemStoreItemInfo(const std::string& json) {
    if (!BattleServerManager::IsClient()) return;
    StoreItemInfo offer = StoreItemInfo::FromJson(json);
    offer.scene = scenesAnnounced;
    HostObject().itemStoreItemInfo.push_back(offer);
    Log::Info("-----get-----SetItemStoreItemInfo------info.index-{}-    newid-{}-   oldid {}", offer.index, offer.newId,
              offer.oldId);
}

void TramsportObject::RunOnBuyStoreItem(const std::string& standName, int playerID) {
    StoreItem::ReceivePurchase(standName, playerID);
}

// The host's own object carries the host player's purchases.
void TramsportObject::RunGetUpgradeOutfit(bool useToken) {
    if (const Ref<TailorNpc> tailor = Scenes::FindComponent<TailorNpc>())
        tailor->NetHandleUpgradeOutfit(useToken, this == BattleServerManager::Server().Get());
}

void TramsportObject::RunOnVaveVuradAzadevNpcLockLevelBuy(const std::string& nextLevel) {
    if (const Ref<VaveVuradAzadevNpc> seer = Scenes::FindComponent<VaveVuradAzadevNpc>())
        seer->OnNetLockLevel(nextLevel);
}

void TramsportObject::RunOnNetOutfitMerchantNpc(int playerID) {
    if (const Ref<OutfitMerchantNpc> merchant = Scenes::FindComponent<OutfitMerchantNpc>())
        merchant->OnNetOutfitMerchantNpc(playerID);
}
