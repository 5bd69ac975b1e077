// Relics of the signature meter: how it fills and drains, what a full one is spent on, and what happens when it is
// ready or runs out.

#include "areaeffects/ice/frost_nova.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/globals.h"
#include "core/int_comparison.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/run_tally.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// Each relic here hangs its effect on the holder either as mods on the player's stats and skill
// data, or as handlers on meter, health and skill events that move the meter, the shield or a
// mod's value. Taking a relic off has to undo what putting it on did, with the same mod or the
// same handler, which is why a `status` flag runs through so many of the methods. Meter handlers
// get two flags, ready and timed out, so that a meter spent and a meter run dry can be told apart.
// Direct changes to the meter all go through one helper.
class Entity;

namespace {

// A negative amount drains the meter. The sum is passed on as it is, with no cap applied at this
// point.
void RaiseOverdrive(Player& player, float amount) { player.SetOverdriveProgress(player.OverdriveProgress() + amount); }

}  // namespace

// A full meter is good for two ultimates, but it drains faster once full and fills more slowly.
class OverdriveDoubler : public PlayerItem {
public:
    static constexpr std::string_view staticID = "OverdriveDoubler";

    OverdriveDoubler() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        parentPlayer->overdriveDoubleStat.Modify(doublerMod, status);
        // This is the drain of a meter that is already full; the drain while it is still building
        // is a separate stat and stays as it was. A mod of 0.5 makes the full meter drain half as
        // fast again, and -0.25 on the gain turns 20 points into 15 when no other mod is at work.
        parentPlayer->overdriveActiveDecayRate.Modify(odDecayMod, status);
        StatManager::ModifyAllStatData(odBuildMod, parentPlayer->skillCategory, StatData::odProgStr,
                                       IgnoreStatusConditional, status);
    }

    BoolVarStatMod doublerMod{ID, true};
    NumVarStatMod odDecayMod = Multiplicative(0.5f), odBuildMod = Multiplicative(-0.25f);
};

REGISTER_RELIC(OverdriveDoubler);

// A full meter heals instead of casting the ultimate.
class OverdriveToHealth : public PlayerItem {
public:
    static constexpr std::string_view staticID = "OverdriveToHealth";

    OverdriveToHealth() : PlayerItem(staticID) {}

private:
    // One mod object serves both flags, so they go on and come off together.
    void SetModStatus(bool status) override {
        parentPlayer->overdriveForceInstead.Modify(odHealMod, status);
        parentPlayer->overdriveHealsInstead.Modify(odHealMod, status);
    }

    BoolVarStatMod odHealMod{ID, true};
};

REGISTER_RELIC(OverdriveToHealth);

// Spending a full meter makes every arcana ready first.
class OverdriveToResetCDs : public PlayerItem {
public:
    static constexpr std::string_view staticID = "OverdriveToResetCDs";

    OverdriveToResetCDs() : PlayerItem(staticID) {}

private:
    // The relic does no resetting itself; it just raises the flag on the player.
    void SetModStatus(bool status) override { parentPlayer->overdriveResetsCD.Modify(odResetsCDMod, status); }

    BoolVarStatMod odResetsCDMod{ID, true};
};

REGISTER_RELIC(OverdriveToResetCDs);

// The meter fills faster while health is low.
class OverdriveMaxAtLowHealth : public ModWithHP {
public:
    static constexpr std::string_view staticID = "OverdriveMaxAtLowHealth";
    static constexpr std::string_view fieldID = StatData::odProgStr;
    static constexpr float incValue = 0.3f;

    OverdriveMaxAtLowHealth() : ModWithHP(staticID) {
        comparisonType = IntComparisonType::LessThanEquals;
        HPThreshold = lowHealthThreshold;
        // Starts at 0, so the mod can sit on the skills from the start without changing anything
        // until health is low.
        statMod = Multiplicative(0);
    }
    std::string ExtraInfo() override { return PercentToStr(incValue, "+"); }
    // The bar entry and the zero mod are set up before the base starts. Should the base find
    // health already low and switch the powerup on at once, its Active state and 0.3 then come
    // last and are not overwritten.
    void Activate() override {
        UpdateItemBar(ItemState::Disabled);
        ModifySkillStat(statMod, fieldID, true);
        ModWithHP::Activate();
    }
    // The reverse order of `Activate`: the base stops first, and the bar entry goes last, because
    // `DeactivatePowerup` writes to the bar and could put the entry back.
    void Deactivate() override {
        ModWithHP::Deactivate();
        ModifySkillStat(statMod, fieldID, false);
        RemoveFromItemBar();
    }
    void ActivatePowerup() override {
        ModWithHP::ActivatePowerup();
        // The mod is changed in place through its handle, so it need not be taken off the skills
        // and put on again. A gain of 10 becomes 13 if no other mod applies.
        statMod->modValue = incValue;
        UpdateItemBar(ItemState::Active);
    }
    void DeactivatePowerup() override {
        ModWithHP::DeactivatePowerup();
        statMod->modValue = 0;
        UpdateItemBar(ItemState::Disabled);
    }
};

REGISTER_RELIC(OverdriveMaxAtLowHealth);

// A curse: the meter fills faster, but every wound drains it by the damage taken.
class OverdriveUpEmptyOnHurt : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "OverdriveUpEmptyOnHurt";

    OverdriveUpEmptyOnHurt() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    std::string ExtraInfo() override { return PercentToStr(odGainMod, "+"); }
    // Without a player as parent neither the damage handler nor the gain mod is touched, so the
    // two stay in step.
    void SetHandlers(bool status) override {
        if (!SetParentAsPlayer()) return;
        OnTakeDamageItem::SetHandlers(status);
        ModifySkillStat(odGainMod, StatData::odProgStr, status);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        // Damage is taken off point for point: a wound of 12 moves a meter of 50 to 38. The 30 %
        // bonus plays no part here, since the meter is set directly and not through the skills'
        // gain.
        if (SetParentAsPlayer()) RaiseOverdrive(*parentPlayer, -hit.damage);
    }

private:
    NumVarStatMod odGainMod = Multiplicative(0.3f);
};

REGISTER_RELIC(OverdriveUpEmptyOnHurt);

// Every wound fills the meter by the damage taken.
class OverdriveOnTakeDamage : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "OverdriveOnTakeDamage";

    OverdriveOnTakeDamage() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    void SetHandlers(bool status) override {
        if (SetParentAsPlayer()) OnTakeDamageItem::SetHandlers(status);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        // Hits of zero or negative damage are passed over, so this handler can never lower the
        // meter.
        if (SetParentAsPlayer() && hit.damage > 0) RaiseOverdrive(*parentPlayer, hit.damage);
    }
};

REGISTER_RELIC(OverdriveOnTakeDamage);

// A hit is caught whole by the shield, for a share of the meter.
class OverdriveDefense : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "OverdriveDefense";
    static constexpr float odLoseVal = 35;

    OverdriveDefense() : OnTakeDamageItem(staticID) { activateOnPreShield = true; }
    void SetHandlers(bool status) override {
        if (SetParentAsPlayer()) OnTakeDamageItem::SetHandlers(status);
    }
    // Runs before the shield is counted, so shield added here is already there to meet this same
    // hit. A meter of exactly 35 is enough to pay; at 34.9 nothing happens and the hit goes on as
    // usual.
    void OnPreShieldEvent(AttackInfo& hit, Entity*) override {
        if (!SetParentAsPlayer() || parentPlayer->OverdriveProgress() < odLoseVal) return;
        Health& health = *parentPlayer->health;
        // A hit that is going to be guarded or ignored anyway must not cost any meter, so this
        // check has to stay ahead of the payment.
        if (health.guardNextAtk || health.IsInvulnerable()) return;
        RaiseOverdrive(*parentPlayer, -odLoseVal);
        // Rounded up because the shield is a whole number: a hit of 12.3 on a shield of 5 raises
        // it to 18, which covers the hit. Rounding down would let 0.3 through if there were no
        // shield before.
        health.SetCurrentShieldValue(health.CurrentShieldValue() + Math::CeilToInt(hit.damage));
    }
};

REGISTER_RELIC(OverdriveDefense);

// Heals fill a meter that is not yet full.
class HealOverdriveItem : public PlayerItem {
public:
    static constexpr std::string_view staticID = "HealOverdriveItem";
    static constexpr int maxGain = 35;

    HealOverdriveItem() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        parentPlayer->health->healEventHandlers.Set(status, this, &HealOverdriveItem::OnHealEvent);
    }
    void OnHealEvent(int amount, int) {
        // A heal of 20 gives 20 points and a heal of 50 gives 35. Once the meter is ready heals
        // add nothing, so they can't prolong a full one.
        if (SetParentAsPlayer() && !parentPlayer->overdriveReady)
            RaiseOverdrive(*parentPlayer, static_cast<float>(std::min(amount, maxGain)));
    }
};

REGISTER_RELIC(HealOverdriveItem);

// A full meter makes arcana and feet stronger, and drains more slowly.
class BuffWithOverdrive : public PlayerItem {
public:
    static constexpr std::string_view staticID = "BuffWithOverdrive";
    static constexpr float statInc = 0.2f;

    BuffWithOverdrive() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(statInc, "+"); }

private:
    // The skill mod stays on for as long as the relic is held and is worth 0 until the meter is
    // ready; `UpdateMod` raises and lowers it.
    void SetModStatus(bool status) override {
        ModifySkillStat(buffMod, StatData::damageStr, status);
        parentPlayer->overdriveActiveDecayRate.Modify(odDecayMod, status);
        // Brings the relic in line with the meter as it stands, since no event will come for a
        // meter that was full before the pickup. On removal it passes false, which zeroes the
        // value and takes the speed mod off.
        OnOverdriveEvent(status && parentPlayer->overdriveReady, false);
        parentPlayer->overdriveEventHandlers.Set(status, this, &BuffWithOverdrive::OnOverdriveEvent);
        // Has to come after the call above, which writes a Disabled entry to the bar even while
        // the relic is being removed.
        if (!status) RemoveFromItemBar();
    }
    void OnOverdriveEvent(bool ready, bool) {
        UpdateMod(ready);
        UpdateItemBar(ready ? ItemState::Active : ItemState::Disabled);
    }
    void UpdateMod(bool status) {
        if (!parentPlayer) return;
        // The value is set before the mod goes onto the movement stat. Skill damage follows it
        // through the shared handle, while the speed mod is really added and removed.
        buffMod->modValue = status ? statInc : 0;
        if (parentPlayer->movement) parentPlayer->movement->moveSpeedStat.Modify(buffMod, status);
    }

    NumVarStatMod buffMod = Multiplicative(0);
    // The arguments are ID, value, priority and type, so the 5 is a priority and not part of the
    // amount.
    NumVarStatMod odDecayMod{ID, -0.3f, 5, VarStatModType::Multiplicative};
};

REGISTER_RELIC(BuffWithOverdrive);

// A full meter that runs out unspent leaves a shield behind.
class ShieldWithOverdriveTimeOut : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ShieldWithOverdriveTimeOut";
    static constexpr int shieldIncrease = 25;

    ShieldWithOverdriveTimeOut() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        parentPlayer->overdriveEventHandlers.Set(status, this, &ShieldWithOverdriveTimeOut::OnOverdriveEvent);
    }
    void OnOverdriveEvent(bool ready, bool timedOut) {
        // Filling up arrives as ready, and spending arrives as not ready and not timed out; both
        // leave here. What remains is a meter that ran out, and it counts only in a game scene.
        if (ready || !timedOut || !SetParentAsPlayer() || !Globals::InGameScene()) return;
        Health& health = *parentPlayer->health;
        health.SetCurrentShieldValue(health.CurrentShieldValue() + shieldIncrease);
    }
};

REGISTER_RELIC(ShieldWithOverdriveTimeOut);

// Each ultimate of the run strikes a little harder than the last, up to half again.
class ODIncreaseOnUse : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ODIncreaseOnUse";
    static constexpr float perUse = 0.01f, maxValue = 0.5f;

    ODIncreaseOnUse() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(DamageModValue(), "+"); }

private:
    // The tally is kept by player ID and not in the mod, so each player's bonus is counted apart.
    float DamageModValue() const { return damageByPlayer.Of(parentID); }
    void SetDamageModValue(float value) {
        damageByPlayer[parentID] = value;
        damageMod->modValue = value;
    }
    void SetModStatus(bool status) override {
        parentID = parentPlayer->playerID;
        // With no skill given this just takes the mod off the last ultimate and forgets it. Even
        // on pickup nothing is attached until the next ultimate begins.
        ApplyDamageMod(status, nullptr, 0);
        parentPlayer->skillEnterEventHandlers.Set(status, this, &ODIncreaseOnUse::OnSkillUse);
    }
    void OnSkillUse(Player::SkillState* skill) {
        // Skill entry is the moment used, so the raised value is on the skill before it goes on to
        // strike, and the first ultimate already gets 1 %.
        if (skill && skill->isUltimate && Globals::InGameScene()) ApplyDamageMod(true, skill, perUse);
    }
    void ApplyDamageMod(bool status, Player::SkillState* skill, float amount) {
        // Always strip the remembered skill first. Otherwise using the same ultimate twice would
        // add the mod twice, and changing ultimates would leave it behind on the old one.
        if (signatureSkill && signatureSkill->skillData) signatureSkill->skillData->RemoveMod(StatData::odDmgStr, ID);
        if (!skill) {
            signatureSkill = nullptr;
            return;
        }
        signatureSkill = skill;
        if (!status || !skill->skillData) return;
        // A tally of 0.12 becomes 0.13; at 0.5 it stays there, which takes about fifty ultimates.
        SetDamageModValue(std::min(DamageModValue() + amount, maxValue));
        skill->skillData->AddMod(StatData::odDmgStr, damageMod);
    }

    int parentID = -1;
    Ref<Player::SkillState> signatureSkill;
    NumVarStatMod damageMod = Multiplicative(0);
    RunTally<ODIncreaseOnUse> damageByPlayer;
};

REGISTER_RELIC(ODIncreaseOnUse);

// Blows on pots, crates and candles fill the meter too, even those that would give nothing. The list is shared, so
// while anyone holds it both players' blows count.
class OverdriveFromDestructibles : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "OverdriveFromDestructibles";

    OverdriveFromDestructibles() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        Health::handleOverdriveEvent.Set(status, this, &OverdriveFromDestructibles::OnHandleOverdrive);
    }
    // The attack is ignored, so who struck the blow makes no difference. Targets that are not
    // destructible keep their flag as it was.
    void OnHandleOverdrive(Health& health, AttackInfo&) {
        if (health.destructibleEntity) health.forceOverdriveGain = true;
    }
};

REGISTER_RELIC(OverdriveFromDestructibles);

// A ring of frost bursts round the holder whenever the meter fills.
class FrostNovaWithOverdrive : public Item {
public:
    static constexpr std::string_view staticID = "FrostNovaWithOverdrive";
    static constexpr std::string_view skillID = "FrostAura";
    static constexpr float novaRadius = 6;

    FrostNovaWithOverdrive() : Item(staticID) {}
    void Activate() override {
        if (!SetParentAsPlayer()) return;
        parentPlayer->overdriveEventHandlers.Set(true, this, &FrostNovaWithOverdrive::OverdriveEvent);
        // A second `Activate` reuses the nova already made. The handler is set before this, so it
        // is renewed either way.
        if (frostNova) return;
        frostNova = Instantiate<FrostNova>(
            FrostNova::Template(), {.position = parentPlayer->Position(), .parent = parentPlayer->playerObjTrans});
        // The same nova is fired at every fill, so it must not remove itself after its first
        // burst.
        frostNova->autoDestroy = false;
    }
    void Deactivate() override {
        if (parentPlayer) parentPlayer->overdriveEventHandlers.Remove(this, &FrostNovaWithOverdrive::OverdriveEvent);
        // The handler is already off by now, so no event can reach a nova that is being shut down.
        if (frostNova) frostNova->Disable();
        frostNova = nullptr;
    }

private:
    void OverdriveEvent(bool ready, bool) {
        // The event also comes when the meter is spent or runs out, and those must not burst.
        if (!ready || !frostNova || !parentPlayer) return;
        frostNova->SetAttackInfo(parentPlayer->skillCategory, skillID, 1);
        // The position is read afresh at each burst, as the holder has moved since the nova was
        // made.
        frostNova->Activate(parentPlayer->Position(), novaRadius);
    }

    Ref<FrostNova> frostNova;
};

REGISTER_RELIC(FrostNovaWithOverdrive);
