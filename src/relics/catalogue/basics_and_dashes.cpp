// Relics that change the basic combo and the dash, react to one arcana cut short by another, and quicken the feet.

#include "arcana/bases/dash_states.h"
#include "arcana/bases/melee_states.h"
#include "areaeffects/bursts/wind_burst.h"
#include "core/animation/anim_speed_handler.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "player/skills/skill_state.h"
#include "relics/bases/switched_item.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

namespace {

// An entity without an animSpeedHandler is passed over silently. Switching a relic off must hand
// in the same mod that switched it on, which is why the relics below keep their mods as fields.
void ModifyAnimSpeed(Entity& owner, const NumVarStatMod& mod, bool status) {
    if (owner.animSpeedHandler) owner.animSpeedHandler->Modify(mod, status);
}

// Works like ModifyAnimSpeed, but on the walk speed, and does nothing for an entity that has no
// movement.
void ModifyMoveSpeed(Entity& owner, const NumVarStatMod& mod, bool status) {
    if (owner.movement) owner.movement->moveSpeedStat.Modify(mod, status);
}

}  // namespace

// Binds a relic to the moments when an arcana is cut short by the basic, or the basic by another.
class BasicCancelItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

    // Both hooks do nothing by default, so a relic overrides just the one that its cancelToBasic
    // setting binds.
    virtual void OnCancelToBasic(Player::SkillState*, Player::SkillState*) {}
    virtual void OnCancelFromBasic(Player::SkillState*, Player::SkillState*) {}

protected:
    // The flag picks the event both when binding and when unbinding, so cancelToBasic must be
    // settled before Activate and stay as it is until Deactivate. If it changed in between, the
    // removal would go to the other event and leave the first binding in place. The bound pointers
    // name virtual methods, so a relic's own override is what runs.
    void SetEventHandlers(bool status) {
        if (!SetParentAsPlayer()) return;
        if (cancelToBasic) {
            parentPlayer->cancelToBasicEventHandlers.Set(status, this, &BasicCancelItem::OnCancelToBasic);
        } else {
            parentPlayer->cancelFromBasicEventHandlers.Set(status, this, &BasicCancelItem::OnCancelFromBasic);
        }
    }

    // True listens for the basic cutting another arcana short, false for the basic itself being
    // cut short.
    bool cancelToBasic = true;
};

// Binds a relic to the moments when an arcana is cut short by the dash.
class DashCancelItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

    // Bound through a pointer to a virtual method, so overriding it is enough and a relic need not
    // touch the event itself.
    virtual void OnCancelToDash(Player::SkillState*, Player::SkillState*) {}

private:
    void SetEventHandlers(bool status) {
        if (SetParentAsPlayer())
            parentPlayer->cancelToDashEventHandlers.Set(status, this, &DashCancelItem::OnCancelToDash);
    }
};

// Holding the button chains the basic's hits, and the hands move faster.
class AutoBasicCombo : public PlayerItem {
public:
    static constexpr std::string_view staticID = "AutoBasicCombo";

    AutoBasicCombo() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(animSpeedMod, "+"); }

private:
    // The hand speed sits on the entity and is changed once, while the hold setting sits on each
    // basic state and is changed skill by skill through the filter.
    void SetModStatus(bool status) override {
        ModifyAnimSpeed(*parentPlayer, animSpeedMod, status);
        Player::ModifySkills(
            parentPlayer, IsBasicSkill, [this](Player::SkillState* skill, bool on) { SetAutoCombo(skill, on); },
            status);
    }
    void SetAutoCombo(Player::SkillState* skill, bool status) const {
        // The cast is unchecked, so the filter passed to ModifySkills must let through melee
        // states alone.
        static_cast<Player::MeleeAttackState*>(skill)->autoHoldStat.Modify(holdMod, status);
    }

    // ID comes from the Item base, which is constructed before this field, so it can be used here.
    // It marks the mod as this relic's own.
    BoolVarStatMod holdMod{ID, true};
    NumVarStatMod animSpeedMod = Additive(0.2f);
};

REGISTER_RELIC(AutoBasicCombo);

// A curse: the basic never stops and the hands fly, but the feet drag.
class AttackSpeedItem : public PlayerItem {
public:
    static constexpr std::string_view staticID = "AttackSpeedItem";

    AttackSpeedItem() : PlayerItem(staticID) {}

private:
    // Three separate stats are switched together with the same status, so the curse comes and goes
    // with the gift.
    void SetModStatus(bool status) override {
        Player::ModifySkills(
            parentPlayer, IsBasicSkill, [this](Player::SkillState* skill, bool on) { SetFullAutoStatus(skill, on); },
            status);
        ModifyAnimSpeed(*parentPlayer, animSpeedMod, status);
        ModifyMoveSpeed(*parentPlayer, moveSpeedMod, status);
    }
    void SetFullAutoStatus(Player::SkillState* skill, bool status) const {
        // This sets fullAutoStat, not the autoHoldStat of AutoBasicCombo, so the two relics do not
        // write to the same stat. The cast again relies on the filter.
        static_cast<Player::MeleeAttackState*>(skill)->fullAutoStat.Modify(fullAutoMod, status);
    }

    BoolVarStatMod fullAutoMod{ID, true};
    // With no other mods, an animation speed of 1 becomes 1.35 and a move speed of 10 becomes 5.5.
    NumVarStatMod animSpeedMod = Additive(0.35f), moveSpeedMod = Multiplicative(-0.45f);
};

REGISTER_RELIC(AttackSpeedItem);

// A curse: a harder basic that charges in half the time, but every cooldown half again as long.
class BasicChargeTimeUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "BasicChargeTimeUp";

    BasicChargeTimeUp() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(dmgMod, "+") + " | " + PercentToStr(cdMod, "+"); }

private:
    // Damage and charge time are changed on the basics alone, while the cooldown penalty goes
    // through ModifySkillStat and is not bound to the basic filter.
    void SetModStatus(bool status) override {
        Player::ModifySkills(
            parentPlayer, IsBasicSkill,
            [this](Player::SkillState* skill, bool on) {
                // Damage is a stat of the skill's data, which may be absent; the charge time lives
                // on the state itself and is still changed in that case.
                if (skill->skillData) skill->skillData->ModifyMod(StatData::damageStr, dmgMod, on);
                // Not every basic has a charge time, so the type is tested before the unchecked
                // cast to NegMeleeState.
                if (IsNegBasicSkill(skill))
                    static_cast<Player::NegMeleeState*>(skill)->chargeTimeStat.Modify(chargeMod, on);
            },
            status);
        ModifySkillStat(cdMod, StatData::cdStr, status);
    }

    // With no other mods, 10 damage becomes 14, a charge of 1 second takes 0.5, and a cooldown of
    // 6 seconds takes 9.
    NumVarStatMod dmgMod = Multiplicative(0.4f), chargeMod = Multiplicative(-0.5f), cdMod = Multiplicative(0.5f);
};

REGISTER_RELIC(BasicChargeTimeUp);

// A charged basic charges in a quarter of the time.
class ReduceBasicChargeTime : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ReduceBasicChargeTime";

    ReduceBasicChargeTime() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(chargeMod, "-"); }

private:
    void SetModStatus(bool status) override {
        // This must be set before RefreshBar runs at the end, since RefreshBar reads it to choose
        // between showing the icon and taking it away.
        itemHeld = status;
        Player::ModifySkills(
            parentPlayer, IsNegBasicSkill,
            [this](Player::SkillState* skill, bool on) {
                static_cast<Player::NegMeleeState*>(skill)->chargeTimeStat.Modify(chargeMod, on);
            },
            status);
        // Swapping arcana can give the player a charged basic or take it away, so the icon is
        // worked out again on each assignment while the relic is held.
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &ReduceBasicChargeTime::OnSkillAssigned);
        RefreshBar();
    }
    void OnSkillAssigned(Player::SkillState*, int) { RefreshBar(); }
    // The icon has three outcomes: removed when the relic is not held, active when the player has
    // a basic that charges, and disabled when the relic is held but has nothing to act on.
    void RefreshBar() {
        if (!itemHeld) {
            RemoveFromItemBar();
            return;
        }
        const bool charged = SetParentAsPlayer() && parentPlayer->HasSkillType(IsNegBasicSkill);
        UpdateItemBar(charged ? ItemState::Active : ItemState::Disabled);
    }

    // With no other mods, a charge of 2 seconds takes 0.5.
    NumVarStatMod chargeMod = Multiplicative(-0.75f);
    bool itemHeld = false;
};

REGISTER_RELIC(ReduceBasicChargeTime);

// Cutting an arcana short with a dash takes time off the cooldowns of the dash's element.
class DashCancelLowersCD : public DashCancelItem {
public:
    static constexpr std::string_view staticID = "DashCancelLowersCD";
    static constexpr float reduction = 1.25f;

    DashCancelLowersCD() : DashCancelItem(staticID) {}
    // A dash that cuts short another dash earns nothing, so chaining dashes cannot drain the
    // cooldowns through this relic.
    void OnCancelToDash(Player::SkillState* dash, Player::SkillState* previous) override {
        if (!SetParentAsPlayer() || !dash || !previous || previous->isDash) return;
        dashElement = dash->element;
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills) {
            currentSkill = skill;
            // Basics, arcana of another element, those already ready and those without a cooldown
            // are passed over. The dash is not singled out, so it gains too if it is already
            // cooling down.
            if (!skill || skill->element != dashElement || skill->isBasic || skill->IsReady() || !skill->cooldownRef)
                continue;
            // An arcana with 4 seconds left goes to 2.75. The display is pinged once for each
            // arcana shortened, so a cancel that helps none shows nothing.
            skill->cooldownRef->ReduceRemainingTime(reduction);
            if (parentPlayer->hud) parentPlayer->hud->MiscPing("HourglassUI");
        }
        currentSkill = nullptr;
    }

private:
    ElementType dashElement = ElementType::Neutral;
    Ref<Player::SkillState> currentSkill;
};

REGISTER_RELIC(DashCancelLowersCD);

// Every dash turns every hit aside, and an evaded hit fills the signature meter.
class DashInvulnerability : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DashInvulnerability";
    static constexpr float overdriveGain = 15;

    DashInvulnerability() : PlayerItem(staticID) {}

private:
    static bool IsDashConditional(Player::SkillState* skill) { return skill && skill->isDash; }
    // The relic has two halves: a forced evade on each dash state, and a listener on the player's
    // health that pays for the evades.
    void SetModStatus(bool status) override {
        Player::ModifySkills(
            parentPlayer, IsDashConditional, [this](Player::SkillState* skill, bool on) { ApplyEvadeMod(skill, on); },
            status);
        parentPlayer->health->evadeEventHandlers.Set(status, this, &DashInvulnerability::OnEvade);
    }
    void ApplyEvadeMod(Player::SkillState* skill, bool status) const {
        // The filter tests the isDash flag, not the type, so the cast is checked and a flagged
        // state of another type is left alone.
        if (auto* dash = dynamic_cast<Player::BaseDashState*>(skill)) dash->forceEvadeStat.Modify(evadeMod, status);
    }
    // Evades are paid only while the state machine is in a dash, so one gained by other means
    // earns nothing. The stopwatch starts after that test, so an unpaid evade does not use up the
    // pause. Several hits evaded within a quarter of a second pay once: a meter at 40 goes to 55,
    // not to 70.
    void OnEvade() {
        if (!SetParentAsPlayer() || cdStopwatch.IsRunning()) return;
        if (!parentPlayer->fsm->currentState.As<Player::BaseDashState>()) return;
        cdStopwatch.SetIsRunning(true);
        parentPlayer->SetOverdriveProgress(parentPlayer->OverdriveProgress() + overdriveGain);
    }

    BoolVarStatMod evadeMod{ID, true};
    Stopwatch cdStopwatch{0.25f};
};

REGISTER_RELIC(DashInvulnerability);

// A curse: dashes chain through the slide and movement arcana strike harder, but the walk is slow.
class IgnoreDashSlide : public PlayerItem {
public:
    static constexpr std::string_view staticID = "IgnoreDashSlide";

    IgnoreDashSlide() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    // Three independent mods on three targets: the damage of movement skills, the walk speed, and
    // a flag on the player. All follow the same status.
    void SetModStatus(bool status) override {
        Player::ModifySkills(damageMod, parentPlayer, StatData::damageStr, IsMovementSkill, status);
        ModifyMoveSpeed(*parentPlayer, speedMod, status);
        parentPlayer->ignoreDashSlide.Modify(ignoreDashMod, status);
    }

    // With no other mods, 100 damage becomes 115 and a move speed of 10 becomes 6.5.
    NumVarStatMod damageMod = Multiplicative(0.15f), speedMod = Multiplicative(-0.35f);
    BoolVarStatMod ignoreDashMod{ID, true};
};

REGISTER_RELIC(IgnoreDashSlide);

// Binds a relic to the start of each dash.
class OnDashUseItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

    virtual void OnDashUse(Player::BaseDashState*) {}

private:
    void SetEventHandlers(bool status) {
        if (SetParentAsPlayer()) parentPlayer->skillExecEventHandlers.Set(status, this, &OnDashUseItem::OnSkillExec);
    }
    // The event reports each skill the player executes, so the state must both be of the dash type
    // and carry the isDash flag before the hook is called.
    void OnSkillExec(Player::SkillState* skill) {
        auto* dash = dynamic_cast<Player::BaseDashState*>(skill);
        if (dash && skill->isDash) OnDashUse(dash);
    }
};

// Each dash holds the signature meter where it is for a moment longer.
class KeepSigOnDash : public OnDashUseItem {
public:
    static constexpr std::string_view staticID = "KeepSigOnDash";

    KeepSigOnDash() : OnDashUseItem(staticID) {}
    void OnDashUse(Player::BaseDashState*) override {
        // The amount is next to nothing, a hundred dashes adding 0.1, so the meter is touched
        // without visibly filling.
        if (SetParentAsPlayer()) parentPlayer->SetOverdriveProgress(parentPlayer->OverdriveProgress() + 0.001f);
    }
};

REGISTER_RELIC(KeepSigOnDash);

// Casting while other arcana cool down quickens the feet for a moment, the more the faster.
class MoveSpeedUpPerCD : public PlayerItem {
public:
    static constexpr std::string_view staticID = "MoveSpeedUpPerCD";
    static constexpr float speedIncPerCD = 0.12f;

    MoveSpeedUpPerCD() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        parentPlayer->skillEnterEventHandlers.Set(status, this, &MoveSpeedUpPerCD::OnSkillUse);
    }
    void OnSkillUse(Player::SkillState* skill) {
        if (!SetParentAsPlayer()) return;
        currentSkill = skill;
        // The count starts from zero at each cast, so the bonus reflects what is cooling down now
        // and does not pile up from cast to cast. Three arcana on cooldown give 0.36; none gives
        // 0, and no boost is started.
        speedMod->modValue = 0;
        for (const Ref<Player::SkillState>& slot : parentPlayer->assignedSkills) {
            if (slot && slot->cooldownRef && !slot->cooldownRef->Ready()) speedMod->modValue += speedIncPerCD;
        }
        if (speedMod->modValue > 0) StartRoutine(BoostSpeed(parentPlayer));
    }
    // The player is passed as a counted reference held by the routine, because it lives on for
    // several frames after the cast that began it. It is tested again at the end, as the player
    // may be gone by then.
    Routine BoostSpeed(Ref<Player> player) {
        if (!player) co_return;
        // The gust is centred on the hurt box where there is one. With two arcana cooling, its
        // size is 0.24 * 2.5 + 0.75 = 1.35.
        const Vec2 at = player->hurtBoxObj ? player->hurtBoxObj->Position() : player->Position();
        // A gust that strikes nothing, the larger the more arcana cool down.
        WindBurst::CreateBurst(at, "", "", 1, speedMod->modValue * 2.5f + 0.75f);
        ModifyMoveSpeed(*player, speedMod, true);
        // A cast during a running boost sets the stopwatch again and leaves. The routine that
        // began the boost is still waiting on that same stopwatch and is the one that takes the
        // mod off, so there is a single waiter at a time.
        if (durationStopwatch.IsRunning()) {
            durationStopwatch.SetIsRunning(true);
            co_return;
        }
        durationStopwatch.SetIsRunning(true);
        while (durationStopwatch.IsRunning()) co_await NextFrame();
        if (player) ModifyMoveSpeed(*player, speedMod, false);
    }

    NumVarStatMod speedMod = Multiplicative(0);
    Stopwatch durationStopwatch{2.5f};
    Ref<Player::SkillState> currentSkill;
};

REGISTER_RELIC(MoveSpeedUpPerCD);

// Movement arcana come back sooner.
class SpeedBoostOnSurvivalClear : public PlayerItem {
public:
    static constexpr std::string_view staticID = "SpeedBoostOnSurvivalClear";

    SpeedBoostOnSurvivalClear() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(cdMod, "-"); }

private:
    void SetModStatus(bool status) override {
        Player::ModifySkills(cdMod, parentPlayer, StatData::cdStr, IsMovementSkill, status);
    }

    // With no other mods, a cooldown of 8 seconds becomes 6.8. The walk speed is not touched.
    NumVarStatMod cdMod = Multiplicative(-0.15f);
};

REGISTER_RELIC(SpeedBoostOnSurvivalClear);

// Watches its player's dashes for a second press just after the slide begins: each such press chains a dash and takes
// a growing share off every cooldown. A miss, an early press or another arcana ends the chain.
class JustFrameDashListener : public Component {
public:
    // The two lengths are copied into the stopwatches here, so changing the public fields later
    // has no effect.
    void Awake() override {
        justFrameTimer.SetDelay(justFrameTime);
        justFrameWaitTimer.SetDelay(justFrameWaitTime);
    }
    // The player must be assigned before Start runs; without one nothing is bound and Update stays
    // idle.
    void Start() override {
        if (!player) return;
        player->skillEnterEventHandlers.Set(true, this, &JustFrameDashListener::OnSkillEnter);
        player->skillExitEventHandlers.Set(true, this, &JustFrameDashListener::OnSkillExit);
        active = true;
    }
    // The events hold a pointer to this component, so both bindings must go before it does. The
    // player may have been destroyed first, in which case there is nothing to unbind from.
    void OnDestroy() override {
        if (player) {
            player->skillEnterEventHandlers.Remove(this, &JustFrameDashListener::OnSkillEnter);
            player->skillExitEventHandlers.Remove(this, &JustFrameDashListener::OnSkillExit);
        }
        active = false;
    }
    // Each frame falls into one phase. While dashing, a press is too early. While sliding, a first
    // wait must pass, during which a press is still too early; then a short window opens in which
    // a press succeeds. If the window closes, or the slide ends, the chain is lost.
    void Update() override {
        if (!active) return;
        if (!player) {
            active = false;
            return;
        }
        // Only the player's own device reads the button. The slot name is empty until a first dash
        // has been entered, so nothing counts as pressed before that.
        const bool pressed = player->IsLocal() && player->inputDevice && !dashSkillSlotStr.empty() &&
                             player->inputDevice->GetButtonDown(dashSkillSlotStr);
        if (dashing) {
            // std::exchange returns the old value, so the first frame of a dash is skipped.
            // Otherwise the very press that began the dash would be read as an early second press
            // and end the chain.
            if (!std::exchange(dashFrameSkipped, true)) return;
            if (pressed) Reset(false);
            return;
        }
        if (!sliding) return;
        // The state name is checked before the timers, so a slide broken off by something else
        // cannot still yield a success.
        if (!Contains(player->fsm->CurrentStateName(), "Slide")) {
            Reset(false);
        } else if (!waitOver) {
            if (!justFrameWaitTimer.IsRunning()) {
                // The window starts on the frame that finds the wait over. A press on that exact
                // frame is neither punished nor rewarded.
                waitOver = true;
                justFrameTimer.SetIsRunning(true);
            } else if (pressed) {
                Reset(false);
            }
        } else if (!justFrameTimer.IsRunning()) {
            Reset(false);
        } else if (pressed) {
            Succeed();
        }
    }

    Ref<Player> player;
    // Counted from the end of the dash, presses up to about 0.067 seconds are early, and those
    // from then to about 0.133 succeed, give or take a frame.
    float justFrameWaitTime = 0.0667f, justFrameTime = 0.0667f;
    int dashCounter = 0;

private:
    void OnSkillEnter(Player::SkillState* skill) {
        if (dynamic_cast<Player::BaseDashState*>(skill)) {
            dashing = true;
            // The button is looked up at each dash, so moving the dash to another slot is picked
            // up. A dash in slot 2 is read as "Skill2".
            if (const Ref<Player::SkillState> dash = player->GetDashSkill()) {
                dashSkillID = dash->skillID;
                dashSkillSlotStr = Format("Skill{}", dash->skillSlot);
            }
        } else if (skill && dashCounter != 0) {
            Reset(false);
        }
    }
    // The end of the dash is taken as the start of the slide, and the wait is timed from here.
    void OnSkillExit(Player::SkillState* skill) {
        if (!dynamic_cast<Player::BaseDashState*>(skill)) return;
        dashing = false;
        sliding = true;
        justFrameWaitTimer.SetIsRunning(true);
    }
    // Clears the phase flags and both stopwatches in either case; the count survives only a
    // success, so the next link of the chain is worth more.
    void Reset(bool success) {
        dashing = sliding = dashFrameSkipped = waitOver = false;
        justFrameWaitTimer.SetIsRunning(false);
        justFrameTimer.SetIsRunning(false);
        if (!success) dashCounter = 0;
    }
    // The second audio argument climbs from 1.2 by 0.2 a link and stops at 2.4 from the seventh
    // on. The cooldown amount has no such ceiling: 0.15 for the first link, 0.2 for the second,
    // 0.25 for the third.
    void Succeed() {
        ++dashCounter;
        const float count = static_cast<float>(dashCounter);
        const Vec2 at = player->hurtBoxObj ? player->hurtBoxObj->Position() : player->Position();
        EmitEffect("SparkleAura", {.particleCount = 6, .position = at});
        Sounds::PlayAudio("ItemActivate", std::min(1 + 0.2f * count, 2.4f), false, 0.2f);
        player->cooldownManager->LowerAllCoolDownTimers(0.1f + 0.05f * count, player, true, true);
        // This must come before ChangeState: entering the new dash sets dashing again through
        // OnSkillEnter, and a reset afterwards would wipe it.
        Reset(true);
        if (!dashSkillID.empty()) player->fsm->ChangeState(dashSkillID);
    }

    bool active = false, dashing = false, sliding = false, waitOver = false, dashFrameSkipped = false;
    std::string dashSkillID, dashSkillSlotStr;
    Stopwatch justFrameWaitTimer, justFrameTimer;
};

REGISTER_COMPONENT(JustFrameDashListener);

// A second press of the dash just as the slide begins chains another dash and shortens every cooldown.
class JustFrameDash : public Item {
public:
    static constexpr std::string_view staticID = "JustFrameDash";

    JustFrameDash() : Item(staticID) {}
    // The listener lives on an object of its own under the player's transform, so it can be
    // removed whole without touching the player's other components. Its player is filled in
    // straight after it is added, since Start depends on it.
    void Activate() override {
        if (!SetParentAsPlayer() || !parentPlayer->playerObjTrans) return;
        const Ref<SceneObject> holder = SceneObject::Create("JustFrameDashListener", parentPlayer->playerObjTrans);
        dashListener = holder->Add<JustFrameDashListener>();
        dashListener->player = parentPlayer;
    }
    void Deactivate() override {
        // Destroying the holder object also ends the listener, whose OnDestroy unbinds it from the
        // player. The reference is then cleared so that a second Deactivate does nothing.
        if (dashListener) dashListener->Object().Destroy();
        dashListener = nullptr;
    }

private:
    Ref<JustFrameDashListener> dashListener;
};

REGISTER_RELIC(JustFrameDash);

// Hits stun for a quarter as long.
class ReduceHitStun : public Item {
public:
    static constexpr std::string_view staticID = "ReduceHitStun";
    static constexpr float hitStunDecrease = -0.75f;

    // The mod needs the relic's ID, so it is built here, before Activate or Deactivate can pass it
    // on.
    ReduceHitStun() : Item(staticID) { SetMod(ID, hitStunDecrease); }
    // This works on parentEntity and its health, not on a player, so nothing here requires the
    // holder to be one. With no other mods, a stun of 0.4 seconds lasts 0.1.
    void Activate() override {
        if (parentEntity && parentEntity->health) parentEntity->health->hitStunModifierStat.AddMod(hitStunMod);
    }
    void Deactivate() override {
        if (parentEntity && parentEntity->health) parentEntity->health->hitStunModifierStat.RemoveMod(hitStunMod);
    }

private:
    void SetMod(const std::string& id, float value) {
        hitStunMod = NumVarStatMod(id, value, varStatDefaultPriority, VarStatModType::Multiplicative);
    }

    NumVarStatMod hitStunMod;
};

REGISTER_RELIC(ReduceHitStun);
