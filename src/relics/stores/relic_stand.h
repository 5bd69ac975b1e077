#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "net/records.h"
#include "relics/stores/store_item.h"

class Fields;
class Light;
class Player;
class Template;

// The stand that offers one relic. Two flags make four kinds of it:
//                     gold                   platinum, in the hub
//   plain             a relic for this run   a locked relic, unlocked for good
//   `cursedOnly`      one curse to a floor   one run modifier to a visit
class ItemStoreItem : public StoreItem {
public:
    using SpawnEventHandler = Event<ItemStoreItem*>;

    static constexpr int CursedPlatCost = 25;
    static constexpr float CombinedItemChance = 0.03f;

    static const ::Template* Template();
    // At every scene load.
    static void ResetSpawnedItems();
    static void SpawnMimicNpc();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    bool Buy(Player* player) override;
    void OnChangeItemID(std::string_view itemID) override;
    bool HasOffer() const override;

    const std::string& ItemID() const { return itemID; }
    // The host tells the guest, where it does nothing.
    void SetItemID(std::string_view value);
    // Sets the stand up for its offer, or removes it if it has none.
    void Refresh();
    void WriteTexts() override;
    // Now and then, a missing part of a set that a player has begun; otherwise "".
    std::string GetCombinedID(bool findCursed) const;
    // A stand of the same kind takes its place, and draws an offer of its own.
    Ref<ItemStoreItem> Restock();
    void AnnounceSpawnEvent() { spawnEventHandlers(this); }

    bool cursedOnly = false;
    bool disableMarkerOffset = false;
    int currentIndex = 0;  // Names it on both devices; 0 while it has no number.
    StoreItemInfo storeItemInfo;

    static inline SpawnEventHandler spawnEventHandlers;
    static inline std::string lastUsedCursedHubItemID;  // The hub offers it again.
    // Of this floor.
    static inline std::vector<std::string> currentItemIDs;
    static inline std::vector<Ref<ItemStoreItem>> currentItems, cursedItems;
    static inline bool mimicNpcSpawned = false, audioPlayed = false;
    static inline bool firstBossRushCurseOffered = false;  // The boss rush's first curse has been offered.

private:
    void SetNetIndex();
    void SocketSend();
    void SocketRec();
    std::string ChooseOffer() const;
    std::string ChooseCurse() const;
    static std::string ChooseRunModifier();
    void EnableCursedLight();
    void SetPrice();

    bool SellForGold(Player& player);
    bool SellRunModifier(Player& player);
    bool SellUnlock();
    void HandOver(Player& player) const;
    void CurseBuyEvent(bool inRun);

    std::string itemID;
    Ref<Light> lightAux;
};
