// Relics that raise the damage of their owner's arcana.

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/globals.h"
#include "core/int_comparison.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_effect.h"
#include "core/status/dot_manager.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "game/flow/next_level_loader.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "player/player.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/flat_damage.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"
#include "services/start/loading_screen.h"

// Raises damage in two ways: most relics put a modifier on the damage stat of their owner's skill
// category, while a few rewrite single hits as a global damage event passes them. The conditional
// ones either keep their modifier attached and change its value in place, or add and remove it as
// the condition turns. Timed ones pair a stopwatch with a single routine, so a new trigger
// restarts the clock instead of stacking a second bonus. What activation attaches or subscribes,
// deactivation must undo with the same modifier ID and the same handler.
class DamageUp : public Item {
public:
    static constexpr std::string_view staticID = "DamageUp";

    DamageUp() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override { ModifySkillStat(damageMod, StatData::damageStr, true); }
    void Deactivate() override { ModifySkillStat(damageMod, StatData::damageStr, false); }

private:
    // Worth 8 percent: 100 damage becomes 108.
    NumVarStatMod damageMod = Multiplicative(0.08f);
};

REGISTER_RELIC(DamageUp);

// The modifier is attached for as long as the relic is held, and its value alone moves between 0
// and 0.15 as health crosses the threshold.
class DamageUpAtLowHealth : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "DamageUpAtLowHealth";

    DamageUpAtLowHealth() : SwitchedHeadgearItem(staticID, "Headgear/BerserkersHelm") {}
    std::string ExtraInfo() override { return PercentToStr(damageIncrease, "+"); }
    void Deactivate() override {
        SwitchedHeadgearItem::Deactivate();
        // Switching the powerup off still draws a disabled icon, so the icon has to be removed
        // after the base has finished.
        RemoveFromItemBar();
    }

private:
    static constexpr float damageIncrease = 0.15f;

    void SetModStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        // Health may already be low on pickup, and no change event would come to say so, so the
        // state is worked out here. With a false status it is always switched off.
        SetPowerup(status && IsLow());
        parentPlayer->health->healthStat.statChangedEventHandlers.Set(status, this, &DamageUpAtLowHealth::OnHealth);
        ModifySkillStat(statMod, StatData::damageStr, status);
    }
    bool IsLow() const { return parentPlayer->health->HealthPercentage() <= ModWithHP::lowHealthThreshold; }
    void OnHealth() {
        // Health changes often, but the value and icon are touched only when the low state differs
        // from the recorded one.
        if (parentPlayer && IsLow() != activated) SetPowerup(!activated);
    }
    void SetPowerup(bool on) {
        activated = on;
        statMod->modValue = on ? damageIncrease : 0;
        UpdateItemBar(on ? ItemState::Active : ItemState::Disabled);
    }

    NumVarStatMod statMod = Multiplicative(0);
    bool activated = false;
};

REGISTER_RELIC(DamageUpAtLowHealth);

class DamageUpAtMaxHealth : public ModWithHP {
public:
    static constexpr std::string_view staticID = "DamageUpAtMaxHealth";

    DamageUpAtMaxHealth() : ModWithHP(staticID) {
        destroyOnDrop = true;  // Or it could be picked up for its heal again and again.
        comparisonType = IntComparisonType::GreaterThanEquals;
        // Health is compared as a share of its maximum, so 1 means full and the smallest loss ends
        // the bonus.
        HPThreshold = 1;
        statMod = Multiplicative(0.2f);
    }
    void Activate() override {
        // The heal comes before the base begins to watch health, so a player who picks this up
        // wounded starts with the bonus condition met.
        if (SetParentAsPlayer()) HealFullyWithEffect(*parentPlayer);
        // Drawn before the base's activation, which may turn the icon active; the other order
        // could leave it disabled during the bonus.
        UpdateItemBar(ItemState::Disabled);
        ModWithHP::Activate();
    }
    void Deactivate() override {
        ModWithHP::Deactivate();
        RemoveFromItemBar();
        if (parentPlayer) parentPlayer->inventory->ShowNotice(*this, false);
    }
    void ActivatePowerup() override {
        ModWithHP::ActivatePowerup();
        // Here the modifier itself is added and removed at the threshold, and its value stays at
        // 0.2.
        SetModStatus(true);
    }
    void DeactivatePowerup() override {
        ModWithHP::DeactivatePowerup();
        SetModStatus(false);
    }

private:
    void SetModStatus(bool status) {
        UpdateItemBar(status ? ItemState::Active : ItemState::Disabled);
        ModifySkillStat(statMod, StatData::damageStr, status);
    }
};

REGISTER_RELIC(DamageUpAtMaxHealth);

// One modifier: on the damage dealt in a boss's scene, and on the damage taken anywhere else.
class DamageUpVsBoss : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpVsBoss";

    DamageUpVsBoss() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    // Each call settles both places at once: in a boss's scene the modifier goes on damage dealt
    // and off damage taken, and elsewhere the reverse. A false status takes it off both, so it
    // doesn't matter in which scene the relic is lost.
    void SetModStatus(bool status) override {
        const bool isBossScene = NextLevelLoader::InBossScene();
        ModifySkillStat(damageMod, StatData::damageStr, status && isBossScene);
        parentPlayer->health->damageTakenStat.Modify(damageMod, status && !isBossScene);
        Scenes::Loaded().Set(status, this, &DamageUpVsBoss::OnSceneLoaded);
    }
    void OnSceneLoaded() {
        // Every scene load runs the whole switch again, which moves the modifier when the kind of
        // scene has changed.
        if (parentPlayer) SetModStatus(true);
    }

    NumVarStatMod damageMod = Multiplicative(0.2f);
};

REGISTER_RELIC(DamageUpVsBoss);

class DamageUpWhenHurt : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "DamageUpWhenHurt";

    DamageUpWhenHurt() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    std::string ExtraInfo() override { return PercentToStr(damageIncrease, "+"); }
    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        // Attached with a value of 0, so it does nothing until a hit starts the buff.
        ModifySkillStat(damageMod, StatData::damageStr, status);
        status ? UpdateItemBar(ItemState::Ready) : RemoveFromItemBar();
    }
    void OnTakeDamageActual(AttackInfo&, Entity*) override {
        // The stopwatch starts before the routine that waits on it. A hit during the buff only
        // restarts the 5 s: hits at 0 s and 3 s give one buff that ends at 8 s.
        durationStopwatch.SetIsRunning(true);
        if (!buff) buff = StartRoutine(Buff());
    }

private:
    static constexpr float damageIncrease = 0.2f;

    Routine Buff() {
        UpdateItemBar(ItemState::Active);
        damageMod->modValue = damageIncrease;
        co_await WhileRunning(durationStopwatch);
        UpdateItemBar(ItemState::Ready);
        damageMod->modValue = 0;
    }

    NumVarStatMod damageMod = Multiplicative(0);
    Stopwatch durationStopwatch{5};
    RoutineHandle buff;
};

REGISTER_RELIC(DamageUpWhenHurt);

// Strikes harder at a target that is frozen or suffers any harmful status.
class DamageUpWithCC : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithCC";

    DamageUpWithCC() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(dmgMultiplier - 1, "+"); }

private:
    static constexpr float dmgMultiplier = 1.2f;

    // A target without a state machine or a status manager never counts, even if it has the other.
    // One status that isn't a buff is enough; otherwise the name of the current state decides.
    static bool IsAfflicted(const Entity& target) {
        if (!target.fsm || !target.dotManager) return false;
        for (const auto& [id, dot] : target.dotManager->dotDict) {
            if (!dot->isBuff) return true;
        }
        return Contains(target.fsm->CurrentStateName(), "Frozen");
    }
    void SetModStatus(bool status) override {
        Health::globalTakeDamageEnterHandlers.Set(status, this, &DamageUpWithCC::OnGlobalTakeDamage);
    }
    void OnGlobalTakeDamage(AttackInfo& hit, Entity*, Entity* target) {
        // The event covers all targets and attackers, so hits of other categories are dropped.
        // Damage dealt by a status effect is left as it is.
        if (!target || hit.skillCategory != parentSkillCategory || hit.isStatusEffect || !IsAfflicted(*target)) return;
        // Rounded up, so a small hit gains too: 7 becomes 8.4 and then 9.
        hit.damage = Math::CeilToInt(dmgMultiplier * static_cast<float>(hit.damage));
    }
};

REGISTER_RELIC(DamageUpWithCC);

// Dashes store up damage for the next other arcana.
class DamageUpWithDash : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithDash";

    DamageUpWithDash() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    static constexpr float minDamageMod = 0.05f, maxDamageMod = 0.15f;

    void SetModStatus(bool status) override {
        // Cleared on both pickup and loss, so stored dashes never carry over.
        damageMod->modValue = 0;
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentPlayer->skillExitEventHandlers.Set(status, this, &DamageUpWithDash::OnSkillExit);
    }
    void OnSkillExit(Player::SkillState* skill) {
        // Four dashes in a row give 0.05, 0.10, 0.15 and 0.15 again. Leaving any other skill
        // clears the store; because this happens on exit, that skill keeps the bonus while it
        // runs.
        damageMod->modValue = IsDashSkill(skill) ? std::min(damageMod->modValue + minDamageMod, maxDamageMod) : 0;
    }

    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(DamageUpWithDash);

class DamageUpNoEnemyKnockback : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpNoEnemyKnockback";

    DamageUpNoEnemyKnockback() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(damageMod, playerSpeedMod); }

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentPlayer->movement->moveSpeedStat.Modify(playerSpeedMod, status);
        // The subscription covers enemies still to come and the loop below those already present.
        // Both are needed for a relic picked up in the middle of a fight.
        Enemy::enemySpawnEventHandlers.Set(status, this, &DamageUpNoEnemyKnockback::OnEnemySpawn);
        for (const Ref<Health>& health : EnemyHealths()) health->ignoreKnockbackVarStat.Modify(kbMod, status);
    }
    void OnEnemySpawn(Enemy* enemy) {
        if (enemy->health) enemy->health->ignoreKnockbackVarStat.AddMod(kbMod);
    }

    NumVarStatMod damageMod = Multiplicative(0.2f), playerSpeedMod = Multiplicative(-0.2f);
    BoolVarStatMod kbMod{ID, true, 1};
};

REGISTER_RELIC(DamageUpNoEnemyKnockback);

class DamageUpNoOverdrive : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpNoOverdrive";

    DamageUpNoOverdrive() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        // A new modifier is built for each call, so the one taken off is matched by its ID and not
        // by being the same object.
        parentPlayer->ignoreODValMod.Modify(BoolVarStatMod(ID, true), status);
    }

    NumVarStatMod damageMod = Multiplicative(0.2f);
};

REGISTER_RELIC(DamageUpNoOverdrive);

// Strong for the first minute of a floor, and weak for the rest of it.
class DamageOnStageLoad : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageOnStageLoad";

    DamageOnStageLoad() : PlayerItem(staticID) {}
    std::string ExtraInfo() override {
        // Off a floor neither modifier applies, so there is no figure to show.
        if (!buffActivated) return {};
        return dmgStopwatch.IsRunning() ? PercentToStr(dmgUpMod, "+") : PercentToStr(dmgDownMod, "-");
    }

private:
    void SetModStatus(bool status) override {
        if (const Ref<LoadingScreen> screen = GameScreens::loadingScreen)
            screen->loadCompleteEventHandlers.Set(status, this, &DamageOnStageLoad::OnLevelLoaded);
        // Picking the relic up counts as a floor load, so the full minute starts then, even
        // partway through a floor.
        if (status) return OnLevelLoaded();
        // Resting draws a disabled icon, so the removal has to come after it.
        Rest();
        RemoveFromItemBar();
    }
    void OnLevelLoaded() {
        if (!parentPlayer) return;
        // Scenes outside play and boss levels get neither the bonus nor the penalty.
        if (!Globals::InGameScene() || Scenes::Active().ends_with("BossLevel")) return Rest();
        buffActivated = true;
        SetPhase(ItemState::Active);
        dmgStopwatch.SetIsRunning(true);
        // A countdown still waiting from the last floor simply goes on with the restarted
        // stopwatch. A second one isn't started.
        if (!countdown) countdown = StartRoutine(Countdown());
    }
    void Rest() {
        // Cleared before the stopwatch is stopped, because stopping it releases Countdown, which
        // must then find the flag false and not apply the penalty.
        buffActivated = false;
        dmgStopwatch.SetIsRunning(false);
        SetPhase(ItemState::Disabled);
    }
    Routine Countdown() {
        co_await WhileRunning(dmgStopwatch);
        if (buffActivated) SetPhase(ItemState::Ready);
    }
    // The phase alone decides both modifiers: Active means +50 percent, Ready means -25 percent,
    // and Disabled means neither. Going through here keeps the two from applying together.
    void SetPhase(ItemState phase) {
        ModifySkillStat(dmgUpMod, StatData::damageStr, phase == ItemState::Active);
        ModifySkillStat(dmgDownMod, StatData::damageStr, phase == ItemState::Ready);
        UpdateItemBar(phase);
    }

    // The two modifiers sit on the same stat, so they need different IDs for one to be removed
    // without the other.
    NumVarStatMod dmgUpMod{ID + "Up", 0.5f, varStatDefaultPriority, VarStatModType::Multiplicative};
    NumVarStatMod dmgDownMod{ID + "Down", -0.25f, varStatDefaultPriority, VarStatModType::Multiplicative};
    Stopwatch dmgStopwatch{60};
    RoutineHandle countdown;
    bool buffActivated = false;  // On a floor.
};

REGISTER_RELIC(DamageOnStageLoad);

class FirstHitDamageUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "FirstHitDamageUp";

    FirstHitDamageUp() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(dmgMultiplier, "+"); }

private:
    static constexpr float dmgMultiplier = 0.35f;

    void SetModStatus(bool status) override {
        // The price of the relic: its owner takes 35 percent more damage from every hit, not only
        // the first.
        parentPlayer->health->damageTakenStat.Modify(Multiplicative(dmgMultiplier), status);
        Health::globalTakeDamageEnterHandlers.Set(status, this, &FirstHitDamageUp::OnGlobalTakeDamage);
    }
    void OnGlobalTakeDamage(AttackInfo& hit, Entity*, Entity* target) {
        if (hit.skillCategory != parentSkillCategory || !target || !target->health) return;
        // What counts is full health, not a record of earlier hits, so an enemy healed back to
        // full qualifies again. This relies on the event coming before the hit lowers health.
        if (target->health->destructibleEntity || target->health->HealthPercentage() < 1) return;
        // The bonus is rounded up before it is added: a hit of 10 gains 3.5, rounded to 4, and
        // deals 14.
        hit.damage += Math::CeilToInt(dmgMultiplier * static_cast<float>(hit.damage));
    }
};

REGISTER_RELIC(FirstHitDamageUp);

// Every hit on a player or an enemy deals 99.
class FlatDamage : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "FlatDamage";

    FlatDamage() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        Enemy::enemySpawnEventHandlers.Set(status, this, &FlatDamage::OnEnemySpawn);
        // Both players' relics use the same IDs on shared targets, so removal here would also
        // strip the effect the partner's relic still needs. Only this relic's own spawn handler
        // has gone by this point.
        if (!status && PartnerHolds(*this)) return;
        // The rule covers all living players, not just the holder, and each player's own skill
        // category gets the cut in meter gain.
        for (Player* player : Roster::LivePlayers()) {
            player->health->damageTakenStat.Modify(damageMod, status);
            StatManager::ModifyAllStatData(odBuildMod, player->skillCategory, StatData::odProgStr,
                                           IgnoreStatusConditional, status);
        }
        for (const Ref<Health>& health : EnemyHealths()) health->damageTakenStat.Modify(damageMod, status);
        Attack::CamShakeMultiplier().Modify(camShakeMod, status);
    }
    void OnEnemySpawn(Enemy* enemy) {
        // Enemies that spawn later miss the loop above and get the modifier here.
        if (enemy->health) enemy->health->damageTakenStat.AddMod(damageMod);
    }

    NumVarStatMod damageMod = FlatDamageMod();
    // The meter and the camera both go by the damage, and would run wild.
    NumVarStatMod odBuildMod{ID, -0.9f, 0, VarStatModType::Multiplicative};
    NumVarStatMod camShakeMod{ID, 0.01f, 0, VarStatModType::Override};
};

REGISTER_RELIC(FlatDamage);

// An override ignores the incoming figure, so hits of 5 and of 500 both become 99. Building it in
// one place gives every user the same ID, which is what removal goes by.
NumVarStatMod FlatDamageMod() { return {FlatDamage::staticID, 99, 0, VarStatModType::Override}; }
