/*
 * Runs the stand that offers one relic, where cursedOnly and usePlatinumCost together decide how
 * it is chosen, priced and sold. Unless the device is a guest, Start draws an id and passes it
 * through SetItemID, which a host also sends on, to Refresh, which sets the stand up or closes it.
 * A guest waits with a placeholder until SocketRec finds the host's offer and calls Refresh. The
 * static lists keep the stands from repeating certain offers and let the sale of one curse close
 * the other curse stands.
 */
#include "relics/stores/relic_stand.h"

#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_message.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "fx/sprites/sorting.h"
#include "fx/status/auras.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/bases/item_recipe.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"
#include "relics/stores/price_marker.h"
#include "relics/stores/store_item.h"
#include "rooms/hub/hub_event_handler.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/unlock_notifier.h"

NET_SENDS(TransportObject, SetItemStoreItemInfo, (const StoreItemInfo& offer));

REGISTER_COMPONENT(ItemStoreItem);

namespace {

// What stands in for an offer: on a guest until the host's has arrived, and when nothing is left to offer.
constexpr std::string_view awaitedOffer = "ReadySetItem", noOffer = "Destory";
constexpr std::string_view firstBossRushCurse = "DoubleTrouble", restockRelic = "StoreRestock";

bool HubCurseIsBought() { return HubEventHandler::cursePurchased; }

}  // namespace

const Template* ItemStoreItem::Template() { return ::Template::Find("Items/ItemStoreItem"); }

// lastUsedCursedHubItemID is left alone here, so a curse bought for platinum is still known after
// a scene load, until ChooseRunModifier takes it.
void ItemStoreItem::ResetSpawnedItems() {
    currentItemIDs.clear();
    currentItems.clear();
    cursedItems.clear();
    mimicNpcSpawned = audioPlayed = firstBossRushCurseOffered = false;
}

void ItemStoreItem::SpawnMimicNpc() { BringInCharacter("Npcs/MimicNpc", {-14, 8}, 4); }

void ItemStoreItem::Bind(Fields& f) {
    StoreItem::Bind(f);
    f("cursedOnly", cursedOnly)("disableMarkerOffset", disableMarkerOffset)("lightAux", lightAux);
}

void ItemStoreItem::Awake() {
    StoreItem::Awake();
    storeItemInfo.oldId = "Init";
    overheadPromptHeight = 1;
}

void ItemStoreItem::Start() {
    // Numbered before the offer is drawn, since SetPrice hands the number to RollSale and
    // SocketSend puts it in the record.
    SetNetIndex();
    StoreItem::Start();
    if (const auto sorter = Get<SortGenericLayer>(), shadow = Find<SortGenericLayer>("ItemShadow"); sorter && shadow)
        shadow->yValueOffset = sorter->yValueOffset;
    // Once a curse has been bought for platinum, such a stand closes before it draws anything or
    // joins cursedItems.
    if (cursedOnly && usePlatinumCost && HubCurseIsBought()) return Close();

    if (cursedOnly) {
        PoolManager::GetPoolItem<CursedAura>()->Play(&Object(), {0, -0.25f});
        EnableCursedLight();
        cursedItems.emplace_back(this);
    }
    if (!usePlatinumCost && !disableMarkerOffset) priceMarker->OffsetSortValue(priceMarkerYOffset);

    if (BattleServerManager::IsClient()) {
        itemID = awaitedOffer;
    } else {
        const StreamInPlace stock(Purpose::Loot, OwnDraws());
        OnChangeItemID(ChooseOffer());
    }
}

void ItemStoreItem::Update() {
    SocketRec();
    StoreItem::Update();
}

void ItemStoreItem::EnableCursedLight() {
    if (!lightAux) return;
    lightAux->SetEnabled(true);
    lightAux->color = {0.36078432f, 0, 0, 1};
    lightAux->intensity = 4;
    lightAux->range = 3;
}

// -- The offer

std::string ItemStoreItem::ChooseOffer() const {
    if (cursedOnly) return usePlatinumCost ? ChooseRunModifier() : ChooseCurse();
    if (usePlatinumCost) {
        const std::string locked = LootManager::GetLockedItemID();
        // An empty string means no offer, and Refresh then closes the stand. So a platinum stand
        // closes rather than repeat a relic that another stand has shown.
        return Contains(currentItemIDs, locked) ? "" : locked;
    }
    const std::string part = GetCombinedID(false);
    return part.empty() ? LootManager::GetAvailableItemID(-1) : part;
}

std::string ItemStoreItem::ChooseRunModifier() {
    if (lastUsedCursedHubItemID.empty()) return LootManager::GetAvailableItemID(1, true);
    // The last curse bought is offered again without a draw. It leaves the list so that a later
    // draw does not bring it up on another stand.
    LootManager::RemoveIDFromAvailableList(lastUsedCursedHubItemID);
    // The exchange forgets the curse as it returns it, so one stand gets it and those after it
    // draw their own.
    return std::exchange(lastUsedCursedHubItemID, {});
}

std::string ItemStoreItem::ChooseCurse() const {
    const bool beginsBossRush = Level::isBossRushMode && RunCounters::tierCount == 0 && RunCounters::stageCount == 1;
    // The exchange is tested last, so the one chance is not spent when the mode, the stage or the
    // registry rules the relic out.
    if (beginsBossRush && RelicRegistry::IsBuilt(firstBossRushCurse) &&
        !std::exchange(firstBossRushCurseOffered, true)) {
        LootManager::RemoveIDFromAvailableList(firstBossRushCurse);
        return std::string(firstBossRushCurse);
    }
    const std::string part = GetCombinedID(true);
    return part.empty() ? LootManager::GetAvailableItemID(1) : part;
}

std::string ItemStoreItem::GetCombinedID(bool findCursed) const {
    if (Random::Of(Purpose::Loot).Value() > CombinedItemChance) return {};
    // Takes the first part that fits, going through the players and then their relics in order;
    // there is no draw among several.
    for (Player* player : Roster::LivePlayers()) {
        for (const auto& [id, relic] : player->inventory->itemDict) {
            const std::string part = ItemRecipe::GetMissingRecipeItem(id, findCursed);
            if (!RelicRegistry::IsBuilt(part) || Contains(currentItemIDs, part)) continue;
            // A curse stand accepts only cursed parts and a plain stand only the others, whatever
            // the recipe lookup returned.
            if (Item::IsCursedItem(part) != findCursed) continue;
            LootManager::RemoveIDFromAvailableList(part);
            return part;
        }
    }
    return {};
}

void ItemStoreItem::SetItemID(std::string_view value) {
    // A guest's id is written only by Start and SocketRec, so the call that Refresh makes has no
    // effect there.
    if (BattleServerManager::IsClient()) return;
    itemID = value;
    // An empty id is not sent. Refresh replaces it with noOffer and calls again, and that is what
    // tells the guest that there is nothing to wait for.
    if (!itemID.empty()) SocketSend();
}

void ItemStoreItem::OnChangeItemID(std::string_view itemID) {
    // The parameter hides the member of the same name. Refresh reads the member, so it has to be
    // set first.
    SetItemID(itemID);
    Refresh();
}

bool ItemStoreItem::HasOffer() const { return RelicRegistry::IsBuilt(itemID); }

void ItemStoreItem::Refresh() {
    // While the host's offer is awaited the stand must stay open, although the placeholder would
    // fail the test for a built relic below.
    if (itemID == awaitedOffer) return;
    if (itemID.empty()) SetItemID(noOffer);
    if (!RelicRegistry::IsBuilt(itemID)) return Close();

    itemSpriteRenderer->sprite = IconManager::GetItemIcon(itemID);
    WriteTexts();
    SetPrice();
    AddUnique(currentItems, this);
    // Added after this stand has chosen, so the checks in ChooseOffer and GetCombinedID see the
    // ids of the stands before it. A sale does not take the id out again.
    currentItemIDs.push_back(itemID);
    AnnounceSpawnEvent();
}

void ItemStoreItem::WriteTexts() {
    if (!RelicRegistry::IsBuilt(itemID)) return;
    itemText->SetText(TextManager::GetItemName(itemID));
    if (descText) descText->SetText(TextManager::GetItemDescription(itemID));
}

void ItemStoreItem::SetPrice() {
    const int platinum = cursedOnly ? CursedPlatCost : std::max(LootManager::GetPlatPrice(itemID, true), leastPlatCost);
    costStat.Initialize(static_cast<float>(usePlatinumCost ? platinum : LootManager::GetPrice(itemID)));
    // RollSale stands last in the condition, so platinum and curse stands never roll.
    isOnSale = !usePlatinumCost && !cursedOnly && RollSale(currentIndex);
    ShowSale();
    // A curse that costs nothing shows no price marker.
    if (cursedOnly && Cost() == 0) SetPriceMarkerStatus(false);
    ShowCost();
}

// -- Two devices. Both set up a scene's stands in the same order, and so give them the same numbers.

void ItemStoreItem::SetNetIndex() {
    const Ref<GameController> game = GameController::Instance();
    if (!game) return;
    // Curse stands and plain ones are counted apart, so each kind can have a number 1. The name
    // and the record therefore also say which kind it is.
    int& counter = cursedOnly ? game->cursedIndex : game->itemIndex;
    if (currentIndex != 0 || counter >= NumberedStandLimit()) return;
    currentIndex = ++counter;
    Object().SetName(Format("{}ItemStoreItem_{}", cursedOnly ? "Cursed" : "", currentIndex));
}

void ItemStoreItem::SocketSend() {
    const auto self = BattleServerManager::Self();
    if (!self || !BattleServerManager::IsHost()) return;
    // The record needs a number; this call changes nothing if Start has already given one.
    SetNetIndex();
    storeItemInfo = {currentIndex, storeItemInfo.oldId, itemID, cursedOnly};
    Net::SetItemStoreItemInfo(self, storeItemInfo);
}

void ItemStoreItem::SocketRec() {
    const auto host = BattleServerManager::Server();
    if (!host || !BattleServerManager::IsClient() || IsSold()) return;
    if (const auto offer = TakeOffer(host->itemStoreItemInfo, currentIndex, cursedOnly)) {
        // Written directly, because SetItemID does nothing on a guest.
        itemID = *offer;
        Refresh();
    }
}

// -- Selling

bool ItemStoreItem::Buy(Player* player) {
    // A guest's stand may still be waiting for its offer.
    if (IsSold() || !RelicRegistry::IsBuilt(itemID)) return false;
    // A gold sale takes the same path for a curse and a plain relic, while platinum has one path
    // for each. All three return false before anything is handed over, so a refused sale changes
    // nothing below.
    const bool bought = !usePlatinumCost ? SellForGold(*player) : cursedOnly ? SellRunModifier(*player) : SellUnlock();
    if (!bought) return false;

    storeItemInfo.oldId = itemID;
    if (!cursedOnly && !std::exchange(audioPlayed, true))
        Sounds::PlayAudio(Random::Looks().Value() < 0.5f ? "Artisan0" : "Artisan1");
    // An unlock stand is replaced after each sale, any other only if it sold restockRelic. The
    // successor copies fields of this stand, so it is made before DestroyObject.
    if ((usePlatinumCost && !cursedOnly) || itemID == restockRelic) Restock();
    PlayOwnerEmote();
    DestroyObject();
    return true;
}

bool ItemStoreItem::SellForGold(Player& player) {
    Inventory& inventory = *player.inventory;
    // Tested before any gold is taken. The limit is on the curses held, not on a full inventory;
    // HandOver lays a relic that does not fit on the floor.
    if (inventory.CursedCount() >= Inventory::MaxItemCount || inventory.ContainsItem(itemID)) {
        PlayDenyBuyEffects();
        return false;
    }
    if (!StoreItem::Buy(&player)) return false;
    HandOver(player);
    if (cursedOnly) {
        CurseBuyEvent(true);
    } else {
        RunData::reqItemStoreFound = true;
    }
    return true;
}

bool ItemStoreItem::SellRunModifier(Player& player) {
    // Unlike a gold sale, this one is refused when the inventory is full, again before any
    // payment.
    if (player.inventory->IsFull() || player.inventory->ContainsItem(itemID)) {
        PlayDenyBuyEffects();
        return false;
    }
    if (!BuyWithPlat()) return false;
    HandOver(player);
    CurseBuyEvent(false);
    return true;
}

// What has been paid for is never lost: if the inventory will not have it, it goes on the floor.
void ItemStoreItem::HandOver(Player& player) const {
    if (!player.inventory->AddItem(itemID, true)) LootManager::DropItem(Position(), 1, itemID);
}

bool ItemStoreItem::SellUnlock() {
    if (!BuyWithPlat()) return false;
    Item::IsUnlocked(itemID, true);
    if (GameScreens::unlockNotifier) GameScreens::unlockNotifier->Notify(itemID, UnlockNotifier::NoticeType::Relic);
    const ItemCategory category = LootManager::completeItemDict().at(itemID)->category;
    // The category's enum value picks the list, so newItems needs one list for each category.
    Player::newItems.at(static_cast<size_t>(category)).push_back(itemID);
    if (!std::exchange(mimicNpcSpawned, true)) SpawnMimicNpc();
    return true;
}

void ItemStoreItem::CurseBuyEvent(bool inRun) {
    Sounds::PlayAudio("CursedMerchant0");
    if (inRun) {
        RunData::miscCursedStoreFound = true;
    } else {
        HubEventHandler::cursePurchased = true;
        // Kept for ChooseRunModifier, which offers this curse again.
        lastUsedCursedHubItemID = itemID;
    }
    for (const Ref<ItemStoreItem>& stand : cursedItems) {
        // Buying one curse ends the offer of the rest. Stands that are gone are null here, and
        // this one is left for Buy to destroy.
        if (stand && stand != this) stand->Close();
    }
}

Ref<ItemStoreItem> ItemStoreItem::Restock() {
    const Ref<ItemStoreItem> next = MakeSuccessor(Template()).As<ItemStoreItem>();
    next->cursedOnly = cursedOnly;
    next->disableMarkerOffset = disableMarkerOffset;
    // SetNetIndex leaves a stand that has a number alone, so the successor keeps this one and does
    // not use up another from the counter.
    next->currentIndex = currentIndex;
    next->storeItemInfo.oldId = itemID;
    next->Object().SetName(Format("{}ItemStoreItem{}", cursedOnly ? "Cursed" : "", currentIndex));
    return next;
}
