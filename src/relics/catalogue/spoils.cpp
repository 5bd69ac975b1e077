// Relics that bring in more gold, platinum and health.

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/uniques/pinata.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/markers/emote_emitter.h"
#include "game/roster.h"
#include "level/level.h"
#include "level/minimap/minimap_section.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

namespace {

// A modifier on a stat of the whole game. It counts once, and stays while anyone holds the relic.
class LootModItem : public SwitchedItem {
protected:
    // The stat is kept by reference, so it must outlive the relic. GoldUp and HealDropBoostItem
    // below both pass a static member of LootManager.
    LootModItem(std::string_view id, NumVarStat& stat, float share)
        : SwitchedItem(id), mod(Multiplicative(share)), stat(stat) {}

    NumVarStatMod mod;

private:
    void SetModStatus(bool status) override {
        // Switching on goes straight to Modify; only switching off asks about a partner. If two
        // players hold the relic and one drops it, PartnerHolds keeps the modifier in place, and
        // the last holder to let go takes it out.
        if (status || !PartnerHolds(*this)) stat.Modify(mod, status);
    }

    NumVarStat& stat;
};

}  // namespace

class GoldUp : public LootModItem {
public:
    static constexpr std::string_view staticID = "GoldUp";

    GoldUp() : LootModItem(staticID, LootManager::globalGoldModifier, 0.15f) {}
    std::string ExtraInfo() override { return PercentToStr(mod, "+"); }
};

REGISTER_RELIC(GoldUp);

class HealDropBoostItem : public LootModItem {
public:
    static constexpr std::string_view staticID = "HealDropBoostItem";

    HealDropBoostItem() : LootModItem(staticID, LootManager::maxHealthDropStat, 0.5f) {}
};

REGISTER_RELIC(HealDropBoostItem);

// Exploring turns up platinum.
class PlatFinderItem : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "PlatFinderItem";

    PlatFinderItem() : SwitchedItem(staticID) {}

private:
    static constexpr float findChance = 0.02f;

    void SetModStatus(bool status) override {
        MinimapSection::minimapRevealEventHandlers.Set(status, this, &PlatFinderItem::OnReveal);
    }
    // Each device reveals its own map, at moments of its own, and only the host's drops are real: the host alone rolls.
    void OnReveal(bool byPlayer) {
        // The roll comes last, so reveals that fail an earlier test draw nothing from the relics'
        // random stream. A roll of 0.01 passes the 0.02 limit and finds platinum; a roll of 0.5
        // returns here.
        if (Level::isBossRushMode || !byPlayer || !parentEntity || !Inventory::JudgesSpending() ||
            Random::Of(Purpose::Relics).Value() > findChance)
            return;
        const Vec2 position = parentEntity->Position();
        LootManager::DropPlat(position, 1);
        // The drop is already made at this point, so a holder that is no player, or has no
        // emitter, loses only the emote.
        if (SetParentAsPlayer() && parentPlayer->emoteEmitter)
            parentPlayer->emoteEmitter->Emit(
                EmoteType::Alert, {.position = position + Vec2(0, 1), .overrides = EmoteEmitter::OverOwner()});
    }
};

REGISTER_RELIC(PlatFinderItem);

// Pots and pinatas give nothing back: a pinata heals itself, so it could be farmed.
bool IsWorthBlood(Entity* target) {
    // A null target passes both tests and counts as worth blood, as does one without health.
    // Callers that need a real target must check for it themselves.
    return !(target && target->health && target->health->destructibleEntity) && !dynamic_cast<Pinata*>(target);
}

// Shared by HealOnCrit and VampireSet. Both listen to a global event that reports the crits of
// others too, so comparing the skill category with the holder's is what limits the heal to the
// holder's own crits.
void HealOnOwnCrit(const Item& relic, const AttackInfo& hit, Entity* target) {
    constexpr int critHeal = 1;
    if (hit.skillCategory != relic.parentSkillCategory || !IsWorthBlood(target)) return;
    if (IsAliveAndWell(relic.parentEntity)) relic.parentEntity->health->RestoreHealth(critHeal);
}

class HealOnCrit : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "HealOnCrit";

    HealOnCrit() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override { Attack::globalCritEventHandlers.Set(status, this, &HealOnCrit::OnCrit); }
    void OnCrit(AttackInfo& hit, Entity*, Entity* target) { HealOnOwnCrit(*this, hit, target); }
};

REGISTER_RELIC(HealOnCrit);

// Each kill heals, but the maximum health is two fifths less. With the polite leech it becomes the vampire set.
class Vampiricism : public ModWithKills {
public:
    static constexpr std::string_view staticID = "Vampiricism";

    Vampiricism() : ModWithKills(staticID) {}

    void Activate() override {
        // SetItemCreated has to be asked first. When it returns true the base activation is
        // skipped, so this relic does not start its own kill handling or health cut beside the
        // set.
        if (!SetItemCreated()) ModWithKills::Activate();
    }

private:
    static constexpr int killHeal = 3;

    // The same healthMod goes in and comes out, so the cut is undone in full. At -0.4 a maximum of
    // 100 becomes 60 while the relic is on. The holder and its health are read unchecked, so both
    // must exist when this is called.
    void SetExtraMods(bool status) override { parentEntity->health->healthStat.Modify(healthMod, status); }
    void HandleKillEvent(Entity*, AttackInfo&) override {
        if (IsAliveAndWell(parentEntity)) parentEntity->health->RestoreHealth(killHeal);
    }

    NumVarStatMod healthMod = Multiplicative(-0.4f);
};

REGISTER_RELIC(Vampiricism);

// Both heals, a larger one for a kill, no loss of health, and the look of the part.
class VampireSet : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "VampireSet";

    VampireSet() : HeadgearItem(staticID, "Headgear/VampHat") {}

    void Activate() override {
        HeadgearItem::Activate();
        SetStatus(true);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetStatus(false);
    }

private:
    static constexpr int killHeal = 5, outfitPalette = 22;

    void SetStatus(bool status) {
        // A holder that is not a player gets neither palette nor handlers; the headgear part has
        // already run by then.
        if (!SetParentAsPlayer()) return;
        parentPlayer->SetPlayerOutfitColor(outfitPaletteMod, status);
        // Crits come from a global event and need the category test in HealOnOwnCrit. Kills are
        // hooked on the holder's own player, so OnKill has no such test.
        Attack::globalCritEventHandlers.Set(status, this, &VampireSet::OnCrit);
        parentPlayer->absEnemyKillEventHandlers.Set(status, this, &VampireSet::OnKill);
    }
    void OnCrit(AttackInfo& hit, Entity*, Entity* target) { HealOnOwnCrit(*this, hit, target); }
    void OnKill(Entity* killed, AttackInfo&) {
        // This class does not derive from ModWithKills, so it borrows that class's rule for what
        // counts as a kill.
        if (ModWithKills::CountsAsKill(killed) && IsAliveAndWell(parentEntity))
            parentEntity->health->RestoreHealth(killHeal);
    }

    NumVarStatMod outfitPaletteMod{ID, outfitPalette, 3, VarStatModType::Override};
};

REGISTER_RELIC(VampireSet);

// On every player: health drains, arcana strike harder the lower it is, and a tenth of all damage dealt heals.
class VampireSoul : public Item {
public:
    static constexpr std::string_view staticID = "VampireSoul";

    VampireSoul() : Item(staticID) {}

    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

    virtual void SetModStatus(bool status) {
        // The drain is shared between holders and stays on the players while a partner still has
        // the relic. The handlers are bound to this object, so they are removed regardless of
        // partners.
        const bool shared = status || !PartnerHolds(*this);
        for (Player* player : Roster::LivePlayers()) {
            if (shared) player->degenHealth.Modify(degenMod, status);
            player->skillEnterEventHandlers.Set(status, this, &VampireSoul::OnArcanaEnter);
            player->skillExitEventHandlers.Set(status, this, &VampireSoul::OnArcanaExit);
        }
        // Damage is reported globally, so one registration outside the loop covers all players;
        // inside it, the handler would be set once per player.
        Health::globalTakeDamageActualHandlers.Set(status, this, &VampireSoul::OnDamage);
    }

private:
    static constexpr float vampRate = 0.1f;

    void OnArcanaEnter(Player::SkillState* state) {
        if (!state || !state->skillData) return;
        // The bonus is the share of health missing on entry: at 30% health it is 0.7, at full
        // health 0. The clamp keeps health above the maximum from turning it negative. Health lost
        // during the arcana does not change it until another one is entered.
        damageMod->modValue = Math::Clamp01(1 - state->parent->health->HealthPercentage());
        state->skillData->AddMod(StatData::damageStr, damageMod);
    }
    void OnArcanaExit(Player::SkillState* state) {
        // Removal goes by the relic's ID, not by the modifier object, so the modifier must carry
        // that same ID.
        if (state && state->skillData) state->skillData->RemoveMod(StatData::damageStr, ID);
    }
    void OnDamage(AttackInfo& hit, Entity* attacker, Entity* target) {
        // Any player's hit heals that player, not just the holder's. Damage from status effects is
        // left out.
        if (!dynamic_cast<Player*>(attacker) || !IsWorthBlood(target) || hit.isStatusEffect) return;
        // The cast drops the fraction: 25 damage heals 2, and a hit below 10 gives 0 and heals
        // nothing.
        healAmount = static_cast<int>(vampRate * static_cast<float>(hit.damage));
        if (healAmount > 0 && IsAliveAndWell(attacker)) attacker->health->RestoreHealth(healAmount);
    }

    NumVarStatMod damageMod = Multiplicative(0);
    BoolVarStatMod degenMod{ID, true, 10};
    int healAmount = 0;
};

REGISTER_RELIC(VampireSoul);
