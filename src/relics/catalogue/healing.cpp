// Relics that make their holder's heals stronger.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/head_position.h"
#include "core/globals.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "relics/bases/headgear.h"
#include "relics/bases/resurrect_item.h"
#include "relics/bases/switched_item.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

// Strengthens a holder's healing, keeps it regenerating near full health, or brings it back from
// death. Two of the relics are plain switches: their base class decides when SetModStatus runs,
// and they put one modifier on a Health stat or take it off. The regeneration relic works out its
// own state from events, through a Refresh that both of its listeners lead to. The resurrecting
// one carries a used flag from ResurrectPlayer to Deactivate, where it settles how many orbs fall;
// Activate resets it.
class SceneObject;

// A tenth of the holder's heals are doubled.
class CritHealChanceUpLow : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CritHealChanceUpLow";

    CritHealChanceUpLow() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critHealMod, "+"); }

private:
    void SetModStatus(bool status) override { parentEntity->health->critHealModStat.Modify(critHealMod, status); }

    // Additive, so the tenth is added to the chance itself rather than scaling whatever chance the
    // holder already has.
    NumVarStatMod critHealMod{ID, 0.1f, 10, VarStatModType::Additive};
};

REGISTER_RELIC(CritHealChanceUpLow);

// Every heal a fifth stronger; worn as a pair of pointed ears.
class StatueCamo : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "StatueCamo";

    StatueCamo() : SwitchedHeadgearItem(staticID, "Headgear/ElvenEars") {}
    std::string ExtraInfo() override { return PercentToStr(healMod, "+"); }

private:
    void SetModStatus(bool status) override {
        if (parentEntity && parentEntity->health) parentEntity->health->healModifierStat.Modify(healMod, status);
    }

    // A multiplicative value is an offset from one: 0.2 turns a heal of 10 into 12.
    NumVarStatMod healMod{ID, 0.2f, 10, VarStatModType::Multiplicative};
};

REGISTER_RELIC(StatueCamo);

// The holder's own slow regeneration runs while health stands at 85 % or more, in any outfit but the fall's.
class RegenTopHPPercent : public Item {
public:
    static constexpr std::string_view staticID = "RegenTopHPPercent";
    // Compared with health as a fraction of the maximum: out of 100, 90 keeps the regeneration
    // running and 80 stops it.
    static constexpr float regenThreshold = 0.85f;

    RegenTopHPPercent() : Item(staticID) {}

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        // Both listeners are dropped first, whichever way the switch goes, so a repeated Activate
        // cannot leave either subscribed twice. When switching off, it also means no later event
        // can put the modifier back.
        Player::outfitEquipActualEventHandlers.Set(false, this, &RegenTopHPPercent::OnOutfitEquip);
        parentPlayer->health->healthStat.statChangedEventHandlers.Set(false, this, &RegenTopHPPercent::Refresh);
        if (!status) {
            parentPlayer->healthRegenStat.RemoveMod(regenMod);
            RemoveFromItemBar();
            return;
        }
        Player::outfitEquipActualEventHandlers.Add(this, &RegenTopHPPercent::OnOutfitEquip);
        parentPlayer->health->healthStat.statChangedEventHandlers.Add(this, &RegenTopHPPercent::Refresh);
        // Judges the health and outfit of this moment, without waiting for the next event.
        Refresh();
    }
    void OnOutfitEquip(Player* player, const std::string&) {
        // The outfit event is static and so shared between players; a change by anyone but the
        // holder is ignored.
        if (player && player == &*parentPlayer) Refresh();
    }
    void Refresh() {
        if (!parentPlayer || !parentPlayer->health) return;
        if (parentPlayer->health->HealthPercentage() >= regenThreshold && parentPlayer->outfitID != "Fall") {
            // Health can change many times while the condition holds. Looking the modifier up by
            // ID keeps a second copy from being added.
            if (parentPlayer->healthRegenStat.GetModIndex(ID) >= 0) return;
            parentPlayer->healthRegenStat.AddMod(regenMod);
            UpdateItemBar(ItemState::Active);
            return;
        }
        parentPlayer->healthRegenStat.RemoveMod(regenMod);
        UpdateItemBar(ItemState::Disabled);
    }

    BoolVarStatMod regenMod{ID, true, 10};
};

REGISTER_RELIC(RegenTopHPPercent);

// A pack of potions worn as a corsair's hat: it brings its dead holder back with a twentieth of the health, and as it
// leaves spills five health orbs, or three once it has been drunk.
class PotionPack : public ResurrectItem {
public:
    static constexpr std::string_view staticID = "PotionPack";
    static constexpr int fullSpawnCount = 5, usedSpawnCount = 3;

    PotionPack() : ResurrectItem(staticID) {
        resHealthValue = 0.05f;
        priority = 5;
    }

    void Activate() override {
        if (!parentEntity) return;
        // An entity without a head position wears the hat on its own object instead.
        SceneObject& head = parentEntity->headPosition ? parentEntity->headPosition->Object() : parentEntity->Object();
        if (!curHeadgear) curHeadgear = Instantiate<Headgear>("Headgear/Corsair", {.parent = &head});
        if (curHeadgear) curHeadgear->Initialize(parentEntity, ID);
        resurrectUsed = false;
        spawnCount = fullSpawnCount;
    }
    void ResurrectPlayer() override {
        // Set before the base call, so that if the relic is deactivated in the course of it, the
        // lower orb count already applies.
        resurrectUsed = true;
        ResurrectItem::ResurrectPlayer();
    }
    void Deactivate() override {
        // The hat goes before the early returns below, so it disappears even when no orbs are to
        // fall.
        if (curHeadgear) curHeadgear->Hide(true);
        curHeadgear = nullptr;
        if (resurrectUsed) spawnCount = usedSpawnCount;
        // Orbs fall only in a game scene and for a holder still among the active players; leaving
        // either one spills nothing.
        if (!parentEntity || !Globals::InGameScene()) return;
        const auto& players = Roster::activePlayers;
        if (std::ranges::find(players, parentPlayer) == players.end()) return;
        LootManager::DropHealth(parentEntity->Position(), spawnCount);
    }

private:
    Ref<Headgear> curHeadgear;
    int spawnCount = fullSpawnCount;
    bool resurrectUsed = false;
};

REGISTER_RELIC(PotionPack);
