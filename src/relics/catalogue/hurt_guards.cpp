// Relics that keep their holder from being staggered, or harden it against a hit it has seen before.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// No arcana, the basic attack and the dash included, can be broken off by a hit while it runs.
class IgnoreHurtDuringCast : public PlayerItem {
public:
    static constexpr std::string_view staticID = "IgnoreHurtDuringCast";

    IgnoreHurtDuringCast() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        parentPlayer->skillEnterEventHandlers.Set(status, this, &IgnoreHurtDuringCast::OnSkillEnter);
        parentPlayer->skillExitEventHandlers.Set(status, this, &IgnoreHurtDuringCast::OnSkillExit);
        // Taken away in the middle of a cast, it must not leave its holder unshakeable for good.
        if (!status) parentPlayer->health->ToggleIgnoreHurt(hurtMod, false);
    }
    void OnSkillEnter(Player::SkillState*) { Toggle(true); }
    void OnSkillExit(Player::SkillState*) { Toggle(false); }
    void Toggle(bool status) {
        if (parentEntity && parentEntity->health) parentEntity->health->ToggleIgnoreHurt(hurtMod, status);
    }

    BoolVarStatMod hurtMod{ID, true, 10};
};

REGISTER_RELIC(IgnoreHurtDuringCast);

// A hit of a kind among the last three that struck is met with a quarter more armour.
class SequenceDefense : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "SequenceDefense";
    static constexpr int atkIndexMax = 3;

    SequenceDefense() : OnTakeDamageItem(staticID) {
        activateOnEnter = true;
        activateOnActual = true;
    }
    std::string ExtraInfo() override { return PercentToStr(armorMod, "-"); }
    void SetHandlers(bool status) override {
        if (status) {
            atkHistory = {};
            atkIndex = 0;
        }
        OnTakeDamageItem::SetHandlers(status);
        // A matched hit that was guarded or shielded never reaches the actual stage: take its armour off here too.
        if (!status) SetArmor(false);
    }
    void OnTakeDamageEnter(AttackInfo& hit, Entity*) override {
        if (hit.damage < 1 || hit.isStatusEffect) return;
        if (std::ranges::find(atkHistory, hit.attackInfoKey) != atkHistory.end()) {
            SetArmor(true);
            return;
        }
        atkHistory[atkIndex] = hit.attackInfoKey;
        atkIndex = (atkIndex + 1) % atkIndexMax;
        SetArmor(false);
    }
    void OnTakeDamageActual(AttackInfo&, Entity*) override { SetArmor(false); }

private:
    void SetArmor(bool status) {
        if (modApplied == status) return;
        modApplied = status;
        if (parentEntity && parentEntity->health) parentEntity->health->armorStat.Modify(armorMod, status);
    }

    NumVarStatMod armorMod{ID, 0.25f, 10};
    std::array<std::string, atkIndexMax> atkHistory;
    int atkIndex = 0;
    bool modApplied = false;
};

REGISTER_RELIC(SequenceDefense);

// Three hits that cost health, each within 3 seconds of the one before, make the holder untouchable for 3 seconds;
// then it rests for 30 seconds from the moment it fired.
class InvulnerableOnMultiHurt : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "InvulnerableOnMultiHurt";
    static constexpr int activateHurtCount = 3;

    InvulnerableOnMultiHurt() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        itemHeld = status;
        if (status) {
            UpdateBar();
        } else {
            RemoveFromItemBar();
        }
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (cdStopwatch.IsRunning() || hit.damage <= 0 || !SetParentAsPlayer()) return;
        if (!hurtStopwatch.IsRunning()) {
            hurtCounter = 1;
            hurtStopwatch.SetIsRunning(true);
            return;
        }
        if (++hurtCounter < activateHurtCount) {
            hurtStopwatch.SetIsRunning(true);
            return;
        }
        hurtCounter = 0;
        hurtStopwatch.SetIsRunning(false);
        parentPlayer->health->SetInvulnerabilityDuration(durationStopwatch.Delay());
        StartRoutine(Timers());
    }

private:
    Routine Timers() {
        durationStopwatch.SetIsRunning(true);
        cdStopwatch.SetIsRunning(true);
        UpdateBar();
        while (durationStopwatch.IsRunning()) co_await NextFrame();
        UpdateBar();
        while (cdStopwatch.IsRunning()) co_await NextFrame();
        UpdateBar();
    }
    void UpdateBar() {
        if (!itemHeld) return;
        if (durationStopwatch.IsRunning()) {
            UpdateItemBar(ItemState::Active);
        } else {
            UpdateItemBar(cdStopwatch.IsRunning() ? ItemState::Disabled : ItemState::Ready);
        }
    }

    int hurtCounter = 0;
    Stopwatch hurtStopwatch{3}, durationStopwatch{3}, cdStopwatch{30};
    bool itemHeld = false;
};

REGISTER_RELIC(InvulnerableOnMultiHurt);

// A curse: no hit staggers the holder, but its own blows push foes back only a quarter as far.
class IgnoreHurtKnockbackDown : public PlayerItem {
public:
    static constexpr std::string_view staticID = "IgnoreHurtKnockbackDown";

    IgnoreHurtKnockbackDown() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(kbMod, kbFieldStr, status);
        parentPlayer->health->ToggleIgnoreHurt(hurtMod, status);
    }

    static constexpr std::string_view kbFieldStr = "knockbackMultiplier";
    NumVarStatMod kbMod = Multiplicative(-0.75f);
    BoolVarStatMod hurtMod{ID, true, 10};
};

REGISTER_RELIC(IgnoreHurtKnockbackDown);
