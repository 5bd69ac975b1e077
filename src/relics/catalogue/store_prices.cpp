// Relics of the stores: cheaper or dearer stands, a purchase that may be free, a stand that is restocked once bought,
// and a shortfall of gold paid in health or in platinum. They hook the stands' shared events, so they reach the stands
// present and those still to come.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/flow/next_level_loader.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/relic_registry.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"

namespace {

// Puts a modifier on the price of a stand sold for gold, or takes it off.
void ModifyPrice(StoreItem* stand, const NumVarStatMod& mod, bool status) {
    if (!stand || stand->usePlatinumCost) return;
    stand->costStat.Modify(mod, status);
    stand->UpdatePrice();
}

template <class Stand>
void ModifyPrices(const std::vector<Ref<Stand>>& stands, const NumVarStatMod& mod, bool status) {
    for (const Ref<Stand>& stand : stands) ModifyPrice(stand, mod, status);
}

}  // namespace

// A fifth off every stand of one kind, those on the floor and those yet to come.
template <class Stand>
class StandDiscount : public SwitchedItem {
public:
    StandDiscount(std::string_view id, const std::vector<Ref<Stand>>& stands) : SwitchedItem(id), stands(stands) {}
    std::string ExtraInfo() override { return PercentToStr(discountMod, "-"); }

private:
    bool SuitsOwner() override { return true; }
    void SetModStatus(bool status) override {
        Stand::spawnEventHandlers.Set(status, this, &StandDiscount::OnSpawn);
        if (status || !PartnerHolds(*this)) ModifyPrices(stands, discountMod, status);
    }
    void OnSpawn(Stand* stand) { ModifyPrice(stand, discountMod, true); }

    const std::vector<Ref<Stand>>& stands;
    NumVarStatMod discountMod = Multiplicative(-0.2f);
};

// Arcana stands sell for a fifth less.
class SpellDiscount : public StandDiscount<SkillStoreItem> {
public:
    static constexpr std::string_view staticID = "SpellDiscount";

    SpellDiscount() : StandDiscount(staticID, SkillStoreItem::currentSkills) {}
};

REGISTER_RELIC(SpellDiscount);

// Relic stands sell for a fifth less.
class RelicDiscount : public StandDiscount<ItemStoreItem> {
public:
    static constexpr std::string_view staticID = "RelicDiscount";

    RelicDiscount() : StandDiscount(staticID, ItemStoreItem::currentItems) {}
};

REGISTER_RELIC(RelicDiscount);

// On the floors, a purchase may be free, with a toot and confetti. On two devices both roll it from the host's draws
// for that purchase.
class FreePurchaseChance : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "FreePurchaseChance";
    static constexpr float activateChance = 0.25f;

    FreePurchaseChance() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(activateChance); }

private:
    bool SuitsOwner() override { return true; }
    void SetModStatus(bool status) override {
        StoreItem::globalPreBuyEventHandlers.Set(status, this, &FreePurchaseChance::OnPreBuy);
    }
    void OnPreBuy(Player* buyer, StoreItem*, int& finalCost) {
        if (!NextLevelLoader::InTierScene() || finalCost <= 0 || StoreItem::PurchaseDraws().Value() >= activateChance)
            return;
        finalCost = 0;
        if (!buyer) return;
        if (buyer->emoteEmitter)
            buyer->emoteEmitter->Emit(EmoteType::Alert, {.position = buyer->Position() + Vec2(0, 2.5f),
                                                         .overrides = EmoteEmitter::OverOwner()});
        if (const auto confetti = PoolManager::GetPoolItem<ConfettiEffect>())
            confetti->EmitSingle({75, buyer->AttackOrigin()});
        Sounds::PlayAt("PopSnap", buyer->Position());
        Sounds::PlayAt("PartyHorn", buyer->Position());
    }
};

REGISTER_RELIC(FreePurchaseChance);

// A relic or arcana stand that is bought is replaced by a new one with an offer of its own.
class StoreRestock : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "StoreRestock";

    StoreRestock() : SwitchedItem(staticID) {}

private:
    bool SuitsOwner() override { return true; }
    void SetModStatus(bool status) override {
        StoreItem::globalBuyEventHandlers.Set(status, this, &StoreRestock::OnBuy);
    }
    void OnBuy(Player*, StoreItem* stand) {
        // Held by both, it restocks a stand once: the partner's copy would stand a second one in its place.
        if (!stand || !ActsForEveryHolder(*this)) return;
        currentStoreItem = nullptr;
        const bool freeWithoutMarker = stand->disablePriceMarker && stand->Cost() == 0;
        if (auto* relics = dynamic_cast<ItemStoreItem*>(stand)) {
            if (relics->cursedOnly || stand->usePlatinumCost || freeWithoutMarker) return;
            currentStoreItem = relics->Restock();
        } else if (auto* arcana = dynamic_cast<SkillStoreItem*>(stand)) {
            if (stand->usePlatinumCost || freeWithoutMarker) return;
            currentStoreItem = arcana->Restock();
        }
        if (!currentStoreItem) return;
        currentStoreItem->disablePriceMarker = stand->disablePriceMarker;
        currentStoreItem->priceMarkerYOffset = stand->priceMarkerYOffset;
    }

    Ref<StoreItem> currentStoreItem;
};

REGISTER_RELIC(StoreRestock);

// The base of the relics that pay their owner's shortfall of gold some other way: the stand is let go for nothing, and
// its price is back once it is bought.
class ShortfallItem : public PlayerItem {
public:
    using PlayerItem::PlayerItem;

protected:
    // Pays what the gold does not cover, and says whether it could.
    virtual bool PayShortfall(int shortfall) = 0;

private:
    void SetModStatus(bool status) override {
        StoreItem::globalBuyEventHandlers.Set(status, this, &ShortfallItem::OnBuy);
        StoreItem::globalBalanceCheckEventHandlers.Set(status, this, &ShortfallItem::OnBalanceCheck);
    }
    void OnBalanceCheck(Player* buyer, StoreItem* stand) {
        if (!stand || buyer != parentPlayer || stand == boughtItem || !Player::goldWallet) return;
        Wallet& gold = *Player::goldWallet;
        if (gold.balance >= stand->Cost() || !Admits(*buyer)) return;
        const int shortfall = stand->Cost() - gold.balance;
        if (!CanPay(shortfall)) return;
        gold.WithdrawIfAny(gold.balance);
        stand->costStat.AddMod(costMod);
        boughtItem = stand;
        PayShortfall(shortfall);
    }
    void OnBuy(Player* buyer, StoreItem* stand) {
        if (buyer != parentPlayer || !stand || stand != boughtItem) return;
        stand->costStat.RemoveMod(costMod);
        boughtItem = nullptr;
    }

protected:
    virtual bool Admits(const Player&) const { return true; }
    virtual bool CanPay(int) const { return true; }

    NumVarStatMod costMod{ID, 0, varStatDefaultPriority, VarStatModType::Override};
    Ref<StoreItem> boughtItem;
};

// What the gold does not cover is paid in health.
class BuyWithHP : public ShortfallItem {
public:
    static constexpr std::string_view staticID = "BuyWithHP";

    BuyWithHP() : ShortfallItem(staticID) {}

private:
    bool PayShortfall(int shortfall) override {
        goldDiff = shortfall;
        HurtByRelic(*this, *parentPlayer, goldDiff);
        return true;
    }

    int goldDiff = 0;
};

REGISTER_RELIC(BuyWithHP);

// A curse: what the gold does not cover is paid in platinum, one for one.
class BuyWithPlat : public ShortfallItem {
public:
    static constexpr std::string_view staticID = "BuyWithPlat";
    static constexpr int maxCursedCount = 11;

    BuyWithPlat() : ShortfallItem(staticID) {}

private:
    bool Admits(const Player& buyer) const override { return buyer.inventory->CursedCount() <= maxCursedCount; }
    bool CanPay(int shortfall) const override { return Player::platWallet && Player::platWallet->balance >= shortfall; }
    bool PayShortfall(int shortfall) override {
        costDiff = shortfall;
        Player::platWallet->Withdraw(costDiff);
        PlayEffect("CursedAuraBurstEffect", {.position = parentPlayer->Position()});
        Sounds::PlayAt("Gem", parentPlayer->Position());
        return true;
    }

    int costDiff = 0;
};

REGISTER_RELIC(BuyWithPlat);

// The base of the two curses that raise every stand's price by half for a gift of their own.
class StorePriceUpItem : public SwitchedItem {
public:
    using SwitchedItem::SwitchedItem;

protected:
    virtual void SetGift(bool status) = 0;

private:
    void SetModStatus(bool status) override {
        SetGift(status);
        SkillStoreItem::spawnEventHandlers.Set(status, this, &StorePriceUpItem::OnArcanaSpawn);
        ItemStoreItem::spawnEventHandlers.Set(status, this, &StorePriceUpItem::OnRelicSpawn);
        if (!status && PartnerHolds(*this)) return;
        ModifyPrices(SkillStoreItem::currentSkills, costMod, status);
        ModifyPrices(ItemStoreItem::currentItems, costMod, status);
    }
    void OnArcanaSpawn(SkillStoreItem* stand) { ModifyPrice(stand, costMod, true); }
    void OnRelicSpawn(ItemStoreItem* stand) { ModifyPrice(stand, costMod, true); }

    NumVarStatMod costMod = Multiplicative(0.5f);
};

// A curse: more armour, dearer stands.
class ArmorUpStorePriceUp : public StorePriceUpItem {
public:
    static constexpr std::string_view staticID = "ArmorUpStorePriceUp";

    ArmorUpStorePriceUp() : StorePriceUpItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }

private:
    void SetGift(bool status) override { parentEntity->health->armorStat.Modify(armorMod, status); }

    NumVarStatMod armorMod = Additive(0.16f);
};

REGISTER_RELIC(ArmorUpStorePriceUp);

// A curse: more damage, dearer stands.
class DamageUpStorePriceUp : public StorePriceUpItem {
public:
    static constexpr std::string_view staticID = "DamageUpStorePriceUp";

    DamageUpStorePriceUp() : StorePriceUpItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetGift(bool status) override { ModifySkillStat(damageMod, StatData::damageStr, status); }

    NumVarStatMod damageMod = Multiplicative(0.2f);
};

REGISTER_RELIC(DamageUpStorePriceUp);
