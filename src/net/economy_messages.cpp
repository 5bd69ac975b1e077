// The messages that keep pickups, wallets, stores and loadouts in step. Each arrives on both devices, the sender's too.

#include "allies/npc/services/outfit_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "core/combat/health.h"
#include "engine/engine.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "net/player_sync.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/pickups/item_spawner.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "ui/gear/inventory_menu.h"

NET_SENDS(TransportObject, OnBuyStoreItem, (const std::string& standName, int playerID, uint32_t drawSeed));
NET_SENDS(TransportObject, OnItemStoreItemInfo, (const std::string& json));

namespace {

// More than any player's health, so the restore fills it.
constexpr int fullHeal = 9999;

}  // namespace

Player* TransportObject::SendingPartner() const {
    return IsPartner() ? GameController::ActivePlayer(PlayerIndex()) : nullptr;
}

NET_RELAY(TransportObject, SetSpawnItemInfo, SpawnItemInfo, (const std::string& json), NetOfFloor) {
    const Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    if (spawner && BattleServerManager::IsClient()) spawner->SpawnItem(ItemSpawner::ItemInfo::FromJson(json));
}

NET_RELAY(TransportObject, SetPickupItem, OnPickupItem, (const PoolInfo& pickup), NetOfFloor | NetOnce) {
    if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) spawner->ReceivePickup(pickup);
}

NET_RELAY(TransportObject, SetPlayerDrop, OnPlayerDrop, (const std::string& itemID)) {
    Player* player = GameController::ActivePlayer(self.PlayerIndex());
    if (!player) return;
    player->inventory->DropItem(itemID);
    if (const Ref<InventoryMenu> menu = InventoryMenu::OpenFor(*player)) menu->LoadMenu(player);
}

NET_RELAY(TransportObject, SetChangeSkill, GetChangeSkill, (const std::string& json, int playerID)) {
    Player* player = self.SendingPartner();
    if (!player || playerID != self.PlayerIndex()) return;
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

NET_RELAY(TransportObject, SetChangeItem, GetChangeItem, (const std::string& itemID)) {
    Player* player = self.SendingPartner();
    if (!player) return;
    // What the relic chest does for a player of this device.
    player->inventory->RemoveItem(player->designatedItemID);
    player->GiveDesignatedItem(itemID);
    GameDataManager::Save(true, true);
    player->health->RestoreHealth(fullHeal, false, false, true);
}

NET_RELAY(TransportObject, SetChangeWardrobe, GetChangeWardrobe, (const std::string& outfitID)) {
    Player* player = self.SendingPartner();
    if (!player) return;
    player->EquipOutfit(outfitID);
    GameDataManager::Save(true, true);
}

// Only the host's withdrawals count, and what a guest puts into the party's purse is a request that the host checks.
NET_RELAY(TransportObject, SetWalletCost, GetWalletCost, (const std::string& json)) {
    if (!self.IsPartner()) return;
    if (BattleServerManager::IsHost()) throw WireError("only the host's withdrawals count");
    WalletData::FromJson(json).Apply();
}

NET_RELAY(TransportObject, SetWalletDis, GetWalletDis, (const std::string& json)) {
    if (!self.IsPartner()) return;
    const WalletData deposit = WalletData::FromJson(json);
    if (BattleServerManager::IsHost() && !deposit.IsFairDeposit())
        throw WireError("it is no deposit that a guest makes");
    deposit.Apply();
}

NET_RELAY(TransportObject, SetSkillItemStoreItemInfo, OnSkillItemStoreItemInfo,
          (int standIndex, const std::string& skillID), NetOfFloor) {
    if (BattleServerManager::IsClient())
        TransportObject::HostObject().skillStoreItemInfo.push_back(
            {standIndex, "", skillID, false, TransportObject::ScenesAnnounced()});
}

NET_COMMAND(TransportObject, SetItemStoreItemInfo, (const StoreItemInfo& offer), NetOfFloor) {
    Net::OnItemStoreItemInfo(&self, offer.ToJson());
}

NET_REMOTE_CALL(TransportObject, OnItemStoreItemInfo, (const std::string& json), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    StoreItemInfo offer = StoreItemInfo::FromJson(json);
    offer.scene = TransportObject::ScenesAnnounced();
    TransportObject::HostObject().itemStoreItemInfo.push_back(offer);
}

// The host draws the seed of what the purchase rolls, so that both devices roll it alike (StoreItem::PurchaseDraws).
NET_COMMAND(TransportObject, SetBuyStoreItem, (const std::string& standName, int playerID), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    Net::OnBuyStoreItem(&self, standName, playerID, OwnDraws().Next());
}

NET_REMOTE_CALL(TransportObject, OnBuyStoreItem, (const std::string& standName, int playerID, uint32_t drawSeed),
                NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    StoreItem::ReceivePurchase(standName, playerID, drawSeed);
}

// The host's own object carries the host player's purchases.
NET_RELAY(TransportObject, SetUpgradeOutfit, GetUpgradeOutfit, (bool useToken)) {
    if (const Ref<TailorNpc> tailor = Scenes::FindComponent<TailorNpc>())
        tailor->NetHandleUpgradeOutfit(useToken, &self == BattleServerManager::Server().Get());
}

NET_RELAY(TransportObject, ElementSeerNpcLockLevelBuy, OnElementSeerNpcLockLevelBuy, (const std::string& nextLevel)) {
    if (const Ref<ElementSeerNpc> seer = Scenes::FindComponent<ElementSeerNpc>()) seer->OnNetLockLevel(nextLevel);
}

NET_RELAY(TransportObject, OutfitMerchantNpcBuy, OnNetOutfitMerchantNpc, (int playerID)) {
    self.RequireSendersPlayer(playerID);
    if (const Ref<OutfitMerchantNpc> merchant = Scenes::FindComponent<OutfitMerchantNpc>())
        merchant->OnNetOutfitMerchantNpc(playerID);
}
