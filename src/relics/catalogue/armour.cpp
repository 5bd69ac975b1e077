// Relics that raise their owner's armour.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "player/player.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/relic_registry.h"
#include "relics/wallet.h"

// Turns relics into armour by handing stat modifiers to the owner's health, some of fixed size and
// some sized from a count of relics or coins. The counting relics rewrite their modifier's value
// in place and then apply it again, driven by inventory or wallet events that they subscribe to
// when switched on and drop when switched off. Gold is counted after a short wait, while the other
// counts are taken at once. Each class is registered right after its definition.
class ArmorUp : public Item {
public:
    static constexpr std::string_view staticID = "ArmorUp";

    ArmorUp() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        if (parentEntity && parentEntity->health) parentEntity->health->armorStat.Modify(armorMod, status);
    }

    NumVarStatMod armorMod = Additive(0.05f);
};

REGISTER_RELIC(ArmorUp);

// Supplies just the stat, as a pointer to a member of Health, and the amount of 0.2; the base
// class decides when it applies.
class ArmorUpAtLowHealth : public StatAtLowHealth {
public:
    static constexpr std::string_view staticID = "ArmorUpAtLowHealth";

    ArmorUpAtLowHealth() : StatAtLowHealth(staticID, &Health::armorStat, 0.2f) {}
};

REGISTER_RELIC(ArmorUpAtLowHealth);

// Armour and health both grow with the number of cursed relics held: three give 0.03 armour and 45
// health.
class ArmorHPUpWithCursedRelics : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "ArmorHPUpWithCursedRelics";

    ArmorHPUpWithCursedRelics() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override {
        return Format("{} | + {}", PercentToStr(armorMod, "+"), Math::ToInt(healthMod->modValue));
    }

private:
    static constexpr float armorIncrease = 0.01f, healthIncrease = 15;

    // Needs an owner with an inventory and health, since Apply uses them unchecked; OnChange tests
    // for the owner first because it runs from an event.
    void SetModStatus(bool status) override {
        Apply(status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &ArmorHPUpWithCursedRelics::OnChange);
    }
    void OnChange() {
        if (parentEntity) Apply(true);
    }
    void Apply(bool status) {
        const auto cursedCount = static_cast<float>(parentEntity->inventory->CursedCount());
        // The values must be set before the Modify calls below, so that the stats are handed the
        // current count. With no cursed relics both are 0.
        armorMod->modValue = armorIncrease * cursedCount;
        healthMod->modValue = healthIncrease * cursedCount;
        parentEntity->health->armorStat.Modify(armorMod, status);
        parentEntity->health->healthStat.Modify(healthMod, status);
    }

    NumVarStatMod armorMod = Additive(0), healthMod = Additive(0);
};

REGISTER_RELIC(ArmorHPUpWithCursedRelics);

class ArmorUpWithInventoryCount : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "ArmorUpWithInventoryCount";

    ArmorUpWithInventoryCount() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }

private:
    static constexpr float armorPerRelic = 0.01f;

    void SetModStatus(bool status) override {
        Apply(status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &ArmorUpWithInventoryCount::OnChange);
    }
    void OnChange() {
        if (parentEntity) Apply(true);
    }
    void Apply(bool status) {
        // The count comes from RelicsHeldCount, so twelve counted relics give 0.12; no cap is set
        // here.
        armorMod->modValue = armorPerRelic * static_cast<float>(RelicsHeldCount(*parentEntity->inventory));
        parentEntity->health->armorStat.Modify(armorMod, status);
    }

    NumVarStatMod armorMod = Additive(0);
};

REGISTER_RELIC(ArmorUpWithInventoryCount);

class ArmorUpWithGold : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "ArmorUpWithGold";

    ArmorUpWithGold() : HeadgearItem(staticID, "Headgear/GildedHelm") {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }
    void Activate() override {
        // Leaves before the helm and the wallet handlers are set up when the group's item already
        // exists.
        if (GroupItemCreated(parentGroupID)) return;
        HeadgearItem::Activate();
        SetModStatus(true);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetModStatus(false);
    }

private:
    // The cap is reached at 500 gold, as 500 * 0.0004 = 0.2; 250 gold gives 0.1.
    static constexpr float armorPerGold = 0.0004f, armorMax = 0.2f;
    static constexpr float countDelay = 1;  // Coins come in showers, which are counted once.

    void SetModStatus(bool status) {
        Player::goldWallet->depositEventHandlers.Set(status, this, &ArmorUpWithGold::OnGoldChange);
        Player::goldWallet->withdrawEventHandlers.Set(status, this, &ArmorUpWithGold::OnGoldChange);
        // Switching on goes through the delayed count, so the armour follows about a second later,
        // while switching off removes it at once.
        status ? OnGoldChange() : parentEntity->health->armorStat.RemoveMod(armorMod);
    }
    void OnGoldChange() {
        // A set handle keeps further coin events from starting a second count, and nothing starts
        // while the owner's object is inactive.
        if (!recount && parentEntity && parentEntity->Object().IsActive()) recount = StartRoutine(Recount());
    }
    Routine Recount() {
        co_await Seconds(countDelay);
        // The balance is read after the wait, so coins that arrive during it are included.
        armorMod->modValue = std::min(armorMax, armorPerGold * static_cast<float>(Player::goldWallet->balance));
        if (parentEntity) parentEntity->health->armorStat.AddMod(armorMod);
    }

    NumVarStatMod armorMod = Additive(0);
    RoutineHandle recount;
};

REGISTER_RELIC(ArmorUpWithGold);

// Platinum also heals as it comes in.
class ArmorUpWithPlatCount : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ArmorUpWithPlatCount";

    ArmorUpWithPlatCount() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }

private:
    // The base is granted even at a balance of 0; a balance of 100 gives 0.0201 + 0.01 = 0.0301.
    // Unlike the gold relic, this one has no cap.
    static constexpr float armorIncBase = 0.0201f, armorIncPerPlat = 0.0001f;

    void SetModStatus(bool status) override {
        Player::platWallet->preDepositEventHandlers.Set(status, this, &ArmorUpWithPlatCount::OnPreDeposit);
        Player::platWallet->withdrawEventHandlers.Set(status, this, &ArmorUpWithPlatCount::Recount);
        status ? Recount() : parentPlayer->health->armorStat.RemoveMod(armorMod);
    }
    void Recount() {
        armorMod->modValue = armorIncBase + armorIncPerPlat * static_cast<float>(Player::platWallet->balance);
        if (parentPlayer) parentPlayer->health->armorStat.AddMod(armorMod);
    }
    void OnPreDeposit(int& amount) {
        Recount();
        // Heals one point per platinum deposited, skipping amounts below 1 and owners who are not
        // alive and well. The amount is passed by reference but only read here.
        if (amount >= 1 && IsAliveAndWell(parentEntity)) HealWithEffect(*parentEntity, amount);
    }

    NumVarStatMod armorMod = Additive(0);
};

REGISTER_RELIC(ArmorUpWithPlatCount);
