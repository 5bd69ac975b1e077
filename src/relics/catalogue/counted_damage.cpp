// Relics whose damage grows with something the game counts: gold, platinum, relics, curses, kills, elements.

#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"
#include "relics/wallet.h"

// Turns counts into damage, and in some relics also into critical chance, cooldown length or
// signature progress. Each relic attaches its modifiers when it is switched on and afterwards only
// rewrites their modValue, from a handler that hears of the wallet, the inventory, the slots, a
// kill or a wound. Most recompute the value from the present count, so a missed event is made good
// by the next one; the two kill relics keep a running tally instead and start it again when they
// are switched. The relics on elements share a base that leaves just the way of counting to them.
struct AttackInfo;

// Damage grows with the gold that the players share, counted once a second at most.
class DamageUpWithGold : public Item {
public:
    static constexpr std::string_view staticID = "DamageUpWithGold";

    DamageUpWithGold() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    // The cap is reached at 500 gold: 250 give 0.1, and 800 still give 0.2.
    static constexpr float damageMax = 0.2f, damagePerGold = 0.0004f;

    void SetModStatus(bool status) {
        // Asked only when switching on; switching off always goes through to take the modifier and
        // handlers away.
        if (status && GroupItemCreated("GoldGroupItem")) return;
        if (!parentEntity) return;
        ModifySkillStat(damageMod, StatData::damageStr, status);
        OnGoldChange();
        Player::goldWallet->depositEventHandlers.Set(status, this, &DamageUpWithGold::OnGoldChange);
        Player::goldWallet->withdrawEventHandlers.Set(status, this, &DamageUpWithGold::OnGoldChange);
    }
    // Changes during the wait start nothing new, since the routine already waiting will see them.
    void OnGoldChange() {
        if (!waitStopwatch.IsRunning() && parentEntity && parentEntity->Object().IsActive()) StartRoutine(Recompute());
    }
    // Waits first and reads the balance afterwards, which gathers a burst of changes into one
    // count. With 10 gold at 0 seconds and 50 more at 0.6, the single count at 1 second includes
    // both. It also means that the bonus appears a second after the relic is taken up.
    Routine Recompute() {
        if (waitStopwatch.IsRunning()) co_return;
        // Closes the door to further routines before the wait begins.
        waitStopwatch.SetIsRunning(true);
        co_await WhileRunning(waitStopwatch);
        damageMod->modValue = std::min(damageMax, damagePerGold * static_cast<float>(Player::goldWallet->balance));
    }

    NumVarStatMod damageMod = Multiplicative(0);
    Stopwatch waitStopwatch{1};
};

REGISTER_RELIC(DamageUpWithGold);

// Damage grows with the platinum that the players share, and each platinum picked up fills the signature meter.
class DamageUpWithPlatCount : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithPlatCount";

    DamageUpWithPlatCount() : SwitchedHeadgearItem(staticID, "Headgear/JadeTiara") {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    // The base is granted even with an empty wallet; 30 platinum make it 0.0531. There is no cap.
    static constexpr float damageIncBase = 0.0501f, damageIncPerPlat = 0.0001f, overdrivePerPlat = 15;

    void SetModStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        ModifySkillStat(damageMod, StatData::damageStr, status);
        Player::platWallet->preDepositEventHandlers.Set(status, this, &DamageUpWithPlatCount::OnPreDeposit);
        Player::platWallet->withdrawEventHandlers.Set(status, this, &DamageUpWithPlatCount::Recompute);
        if (status) Recompute();
    }
    void Recompute() {
        damageMod->modValue = damageIncBase + damageIncPerPlat * static_cast<float>(Player::platWallet->balance);
    }
    void OnPreDeposit(int& amount) {
        Recompute();
        // Only a real gain fills the meter, and only for a living player: 3 platinum add 45. The
        // amount arrives by reference but is left unchanged.
        if (amount > 0 && parentPlayer && IsAliveAndWell(parentPlayer))
            parentPlayer->SetOverdriveProgress(parentPlayer->OverdriveProgress() +
                                               overdrivePerPlat * static_cast<float>(amount));
    }

    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(DamageUpWithPlatCount);

// A hundredth more damage for every relic held, the members of groups each counted.
class DamageUpWithInventoryCount : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithInventoryCount";

    DamageUpWithInventoryCount() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    static constexpr float damagePerRelic = 0.01f;

    // SetModStatus uses the inventory without a test of its own, so this condition has to hold
    // before it runs.
    bool SuitsOwner() override { return parentEntity && parentEntity->inventory; }
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &DamageUpWithInventoryCount::Count);
        // Counts what is already held; later changes arrive through the handler.
        if (status) Count();
    }
    void Count() {
        if (!parentEntity || !parentEntity->inventory) return;
        // Asks the helper instead of taking the length of the inventory, because a group has to
        // count as its members. Twelve relics give 0.12.
        currentCount = RelicsHeldCount(*parentEntity->inventory);
        damageMod->modValue = damagePerRelic * static_cast<float>(currentCount);
    }

    NumVarStatMod damageMod = Multiplicative(0);
    int currentCount = 0;
};

REGISTER_RELIC(DamageUpWithInventoryCount);

// Each kill adds a hundredth of damage, up to a fifth; each blow taken costs a twentieth.
class DamageUpWithKills : public ModWithKills {
public:
    static constexpr std::string_view staticID = "DamageUpWithKills";

    DamageUpWithKills() : ModWithKills(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void SetExtraMods(bool status) override {
        // Cleared on switching on and off alike, so a relic taken up again begins from nothing.
        damageMod->modValue = 0;
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentPlayer->health->takeDamageActualHandlers.Set(status, this, &DamageUpWithKills::OnHurt);
    }
    void HandleKillEvent(Entity*, AttackInfo&) override { Add(perKill); }

private:
    static constexpr float perKill = 0.01f, perHit = -0.05f, maxValue = 0.2f;

    void OnHurt() { Add(perHit); }
    // Keeps the bonus between 0 and 0.2. A blow at 0.03 leaves 0 and no debt, so the next kill
    // counts in full; a blow at the cap leaves 0.15, which takes five kills to win back.
    void Add(float change) { damageMod->modValue = std::clamp(damageMod->modValue + change, 0.0f, maxValue); }

    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(DamageUpWithKills);

// A curse: kills sharpen the arcana, up to half again at 200 kills, but lengthen their cooldowns by half as much.
class HalfHammer : public ModWithKills {
public:
    static constexpr std::string_view staticID = "HalfHammer";

    HalfHammer() : ModWithKills(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(dmgMod, "+") + " | " + PercentToStr(cdMod, "+"); }
    void SetExtraMods(bool status) override {
        currCount = 0;
        // Zeroes both modifiers from the cleared count before they are attached, so no bonus is
        // left over from an earlier holding.
        Recompute();
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
    }
    void HandleKillEvent(Entity*, AttackInfo&) override {
        // Stops the tally once more kills could change nothing.
        if (currCount >= maxCount) return;
        ++currCount;
        Recompute();
    }

private:
    // One past the 200 kills that reach the cap; the last step would give 0.5025 and is cut back
    // to 0.5 in Recompute.
    static constexpr int maxCount = 201;
    static constexpr float perKill = 0.0025f, maxValue = 0.5f;

    void Recompute() {
        modValue = std::min(static_cast<float>(currCount) * perKill, maxValue);
        dmgMod->modValue = modValue;
        // The price is half of the gain: 80 kills give 0.2 more damage and 0.1 longer cooldowns.
        cdMod->modValue = modValue * 0.5f;
    }

    int currCount = 0;
    float modValue = 0;
    NumVarStatMod dmgMod = Multiplicative(0), cdMod = Multiplicative(0);
    // Built from the two modifiers above, so it must stay declared after them.
    StatManager::FieldMods modDict{{std::string(StatData::damageStr), dmgMod}, {std::string(StatData::cdStr), cdMod}};
};

REGISTER_RELIC(HalfHammer);

// Damage and critical chance grow with the cursed relics held.
class DamageCritUpWithCursedRelics : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "DamageCritUpWithCursedRelics";

    DamageCritUpWithCursedRelics() : HeadgearItem(staticID, "Headgear/RacoonMask") {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+") + " | " + PercentToStr(critMod, "+"); }
    void Activate() override {
        // Comes before the base call, so that with a group item in charge neither the headgear nor
        // the modifiers are switched on here.
        if (GroupItemCreated("WithCursedRelicsGroupItem")) return;
        HeadgearItem::Activate();
        SetModStatus(true);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetModStatus(false);
    }

private:
    static constexpr float modValInc = 0.03f;

    void SetModStatus(bool status) {
        if (!parentEntity || !parentEntity->inventory) return;
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &DamageCritUpWithCursedRelics::Count);
        if (status) Count();
    }
    void Count() {
        if (!parentEntity || !parentEntity->inventory) return;
        calcVal = modValInc * static_cast<float>(parentEntity->inventory->CursedCount());
        // One number serves both, but not in the same way: with four cursed relics damage is
        // multiplied by 1.12, while 0.12 is added to the critical chance.
        damageMod->modValue = critMod->modValue = calcVal;
    }

    NumVarStatMod damageMod = Multiplicative(0), critMod = Additive(0);
    StatManager::FieldMods modDict{{std::string(StatData::damageStr), damageMod},
                                   {std::string(StatData::critChStr), critMod}};
    float calcVal = 0;
};

REGISTER_RELIC(DamageCritUpWithCursedRelics);

// The base of the two relics that count the elements of the slotted arcana.
class ElementCountItem : public PlayerItem {
public:
    using PlayerItem::PlayerItem;

    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override {
        PlayerItem::Activate();
        UpdateItemBar(ItemState::Disabled);
        // Comes after the bar is set to Disabled, so that arcana already slotted can turn it to
        // Active at once.
        Check();
    }
    void Deactivate() override {
        PlayerItem::Deactivate();
        if (activated) UpdateItemBar(ItemState::Disabled);
        activated = false;
        RemoveFromItemBar();
    }

protected:
    static constexpr float perElement = 0.04f;

    // Of the slotted arcana.
    virtual int CountOf(const std::vector<ElementType>& elements) const = 0;

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &ElementCountItem::Check);
    }
    // Runs on activation and whenever a slot is assigned. The first element is free and each
    // further one gives 0.04, so a count of 3 makes 0.08 and a count of 1 nothing.
    void Check() {
        if (!SetParentAsPlayer()) return;
        std::vector<ElementType> elements;
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills) {
            // Empty slots are left out, so they count neither as an element nor as a match.
            if (skill) elements.push_back(skill->element);
        }
        if (const int count = CountOf(elements); count > 1) {
            damageMod->modValue = static_cast<float>(count - 1) * perElement;
            activated = true;
            UpdateItemBar(ItemState::Active);
        } else if (activated) {
            damageMod->modValue = 0;
            activated = false;
            UpdateItemBar(ItemState::Disabled);
        }
    }

    NumVarStatMod damageMod = Multiplicative(0);
    bool activated = false;
};

// Rewards slotting arcana of one element.
class DamageUpWithSameElement : public ElementCountItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithSameElement";

    DamageUpWithSameElement() : ElementCountItem(staticID) {}

private:
    // Gives the size of the largest group of equal elements: fire, fire, ice makes 2. With no
    // arcana slotted the loop does not run and the result is 0.
    int CountOf(const std::vector<ElementType>& elements) const override {
        int maxEleCount = 0;
        for (const ElementType element : elements)
            maxEleCount = std::max(maxEleCount, static_cast<int>(std::ranges::count(elements, element)));
        return maxEleCount;
    }
};

REGISTER_RELIC(DamageUpWithSameElement);

// Rewards slotting arcana of many elements.
class DamageUpWithDiffElement : public ElementCountItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithDiffElement";

    DamageUpWithDiffElement() : ElementCountItem(staticID) {}

private:
    int CountOf(const std::vector<ElementType>& elements) const override {
        // The set drops repeats, so fire, fire, ice makes 2 here as well, while three different
        // elements make 3.
        const std::set<ElementType> elementSet(elements.begin(), elements.end());
        return static_cast<int>(elementSet.size());
    }
};

REGISTER_RELIC(DamageUpWithDiffElement);

// Registers the group under the ID that both relics counting cursed ones pass to GroupItemCreated,
// so the strings must match. The constant exists only to run Add during static initialisation, and
// its value is not read.
[[maybe_unused]] const bool groupRegistered = RelicRegistry::Add(
    "WithCursedRelicsGroupItem", []() -> Shared<Item> { return Shared<GroupItem>::Make("WithCursedRelicsGroupItem"); });
