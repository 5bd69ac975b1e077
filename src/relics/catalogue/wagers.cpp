// Bets with the run's economy: chests and a treasure that pay out when they leave the inventory, a loan that grows
// until gold pickups have paid it, and curses that trade gold, health or relics for power.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/globals.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/orbs.h"
#include "relics/relic_registry.h"
#include "relics/wallet.h"

namespace {

// Shared by the chests and the treasure, so that a relic leaving a dead player's inventory pays
// nothing.
bool OwnerCanCollect(const Player* player) { return player && !player->IsDead(); }

}  // namespace

// Carried, it pays out when it leaves the inventory on a floor: more the further the run has gone.
class RandomChestItem : public Item {
public:
    using Item::Item;

    // The first tier of the first loop gives 1, the next 3 and the one after 5; a second loop
    // starts at 3 + 1 = 4. It reads the counters when called, so the info text shows what would
    // drop now, not what would have dropped at pickup.
    static int PayoutCount() { return std::clamp(3 * RunCounters::loopCount + 2 * RunCounters::tierCount + 1, 1, 5); }
    std::string ExtraInfo() override { return std::to_string(PayoutCount()); }
    void Activate() override { SetParentAsPlayer(); }
    // The payout hangs on removal, whatever caused it, so the scene and the owner are checked
    // first: outside a floor, or with a dead owner, the chest goes without a drop or a notice.
    void Deactivate() override {
        if (!Globals::InGameScene() || !SetParentAsPlayer() || !OwnerCanCollect(parentPlayer)) return;
        DropPayout(parentPlayer->Position(), PayoutCount());
        parentPlayer->inventory->ShowNotice(*this, false);
    }

protected:
    // Drops nothing by itself; each chest overrides it to choose the kind of loot, while the count
    // and the conditions stay with the base.
    virtual void DropPayout(Vec2, int) {}
};

class RandomRelicChest : public RandomChestItem {
public:
    static constexpr std::string_view staticID = "RandomRelicChest";

    RandomRelicChest() : RandomChestItem(staticID) {}

private:
    void DropPayout(Vec2 at, int count) override { LootManager::DropItem(at, count, {}, true, 0.1f); }
};

REGISTER_RELIC(RandomRelicChest);

class RandomArcanaChest : public RandomChestItem {
public:
    static constexpr std::string_view staticID = "RandomArcanaChest";

    RandomArcanaChest() : RandomChestItem(staticID) {}

private:
    void DropPayout(Vec2 at, int count) override { LootManager::DropSkill(at, count, {}, 0, 0, false, true); }
};

REGISTER_RELIC(RandomArcanaChest);

// Worth more for every floor it is carried; it breaks open when it leaves the inventory.
class PortableTreasure : public Item {
public:
    static constexpr std::string_view staticID = "PortableTreasure";

    PortableTreasure() : Item(staticID) {}
    std::string ExtraInfo() override { return std::to_string(Value()); }
    // Remembers where the run stood, since the worth is the distance travelled from here.
    // Activating again takes a new snapshot and the worth starts over at 0.
    void Activate() override {
        initialLoop = RunCounters::loopCount;
        initialTier = RunCounters::tierCount;
        initialStage = RunCounters::stageCount;
    }
    void Deactivate() override {
        if (!SetParentAsPlayer() || !OwnerCanCollect(parentPlayer)) return;
        const Vec2 at = parentPlayer->Position();
        parentPlayer->inventory->ShowNotice(*this, false);
        Sounds::PlayAt("CeramicBreak", at);
        // Checked only after the notice and the sound, so outside a floor the treasure is still
        // seen to break but leaves no loot.
        if (!Globals::InGameScene()) return;
        // A worth of 7 drops 350 gold, 35 platinum and 5 health. Health reaches its cap at a worth
        // of 5, platinum at 10 and gold at 20, which is also the highest worth.
        const int value = Value();
        LootManager::DropGold(at, std::min(50 * value, 1000));
        LootManager::DropPlat(at, std::min(5 * value, 50));
        LootManager::DropHealth(at, std::min(value, 5));
    }

    // A tier counts as three stages and a loop as nine, which makes up for the lower counters
    // falling back. Taken at loop 0, tier 1, stage 2 and broken at loop 1, tier 0, stage 1, it is
    // worth -1 - 3 + 9 = 5. The clamp keeps a negative sum from reaching the drops.
    int Value() {
        currentLoop = RunCounters::loopCount - initialLoop;
        currentTier = RunCounters::tierCount - initialTier;
        currentStage = RunCounters::stageCount - initialStage;
        currentValue = std::clamp(currentStage + 3 * currentTier + 9 * currentLoop, 0, 20);
        return currentValue;
    }

private:
    int currentValue = 0;
    int initialLoop = 0, initialTier = 0, initialStage = 0;
    int currentLoop = 0, currentTier = 0, currentStage = 0;
};

REGISTER_RELIC(PortableTreasure);

// A curse: 250 gold at once, and a debt that grows by a tenth on every floor until gold pickups have paid it.
class BankLoan : public Item {
public:
    static constexpr std::string_view staticID = "BankLoan";
    static constexpr int loanAmount = 250;
    static constexpr float loanInterestRate = 0.1f;

    BankLoan() : Item(staticID) {}
    std::string ExtraInfo() override {
        // Empty until the debt has been booked, because the wallet does not hold this loan before
        // then.
        return debtAdded && Player::goldDebtWallet ? std::to_string(Player::goldDebtWallet->balance) : std::string();
    }
    // The gold drops now, but the debt is only booked at the next scene load. Clearing debtAdded
    // is what makes that load book it, so each activation adds one loan.
    void Activate() override {
        if (parentEntity) LootManager::DropGold(parentEntity->Position(), loanAmount);
        debtAdded = false;
        UpdateItemBar(ItemState::Active);
        SetHandlers(true);
    }
    void Deactivate() override {
        RemoveFromItemBar();
        SetHandlers(false);
    }

private:
    void SetHandlers(bool status) {
        Scenes::Loaded().Set(status, this, &BankLoan::OnSceneLoaded);
        if (Player::goldDebtWallet)
            Player::goldDebtWallet->withdrawEventHandlers.Set(status, this, &BankLoan::OnDebtPaid);
    }
    // Books the loan first and the interest second, so a load into a floor charges interest on the
    // new loan at once: 250 becomes 275, and the next floor adds 27.5 rounded up to 28, for 303.
    // Rounding up makes even a debt of 1 grow. A scene that is not a floor books the loan without
    // interest.
    void OnSceneLoaded(const std::string& scene) {
        Wallet* debt = Player::goldDebtWallet.get();
        if (!debt) return;
        // The exchange returns the old flag while setting it, so later loads skip the deposit. The
        // wallet is checked above it, so a load without one leaves the loan still to be booked.
        if (!std::exchange(debtAdded, true)) debt->Deposit(loanAmount);
        if (Globals::InGameScene(scene) && debt->balance > 0)
            debt->Deposit(Math::CeilToInt(loanInterestRate * static_cast<float>(debt->balance)));
    }
    // Only the host's pickups pay the debt off, so a guest's loan goes at the host's word.
    void OnDebtPaid(int) {
        // Looks at what is still owed and not at the amount just paid, so a part payment keeps the
        // loan in the inventory.
        if (Player::goldDebtWallet && Player::goldDebtWallet->balance < 1 && parentEntity && parentEntity->inventory)
            parentEntity->inventory->SpendItem(ID);
    }

    bool debtAdded = false;
};

REGISTER_RELIC(BankLoan);

// A curse: every relic that is not cursed is given up, each for a twentieth more damage.
class DamageUpClearInventory : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpClearInventory";
    static constexpr float perRelic = 0.05f;

    DamageUpClearInventory() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    // Itself and the relics that it took.
    int GivenUpCount() const { return itemCount; }

private:
    // The relics must go first, because giving them up sets the value that the damage modifier is
    // then applied with. Switching off removes the damage but brings no relic back.
    void SetModStatus(bool status) override {
        if (status) GiveUpRelics();
        ModifySkillStat(damageMod, StatData::damageStr, status);
    }
    void GiveUpRelics() {
        Inventory& inventory = *parentPlayer->inventory;
        // Starts at 1 for the curse itself, so it grants 5% even when there is nothing to give up.
        // With three single relics and a group of four the count is 8, for 40% more damage.
        itemCount = 1;
        for (const auto& [id, relic] : inventory.itemDict) {
            if (relic->isCursed) continue;
            // A group is one entry that stands for several relics, so it adds its own count and is
            // told of the drop before the inventory is cleared.
            if (const auto group = std::dynamic_pointer_cast<GroupItem>(relic)) {
                itemCount += group->Count();
                group->HandleDrop(true);
            } else {
                ++itemCount;
            }
        }
        damageMod->modValue = perRelic * static_cast<float>(itemCount);
        // Left until the loop has ended, since removing entries of itemDict during the walk would
        // break it. keepCursed matches the test in the loop, so cursed relics are neither counted
        // nor cleared.
        inventory.ClearInventory({.keepHubOnly = false, .keepCursed = true, .keepCombine = false, .keepRecipe = false});
    }

    NumVarStatMod damageMod = Multiplicative(0);
    int itemCount = 0;
};

REGISTER_RELIC(DamageUpClearInventory);

// Counts relics, not entries: a group counts for its members, and DamageUpClearInventory for
// itself and all it took. One single relic, a group of three and a curse that took seven make 1 +
// 3 + 8 = 12.
int RelicsHeldCount(const Inventory& inventory) {
    int count = 0;
    for (const auto& [id, relic] : inventory.itemDict) {
        if (const auto* group = dynamic_cast<const GroupItem*>(&*relic)) {
            count += group->Count();
        } else if (const auto* vow = dynamic_cast<const DamageUpClearInventory*>(&*relic)) {
            count += std::max(vow->GivenUpCount(), 1);
        } else {
            ++count;
        }
    }
    return count;
}

// A curse: every arcana but the basic and the dash costs gold to cast, and strikes harder when paid, weaker when not.
class DamageUpSkillsCostGold : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpSkillsCostGold";
    static constexpr float dmgMultiplier = 0.25f;
    static constexpr int castCost = 2, empoweredCastCost = 3;

    DamageUpSkillsCostGold() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(dmgMultiplier, CanPay() ? "+" : "-"); }

private:
    // More than 1 means at least castCost, the price of an ordinary cast; raising that price means
    // changing this test too.
    static bool CanPay() { return Player::goldWallet && Player::goldWallet->balance > 1; }

    void SetModStatus(bool status) override {
        // Taken off before either branch, so switching off needs no step of its own and switching
        // on starts without hooks left from before.
        SetWalletHandlers(false);
        ModifySkillStat(damageMod, StatData::damageStr, status, IgnoreBasicDashAndStatusCond);
        parentPlayer->skillEnterEventHandlers.Set(status, this, &DamageUpSkillsCostGold::OnSkillEnter);
        if (!status) {
            RemoveFromItemBar();
            return;
        }
        SetWalletHandlers(true);
        // The wallet hooks only report changes, so the state at the moment of switching on has to
        // be read here.
        disabled = !CanPay();
        UpdateItemBar(disabled ? ItemState::Disabled : ItemState::Active);
    }
    void SetWalletHandlers(bool status) {
        if (!Player::goldWallet) return;
        Player::goldWallet->withdrawEventHandlers.Set(status, this, &DamageUpSkillsCostGold::OnBalanceChange);
        Player::goldWallet->depositEventHandlers.Set(status, this, &DamageUpSkillsCostGold::OnBalanceChange);
    }
    // The modifier stays on the arcana all the time; a cast only turns its value to 0.25 when paid
    // or to -0.25 when not, and that value stands until the next cast that costs gold. Basic and
    // dash arcana return early, so they neither pay nor change it.
    void OnSkillEnter(Player::SkillState* skill) {
        if (!skill || skill->isDash || skill->isBasic || !Player::goldWallet) return;
        const bool paid = Player::goldWallet->WithdrawIfAny(skill->IsEmpowered() ? empoweredCastCost : castCost);
        damageMod->modValue = paid ? dmgMultiplier : -dmgMultiplier;
    }
    // Acts only when the balance crosses the line, so the item bar is not redrawn at every coin:
    // going from 5 to 3 does nothing, going on to 1 disables it, and a deposit back to 2 enables
    // it again.
    void OnBalanceChange(int) {
        if (disabled && CanPay()) {
            disabled = false;
            UpdateItemBar(ItemState::Active);
        } else if (!disabled && !CanPay()) {
            disabled = true;
            UpdateItemBar(ItemState::Disabled);
        }
    }

    NumVarStatMod damageMod = Multiplicative(dmgMultiplier);
    bool disabled = true;
};

REGISTER_RELIC(DamageUpSkillsCostGold);

// A curse: more armour, but every wound costs gold.
class ArmorUpLoseGoldOnHit : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "ArmorUpLoseGoldOnHit";
    static constexpr int costPerHit = 5;

    ArmorUpLoseGoldOnHit() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }
    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        // The armour goes on and off along with the damage hook, so the gift never outlasts its
        // price.
        if (parentEntity && parentEntity->health) parentEntity->health->armorStat.Modify(armorMod, status);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        // Status effects are left out, so a lasting one does not drain gold at each tick; hits
        // that did no damage and matches between players cost nothing either.
        if (Roster::pvp || hit.damage <= 0 || hit.isStatusEffect || !Player::goldWallet) return;
        // Never asks for more than the wallet holds: with 3 gold a wound costs 3, not 5.
        Player::goldWallet->WithdrawIfAny(std::min(costPerHit, Player::goldWallet->balance));
    }

private:
    NumVarStatMod armorMod = Additive(0.12f);
};

REGISTER_RELIC(ArmorUpLoseGoldOnHit);

// A curse: at the start of every floor all gold is spent, and every player heals half of it.
class HealOnStartZeroGold : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "HealOnStartZeroGold";
    static constexpr float goldToHealRatio = 0.5f;

    HealOnStartZeroGold() : SwitchedItem(staticID) {}

private:
    bool SuitsOwner() override { return true; }
    void SetModStatus(bool status) override {
        SetLoadCompleteHandler(status, this, &HealOnStartZeroGold::OnLoadComplete);
    }
    void OnLoadComplete() {
        // Held by both, it spends the gold and heals everyone once: the partner's copy, finding none left, would
        // only show the heal again.
        if (!Globals::InGameScene() || !Player::goldWallet || !ActsForEveryHolder(*this)) return;
        // Read before the withdrawal, because the heal below still needs the sum once the wallet
        // is empty.
        const int amount = Player::goldWallet->balance;
        Player::goldWallet->WithdrawIfAny(amount);
        Sounds::PlayAudio("MenuBuy");
        for (const Ref<Player>& player : Roster::activePlayers) {
            if (!player) break;
            // Each player gets the full half, not a share of it: 45 gold heals everyone for 22.5,
            // rounded up to 23.
            player->health->RestoreHealth(Math::CeilToInt(goldToHealRatio * static_cast<float>(amount)));
            Sounds::PlayAudio("Powerup");
            Instantiate(HealthPowerup::EffectTemplate(), {.position = player->Position(), .parent = &player->Object()});
        }
    }
};

REGISTER_RELIC(HealOnStartZeroGold);

// The curses that double the damage taken, for shorter cooldowns or for more damage.
class DoubleDamageTakenItem : public SwitchedItem {
public:
    using SwitchedItem::SwitchedItem;

protected:
    // Called right after the damage taken is changed, with the same status, so the gain and the
    // cost come and go together.
    virtual void SetSkillMods(bool status) = 0;

    // Adds a whole on top of one, which doubles. It is protected because DoubleTrouble uses the
    // same modifier for the damage dealt.
    NumVarStatMod damageMod = Multiplicative(1);

private:
    void SetModStatus(bool status) override {
        parentEntity->health->damageTakenStat.Modify(damageMod, status);
        SetSkillMods(status);
    }
};

class DoubleToil : public DoubleDamageTakenItem {
public:
    static constexpr std::string_view staticID = "DoubleToil";

    DoubleToil() : DoubleDamageTakenItem(staticID) {}

private:
    void SetSkillMods(bool status) override { ModifySkillStat(cdMod, StatData::cdStr, status); }

    NumVarStatMod cdMod = Multiplicative(-0.5f);
};

REGISTER_RELIC(DoubleToil);

class DoubleTrouble : public DoubleDamageTakenItem {
public:
    static constexpr std::string_view staticID = "DoubleTrouble";

    DoubleTrouble() : DoubleDamageTakenItem(staticID) {}

private:
    void SetSkillMods(bool status) override {
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
    }

    // The base is built first, so damageMod is ready to be used here. Both fields travel in one
    // dictionary and are therefore put on and taken off by a single call.
    StatManager::FieldMods modDict{{std::string(StatData::damageStr), damageMod},
                                   {std::string(StatData::odProgStr), Multiplicative(-0.5f)}};
};

REGISTER_RELIC(DoubleTrouble);
