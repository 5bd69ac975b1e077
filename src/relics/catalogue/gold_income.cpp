// Relics that pay gold for wounds, streaks, long combos and a boss's weakness; the graduation cap and bouquet and the
// set that they make; and the curses and charms that turn health into gold and platinum into gold, damage or health.

#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/globals.h"
#include "core/pools/pool_manager.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "fx/markers/overhead_number.h"
#include "fx/particles/emitters.h"
#include "game/flow/next_level_loader.h"
#include "game/level_route.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/currency.h"
#include "relics/relic_registry.h"
#include "relics/wallet.h"

class SceneObject;

namespace {

// The wallets and the loot stats are shared: a modifier stays while another player still holds a relic that keeps it.
bool AnyPlayerHolds(std::string_view id) { return Inventory::EitherPlayerHasItem(id); }

bool GameScene() { return Globals::InGameScene(); }

}  // namespace

// A wound pays a quarter to a half of its damage in gold.
class GoldOnTakeDamage : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "GoldOnTakeDamage";
    static constexpr float minRatio = 0.25f, maxRatio = 0.5f;

    GoldOnTakeDamage() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    void SetHandlers(bool status) override {
        if (status && GroupItemCreated(parentGroupID)) return;
        OnTakeDamageItem::SetHandlers(status);
    }
    // The gold is the host's to drop.
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (!parentEntity || !Inventory::JudgesSpending()) return;
        goldDropAmount = static_cast<int>(Random::Of(Purpose::Relics).Range(minRatio, maxRatio) * hit.damage);
        if (goldDropAmount > 0) LootManager::DropGold(parentEntity->Position(), goldDropAmount);
    }

private:
    int goldDropAmount = 0;
};

REGISTER_RELIC(GoldOnTakeDamage);

// Five kills in a row without a wound pay 25 gold in a burst of confetti.
class GoldOnKillStreak : public ModWithKills {
public:
    static constexpr std::string_view staticID = "GoldOnKillStreak";
    static constexpr int streakLength = 5, reward = 25;

    GoldOnKillStreak() : ModWithKills(staticID) {}
    void SetModStatus(bool status) override {
        if (status && GroupItemCreated(parentGroupID)) return;
        ModWithKills::SetModStatus(status);
        if (parentEntity && parentEntity->health)
            parentEntity->health->takeDamageActualHandlers.Set(status, this, &GoldOnKillStreak::OnHurt);
    }
    void HandleKillEvent(Entity* killed, AttackInfo&) override {
        if (++killStreak < streakLength || !killed) return;
        killStreak = 0;
        const Vec2 at = killed->Position();
        LootManager::DropGold(at, reward);
        if (const auto confetti = PoolManager::GetPoolItem<ConfettiEffect>()) confetti->EmitSingle({50, at});
        Sounds::PlayAt("PopSnap", at);
    }

private:
    void OnHurt(AttackInfo&, Entity*) { killStreak = 0; }

    int killStreak = 0;
};

REGISTER_RELIC(GoldOnKillStreak);

// The first combo of 33 hits on a boss in a level pays 50 gold.
class GoldOnBossCombo : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "GoldOnBossCombo";
    static constexpr int goldDropAmount = 50, comboThreshold = 33;

    GoldOnBossCombo() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        Boss::bossComboEventHandlers.Set(status, this, &GoldOnBossCombo::OnBossCombo);
        MiniBoss::miniBossComboEventHandlers.Set(status, this, &GoldOnBossCombo::OnMiniBossCombo);
        LevelRoute::levelLoadEventHandlers.Set(status, this, &GoldOnBossCombo::OnLevelLoad);
    }
    void OnLevelLoad(const std::string& newLevel, const std::string&) { lockDrop = !Globals::InGameScene(newLevel); }
    void OnCombo(int hits) {
        if (hits < comboThreshold || lockDrop || !parentEntity || !GameScene()) return;
        LootManager::DropGold(parentEntity->Position(), goldDropAmount);
        lockDrop = true;
    }
    void OnBossCombo(Boss*, int hits) { OnCombo(hits); }
    void OnMiniBossCombo(MiniBoss*, int hits) { OnCombo(hits); }

    bool lockDrop = false;
};

REGISTER_RELIC(GoldOnBossCombo);

// A boss felled by the element that it is weak to pays 250 gold, once. On two devices the host judges the blow, whose
// element a guest's copy of the boss does not hear of, and which may reach it only after that copy has fallen.
class GoldOnBossKillWithWeakness : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "GoldOnBossKillWithWeakness";
    static constexpr int goldAmount = 250;

    GoldOnBossKillWithWeakness() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return Format("+ {}", goldAmount); }

private:
    void SetModStatus(bool status) override {
        Boss::bossDeadEventHandlers.Set(status, this, &GoldOnBossKillWithWeakness::OnBossDeath);
    }
    void OnBossDeath(Boss* boss) {
        if (!Inventory::JudgesSpending() || !boss || !boss->health || !boss->health->lastAttack) return;
        const Health& health = *boss->health;
        if (health.GetElementalDamageModifier(health.lastAttack->elementType) <= 1) return;
        LootManager::DropGold(boss->Position(), goldAmount);
        if (parentEntity && parentEntity->inventory) parentEntity->inventory->SpendItem(ID);
    }
};

REGISTER_RELIC(GoldOnBossKillWithWeakness);

// One platinum more wherever one drops. With the bouquet it makes the graduation set.
class GradCap : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "GradCap";

    GradCap() : HeadgearItem(staticID, "Headgear/GradCap") {}
    void Activate() override {
        if (!SetParentAsPlayer()) return;
        HeadgearItem::Activate();
        Inventory& inventory = *parentPlayer->inventory;
        if (inventory.ContainsItem("GradBouquet")) {
            inventory.AddItem("GradSet", false, true);
            inventory.RemoveItem("GradBouquet", true, false);
            inventory.RemoveItem(ID, false, false);
            return;
        }
        LootManager::globalPlatModifier.AddMod(platUpMod);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        if (PartnerHolds(*this) || AnyPlayerHolds("GradSet")) return;
        LootManager::globalPlatModifier.RemoveMod(platUpMod);
    }

private:
    NumVarStatMod platUpMod{"GradSetModID", 1};
};

REGISTER_RELIC(GradCap);

// A curse: half the gold, but twice the relics. With the cap it makes the graduation set.
class GradBouquet : public Item {
public:
    static constexpr std::string_view staticID = "GradBouquet";

    GradBouquet() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(goldDownMod, "-"); }
    void Activate() override {
        if (!SetParentAsPlayer()) return;
        Inventory& inventory = *parentPlayer->inventory;
        if (inventory.ContainsItem("GradCap")) {
            inventory.AddItem("GradSet", false, true);
            inventory.RemoveItem("GradCap", false, false);
            inventory.RemoveItem(ID, true, false);
            return;
        }
        LootManager::globalGoldModifier.AddMod(goldDownMod);
        LootManager::itemDropModifier.AddMod(itemUpMod);
    }
    void Deactivate() override {
        const bool setHeld = AnyPlayerHolds("GradSet");
        if (PartnerHolds(*this)) return;
        if (!setHeld) LootManager::itemDropModifier.RemoveMod(itemUpMod);
        LootManager::globalGoldModifier.RemoveMod(goldDownMod);
    }

private:
    NumVarStatMod goldDownMod{"GradSetModID", -0.5f, varStatDefaultPriority, VarStatModType::Multiplicative};
    NumVarStatMod itemUpMod{"GradSetModID", 1, varStatDefaultPriority, VarStatModType::Multiplicative};
};

REGISTER_RELIC(GradBouquet);

// The cap and the bouquet together: more gold, a platinum more where one drops, and twice the relics.
class GradSet : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "GradSet";

    GradSet() : HeadgearItem(staticID, "Headgear/GradCap") { parentCombineID.clear(); }
    void Activate() override {
        if (!SetParentAsPlayer()) return;
        HeadgearItem::Activate();
        LootManager::globalPlatModifier.AddMod(platUpMod);
        LootManager::globalGoldModifier.AddMod(goldUpMod);
        LootManager::itemDropModifier.AddMod(itemUpMod);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        if (PartnerHolds(*this)) return;
        LootManager::globalGoldModifier.RemoveMod(goldUpMod);
        if (!AnyPlayerHolds("GradCap")) LootManager::globalPlatModifier.RemoveMod(platUpMod);
        if (!AnyPlayerHolds("GradBouquet")) LootManager::itemDropModifier.RemoveMod(itemUpMod);
    }

private:
    NumVarStatMod platUpMod{"GradSetModID", 1};
    NumVarStatMod goldUpMod{"GradGoldUpID", 0.15f, varStatDefaultPriority, VarStatModType::Multiplicative};
    NumVarStatMod itemUpMod{"GradSetModID", 1, varStatDefaultPriority, VarStatModType::Multiplicative};
};

REGISTER_RELIC(GradSet);

// A curse: a tenth of health is taken for as much gold, when taken and on every floor. On two devices the host takes
// it and pays it into the party's purse, which the guest's purse follows: the guest's own payment would pay it twice.
class HealthToGold : public PlayerItem {
public:
    static constexpr std::string_view staticID = "HealthToGold";
    static constexpr float healthPercentage = 0.1f;

    HealthToGold() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(healthPercentage); }

private:
    void SetModStatus(bool status) override {
        SetLoadCompleteHandler(status, this, &HealthToGold::OnLoadComplete);
        if (status) Convert();
    }
    void Convert() {
        if (std::exchange(convertedThisFloor, true) || !SetParentAsPlayer() || !Inventory::JudgesSpending()) return;
        const int damage =
            Math::CeilToInt(healthPercentage * static_cast<float>(parentPlayer->health->CurrentHealthValue()));
        HurtByRelic(*this, *parentPlayer, damage);
        if (!parentPlayer || !parentPlayer->goldWallet) return;
        parentPlayer->goldWallet->Deposit(damage);
        // The gold rises over the holder as a coin's does, beside the blow's number, so that a blow on arriving at a
        // floor reads as what it bought.
        SceneObject* figure =
            parentPlayer->spriteRenderer ? &parentPlayer->spriteRenderer->Object() : &parentPlayer->Object();
        OverheadNumberPool::DisplayOverheadNumber(Format("+{}", damage), parentPlayer->Position(), Gold::goldTextColor,
                                                  OverheadNumber::defaultBorderColor, parentPlayer->Position(), figure);
        Sounds::PlayAudio("Coin");
    }
    void OnLoadComplete() {
        if (!GameScene()) return;
        convertedThisFloor = false;
        Convert();
    }

    bool convertedThisFloor = false;
};

REGISTER_RELIC(HealthToGold);

// Health pickups are taken even at full health, and a fifth of what overflows drops as gold.
class OverhealGivesGold : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "OverhealGivesGold";
    static constexpr float goldShare = 0.2f;

    OverhealGivesGold() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        Health& health = *parentEntity->health;
        health.allowOverheal.Modify(overhealMod, status);
        health.healEventHandlers.Set(status, this, &OverhealGivesGold::OnHeal);
    }
    void OnHeal(int, int overheal) {
        if (overheal <= 0 || !IsAliveAndWell(parentEntity)) return;
        if (NextLevelLoader::InBossScene() && parentEntity->health->IsInvulnerable() && parentEntity->fsm &&
            Contains(parentEntity->fsm->CurrentStateName(), "Pause"))
            return;
        const int gold = static_cast<int>(goldShare * static_cast<float>(overheal));
        if (gold > 0) LootManager::DropGold(parentEntity->Position(), gold);
    }

    BoolVarStatMod overhealMod{ID, true};
};

REGISTER_RELIC(OverhealGivesGold);

// A curse: platinum turns to three gold apiece as it is picked up.
class NoPlatinumAllGold : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "NoPlatinumAllGold";
    static constexpr int goldPerPlat = 3;

    NoPlatinumAllGold() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        if (const Shared<Wallet> wallet = Player::platWallet)
            wallet->preDepositEventHandlers.Set(status, this, &NoPlatinumAllGold::OnPreDeposit);
    }
    void OnPreDeposit(int& amount) {
        if (!parentEntity || amount < 1) return;
        LootManager::DropGold(parentEntity->Position(), goldPerPlat * amount);
        amount = 0;
    }
};

REGISTER_RELIC(NoPlatinumAllGold);

// A curse: platinum is swallowed as it is picked up, each sharpening the arcana a little, up to a fifth.
class NoPlatinumDamageUp : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "NoPlatinumDamageUp";
    static constexpr float perPlat = 0.001f, maxValue = 0.2f;

    NoPlatinumDamageUp() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        if (const Shared<Wallet> wallet = Player::platWallet)
            wallet->preDepositEventHandlers.Set(status, this, &NoPlatinumDamageUp::OnPreDeposit);
    }
    void OnPreDeposit(int& amount) {
        if (amount < 1) return;
        damageMod->modValue = std::min(damageMod->modValue + perPlat * static_cast<float>(amount), maxValue);
        amount = 0;
    }

    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(NoPlatinumDamageUp);

// Each platinum picked up heals 2.
class HealOnPlatPickup : public PlayerItem {
public:
    static constexpr std::string_view staticID = "HealOnPlatPickup";
    static constexpr int healthPerPlat = 2;

    HealOnPlatPickup() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        if (const Shared<Wallet> wallet = Player::platWallet)
            wallet->preDepositEventHandlers.Set(status, this, &HealOnPlatPickup::OnPreDeposit);
    }
    void OnPreDeposit(int& amount) {
        if (amount < 1 || !IsAliveAndWell(parentEntity)) return;
        HealWithEffect(*parentEntity, amount * healthPerPlat);
    }
};

REGISTER_RELIC(HealOnPlatPickup);
