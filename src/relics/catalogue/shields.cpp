// Relics that harden their holder for a while after a hit, or cap what one hit can take.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "game/flow/next_level_loader.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

struct AttackInfo;

// A fifth more armour for 3 seconds after each hit that costs health; another hit restarts the 3 seconds.
class DefenseUpOnTakeDamage : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "DefenseUpOnTakeDamage";

    DefenseUpOnTakeDamage() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }
    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        if (status) {
            UpdateItemBar(ItemState::Ready);
            return;
        }
        // Buff waits on this stopwatch, so stopping it ends the wait as well. The armour is taken
        // back here at once, while the owner is still known.
        buffStopwatch.SetIsRunning(false);
        SetArmor(false);
        RemoveFromItemBar();
    }
    void OnTakeDamageActual(AttackInfo&, Entity*) override {
        if (!parentEntity || !parentEntity->health) return;
        // Must be read before the restart on the next line, after which it would be true in any
        // case. While it runs, the armour is already on and a Buff routine is waiting: hits at 0
        // and 2 seconds give one bonus that ends at 5.
        const bool running = buffStopwatch.IsRunning();
        buffStopwatch.SetIsRunning(true);
        if (running) return;
        SetArmor(true);
        UpdateItemBar(ItemState::Active);
        StartRoutine(Buff(parentEntity->health));
    }

private:
    // The owner is kept in a local: the relic may have been taken away when the time runs out.
    Routine Buff(Ref<Health> health) {
        co_await WhileRunning(buffStopwatch);
        // Goes through the Health it was given and not through SetArmor, which would do nothing
        // once parentEntity is gone and would leave the bonus in place.
        if (health) health->armorStat.Modify(armorMod, false);
        if (parentEntity) UpdateItemBar(ItemState::Ready);
    }
    void SetArmor(bool status) {
        if (parentEntity && parentEntity->health) parentEntity->health->armorStat.Modify(armorMod, status);
    }

    NumVarStatMod armorMod = Additive(0.2f);
    Stopwatch buffStopwatch{3};
};

REGISTER_RELIC(DefenseUpOnTakeDamage);

// Heals beyond the maximum are taken, and half of what overflows fills the shield.
class OverhealGrantsShield : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "OverhealGrantsShield";
    static constexpr float shieldShare = 0.5f;

    OverhealGrantsShield() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override {
        if (!parentEntity || !parentEntity->health) return {};
        return std::to_string(parentEntity->health->CurrentShieldValue());
    }

private:
    void SetModStatus(bool status) override {
        Health& health = *parentEntity->health;
        // Overhealing has to be allowed for the heal event to report an overflow that OnHeal can
        // turn into shield. parentEntity and its health must be set when this is called.
        health.allowOverheal.Modify(overhealMod, status);
        health.healEventHandlers.Set(status, this, &OverhealGrantsShield::OnHeal);
    }
    void OnHeal(int, int overheal) {
        if (overheal <= 0 || !parentEntity || !parentEntity->health) return;
        Health& health = *parentEntity->health;
        // A heal that reaches a holder who is dead or at zero health gives no shield.
        if (health.CurrentHealthValue() <= 0 || StateNameHas("Dead")) return;
        // All three must hold together: in a boss scene, a holder who is merely invulnerable, or
        // merely paused, still gains the shield.
        if (NextLevelLoader::InBossScene() && health.IsInvulnerable() && StateNameHas("Pause")) return;
        // The half is cut down to a whole number: an overflow of 7 adds 3, and one of 1 adds
        // nothing.
        health.SetCurrentShieldValue(health.CurrentShieldValue() + static_cast<int>(overheal * shieldShare));
    }
    bool StateNameHas(std::string_view part) const {
        // Matches a part of the state's name, so any state whose name contains the word counts.
        // Without a state machine the answer is false.
        return parentEntity->fsm && Contains(parentEntity->fsm->CurrentStateName(), part);
    }

    BoolVarStatMod overhealMod{ID, true, 10};
};

REGISTER_RELIC(OverhealGrantsShield);

// No single hit takes more than a tenth of the maximum health.
class CapDamageItem : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CapDamageItem";
    static constexpr float capShare = 0.1f;

    CapDamageItem() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        Health& health = *parentEntity->health;
        health.healthStat.statChangedEventHandlers.Set(status, this, &CapDamageItem::Recompute);
        // capMod starts with a value of 0, so the cap must be computed before the line below
        // installs it. When the relic goes, the old value is good enough for the removal.
        if (status) Recompute();
        health.damageCapStat.Modify(capMod, status);
    }
    void Recompute() {
        if (!parentEntity || !parentEntity->health) return;
        Health& health = *parentEntity->health;
        // Rounded down: a maximum of 525 gives a cap of 52.
        capMod->modValue = std::floor(capShare * health.healthStat.ModifiedValue());
        // Applies the new value again only if the modifier is already installed. In the first call
        // from SetModStatus it isn't, and the caller adds it; later calls come from a change of
        // the maximum health.
        if (health.damageCapStat.GetModIndex(ID) >= 0) health.damageCapStat.Modify(capMod, true);
    }

    NumVarStatMod capMod{ID, 0, varStatDefaultPriority, VarStatModType::Override};
};

REGISTER_RELIC(CapDamageItem);
