// Relics that change how their owner's arcana work.

#include "arcana/bases/melee_states.h"
#include "core/element_type.h"
#include "core/skills/cooldown.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "fx/status/auras.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/switched_item.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// Empowers whichever dash is slotted, and shortens the cooldown of all of them.
class EnhanceDash : public PlayerItem {
public:
    static constexpr std::string_view staticID = "EnhanceDash";

    EnhanceDash() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(cdMod, "-"); }

private:
    // Goes by the id, so an entry whose id contains "Dash" gets the shorter cooldown whether it is
    // slotted or not.
    static bool IsDashConditional(StatData& data) {
        return Contains(data.GetValue<std::string>(StatData::idStr), "Dash");
    }
    // The handlers move the empowerment along as arcana come and go, while the direct call to
    // SetEmpStatus deals with the dash that is already there. The cooldown modifier is placed
    // once, by condition.
    void SetModStatus(bool status) override {
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &EnhanceDash::OnSkillGain);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &EnhanceDash::OnSkillAssign);
        parentPlayer->skillDropEventHandlers.Set(status, this, &EnhanceDash::OnSkillLose);
        parentPlayer->skillRemoveEventHandlers.Set(status, this, &EnhanceDash::OnSkillLose);
        SetEmpStatus(parentPlayer->GetDashSkill(), status);
        ModifySkillStat(cdMod, StatData::cdStr, status, IsDashConditional);
    }
    void OnSkillGain(Player::SkillState* skill) { SetEmpStatus(skill, true); }
    void OnSkillAssign(Player::SkillState* skill, int) { SetEmpStatus(skill, true); }
    void OnSkillLose(Player::SkillState* skill) { SetEmpStatus(skill, false); }
    // Takes empMod off the dash handled last before touching this one, so of the dashes that pass
    // through here at most one has it. An arcana that is no dash leaves prevDash alone.
    void SetEmpStatus(Player::SkillState* skill, bool status) {
        if (!IsDashSkill(skill)) return;
        if (prevDash) prevDash->SetEmpowered(false, empMod);
        skill->SetEmpowered(status, empMod);
        prevDash = skill;
        parentPlayer->RefreshCooldownEntries();
    }

    // A cooldown of 5 s becomes 3 s if nothing else changes it.
    NumVarStatMod cdMod = Multiplicative(-0.4f);
    BoolVarStatMod empMod{ID, true};
    Ref<Player::SkillState> prevDash;
};

REGISTER_RELIC(EnhanceDash);

// Gaining or losing it empties every charge arcana, so that swapping it in and out is no refill.
class ExtraSkillCharge : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ExtraSkillCharge";

    ExtraSkillCharge() : PlayerItem(staticID) {}

private:
    // The maximum is changed before the count is cleared and the timer started, so recharging
    // begins under the new maximum. Arcana without charges or without a cooldown are passed over.
    void SetModStatus(bool status) override {
        for (const Ref<Player::SkillState>& skill : parentPlayer->skillStates) {
            if (!skill->isChargeSkill || !skill->cooldownRef) continue;
            skill->cooldownRef->maxChargeStat.Modify(chargeMod, status);
            skill->cooldownRef->chargeCount = 0;
            skill->StartCooldownTimer(-1, false);
        }
    }

    NumVarStatMod chargeMod = Multiplicative(0.2f);
};

REGISTER_RELIC(ExtraSkillCharge);

// A basic arcana's final hit comes twice.
class ExtraBasicCombo : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ExtraBasicCombo";

    ExtraBasicCombo() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        // The combo count is moved by one from whatever it is, so a repeated call with the same
        // status would add or take a hit too many. The exchange stores the new status and stops
        // such a call.
        if (std::exchange(applied, status) == status) return;
        for (const Ref<Player::SkillState>& skill : parentPlayer->skillStates) {
            const auto combo = skill.As<Player::MeleeAttackState>();
            if (!combo || !combo->isBasic) continue;
            // A basic combo of 3 becomes 4 while the relic is held, and 3 again afterwards.
            combo->maxComboCount += status ? 1 : -1;
            combo->repeatFinalHit = status;
        }
    }

    bool applied = false;
};

REGISTER_RELIC(ExtraBasicCombo);

// Rewards a build of chaos arcana: more critical damage for chaos skills with each one held, and with every slot and
// the reserve of chaos, the chaos outfit and aura.
class PlayerWinItem : public Item {
public:
    static constexpr std::string_view staticID = "PlayerWin";
    static constexpr std::string_view chaosEleStr = "Chaos";
    static constexpr float critDmgInc = 0.25f;

    PlayerWinItem() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critDmgMod, "+"); }
    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

private:
    // Leaves out the entries flagged by isStatStr; the others qualify if their element is chaos.
    static bool ChaosApplyConditional(StatData& data) {
        return !data.GetValue<bool>(StatData::isStatStr) && data.GetValue<std::string>(StatData::eleStr) == chaosEleStr;
    }
    static bool IsChaos(const Ref<Player::SkillState>& skill) {
        return skill && skill->skillData && skill->skillData->GetValue<std::string>(StatData::eleStr) == chaosEleStr;
    }

    // When switching on, the modifier is placed first and Recompute then fills in its value. When
    // switching off, the handlers go first, so that no pick-up can light the bar or the outfit
    // again while they are taken away.
    void SetEventHandlers(bool status) {
        if (!SetParentAsPlayer()) return;
        ModifySkillStat(critDmgMod, StatData::critDmgStr, status, ChaosApplyConditional);
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &PlayerWinItem::OnSkillPickUp);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &PlayerWinItem::OnSkillAssign);
        if (status) {
            Recompute();
            return;
        }
        RemoveFromItemBar();
        SetOutfit(false);
        // Comes after SetOutfit, which still uses the aura in order to switch it off.
        if (vesperinAura) vesperinAura->Reset();
        vesperinAura = nullptr;
    }
    void OnSkillPickUp(Player::SkillState*) { Recompute(); }
    void OnSkillAssign(Player::SkillState*, int) { Recompute(); }

    // Counts the reserve and the assigned slots, and writes the value into the modifier already
    // placed instead of placing another. Three chaos arcana give 3 * 0.25 = 0.75.
    void Recompute() {
        if (!parentPlayer) return;
        int count = IsChaos(parentPlayer->stockSkill) ? 1 : 0;
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills) count += IsChaos(skill) ? 1 : 0;
        critDmgMod->modValue = critDmgInc * static_cast<float>(count);
        UpdateItemBar(count == 0 ? ItemState::Disabled : ItemState::Active);
        // Seven or more are needed, the reserve included.
        SetOutfit(count > 6);
    }

    void SetOutfit(bool status) {
        Player& player = *parentPlayer;
        player.SetPlayerOutfitColor(outfitPaletteMod, status);
        player.OutlineColorDisabled = status ? Color{0, 0, 0, 0.2f} : Player::OutlineColorDisabledDefault;
        if (player.spriteRenderer) {
            // While overdrive is ready the outline is left as it is; the new colour is then only
            // stored in OutlineColorDisabled.
            if (!player.overdriveReady) player.SpriteMaterial().outlineColor = player.OutlineColorDisabled;
            // Made on first need and then reused, since falling below seven arcana only switches
            // the aura off.
            if (status && !vesperinAura)
                vesperinAura = VesperinAura::Create(&player, &player.spriteRenderer->Object(), ElementType::Chaos);
        }
        if (vesperinAura) vesperinAura->SetStatus(status);
    }

    NumVarStatMod critDmgMod = Additive(0);
    NumVarStatMod outfitPaletteMod{ID, 23, 2, VarStatModType::Override};
    Ref<VesperinAura> vesperinAura;
};

REGISTER_RELIC(PlayerWinItem);
