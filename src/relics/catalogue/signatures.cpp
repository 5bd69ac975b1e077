// Relics of the signature arcana, of empowering and of buffs: the wanderer's figurine and doll and the set that they
// make, a meter full at every floor, and relics that empower arcana or lengthen buffs.

#include "core/combat/health.h"
#include "core/globals.h"
#include "core/int_comparison.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/level_route.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

class Entity;
struct AttackInfo;

// Follows whichever arcana is its owner's signature, and keeps its modifiers on that one.
class SignatureModItem : public Item {
public:
    using Item::Item;

    void Activate() override {
        if (!SetItemCreated()) SetItemStatus(true);
    }
    void Deactivate() override { SetItemStatus(false); }

    // Subscribes to slot changes and treats the present signature at once. On the way out,
    // SetModStatus(false) must run before currentSig is cleared, because ModifySignature reaches
    // the arcana through it.
    virtual void SetItemStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &SignatureModItem::OnSkillAssign);
        if (status) {
            ApplyMods(parentPlayer->GetSignatureSkill());
        } else {
            SetModStatus(false);
            currentSig = nullptr;
        }
    }
    // The hook for derived relics. It runs once with false for the old signature and once with
    // true for the new one, so an override should touch the current signature alone.
    virtual void SetModStatus(bool) {}

protected:
    void ModifySignature(std::string_view field, const NumVarStatMod& mod, bool status) {
        // Does nothing without a signature, which lets ApplyMods call SetModStatus(false) even the
        // first time, when there is no old one to strip.
        if (currentSig && currentSig->skillData) currentSig->skillData->ModifyMod(field, mod, status);
    }

    Ref<Player::SkillState> currentSig;

private:
    void ApplyMods(Player::SkillState* skill) {
        // Assignments of other arcana are ignored, and so is the same signature assigned again,
        // which would otherwise go through a needless removal and return.
        if (!skill || !skill->isSignature || (currentSig && currentSig->skillID == skill->skillID)) return;
        // The order matters: strip the old signature while currentSig still points to it, move on,
        // then modify the new one. Moving first would leave the bonus on the old arcana.
        SetModStatus(false);
        currentSig = skill;
        SetModStatus(true);
    }
    void OnSkillAssign(Player::SkillState* skill, int) { ApplyMods(skill); }
};

// The wanderer's fast meter without a pause: three times the gain, three and a half times the drain.
struct WanderersMeter {
    void Switch(Player& player, bool status) const {
        // The pause and the drain belong to the player, while the gain is a stat of the arcana and
        // is changed across the player's whole skill category.
        player.SetODPauseValue(odPauseMod, status);
        player.overdriveBuildDecayRate.Modify(odDecayMod, status);
        StatManager::ModifyAllStatData(odGainMod, player.skillCategory, StatData::odProgStr,
                                       Item::IgnoreStatusConditional, status);
    }

    // MakeWanderersMeter fills these by position, so their order here must match the order there.
    NumVarStatMod odPauseMod, odDecayMod, odGainMod;
};

WanderersMeter MakeWanderersMeter(const std::string& id) {
    using enum VarStatModType;
    // The pause is overridden with 0. Multiplicative values add to one, so 2.5 gives 3.5 times the
    // drain and 2 gives three times the gain. The id keeps the doll's modifiers apart from those
    // of the set.
    return {{id, 0, varStatDefaultPriority, Override},
            {id, 2.5f, varStatDefaultPriority, Multiplicative},
            {id, 2, varStatDefaultPriority, Multiplicative}};
}

class WanderersFigurine : public SignatureModItem {
public:
    static constexpr std::string_view staticID = "WanderersFigurine";

    WanderersFigurine() : SignatureModItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    // The base calls this whenever the signature changes, so the 20 percent moves along: 50 damage
    // becomes 60 on the new signature, and the old one loses it.
    void SetModStatus(bool status) override { ModifySignature(StatData::damageStr, damageMod, status); }

private:
    NumVarStatMod damageMod = Multiplicative(0.2f);
};

REGISTER_RELIC(WanderersFigurine);

// A curse: the meter fills three times as fast but never holds still, and the ultimate is half as strong.
class WanderersDoll : public SignatureModItem {
public:
    static constexpr std::string_view staticID = "WanderersDoll";

    WanderersDoll() : SignatureModItem(staticID) {}
    void SetItemStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        // The base handles what sits on the signature. The meter belongs to the player, so it is
        // switched here, once when the relic comes and once when it goes, and not in SetModStatus,
        // which runs again at each change of signature.
        SignatureModItem::SetItemStatus(status);
        meter.Switch(*parentPlayer, status);
    }
    // Touches the overdrive damage alone, so the ordinary damage of the signature stays as it is:
    // an ultimate of 80 falls to 40.
    void SetModStatus(bool status) override { ModifySignature(StatData::odDmgStr, odDamageMod, status); }

private:
    WanderersMeter meter = MakeWanderersMeter(ID);
    NumVarStatMod odDamageMod = Multiplicative(-0.5f);
};

REGISTER_RELIC(WanderersDoll);

// The doll's meter, and a stronger signature arcana in place of its weaker ultimate.
class WanderersSet : public SignatureModItem {
public:
    static constexpr std::string_view staticID = "WanderersSet";

    WanderersSet() : SignatureModItem(staticID) { parentCombineID.clear(); }
    std::string ExtraInfo() override { return PercentToStr(sigDamageMod, "+"); }
    void SetItemStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        // As with the doll, the part on the arcana follows the signature through the base, and the
        // meter is switched separately so that a change of signature leaves it alone.
        SignatureModItem::SetItemStatus(status);
        meter.Switch(*parentPlayer, status);
    }
    void SetModStatus(bool status) override { ModifySignature(StatData::damageStr, sigDamageMod, status); }

private:
    WanderersMeter meter = MakeWanderersMeter(ID);
    // 40 damage becomes 50, on the ordinary damage and not on that of the ultimate.
    NumVarStatMod sigDamageMod = Multiplicative(0.25f);
};

REGISTER_RELIC(WanderersSet);

// A curse: the meter is full at the start of every floor and boss level, but fills and lasts less.
class SignatureOnStageLoad : public PlayerItem {
public:
    static constexpr std::string_view staticID = "SignatureOnStageLoad";

    SignatureOnStageLoad() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(odStatMod, "-"); }

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(odStatMod, StatData::odProgStr, status);
        parentPlayer->overdriveActiveDecayRate.Modify(odStatMod, status);
        SetLoadCompleteHandler(status, this, &SignatureOnStageLoad::OnLevelLoaded);
        // The handler waits for the next level, so this call fills the meter on the floor where
        // the relic is taken.
        if (status) OnLevelLoaded();
    }
    void OnLevelLoaded() {
        // Levels also finish loading outside the game proper, and the player is looked up anew,
        // since the one known before may not be there any more.
        if (SetParentAsPlayer() && Globals::InGameScene())
            parentPlayer->SetOverdriveProgress(parentPlayer->OverdriveProgress() + 999);
    }

    NumVarStatMod odStatMod = Multiplicative(-0.35f);
};

REGISTER_RELIC(SignatureOnStageLoad);

// Every arcana is empowered while health is full. Taking it heals fully, so it is gone once dropped.
class EmpowerAllArcanaAtMaxHealth : public ModWithHP {
public:
    static constexpr std::string_view staticID = "EmpowerAllArcanaAtMaxHealth";

    EmpowerAllArcanaAtMaxHealth() : ModWithHP(staticID) {
        destroyOnDrop = true;
        // Together with the threshold of 1 this asks for a health share of at least 1, so a single
        // lost point ends the bonus.
        comparisonType = IntComparisonType::GreaterThanEquals;
        HPThreshold = 1;
    }
    std::string ExtraInfo() override { return {}; }
    void Activate() override {
        // Comes first because it heals the player, so that the base starts from full health. The
        // Disabled state must also precede the base's Activate, or it would overwrite the Active
        // that ActivatePowerup sets.
        SetEventHandlers(true);
        UpdateItemBar(ItemState::Disabled);
        ModWithHP::Activate();
    }
    void Deactivate() override {
        SetEventHandlers(false);
        ModWithHP::Deactivate();
        // Has to follow the base's Deactivate: DeactivatePowerup updates the bar to Disabled,
        // which would put the entry back after it was removed.
        RemoveFromItemBar();
        if (parentPlayer) parentPlayer->inventory->ShowNotice(*this, false);
    }
    void ActivatePowerup() override {
        ModWithHP::ActivatePowerup();
        UpdateItemBar(ItemState::Active);
        EmpowerSkills(true);
    }
    void DeactivatePowerup() override {
        ModWithHP::DeactivatePowerup();
        UpdateItemBar(ItemState::Disabled);
        EmpowerSkills(false);
    }

private:
    void SetEventHandlers(bool status) {
        if (!SetParentAsPlayer()) return;
        Player& player = *parentPlayer;
        player.skillDropEventHandlers.Set(status, this, &EmpowerAllArcanaAtMaxHealth::OnSkillDrop);
        // Dropping an arcana and having it removed are separate events, and both must end the
        // bonus, so they share one handler.
        player.skillRemoveEventHandlers.Set(status, this, &EmpowerAllArcanaAtMaxHealth::OnSkillDrop);
        player.skillPickUpEventHandlers.Set(status, this, &EmpowerAllArcanaAtMaxHealth::OnSkillPickUp);
        player.assignSkillSlotEventHandlers.Set(status, this, &EmpowerAllArcanaAtMaxHealth::OnSkillAssign);
        if (status) HealFullyWithEffect(player);
    }
    void EmpowerSkills(bool status) {
        if (!parentPlayer) return;
        // Goes through all the arcana the player holds and not just the slots. The cooldown
        // display is refreshed once after the loop instead of once for each.
        for (const auto& [id, skill] : parentPlayer->skillsDict) {
            if (skill) skill->SetEmpowered(status, boolStatMod);
        }
        parentPlayer->RefreshCooldownEntries();
    }
    void OnSkillPickUp(Player::SkillState* skill) {
        // An arcana gained while health is below full gets nothing now; ActivatePowerup will reach
        // it with the rest when the bonus comes on.
        if (skill && activated) skill->SetEmpowered(true, boolStatMod);
    }
    void OnSkillAssign(Player::SkillState* skill, int) { OnSkillPickUp(skill); }
    void OnSkillDrop(Player::SkillState* skill) {
        // Doesn't ask whether the bonus is on: an arcana that leaves the player must not carry
        // this modifier away in any case.
        if (skill) skill->SetEmpowered(false, boolStatMod);
    }

    BoolVarStatMod boolStatMod{ID, true, 40};
};

REGISTER_RELIC(EmpowerAllArcanaAtMaxHealth);

// One arcana, chosen afresh at every level, is empowered.
class EmpowerArcanaOnStageLoad : public PlayerItem {
public:
    static constexpr std::string_view staticID = "EmpowerArcanaOnStageLoad";

    EmpowerArcanaOnStageLoad() : PlayerItem(staticID) {}

private:
    // The chosen arcana by player. It is static, so it outlasts the relic object: one dropped and
    // taken again within a level finds the same choice and can't be used to roll for a better one.
    static std::map<int, std::string>& idEmpowerDict() {
        static std::map<int, std::string> dict;
        return dict;
    }
    static const BoolVarStatMod& empowerMod() {
        static const BoolVarStatMod mod{std::string(staticID), true, 50};
        return mod;
    }
    std::string EmpoweredSkillID() const {
        const auto entry = idEmpowerDict().find(parentID);
        return entry == idEmpowerDict().end() ? std::string() : entry->second;
    }

    void SetModStatus(bool status) override {
        // Must come before the lookups, which all go by parentID.
        parentID = parentPlayer->playerID;
        // Rolls only when the player has no choice yet. Later rolls are left to OnLevelLoad.
        if (!idEmpowerDict().contains(parentID)) idEmpowerDict()[parentID] = GetRandomSkill(*parentPlayer);
        SetEmpoweredStatus(parentPlayer->GetSkill(EmpoweredSkillID()), status);
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &EmpowerArcanaOnStageLoad::OnSkillPickUp);
        parentPlayer->skillDropEventHandlers.Set(status, this, &EmpowerArcanaOnStageLoad::OnSkillDrop);
        parentPlayer->skillRemoveEventHandlers.Set(status, this, &EmpowerArcanaOnStageLoad::OnSkillDrop);
        LevelRoute::levelLoadEventHandlers.Set(status, this, &EmpowerArcanaOnStageLoad::OnLevelLoad);
    }
    static std::string GetRandomSkill(const Player& player) {
        const Ref<Player::SkillState> skill = player.GetRandomStandardSkill(false, true);
        return skill ? skill->skillID : std::string();
    }
    void SetEmpoweredStatus(Player::SkillState* skill, bool status) {
        // Only the chosen arcana passes. The pick-up and drop handlers can therefore hand over
        // whatever skill they are given, and a chosen one that was lost is empowered again when it
        // comes back.
        if (!skill || !parentPlayer || !parentPlayer->lowerHUD || skill->skillID != EmpoweredSkillID()) return;
        empoweredSkill = skill;
        skill->SetEmpowered(status, empowerMod());
        parentPlayer->RefreshCooldownEntries();
    }
    void OnSkillPickUp(Player::SkillState* skill) { SetEmpoweredStatus(skill, true); }
    void OnSkillDrop(Player::SkillState* skill) { SetEmpoweredStatus(skill, false); }
    void OnLevelLoad(const std::string&, const std::string&) {
        if (!SetParentAsPlayer()) return;
        // The old arcana must lose the bonus before the new id is stored, because
        // SetEmpoweredStatus turns away a skill that doesn't match the stored id. With the steps
        // reversed the old one would stay empowered.
        SetEmpoweredStatus(parentPlayer->GetSkill(EmpoweredSkillID()), false);
        idEmpowerDict()[parentID] = GetRandomSkill(*parentPlayer);
        SetEmpoweredStatus(parentPlayer->GetSkill(EmpoweredSkillID()), true);
    }

    int parentID = -1;
    Ref<Player::SkillState> empoweredSkill;
};

REGISTER_RELIC(EmpowerArcanaOnStageLoad);

// The slotted basic is empowered and strikes critically more often.
class EmpowerBasicItem : public PlayerItem {
public:
    static constexpr std::string_view staticID = "EmpowerBasicItem";

    EmpowerBasicItem() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critMod, "+"); }

private:
    void SetModStatus(bool status) override {
        parentPlayer->skillDropEventHandlers.Set(status, this, &EmpowerBasicItem::OnSkillLose);
        parentPlayer->skillRemoveEventHandlers.Set(status, this, &EmpowerBasicItem::OnSkillLose);
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &EmpowerBasicItem::OnSkillGain);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &EmpowerBasicItem::OnSkillAssign);
        // Treats the first basic among the slots and stops there; SetEmpStatus answers false for
        // empty slots and other arcana, so the search goes on past them.
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills) {
            if (SetEmpStatus(skill, status)) break;
        }
    }
    bool SetEmpStatus(Player::SkillState* skill, bool status) {
        if (!skill || !skill->isBasic) return false;
        // The basic treated last is stripped first, even if it is the same one. A pick-up followed
        // by an assignment to a slot thus leaves one bonus and not two, and a new basic takes it
        // over from the old.
        if (prevBasic) {
            prevBasic->SetEmpowered(false, empMod);
            if (prevBasic->skillData) prevBasic->skillData->RemoveMod(StatData::critChStr, ID);
        }
        skill->SetEmpowered(status, empMod);
        // Added only when switching on, since the removal has just been done above. The bonus is
        // additive: a critical chance of 0.1 becomes 0.15.
        if (status && skill->skillData) skill->skillData->AddMod(StatData::critChStr, critMod);
        prevBasic = skill;
        if (parentPlayer) parentPlayer->RefreshCooldownEntries();
        return true;
    }
    void OnSkillGain(Player::SkillState* skill) { SetEmpStatus(skill, true); }
    void OnSkillAssign(Player::SkillState* skill, int) { SetEmpStatus(skill, true); }
    void OnSkillLose(Player::SkillState* skill) { SetEmpStatus(skill, false); }

    BoolVarStatMod empMod{ID, true};
    NumVarStatMod critMod = Additive(0.05f);
    Ref<Player::SkillState> prevBasic;
};

REGISTER_RELIC(EmpowerBasicItem);

// Buff arcana last longer.
class IncreaseBuffDuration : public PlayerItem {
public:
    static constexpr std::string_view staticID = "IncreaseBuffDuration";

    IncreaseBuffDuration() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(durationMod, "+"); }

private:
    static bool IsBuffConditional(Player::SkillState* skill) { return skill && skill->isBuffSkill; }

    void SetModStatus(bool status) override {
        // Set before RefreshBar, which decides by it whether the entry is shown or removed.
        itemHeld = status;
        RefreshBar();
        // A buff of 10 seconds lasts 14. The same condition picks the arcana here and decides in
        // HasBuffSkill whether the bar shows Active.
        Player::ModifySkills(durationMod, parentPlayer, StatData::durStr, IsBuffConditional, status);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &IncreaseBuffDuration::OnSkillAssigned);
    }
    // Only the bar depends on this event: it turns Active or Disabled as buff arcana come and go,
    // and the durations aren't touched here.
    void OnSkillAssigned(Player::SkillState*, int) { RefreshBar(); }
    bool HasBuffSkill() const { return parentPlayer && parentPlayer->HasSkillType(IsBuffConditional); }
    void RefreshBar() {
        if (!itemHeld) {
            RemoveFromItemBar();
            return;
        }
        UpdateItemBar(HasBuffSkill() ? ItemState::Active : ItemState::Disabled);
    }

    NumVarStatMod durationMod = Multiplicative(0.4f);
    bool itemHeld = false;
};

REGISTER_RELIC(IncreaseBuffDuration);

// Ten seconds without a wound quicken the feet and strengthen the arcana, until the next wound.
class BuffOnTakeNoDamage : public Item {
public:
    static constexpr std::string_view staticID = "BuffOnTakeNoDamage";
    static constexpr float noDamageThreshold = 10, moveSpeedIncrease = 0.25f, damageIncrease = 0.15f;

    BuffOnTakeNoDamage() : Item(staticID) {}
    std::string ExtraInfo() override {
        return PercentToStr(moveSpeedMod, "+") + " | " + PercentToStr(damageUpMod, "+");
    }
    void Activate() override {
        if (!SetParentAsPlayer()) return;
        // Must be true before the routine starts, because its loop ends as soon as it finds this
        // false.
        activated = true;
        parentPlayer->health->takeDamageActualHandlers.Set(true, this, &BuffOnTakeNoDamage::OnTakeDamage);
        noDamageTimer.SetIsRunning(true);
        StartRoutine(CheckNoDamageTime());
        UpdateItemBar(ItemState::Disabled);
    }
    void Deactivate() override {
        if (!SetParentAsPlayer()) return;
        activated = false;
        // The exchange reads the flag and clears it in one step, so modifiers come off only if
        // they were on. The routine sees activated false at its next check and ends.
        if (std::exchange(buffActive, false)) ApplyMods(false);
        parentPlayer->health->takeDamageActualHandlers.Remove(this, &BuffOnTakeNoDamage::OnTakeDamage);
        noDamageTimer.SetIsRunning(false);
        // Stands after ApplyMods(false), which updates the bar and would bring the entry back.
        RemoveFromItemBar();
    }

private:
    // Looks once a frame whether the stopwatch has run out. A hit 4 seconds in starts the count
    // again, so the buff comes at 14 seconds; buffActive keeps it from being applied again in the
    // frames after that.
    Routine CheckNoDamageTime() {
        while (activated) {
            if (!buffActive && !noDamageTimer.IsRunning()) {
                buffActive = true;
                ApplyMods(true);
            }
            co_await NextFrame();
        }
    }
    void ApplyMods(bool enable) {
        if (!parentPlayer) return;
        UpdateItemBar(enable ? ItemState::Active : ItemState::Disabled);
        if (parentPlayer->movement) parentPlayer->movement->moveSpeedStat.Modify(moveSpeedMod, enable);
        ModifySkillStat(damageUpMod, StatData::damageStr, enable);
    }
    void OnTakeDamage(AttackInfo&, Entity*) {
        // A hit before the ten seconds are over finds no buff to remove and just starts the count
        // again.
        if (std::exchange(buffActive, false)) ApplyMods(false);
        noDamageTimer.SetIsRunning(true);
        UpdateItemBar(ItemState::Disabled);
    }

    bool activated = false, buffActive = false;
    Stopwatch noDamageTimer{noDamageThreshold};
    // Both are factors: a quarter more speed, and 40 damage becomes 46. ExtraInfo reads its
    // figures from these two, so the text follows a change to the constants.
    NumVarStatMod moveSpeedMod = Multiplicative(moveSpeedIncrease), damageUpMod = Multiplicative(damageIncrease);
};

REGISTER_RELIC(BuffOnTakeNoDamage);
