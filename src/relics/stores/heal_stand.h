#pragma once

#include "core/stats/var_stat.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "relics/stores/store_item.h"

class Fields;
class Player;
class Template;

// The stand that sells a potion, which heals every living player and revives the dead. Each one of a run is weaker.
class HealStoreItem : public StoreItem {
public:
    using SpawnEventHandler = Event<HealStoreItem*>;
    using BuyEventHandler = Event<HealStoreItem*>;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    bool Buy(Player* player) override;
    // The players share the cost.
    void HandleGoldEndStat(Player* givenPlayer = nullptr) override;
    void WriteTexts() override;

    int GetHealValue(const Player& givenPlayer) const;

    float healPercentage = 0.4f;
    bool disableMarkerOffset = false;
    bool allowRestock = true;  // A stand set up in a bought one's place is restocked no further.

    static inline int healBuyCount = 0;
    static inline SyncedNumVarStat healDecreaseStat{0.05f};
    static inline SpawnEventHandler spawnEventHandlers;
    static inline BuyEventHandler buyEventHandlers;
    static inline std::vector<Ref<HealStoreItem>> healItemList;

private:
    void Treat(Player& player) const;
};
