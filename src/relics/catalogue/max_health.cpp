// Relics that change their holder's maximum health.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/int_comparison.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/catalogue/run_tally.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// A curse: two fifths less maximum health, and damage that grows as health falls, up to half again at 50 health.
class MaxHPDownDamageUpPercent : public PlayerItem {
public:
    static constexpr std::string_view staticID = "MaxHPDownDamageUpPercent";
    static constexpr float hpMin = 50, maxBonus = 0.5f;

    MaxHPDownDamageUpPercent() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

    // 0 at full health, rising evenly to the whole bonus at `hpMin`. A maximum of `hpMin` or less leaves no room to
    // rise in: the whole bonus holds there.
    static float BonusAt(float health, float maxHealth) {
        // Also keeps the division below from meeting a zero or negative span.
        if (maxHealth <= hpMin) return maxBonus;
        // How far health stands between `hpMin` and the maximum: 85 of 120 gives 35 / 70 = 0.5.
        const float share = (health - hpMin) / (maxHealth - hpMin);
        // A share of 0.5 gives 0.5 - 0.5 * 0.5 = 0.25. Below `hpMin` the share is negative and
        // would push the bonus past its limit, so the limit is returned instead; health above the
        // maximum is held to a share of 1, which keeps the bonus from turning negative.
        return share < 0 ? maxBonus : maxBonus - maxBonus * std::min(share, 1.0f);
    }

private:
    // The maximum is lowered before the first bonus is worked out, so that the bonus is measured
    // against the reduced maximum. The handler only hears later changes, so it is called once by
    // hand on taking the relic.
    void SetModStatus(bool status) override {
        Health& health = *parentPlayer->health;
        health.healthStat.Modify(healthMod, status);
        ModifySkillStat(damageMod, StatData::damageStr, status);
        health.healthStat.statChangedEventHandlers.Set(status, this, &MaxHPDownDamageUpPercent::OnHealthChanged);
        if (status) OnHealthChanged();
    }
    // Current health and the modified maximum both come from the one stat, so a change to either
    // alters the bonus. Only the value inside the registered damage modifier is rewritten.
    void OnHealthChanged() {
        if (!parentEntity || !parentEntity->health) return;
        const NumVarStat& stat = parentEntity->health->healthStat;
        damageMod->modValue = BonusAt(stat.CurrentValue(), stat.ModifiedValue());
    }

    // A maximum of 100 with no other modifiers becomes 60, so the damage bonus then climbs over
    // just the last 10 points: 0 at 60 health, 0.25 at 55, 0.5 at 50.
    NumVarStatMod healthMod = Multiplicative(-0.4f);
    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(MaxHPDownDamageUpPercent);

namespace {

// "+ 50"
std::string WholeBonus(const NumVarStatMod& mod) { return Format("+ {}", Math::ToInt(mod->modValue)); }

}  // namespace

// 10 more maximum health for every Defence relic held, this one and those inside groups included.
class HealthUpWithDefRelics : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "HealthUpWithDefRelics";
    static constexpr float hpInc = 10;

    HealthUpWithDefRelics() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return WholeBonus(hpMod); }

private:
    // The count comes before Modify so that the modifier goes on with the right value. Removal
    // needs no count, because it takes off the same modifier whatever its value.
    void SetModStatus(bool status) override {
        if (status) Count();
        parentEntity->health->healthStat.Modify(hpMod, status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &HealthUpWithDefRelics::OnChange);
    }
    // Counts from scratch instead of adding or subtracting one, so it need not know which relic
    // came or went, or whether a group formed. The modifier is then passed to the stat again with
    // its new value.
    void OnChange() {
        if (!parentEntity || !parentEntity->health) return;
        Count();
        parentEntity->health->healthStat.Modify(hpMod, true);
    }
    void Count() {
        if (!parentEntity->inventory) return;
        int defCount = 0;
        // Each comparison adds 0 or 1. Two loose Defence relics and one inside a group make 3, so
        // the bonus is 30.
        for (const Shared<Item>& relic : RelicsAndMembers(*parentEntity->inventory))
            defCount += relic->category == Category::Defense;
        hpMod->modValue = hpInc * static_cast<float>(defCount);
    }

    NumVarStatMod hpMod = Additive(0);
};

REGISTER_RELIC(HealthUpWithDefRelics);

// 10 more maximum health for every empowered arcana, in the slots or in reserve.
class HealthUpWithEmpowered : public PlayerItem {
public:
    static constexpr std::string_view staticID = "HealthUpWithEmpowered";
    static constexpr float hpInc = 10;

    HealthUpWithEmpowered() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return WholeBonus(hpMod); }

private:
    // Recount already puts the modifier on, so the last line matters chiefly for removal, where
    // Recount is skipped.
    void SetModStatus(bool status) override {
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &HealthUpWithEmpowered::OnPickUp);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &HealthUpWithEmpowered::OnAssigned);
        if (status) Recount();
        parentPlayer->health->healthStat.Modify(hpMod, status);
    }
    // The event's arguments are ignored here and in OnAssigned, since Recount reads the player's
    // present arcana.
    void OnPickUp(Player::SkillState*) { Recount(); }
    void OnAssigned(Player::SkillState*, int) { Recount(); }
    // Slots can be empty, hence the null test within the sum. The reserve arcana is read from its
    // own field: two empowered arcana in slots and one in reserve give 30.
    void Recount() {
        if (!SetParentAsPlayer()) return;
        int empCount = 0;
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills)
            empCount += skill && skill->IsEmpowered();
        empCount += parentPlayer->stockSkill && parentPlayer->stockSkill->IsEmpowered();
        hpMod->modValue = hpInc * static_cast<float>(empCount);
        parentPlayer->health->healthStat.Modify(hpMod, true);
    }

    // This starting value is what ExtraInfo shows before the first count; Recount overwrites it
    // before the modifier reaches the health stat.
    NumVarStatMod hpMod = Additive(hpInc);
};

REGISTER_RELIC(HealthUpWithEmpowered);

// 15 more maximum health for every slotted arcana that carries its caster across the floor.
class HealthUpWithMoveArcana : public PlayerItem {
public:
    static constexpr std::string_view staticID = "HealthUpWithMoveArcana";
    static constexpr float healthInc = 15;

    HealthUpWithMoveArcana() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return WholeBonus(healthMod); }

private:
    void SetModStatus(bool status) override {
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &HealthUpWithMoveArcana::OnAssigned);
        // Removal must leave before Recount, which ends by putting the modifier on.
        if (!status) return parentPlayer->health->healthStat.Modify(healthMod, false);
        Recount();
    }
    void OnAssigned(Player::SkillState*, int) { Recount(); }
    // Looks at the slots alone, so moving an arcana out to the reserve loses its 15. Two movement
    // arcana in slots give 30.
    void Recount() {
        if (!SetParentAsPlayer()) return;
        int count = 0;
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills)
            count += skill && skill->isMovementSkill;
        healthMod->modValue = healthInc * static_cast<float>(count);
        parentPlayer->health->healthStat.Modify(healthMod, true);
    }

    NumVarStatMod healthMod = Additive(0);
};

REGISTER_RELIC(HealthUpWithMoveArcana);

// The base of the relics whose maximum-health bonus grows through a run, kept per player until the run is reset,
// so that a relic dropped and taken again goes on from where it was.
template <class Relic>
class GrowingHealthItem : public OnTakeDamageItem {
public:
    GrowingHealthItem(std::string_view id, float increase, float maxIncrease)
        : OnTakeDamageItem(id), healthIncrease(increase), maxIncrease(maxIncrease) {}
    std::string ExtraInfo() override { return WholeBonus(healthMod); }
    // `parentID` has to be set before Apply, which uses it to look up the tally. The increment of
    // 0 restores the stored bonus without growing it: a relic dropped at 12 comes back at 12.
    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        if (!SetParentAsPlayer()) return;
        parentID = parentPlayer->playerID;
        Apply(status, 0);
    }

protected:
    // Putting the bonus on also grows it, while taking it off leaves the tally untouched for the
    // next time the relic is held.
    void Apply(bool status, float increment) {
        if (status) {
            // A reference, so the capped sum is written back into the tally. With a limit of 75, a
            // bonus of 74 raised by 3 is stored as 75.
            float& bonus = bonusByPlayer[parentID];
            bonus = std::min(bonus + increment, maxIncrease);
            healthMod->modValue = bonus;
        }
        if (parentEntity && parentEntity->health) parentEntity->health->healthStat.Modify(healthMod, status);
    }
    // A hit that cost health and was no ailment's tick.
    static bool Counts(const AttackInfo& hit) { return hit.damage > 0 && !hit.isStatusEffect; }

    float healthIncrease, maxIncrease;
    NumVarStatMod healthMod = Additive(0);
    // Stays at -1 until SetHandlers finds a player.
    int parentID = -1;

private:
    // The derived relic passes itself as the template argument, which gives each growing relic a
    // tally type of its own.
    RunTally<Relic> bonusByPlayer;
};

// Every heal received raises the maximum by 3, up to 75, before the heal itself fills it.
class MaxHealthUpOnHeal : public GrowingHealthItem<MaxHealthUpOnHeal> {
public:
    static constexpr std::string_view staticID = "MaxHealthUpOnHeal";

    MaxHealthUpOnHeal() : GrowingHealthItem(staticID, 3, 75) {}
    // The base call comes first because it looks up `parentPlayer`, which the next line tests.
    void SetHandlers(bool status) override {
        GrowingHealthItem::SetHandlers(status);
        if (parentPlayer) parentPlayer->health->healEnterEventHandlers.Set(status, this, &MaxHealthUpOnHeal::OnHeal);
    }

private:
    // The amount arrives by reference but is only read. Heals of zero or less do not count, and
    // the size of a heal makes no difference to the growth.
    void OnHeal(int& amount) {
        if (parentPlayer && amount > 0) Apply(true, healthIncrease);
    }
};

REGISTER_RELIC(MaxHealthUpOnHeal);

// Every hit that costs health raises the maximum by 2, up to 75.
class MaxHealthUpOnTakeDamage : public GrowingHealthItem<MaxHealthUpOnTakeDamage> {
public:
    static constexpr std::string_view staticID = "MaxHealthUpOnTakeDamage";

    MaxHealthUpOnTakeDamage() : GrowingHealthItem(staticID, 2, 75) { activateOnActual = true; }
    void Activate() override {
        if (SetItemCreated()) return;
        GrowingHealthItem::Activate();
    }
    // Blocked hits with no damage and ailment ticks add nothing. From zero, 37 hits give 74 and
    // the next adds only the last 1.
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (parentPlayer && Counts(hit)) Apply(true, healthIncrease);
    }
};

REGISTER_RELIC(MaxHealthUpOnTakeDamage);

// A curse: 40 % less maximum health, and 2 health a second while health is low. With the scar tissue it makes the
// mended scar.
class MaxHPDownRegenAtLowHP : public ModWithHP {
public:
    static constexpr std::string_view staticID = "MaxHPDownRegenAtLowHP";
    static constexpr int regenPerTick = 2;

    // Sets up the base's threshold fields. CheckHPThreshold below does its own comparison against
    // `HPThreshold`, so a change of comparison type has to be made there as well.
    MaxHPDownRegenAtLowHP() : ModWithHP(staticID) {
        comparisonType = IntComparisonType::LessThanEquals;
        HPThreshold = lowHealthThreshold;
        statMod = Multiplicative(-0.4f);
    }
    std::string ExtraInfo() override { return PercentToStr(statMod, "-"); }

    // The item bar is set to Disabled before the base is activated, so that a power-up starting
    // during that call has the last word on the bar.
    void Activate() override {
        if (SetItemCreated()) return;
        UpdateItemBar(ItemState::Disabled);
        ModWithHP::Activate();
        if (SetParentAsPlayer()) parentPlayer->health->healthStat.AddMod(statMod);
    }
    // The base is deactivated first and the bar entry removed last, since ending the power-up can
    // update the bar again.
    void Deactivate() override {
        ModWithHP::Deactivate();
        if (parentPlayer && parentPlayer->health) parentPlayer->health->healthStat.RemoveMod(statMod);
        RemoveFromItemBar();
    }
    // The lower limit of 1 keeps a holder with no health left from counting as one with low
    // health.
    bool CheckHPThreshold() override {
        return parentPlayer && parentPlayer->health->CurrentHealthValue() >= 1 &&
               parentPlayer->health->HealthPercentage() <= HPThreshold;
    }
    // `activated` is not set here but in Regenerate, which uses it to turn away a second start.
    void ActivatePowerup() override {
        StartRoutine(Regenerate());
        UpdateItemBar(ItemState::Active);
    }
    void DeactivatePowerup() override {
        ModWithHP::DeactivatePowerup();
        UpdateItemBar(ItemState::Disabled);
    }

private:
    // Runs once a frame for as long as `activated` holds, healing whenever the stopwatch has run
    // out. A call made while the power-up is already on ends at once.
    Routine Regenerate() {
        if (activated) co_return;
        activated = true;
        // Started before the loop so that the first heal waits for the interval; otherwise dipping
        // under the threshold would heal straight away.
        regenStopwatch.SetIsRunning(true);
        while (activated) {
            // Checked anew every frame, because the holder may die or disappear while the routine
            // is suspended.
            if (!parentPlayer || !parentPlayer->health || parentPlayer->health->CurrentHealthValue() <= 0 ||
                parentPlayer->IsInState("Dead")) {
                DeactivatePowerup();
                co_return;
            }
            // A stopped stopwatch means that the interval has passed. It is started again before
            // the heal, so the next frame finds it running and does not heal again.
            if (!regenStopwatch.IsRunning()) {
                regenStopwatch.SetIsRunning(true);
                parentPlayer->health->RestoreHealth(regenPerTick, true, true, false, true);
            }
            // Hands control back until the next frame; without it the loop would never let the
            // stopwatch or the holder's health move on.
            co_await NextFrame();
        }
    }

    Stopwatch regenStopwatch{1};
};

REGISTER_RELIC(MaxHPDownRegenAtLowHP);

// The two halves as one: every blow that costs health raises the maximum by 3, up to 100, and while health is low it
// mends 3 every 0.75 s.
class MaxHealthUpRegen : public GrowingHealthItem<MaxHealthUpRegen> {
public:
    static constexpr std::string_view staticID = "MaxHealthUpRegen";

    // The 3 serves twice: it is the growth for each hit and also the amount that Regenerate heals,
    // so changing it alters both.
    MaxHealthUpRegen() : GrowingHealthItem(staticID, 3, 100) { activateOnActual = true; }
    void Activate() override {
        // Comes before the base's activation, as CheckThreshold may turn the entry Active once the
        // handlers are set.
        UpdateItemBar(ItemState::Disabled);
        GrowingHealthItem::Activate();
    }
    void Deactivate() override {
        GrowingHealthItem::Deactivate();
        RemoveFromItemBar();
    }
    // The stored bonus is applied before the listener is attached, and the threshold is then
    // checked by hand, so a holder who is already low starts mending without waiting for a change
    // in health.
    void SetHandlers(bool status) override {
        GrowingHealthItem::SetHandlers(status);
        if (!parentPlayer) return;
        parentPlayer->health->healthStat.statChangedEventHandlers.Set(status, this, &MaxHealthUpRegen::CheckThreshold);
        if (status) return CheckThreshold();
        // Clearing the flag is what ends the routine, at its next look at the loop condition. The
        // exchange limits the bar update to the case where mending was on.
        if (std::exchange(isActive, false)) UpdateItemBar(ItemState::Disabled);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (parentPlayer && Counts(hit)) Apply(true, healthIncrease);
    }

private:
    // Acts only when the low state changes. Health changes that stay on one side of the threshold,
    // the routine's own heals among them, start no further routine.
    void CheckThreshold() {
        const bool low = parentPlayer && parentPlayer->health->CurrentHealthValue() >= 1 &&
                         parentPlayer->health->HealthPercentage() <= lowHealthThreshold;
        if (!isActive && low) {
            // Must be set before the routine starts, since its loop runs on this flag.
            isActive = true;
            StartRoutine(Regenerate());
            UpdateItemBar(ItemState::Active);
        } else if (isActive && !low) {
            isActive = false;
            UpdateItemBar(ItemState::Disabled);
        }
    }
    // Needs no guard against a second start, unlike the curse's routine, because CheckThreshold
    // calls it only when `isActive` was false.
    Routine Regenerate() {
        regenStopwatch.SetIsRunning(true);
        while (isActive) {
            if (!parentPlayer || !parentPlayer->health || parentPlayer->health->CurrentHealthValue() <= 0 ||
                parentPlayer->IsInState("Dead")) {
                // The flag is cleared here too, so that a holder who is revived can set off
                // mending again.
                isActive = false;
                UpdateItemBar(ItemState::Disabled);
                co_return;
            }
            if (!regenStopwatch.IsRunning()) {
                regenStopwatch.SetIsRunning(true);
                // 3 health every 0.75 s comes to 4 a second, twice the curse's rate.
                parentPlayer->health->RestoreHealth(Math::ToInt(healthIncrease), true, true, false, true);
            }
            co_await NextFrame();
        }
    }

    // This class does not derive from ModWithHP, so it borrows the constant to keep the same idea
    // of low health as the curse.
    static constexpr float lowHealthThreshold = ModWithHP::lowHealthThreshold;
    Stopwatch regenStopwatch{0.75f};
    bool isActive = false;
};

REGISTER_RELIC(MaxHealthUpRegen);
