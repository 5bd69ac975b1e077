// Relics that change the critical hits of their owner's arcana.

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/int_comparison.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"
#include "rooms/destructibles/destructible.h"
#include "ui/hud/player_status_bar.h"

namespace {

// One modifier for as long as an arcana runs: added at once, taken off by the relic's id once `runs` says no more.
Routine WhileTheArcanaRuns(Shared<StatData> data, NumVarStatMod mod, std::function<bool()> runs) {
    // The parameters are taken by value, so the coroutine frame keeps its own copies across every
    // wait. References would dangle once the event handler that started the routine had returned.
    data->AddMod(StatData::critChStr, mod);
    while (runs()) co_await NextFrame();
    // Removal goes by ID, so it takes off what was added above only because the same modifier
    // supplies both.
    data->RemoveMod(StatData::critChStr, mod->ID);
}

// A missing owner or state machine counts as not being in the state, so a wait built on this ends
// when the player is gone. It relies on a skill's ID being the name of its state.
bool InState(const Ref<Player>& owner, const std::string& skillID) {
    return owner && owner->fsm && owner->fsm->CurrentStateName() == skillID;
}

}  // namespace

class CritDamageUp : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CritDamageUp";

    CritDamageUp() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critDmgMod, "+"); }

private:
    // The base's switch arrives here with true to add the modifier and false to take it off. The
    // info text reads the same modifier, so a changed value shows in both.
    void SetModStatus(bool status) override { ModifySkillStat(critDmgMod, StatData::critDmgStr, status); }

    NumVarStatMod critDmgMod = Additive(0.5f);
};

REGISTER_RELIC(CritDamageUp);

// A curse: critical hits strike twice as hard again, but come far less often.
class CritChanceDownDamageUp : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CritChanceDownDamageUp";

    CritChanceDownDamageUp() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(critDmgMod, critMod); }

private:
    void SetModStatus(bool status) override {
        // Both fields are changed in one call for the whole category, so the gain can't be
        // switched without the loss.
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
    }

    NumVarStatMod critDmgMod = Additive(1), critMod = Additive(-0.25f);
    // Members are initialised in the order they are declared, so the two modifiers must stay above
    // this table, which takes them at construction.
    StatManager::FieldMods modDict{{std::string(StatData::critChStr), critMod},
                                   {std::string(StatData::critDmgStr), critDmgMod}};
};

REGISTER_RELIC(CritChanceDownDamageUp);

// A curse: a quarter of the damage, but nine times it on a critical hit.
class CritDamageUpDamageDown : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CritDamageUpDamageDown";

    CritDamageUpDamageDown() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(critDmgMod, damageMod); }

private:
    // Any owner will do as long as there is one; nothing here needs a player.
    bool SuitsOwner() override { return bool(parentEntity); }
    void SetModStatus(bool status) override {
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
    }

    // Late multiplicative scales by one plus the value, so -0.75 leaves a quarter: 100 damage
    // becomes 25.
    NumVarStatMod damageMod{ID, -0.75f, varStatDefaultPriority, VarStatModType::LateMultiplicative};
    NumVarStatMod critDmgMod = Additive(8);
    StatManager::FieldMods modDict{{std::string(StatData::damageStr), damageMod},
                                   {std::string(StatData::critDmgStr), critDmgMod}};
};

REGISTER_RELIC(CritDamageUpDamageDown);

// The modifier stays on the critical chance for as long as the relic is active, worth nothing
// until health is low. Crossing the threshold only changes its value between 0 and 0.2, so nothing
// is added or removed in a fight.
class CritUpAtLowHealth : public ModWithHP {
public:
    static constexpr std::string_view staticID = "CritUpAtLowHealth";

    CritUpAtLowHealth() : ModWithHP(staticID) {
        statMod = Additive(0);
        comparisonType = IntComparisonType::LessThanEquals;
        // The threshold is the status bar's own, so the bonus and the blinking of the health bar
        // go by the same figure.
        HPThreshold = PlayerStatusBar::healthBlinkThreshold;
    }
    std::string ExtraInfo() override { return PercentToStr(critIncrease, "+"); }
    void Activate() override {
        // This comes before the base's activation because it draws the icon as disabled. Done
        // afterwards, it would overwrite the active icon if the base had found health already low.
        SetModStatus(true);
        ModWithHP::Activate();
    }
    void Deactivate() override {
        // The base goes first here, so that if it ends the powerup, the icon which that redraws is
        // still removed by the next step.
        ModWithHP::Deactivate();
        SetModStatus(false);
    }
    void ActivatePowerup() override {
        ModWithHP::ActivatePowerup();
        // The modifier is already attached, so changing its value in place is enough.
        statMod->modValue = critIncrease;
        UpdateItemBar(ItemState::Active);
    }
    void DeactivatePowerup() override {
        ModWithHP::DeactivatePowerup();
        statMod->modValue = 0;
        UpdateItemBar(ItemState::Disabled);
    }

private:
    static constexpr float critIncrease = 0.2f;

    void SetModStatus(bool status) {
        ModifySkillStat(statMod, StatData::critChStr, status);
        status ? UpdateItemBar(ItemState::Disabled) : RemoveFromItemBar();
    }
};

REGISTER_RELIC(CritUpAtLowHealth);

// Every hit is critical for 3 s after an evade; a further evade starts the 3 s afresh.
class CritAfterEvade : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "CritAfterEvade";

    CritAfterEvade() : SwitchedHeadgearItem(staticID, "Headgear/KitsuneMask") {}
    // Only the first evade starts a routine. A later one restarts the stopwatch on which that
    // routine is waiting: evades at 0 s and 2 s give one buff that ends at 5 s.
    void OnEvadeEvent() {
        if (durationStopwatch.IsRunning()) return durationStopwatch.SetIsRunning(true);
        if (parentEntity) StartRoutine(Buff(parentSkillCategory));
    }

private:
    void SetModStatus(bool status) override {
        if (!parentEntity || !parentEntity->health) return;
        status ? UpdateItemBar(ItemState::Ready) : RemoveFromItemBar();
        parentEntity->health->evadeEventHandlers.Set(status, this, &CritAfterEvade::OnEvadeEvent);
    }
    // The category is the coroutine's own copy, so the modifier is taken off the same category it
    // was put on, whatever the relic's field holds by then.
    Routine Buff(std::string category) {
        if (durationStopwatch.IsRunning()) co_return;
        UpdateItemBar(ItemState::Active);
        StatManager::ModifyAllStatData(critMod, category, StatData::critChStr, IgnoreStatusConditional, true);
        // The stopwatch must be running before the wait below, or the wait would have nothing to
        // last for and the buff would end at once.
        durationStopwatch.SetIsRunning(true);
        co_await WhileRunning(durationStopwatch);
        UpdateItemBar(ItemState::Ready);
        StatManager::ModifyAllStatData(critMod, category, StatData::critChStr, IgnoreStatusConditional, false);
    }

    // An override replaces the chance instead of adding to it, and 1 is certainty.
    NumVarStatMod critMod{ID, 1, varStatDefaultPriority, VarStatModType::Override};
    Stopwatch durationStopwatch{3};
};

REGISTER_RELIC(CritAfterEvade);

// The first standard arcana after 7 s without one crits on every hit while it runs, and for at least 2.5 s.
class OutOfCombatCrit : public PlayerItem {
public:
    static constexpr std::string_view staticID = "OutOfCombatCrit";

    OutOfCombatCrit() : PlayerItem(staticID) {}
    // Basic attacks, dashes and ultimates return at once: they neither use up the bonus nor put it
    // off.
    void OnSkillUse(Player::SkillState* skill) {
        if (!skill || !parentPlayer || skill->isBasic || skill->isDash || skill->isUltimate) return;
        if (cdStopwatch.IsRunning()) {
            // An arcana used during the 7 s earns nothing and starts them afresh: arcana at 0 s
            // and 5 s leave the relic ready at 12 s, not 7 s.
            cdStopwatch.SetIsRunning(true);
            return RefreshBar();
        }
        StartRoutine(Wait());
        // The cooldown above starts even for a skill without stat data, which has nothing to put
        // the modifier on.
        if (skill->skillData) StartRoutine(Crit(parentPlayer, skill->skillData, skill->skillID));
    }

private:
    void SetModStatus(bool status) override {
        // Set before the redraw, which reads it to choose between showing the icon and removing
        // it.
        itemHeld = status;
        RefreshBar();
        parentPlayer->skillEnterEventHandlers.Set(status, this, &OutOfCombatCrit::OnSkillUse);
    }
    void RefreshBar() {
        // Wait can resume after the relic is gone, and without this check its last redraw would
        // put the icon back.
        if (!itemHeld) return RemoveFromItemBar();
        UpdateItemBar(cdStopwatch.IsRunning() ? ItemState::Disabled : ItemState::Active);
    }
    Routine Wait() {
        cdStopwatch.SetIsRunning(true);
        RefreshBar();
        co_await WhileRunning(cdStopwatch);
        RefreshBar();
    }
    // Holds the bonus on this one arcana's data until both conditions have lapsed: an arcana of 1
    // s keeps it for 2.5 s, and one of 4 s for 4 s.
    Routine Crit(Ref<Player> owner, Shared<StatData> data, std::string skillID) {
        activeStopwatch.SetIsRunning(true);
        bool inState = true;
        co_await WhileTheArcanaRuns(data, critMod, [this, owner, skillID, inState]() mutable {
            // Once the arcana has been left the flag stays false, so entering the same arcana
            // again can't prolong this bonus. The flag lives in the lambda's own copy, which is
            // why the lambda is mutable.
            if (inState) inState = InState(owner, skillID);
            return inState || activeStopwatch.IsRunning();
        });
    }

    NumVarStatMod critMod{ID, 1, varStatDefaultPriority, VarStatModType::Override};
    Stopwatch cdStopwatch{7}, activeStopwatch{2.5f};
    bool itemHeld = false;
};

REGISTER_RELIC(OutOfCombatCrit);

// Melee arcana crit three times as often.
class MeleeCritChanceUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "MeleeCritChanceUp";

    MeleeCritChanceUp() : PlayerItem(staticID) {}
    // Uses the player without a check, so callers must test parentPlayer first, as RefreshBar
    // does.
    bool HasMeleeSkill() const {
        return std::ranges::any_of(parentPlayer->assignedSkills,
                                   [](const auto& skill) { return MeleeConditional(skill); });
    }
    // Serves both as the search over the slots and as the filter for the modifier, so the icon and
    // the bonus agree on what is melee. An empty slot counts as not melee.
    static bool MeleeConditional(Player::SkillState* skill) { return skill && skill->isMeleeSkill; }

private:
    void SetModStatus(bool status) override {
        itemHeld = status;
        RefreshBar();
        Player::ModifySkills(critMod, &*parentPlayer, StatData::critChStr, MeleeConditional, status);
        // A change of slots only redraws the icon, which is active while at least one assigned
        // arcana is melee.
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &MeleeCritChanceUp::RefreshBar);
    }
    void RefreshBar() {
        if (!itemHeld) return RemoveFromItemBar();
        if (parentPlayer) UpdateItemBar(HasMeleeSkill() ? ItemState::Active : ItemState::Disabled);
    }

    // Scales by one plus the value, hence three times: a chance of 0.1 becomes 0.3.
    NumVarStatMod critMod{ID, 2, varStatDefaultPriority, VarStatModType::LateMultiplicative};
    bool itemHeld = false;
};

REGISTER_RELIC(MeleeCritChanceUp);

// An arcana entered straight out of a basic attack gains critical chance while it runs.
class BasicCancelIncreasesCrit : public PlayerItem {
public:
    static constexpr std::string_view staticID = "BasicCancelIncreasesCrit";

    BasicCancelIncreasesCrit() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critMod, "+"); }
    void OnCancelFromBasic(Player::SkillState* skill, Player::SkillState*) {
        if (!skill || !skill->skillData || !parentPlayer) return;
        // The routine outlives this call, so it gets its own handle to the player and its own copy
        // of the ID instead of the skill pointer.
        const Ref<Player> owner = parentPlayer;
        const std::string skillID = skill->skillID;
        // The bonus ends on the first frame in which the relic has no player or the player is in
        // another state. There is no minimum time.
        StartRoutine(WhileTheArcanaRuns(skill->skillData, critMod,
                                        [this, owner, skillID] { return parentPlayer && InState(owner, skillID); }));
    }

private:
    void SetModStatus(bool status) override {
        parentPlayer->cancelFromBasicEventHandlers.Set(status, this, &BasicCancelIncreasesCrit::OnCancelFromBasic);
    }

    NumVarStatMod critMod = Additive(0.2f);
};

REGISTER_RELIC(BasicCancelIncreasesCrit);

// Now and then a critical hit becomes a crushing one: 300 more damage and a moment of near stillness.
class SuperCritChance : public PlayerItem {
public:
    static constexpr std::string_view staticID = "SuperCritChance";
    static constexpr float superCritChance = 0.02f;
    static constexpr int superDamage = 300;

    SuperCritChance() : PlayerItem(staticID) {}
    // The event is shared by all attacks, so the handler first sorts out its own: the category
    // must match and the target must not be a destructible. A null target passes, as the cast then
    // yields null.
    void OnCritEvent(AttackInfo& hit, Entity*, Entity* target) {
        if (!parentPlayer || hit.skillCategory != parentSkillCategory || dynamic_cast<Destructible*>(target)) return;
        // The draw must come out at 0.02 or less, about one critical hit in fifty. It comes after
        // the filters, so hits that don't count use up no draw.
        if (Random::Of(Purpose::Relics).Value() > superCritChance) return;
        hit.critDmgModifier = 1;
        // The hit is held by reference, so the change reaches whoever raised the event. The bonus
        // is flat: 40 becomes 340.
        hit.damage += superDamage;
        TimeScaleController::SetTimeScaleDelayOverRealTime(0.2f, 0.01f, true, true);
    }

private:
    void SetModStatus(bool status) override {
        Attack::globalCritEventHandlers.Set(status, this, &SuperCritChance::OnCritEvent);
    }
};

REGISTER_RELIC(SuperCritChance);
