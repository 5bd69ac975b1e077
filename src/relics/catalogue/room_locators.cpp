// Relics that find a floor's rooms or reward exploring it: the locators that light one kind of room on the compass on
// every floor, the exit locator that swallows them and becomes the perfect one, the stage map, and two relics that turn
// the uncovered share of the minimap into damage or health.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "game/flow/next_level_loader.h"
#include "game/level_route.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_section.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/catalogue/run_tally.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

namespace {

// Lights compass markers and rewards uncovered minimap, driven by level loading, reveals and
// inventory changes. Every locator ends in this function, which skips a type without a live
// trigger on the floor. The locators share Level::compassTriggered: an ordinary one stays dark
// once it is set, while the exit and perfect ones set it and light a whole set of types. The exit
// locator takes the ordinary ones out of the inventory and finally trades itself for the perfect
// one. The two minimap relics read Minimap::RevealedVal, one to bank it per player, the other to
// carry it over to the next floor.
void ActivateCompass(CompassIndicatorType type) {
    const auto trigger = Level::ctDict.Find(type);
    if (trigger && *trigger) (*trigger)->Activate(false);
}

}  // namespace

// Lights one kind of room on the compass of every floor. On one floor only the first locator to look lights its room.
class RoomLocatorItem : public Item {
public:
    RoomLocatorItem(std::string_view id, CompassIndicatorType type) : Item(id), compassType(type) {
        category = Category::Misc;
        // Defaults meant for the ordinary locators; the exit locator clears the group again, and
        // the perfect one clears both.
        parentCombineID = "PerfectRoomLocatorItem";
        parentGroupID = "RoomLocatorGroupItem";
    }

    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

    // Activate and Deactivate both come through here, so an override has to handle both
    // directions.
    virtual void SetEventHandlers(bool status) {
        // The group matters only when switching on; switching off always goes through to the
        // removal of the handler.
        if (status && GroupItemCreated(parentGroupID)) return;
        SetLoadCompleteHandler(status, this, &RoomLocatorItem::OnLoadCompleteEvent);
    }
    virtual void OnLoadComplete() {
        // Sets the flag and tests its old value in one step: the first locator finds false and
        // lights its room, and later ones find true and stop.
        if (std::exchange(Level::compassTriggered, true)) return;
        ActivateCompass(compassType);
    }

protected:
    CompassIndicatorType compassType;

private:
    // This is the handler that is registered. It calls the virtual method, so a subclass changes
    // what happens on load by overriding OnLoadComplete and registers nothing itself.
    void OnLoadCompleteEvent() { OnLoadComplete(); }
};

class ItemStoreLocatorItem : public RoomLocatorItem {
public:
    static constexpr std::string_view staticID = "ItemStoreLocatorItem";

    ItemStoreLocatorItem() : RoomLocatorItem(staticID, CompassIndicatorType::ItemMerchant) {}
};

REGISTER_RELIC(ItemStoreLocatorItem);

class SkillStoreLocatorItem : public RoomLocatorItem {
public:
    static constexpr std::string_view staticID = "SkillStoreLocatorItem";

    SkillStoreLocatorItem() : RoomLocatorItem(staticID, CompassIndicatorType::SpellMerchant) {}
};

REGISTER_RELIC(SkillStoreLocatorItem);

// Lights whichever other room the floor has: the cursed store, the nurse, the tailor and the like.
class MiscRoomLocatorItem : public RoomLocatorItem {
public:
    static constexpr std::string_view staticID = "MiscRoomLocatorItem";

    MiscRoomLocatorItem() : RoomLocatorItem(staticID, CompassIndicatorType::MiscRoom) {}
    void OnLoadComplete() override {
        // Read afresh at each load because the kind of room changes with the floor. It must come
        // before the base call, which lights compassType.
        compassType = Level::miscType;
        RoomLocatorItem::OnLoadComplete();
    }
};

REGISTER_RELIC(MiscRoomLocatorItem);

// A curse: lights the exit, and swallows every locator that its holder has or finds, lighting their rooms too. Once it
// has all three it becomes the perfect locator.
class ExitRoomLocatorItem : public RoomLocatorItem {
public:
    static constexpr std::string_view staticID = "ExitRoomLocatorItem";

    ExitRoomLocatorItem() : RoomLocatorItem(staticID, CompassIndicatorType::Exit) {
        useSimpleInfo = true;
        parentGroupID.clear();
    }
    std::string ExtraInfo() override {
        std::string lines;
        if (itemFound) lines += Format("+ {}\n", TextManager::GetItemName("ItemStoreLocatorItem"));
        if (skillFound) lines += Format("+ {}\n", TextManager::GetItemName("SkillStoreLocatorItem"));
        if (miscFound) lines += Format("+ {}", TextManager::GetItemName("MiscRoomLocatorItem"));
        return lines;
    }
    void SetEventHandlers(bool status) override {
        RoomLocatorItem::SetEventHandlers(status);
        if (!parentEntity || !parentEntity->inventory) return;
        Inventory& inventory = *parentEntity->inventory;
        inventory.inventoryChangeEventHandler.Set(status, this, &ExitRoomLocatorItem::OnInventoryChange);
        if (!status) return;
        // Ordinary locators may sit in the group's own inventory instead of the owner's. That one
        // is emptied first, and only then is the group dropped and removed.
        if (const auto group = std::dynamic_pointer_cast<GroupItem>(inventory.GetItem("RoomLocatorGroupItem"))) {
            if (group->itemInventory) Absorb(*group->itemInventory);
            group->HandleDrop(true);
            // The local pointer keeps the group alive while its own ID is used to remove it.
            inventory.RemoveItem(group->ID, true, false);
        }
        // Comes last because it may take this very relic out of the inventory.
        AbsorbFromOwner();
    }
    void OnLoadComplete() override {
        // Set without being tested: this locator lights its rooms even if another was first, and
        // ordinary ones that look afterwards stay dark.
        Level::compassTriggered = true;
        if (miscFound) {
            compassSet.erase(lastMiscType);
            compassSet.insert(Level::miscType);
            lastMiscType = Level::miscType;
        }
        // Holds the exit from the start, plus one type for each locator absorbed so far.
        for (const CompassIndicatorType type : compassSet) ActivateCompass(type);
    }

private:
    void OnInventoryChange(Item* relic, bool added) {
        // Only additions count, so an event raised by a removal that Absorb itself makes ends here
        // and does not start it again.
        if (added && relic && keyIDSet.contains(relic->ID)) AbsorbFromOwner();
    }
    void Absorb(Inventory& inventory) {
        // Walks the fixed set of IDs and not the inventory, so removing items does not disturb the
        // loop.
        for (const std::string& key : keyIDSet) {
            if (!inventory.ContainsItem(key)) continue;
            inventory.RemoveItem(key, true, true);
            if (key == "ItemStoreLocatorItem") {
                compassSet.insert(CompassIndicatorType::ItemMerchant);
                itemFound = true;
            } else if (key == "SkillStoreLocatorItem") {
                compassSet.insert(CompassIndicatorType::SpellMerchant);
                skillFound = true;
            } else {
                // No type is stored here, since it differs from floor to floor; OnLoadComplete
                // puts in the right one at each load.
                miscFound = true;
            }
        }
    }
    void AbsorbFromOwner() {
        if (!parentEntity || !parentEntity->inventory) return;
        // A local copy, so that the calls below still have the owner even if parentEntity changes
        // while they run.
        const Ref<Entity> owner = parentEntity;
        Absorb(*owner->inventory);
        // The flags add up over time: with the item and misc locators absorbed it stops here, and
        // finding the skill locator later completes the trade.
        if (!itemFound || !skillFound || !miscFound) return;
        owner->inventory->AddItem("PerfectRoomLocatorItem", false, true);
        // Must stay the last step: the removal may end this object, so no member may be used after
        // it.
        owner->inventory->RemoveItem(ID, true, true);
    }

    std::set<CompassIndicatorType> compassSet{CompassIndicatorType::Exit};
    const std::set<std::string, std::less<>> keyIDSet{"ItemStoreLocatorItem", "SkillStoreLocatorItem",
                                                      "MiscRoomLocatorItem"};
    // Not cleared when the handlers come off, so this object keeps what it has absorbed.
    bool itemFound = false, skillFound = false, miscFound = false;
    CompassIndicatorType lastMiscType = CompassIndicatorType::CursedStore;
};

REGISTER_RELIC(ExitRoomLocatorItem);

// Lights the exit, both stores and the floor's other room on every floor.
class PerfectRoomLocatorItem : public RoomLocatorItem {
public:
    static constexpr std::string_view staticID = "PerfectRoomLocatorItem";

    PerfectRoomLocatorItem() : RoomLocatorItem(staticID, CompassIndicatorType::Exit) {
        parentCombineID.clear();
        parentGroupID.clear();
    }
    void OnLoadComplete() override {
        Level::compassTriggered = true;
        // The erase has to come before the insert: when two floors in a row have the same kind of
        // room, the other order would take out the type just put in.
        compassSet.erase(lastMiscType);
        compassSet.insert(Level::miscType);
        lastMiscType = Level::miscType;
        for (const CompassIndicatorType type : compassSet) ActivateCompass(type);
    }

private:
    std::set<CompassIndicatorType> compassSet{CompassIndicatorType::Exit, CompassIndicatorType::ItemMerchant,
                                              CompassIndicatorType::SpellMerchant};
    CompassIndicatorType lastMiscType = CompassIndicatorType::CursedStore;
};

REGISTER_RELIC(PerfectRoomLocatorItem);

// Uncovers the whole minimap and every room's marker, on this floor and on every floor made while it is held.
class StageMap : public Item {
public:
    static constexpr std::string_view staticID = "StageMap";

    StageMap() : Item(staticID) {}
    void Activate() override {
        // Outside a tier scene there is no floor to uncover yet, and the handlers below do the
        // work once one is generated.
        if (NextLevelLoader::InTierScene()) {
            ActivateTriggers();
            RevealSections();
        }
        LevelGenerator::levelGeneratedEventHandlers.Set(true, this, &StageMap::ActivateTriggers);
        LevelGenerator::levelGeneratedEventHandlers.Set(true, this, &StageMap::RevealSections);
    }
    void Deactivate() override {
        for (const Ref<CompassIndicatorTrigger>& trigger : CompassIndicatorTrigger::Triggers()) {
            // Only markers uncovered by the map go dark again; those that a locator or the player
            // revealed stay lit.
            if (trigger && trigger->revealed && trigger->revealedByStageMap) trigger->Deactivate();
        }
        for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) {
            // Unlike the markers, every section is handed to Hide, with no test here of how it was
            // uncovered.
            if (section) section->Hide(true);
        }
        LevelGenerator::levelGeneratedEventHandlers.Remove(this, &StageMap::ActivateTriggers);
        LevelGenerator::levelGeneratedEventHandlers.Remove(this, &StageMap::RevealSections);
    }

private:
    void ActivateTriggers() {
        for (const Ref<CompassIndicatorTrigger>& trigger : CompassIndicatorTrigger::Triggers()) {
            // Markers already revealed are skipped, so one lit by other means is not activated a
            // second time.
            if (trigger && !trigger->revealed) trigger->Activate(true);
        }
    }
    void RevealSections() {
        for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) {
            if (section) section->Reveal(false);
        }
    }
};

REGISTER_RELIC(StageMap);

// Damage grows with the share of each floor's minimap uncovered, banked floor by floor for the run.
class DamageUpWithMapReveal : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithMapReveal";
    // For each whole percent, so a fully uncovered floor is worth 0.04.
    static constexpr float dmgMultiplier = 0.0004f;

    DamageUpWithMapReveal() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

    // Whole percents of the floor uncovered, halves to the even one.
    static float CurrentDamageValue() {
        if (!NextLevelLoader::InTierScene()) return 0;
        // An uncovered share of 0.374 gives 37.4, rounds to 37 and is worth 0.0148.
        return std::nearbyint(Minimap::RevealedVal() * 100) * dmgMultiplier;
    }

private:
    float BankDamageValue() const { return bankedByPlayer.Of(parentID); }

    void SetModStatus(bool status) override {
        itemHeld = status;
        // Set before UpdateMod, which looks up the bank under this ID.
        parentID = parentPlayer->playerID;
        ModifySkillStat(damageMod, StatData::damageStr, status);
        LevelRoute::levelLoadEventHandlers.Set(status, this, &DamageUpWithMapReveal::OnLevelLoad);
        MinimapSection::minimapRevealEventHandlers.Set(status, this, &DamageUpWithMapReveal::OnReveal);
        if (status) UpdateMod();
    }
    void UpdateMod() { damageMod->modValue = BankDamageValue() + CurrentDamageValue(); }
    void OnLevelLoad(const std::string&, const std::string&) {
        // The mod is updated before the bank. With 0.02 banked and 0.02 from this floor both end
        // at 0.04; banking first would count the floor twice and give the mod 0.06.
        UpdateMod();
        bankedByPlayer[parentID] = BankDamageValue() + CurrentDamageValue();
    }
    void OnReveal(bool) {
        // Reveals come in bursts. The first starts a wait and those during it stop here, yet the
        // update at its end reads the total and so includes them.
        if (waitCompleted && parentEntity) StartRoutine(DelayedUpdate());
    }
    Routine DelayedUpdate() {
        if (waitStopwatch.IsRunning()) co_return;
        waitCompleted = false;
        waitStopwatch.SetIsRunning(true);
        while (waitStopwatch.IsRunning()) co_await NextFrame();
        // The relic may have been taken off during the wait, and then the mod is left as it is.
        if (itemHeld) UpdateMod();
        // Set whether or not the relic is still held; otherwise no later reveal could start an
        // update.
        waitCompleted = true;
    }

    NumVarStatMod damageMod = Multiplicative(0);
    int parentID = -1;
    bool itemHeld = false, waitCompleted = true;
    Stopwatch waitStopwatch{2};
    RunTally<DamageUpWithMapReveal> bankedByPlayer;
};

REGISTER_RELIC(DamageUpWithMapReveal);

// Reaching a new floor heals a tenth of maximum health for the share of the last floor uncovered.
class HealWithMapReveal : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "HealWithMapReveal";
    static constexpr float healthPerMapReveal = 0.1f;

    HealWithMapReveal() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        // The two events work as a pair: the first notes the share of the floor being left, and
        // the second heals once the new one has loaded.
        LevelRoute::levelLoadEventHandlers.Set(status, this, &HealWithMapReveal::OnLevelLoad);
        SetLoadCompleteHandler(status, this, &HealWithMapReveal::OnLoadComplete);
    }
    void OnLevelLoad(const std::string&, const std::string& previousLevel) {
        // Written on every level load, so coming from a place outside the tiers sets it to 0 and
        // an older floor's share is not paid out again.
        mapRevealAmount = NextLevelLoader::InTierScene(previousLevel) ? Minimap::RevealedVal() : 0;
    }
    void OnLoadComplete() {
        if (!parentEntity || !parentEntity->health || mapRevealAmount <= 0) return;
        Health& health = *parentEntity->health;
        // Rounded up, so any uncovered share heals at least 1: with 0.45 uncovered and 70 maximum
        // health, 3.15 becomes 4.
        health.RestoreHealth(Math::CeilToInt(mapRevealAmount * healthPerMapReveal * health.healthStat.ModifiedValue()),
                             true, true, false, true);
    }

    float mapRevealAmount = 0;
};

REGISTER_RELIC(HealWithMapReveal);
