// The messages that keep pickups, wallets, stores and loadouts in step. Each arrives on both devices, the sender's too.

#include "allies/npc/home/player_room_npcs.h"
#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/outfit_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "allies/npc/store_npc.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/globals.h"
#include "core/skills/stat_data.h"
#include "core/util/shared.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/scenes.h"
#include "game/build_messages.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/ghost.h"
#include "player/outfits/outfit.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "player/skills/skill_state.h"  // IWYU pragma: keep (read in a generic lambda)
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "ui/gear/inventory_menu.h"
#include "ui/room/relic_chest.h"
#include "ui/store/skill_store_purchase.h"

NET_SENDS(TransportObject, OnBuyStoreItem, (const std::string& standName, int playerID, uint32_t drawSeed));
NET_SENDS(TransportObject, OnItemStoreItemInfo, (const std::string& json));
NET_SENDS(TransportObject, OnPickupItem, (const PoolInfo& pickup));
NET_SENDS(TransportObject, GetChangeSkill, (const std::string& json, int playerID));
NET_SENDS(TransportObject, GetChangeItem, (const std::string& itemID));
NET_SENDS(TransportObject, GetChangeWardrobe, (const std::string& outfitID));
NET_SENDS(TransportObject, OnSkillLevel, (int playerID, const std::string& skillID, int level));
NET_SENDS(TransportObject, GetUpgradeOutfit, (bool useToken));
NET_SENDS(TransportObject, OnElementSeerNpcLockLevelBuy, (const std::string& nextLevel));
NET_SENDS(TransportObject, OnNetOutfitMerchantNpc, (int playerID));
NET_SENDS(TransportObject, OnPrescription,
          (int playerID, bool useToken, const std::string& fee, const std::string& relic));

namespace {

// More than any player's health, so the restore fills it.
constexpr int fullHeal = 9999;
bool Within(Vec2 a, Vec2 b, float reach) { return Distance(a, b) <= reach; }

// The arcana of that id that the player of that number holds, where there are both.
Ref<Player::SkillState> SkillOf(int playerID, const std::string& skillID) {
    const Player* player = Roster::ActivePlayer(playerID);
    return player ? player->GetSkill(skillID) : nullptr;
}

}  // namespace

Player* TransportObject::SendingPartner() const { return IsPartner() ? Roster::ActivePlayer(PlayerIndex()) : nullptr; }

NET_RELAY(TransportObject, SetSpawnItemInfo, SpawnItemInfo, (const std::string& json), NetOfFloor) {
    const Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    if (spawner && BattleServerManager::IsClient()) spawner->SpawnItem(ItemSpawner::ItemInfo::FromJson(json));
}

// A device reports what its own player takes; a mana orb, which any player takes by touch, and a soul, which goes to
// the ghost that touched it, it reports for either player, as it sees them. The host passes on only a pickup that is
// out on its floor within reach of the player, or of the ghost that gathers souls. Its money is its own to hand out.
// A pickup goes once because it is no longer out once taken; the same claim may come again, where the host refused it
// (its copy of the player had yet to reach the pickup) or the player could not take it (a relic that the inventory
// turned away).
NET_COMMAND(TransportObject, SetPickupItem, (const PoolInfo& pickup), NetOfFloor) {
    if (self.IsPartner()) {
        const Ref<ItemSpawner> spawner = ItemSpawner::Instance();
        const Ref<PickupItem> found = spawner ? spawner->PickupOut(pickup) : nullptr;
        const bool takenByEither =
            pickup.poolType == PickupPool::ManaPowerup || pickup.poolType == PickupPool::SoulPowerup;
        // Both devices report such a touch that both saw, and the later word finds it taken: it is let go.
        if (!found && takenByEither) return;
        if (!found || pickup.poolType == PickupPool::Gold || pickup.poolType == PickupPool::Platinum)
            throw WireError("it names no pickup that is out on the host's floor");
        if (!takenByEither && pickup.givePlayerID != self.PlayerIndex())
            throw WireError("it claims a pickup for the other device's player");
        const Player* taker = Roster::ActivePlayer(pickup.givePlayerID);
        const Entity* toucher = taker;
        if (pickup.poolType == PickupPool::SoulPowerup) {
            // Only a ghost gathers souls: one that comes once it has risen is late, and one for a player who has not
            // fallen is no touch of the host's.
            const Ref<Ghost>& ghost = Ghost::currentGhost;
            if (!taker || !ghost || ghost->parentPlayer.Get() != taker)
                throw WireError("it gives a soul to a player that has no ghost here");
            toucher = ghost.Get();
        }
        if (!toucher || !Within(toucher->Position(), found->Position(), reachOfACopy))
            throw WireError("the pickup lies out of the player's reach");
    }
    Net::OnPickupItem(&self, pickup);
}

NET_REMOTE_CALL(TransportObject, OnPickupItem, (const PoolInfo& pickup), NetOfFloor) {
    if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) spawner->ReceivePickup(pickup);
}

// The player whom a coin or gem of the host's homes in on: the guest's copy follows that one, and no other.
NET_REMOTE_CALL(TransportObject, SetPickupHoming, (int spawnId, int playerID), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    if (!Roster::ActivePlayer(playerID)) throw WireError("it names no player");
    const Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    if (const Ref<PickupItem> found = spawner ? spawner->HostsPickupOut(spawnId) : nullptr)
        found->hostsTaker = playerID;
}

NET_RELAY(TransportObject, SetPlayerDrop, OnPlayerDrop, (const std::string& itemID)) {
    Player* player = Roster::ActivePlayer(self.PlayerIndex());
    if (!player) return;
    player->inventory->DropItem(itemID);
    if (const Ref<InventoryMenu> menu = InventoryMenu::OpenFor(*player)) menu->LoadMenu(player);
}

// Between runs a player takes any arcana that the party has unlocked from the spell book or the loadouts, as a
// signature once that is unlocked too; on a floor, or in the duels, it only moves those that it holds between its
// slots and its reserve, in the equipment menu, or takes one that it owns at the arcana store's keeper. The host passes
// on no other arcana than those that its copy of the player holds, owns there or has unlocked.
NET_COMMAND(TransportObject, SetChangeSkill, (const std::string& json, int playerID)) {
    if (const Player* player = self.SendingPartner()) {
        const auto slots = BuildMessages::SkillChangeInfo::FromJson(json);
        const bool onAFloor = Globals::InGameScene() || Globals::IsPvPScene();
        const bool atStore = onAFloor && CharacterBy<StoreNPC>(*player);
        const Ref<Player::SkillState>& reserve = player->stockSkill;
        const auto unlocked = [&](const std::string& id, bool signature) {
            const Ref<Player::SkillState> skill = onAFloor || id.empty() ? nullptr : player->GetSkill(id);
            const GameData::StoredSkillData* stored =
                skill ? GameDataManager::gameData.skillDataDictionary.Find(id) : nullptr;
            if (!skill || !(skill->isUnlocked || (stored && stored->isUnlocked))) return false;
            return !signature ||
                   (skill->hasSignatureVariant && (skill->signatureUnlocked || (stored && stored->signatureUnlocked)));
        };
        for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
            if (slots.id[slot].empty()) continue;
            const auto namedBySlot = [&](const auto& skill) {
                return skill && skill->skillID == slots.id[slot] && skill->isSignature == slots.isSig[slot];
            };
            const Ref<Player::SkillState> owned = player->GetSkill(slots.id[slot]);
            const bool held = std::ranges::any_of(player->assignedSkills, namedBySlot) || namedBySlot(reserve) ||
                              (atStore && namedBySlot(owned) && owned->currentLevel > 0);
            if (!held && !unlocked(slots.id[slot], slots.isSig[slot]))
                throw WireError("it puts an arcana in a slot that the player does not hold");
        }
        if (!slots.reserve.empty() && !player->HasSkill(slots.reserve) && !unlocked(slots.reserve, false))
            throw WireError("it puts an arcana in reserve that the player does not hold");
    }
    Net::GetChangeSkill(&self, json, playerID);
}

NET_REMOTE_CALL(TransportObject, GetChangeSkill, (const std::string& json, int playerID)) {
    Player* player = self.SendingPartner();
    if (!player || playerID != self.PlayerIndex()) return;
    // A short list would empty the slots that it leaves out.
    const Data record = ParseNetRecord(json);
    const auto holdsAllSlots = [&](std::string_view member) {
        return record[member].IsList() && std::ssize(record[member].Items()) >= Player::maxSkillCount;
    };
    if (!holdsAllSlots("id") || !holdsAllSlots("isSig")) throw WireError("it does not fill every arcana slot");
    const auto slots = BuildMessages::SkillChangeInfo::FromJson(json);
    // The reserve first, as the equipment menus exchange it, so that what the slots' change wakes sees the whole build.
    player->stockSkill = slots.reserve.empty() ? nullptr : player->GetSkill(slots.reserve);
    for (int slot = 0; slot < Player::maxSkillCount; ++slot)
        player->AssignSkillSlot(slot, slots.id[slot], true, slots.isSig[slot]);
}

// The relic chest at home gives a player one relic that the party has unlocked for the one that it holds, and fills
// its health: the host passes that on only for a partner's player who stands at the chest, or at the loadouts, which
// give the relic of the loadout that it takes.
NET_COMMAND(TransportObject, SetChangeItem, (const std::string& itemID)) {
    if (const Player* player = self.SendingPartner()) {
        if (!CharacterBy<MimicNpc>(*player) && !CharacterBy<LoadoutNpc>(*player))
            throw WireError("the player does not stand at the relic chest or the loadouts");
        if (!RelicChestUI::Lists(itemID) || !Item::IsUnlocked(itemID, false))
            throw WireError("it asks the relic chest for a relic that it does not give");
        if (!player->inventory->ContainsItem(player->designatedItemID))
            throw WireError("the player has no relic of the chest's to give back");
    }
    Net::GetChangeItem(&self, itemID);
}

NET_REMOTE_CALL(TransportObject, GetChangeItem, (const std::string& itemID)) {
    Player* player = self.SendingPartner();
    if (!player) return;
    // What the relic chest does for a player of this device.
    player->inventory->RemoveItem(player->designatedItemID);
    player->GiveDesignatedItem(itemID);
    GameDataManager::Save(true, true);
    player->health->RestoreHealth(fullHeal, false, false, true);
}

// The wardrobe at home, or a loadout taken there, dresses a player in an outfit that the party has.
NET_COMMAND(TransportObject, SetChangeWardrobe, (const std::string& outfitID)) {
    if (const Player* player = self.SendingPartner()) {
        if (!CharacterBy<WardrobeNpc>(*player) && !CharacterBy<LoadoutNpc>(*player))
            throw WireError("the player does not stand at the wardrobe or the loadouts");
        if (!Outfit::OutfitIsAvailable(outfitID)) throw WireError("it asks for an outfit that the party does not have");
    }
    Net::GetChangeWardrobe(&self, outfitID);
}

NET_REMOTE_CALL(TransportObject, GetChangeWardrobe, (const std::string& outfitID)) {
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

// The host makes every deposit, for either player, and tells the guest: a coin, a relic's gold and a trader's change
// are all paid in on the host, so a guest's word of one would be one that the host did not see.
NET_RELAY(TransportObject, SetWalletDis, GetWalletDis, (const std::string& json)) {
    if (!self.IsPartner()) return;
    const WalletData deposit = WalletData::FromJson(json);
    if (BattleServerManager::IsHost()) throw WireError("only the host's deposits count");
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
    if (const Player* buyer = self.SendingPartner()) {
        if (!StoreItem::SellsTo(standName, *buyer, reachOfACopy))
            throw WireError("no stand of that name sells to the player there at a price that the party can pay");
    }
    Net::OnBuyStoreItem(&self, standName, playerID, OwnDraws().Next());
}

NET_REMOTE_CALL(TransportObject, OnBuyStoreItem, (const std::string& standName, int playerID, uint32_t drawSeed),
                NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    StoreItem::ReceivePurchase(standName, playerID, drawSeed);
}

// A level bought at the arcana store. The host's own player has paid already; a partner's, which bought it on a purse
// that only follows the host's, is paid for by the host if it stands at the store's keeper and the party still can.
// Either way both devices then hold the host's level of that arcana, so a guest's purchase that the host turned down
// goes back.
NET_COMMAND(TransportObject, SetSkillLevelBought, (int playerID, const std::string& skillID), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    const Ref<Player::SkillState> skill = SkillOf(playerID, skillID);
    if (!skill) throw WireError("the player has no such arcana");
    if (const Player* buyer = self.SendingPartner(); buyer && CharacterBy<StoreNPC>(*buyer))
        SkillStorePurchase::PayForNextLevel(*skill);
    Net::OnSkillLevel(&self, playerID, skillID, skill->currentLevel);
}

NET_REMOTE_CALL(TransportObject, OnSkillLevel, (int playerID, const std::string& skillID, int level), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    const Ref<Player::SkillState> skill = SkillOf(playerID, skillID);
    if (!skill || level < 0 || level > SkillStats::maxSkillLevel) throw WireError("no such arcana or level");
    skill->SetSkillLevel(level);
}

// A banker trades the party's gold for the player who talks with it: a partner's player must stand by one that has yet
// to trade, with the token for the bonus that it asks for.
NET_COMMAND(TransportObject, SetBankerTrade, (int playerID, bool givenBonus), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    Player* trader = self.SendingPartner();
    if (!trader) return;
    for (const Ref<BankerNpc>& banker : Scenes::FindComponents<BankerNpc>()) {
        if (!Within(banker->Position(), trader->Position(), reachOfACopy) || !banker->TradesWith(*trader, givenBonus))
            continue;
        banker->goldTraded = true;
        return banker->PayOut(trader, givenBonus);
    }
    throw WireError("no banker here trades with the player");
}

// The host's trade, for either player: the guest's banker has traded too, and its tallies count the platinum.
NET_REMOTE_CALL(TransportObject, OnBankerTrade, (int playerID, int platinum), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    const Player* trader = Roster::ActivePlayer(playerID);
    if (!trader || platinum < 0) throw WireError("it names no player or no platinum");
    BankerNpc::TakeHostsTrade(*trader, platinum);
}

// A prescription of the doctor's, for either device's player: the host serves only where its doctor by the player has
// yet to, and the fee is held; it draws the relic, and both devices serve the player.
NET_COMMAND(TransportObject, SetPrescription, (int playerID, bool useToken, const std::string& fee), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    const Player* patient = Roster::ActivePlayer(playerID);
    const Ref<DoctorNpc> doctor = patient ? CharacterBy<DoctorNpc>(*patient) : nullptr;
    // The host's own doctor took its player's word already.
    if (!doctor || (self.IsPartner() && !doctor->ServesTo(*patient, useToken, fee)))
        throw WireError("no doctor here serves the player");
    // Written here at once, as the host's own is: an ask that comes before this one's word has come back is too late.
    doctor->prescriptionWritten = true;
    Net::OnPrescription(&self, playerID, useToken, fee, doctor->RelicFor(*patient, OwnDraws()));
}

NET_REMOTE_CALL(TransportObject, OnPrescription,
                (int playerID, bool useToken, const std::string& fee, const std::string& relic), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    Player* patient = Roster::ActivePlayer(playerID);
    const Ref<DoctorNpc> doctor = patient ? CharacterBy<DoctorNpc>(*patient) : nullptr;
    if (!doctor) throw WireError("no doctor here serves the player");
    doctor->Prescribe(*patient, useToken, fee, relic);
}

// The tailor serves a partner's player only where the host sees it stand before her, not yet served, with the token or
// the party's gold that it pays with.
NET_COMMAND(TransportObject, SetUpgradeOutfit, (bool useToken)) {
    if (const Player* buyer = self.SendingPartner()) {
        const Ref<TailorNpc> tailor = Scenes::FindComponent<TailorNpc>();
        if (!tailor || !tailor->Serves(*buyer, useToken, reachOfACopy))
            throw WireError("no tailor here serves the player so");
    }
    Net::GetUpgradeOutfit(&self, useToken);
}

// The host's own object carries the host player's purchases.
NET_REMOTE_CALL(TransportObject, GetUpgradeOutfit, (bool useToken)) {
    if (const Ref<TailorNpc> tailor = Scenes::FindComponent<TailorNpc>())
        tailor->NetHandleUpgradeOutfit(useToken, &self == BattleServerManager::Server().Get());
}

// The element seer's purchase, from either device: the host takes the price and tells both.
NET_COMMAND(TransportObject, ElementSeerNpcLockLevelBuy, (const std::string& nextLevel)) {
    ElementSeerNpc::ChargeFor(nextLevel);
    Net::OnElementSeerNpcLockLevelBuy(&self, nextLevel);
}

NET_REMOTE_CALL(TransportObject, OnElementSeerNpcLockLevelBuy, (const std::string& nextLevel)) {
    if (const Ref<ElementSeerNpc> seer = Scenes::FindComponent<ElementSeerNpc>()) seer->OnNetLockLevel(nextLevel);
}

// The outfit merchant's cloak, from either device: the host takes the price from a player at the merchant and tells
// both.
NET_COMMAND(TransportObject, OutfitMerchantNpcBuy, (int playerID)) {
    self.RequireSendersPlayer(playerID);
    const Ref<OutfitMerchantNpc> merchant = Scenes::FindComponent<OutfitMerchantNpc>();
    const Player* buyer = Roster::ActivePlayer(playerID);
    if (!merchant || !buyer) throw WireError("no outfit merchant here lends a cloak");
    if (self.IsPartner() && !CharacterBy<OutfitMerchantNpc>(*buyer))
        throw WireError("the player does not stand at the outfit merchant");
    merchant->ChargeFor(*buyer);
    Net::OnNetOutfitMerchantNpc(&self, playerID);
}

NET_REMOTE_CALL(TransportObject, OnNetOutfitMerchantNpc, (int playerID)) {
    self.RequireSendersPlayer(playerID);
    if (const Ref<OutfitMerchantNpc> merchant = Scenes::FindComponent<OutfitMerchantNpc>())
        merchant->OnNetOutfitMerchantNpc(playerID);
}
