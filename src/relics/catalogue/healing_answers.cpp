// Relics that heal in answer to what happens in a fight, and the hub's curse that forbids healing but the floor's.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/pickups/orbs.h"
#include "relics/relic_registry.h"

namespace {

// A foe that the holder sends falling into a pit heals 3.
class HealWithPitKill : public ModWithKills {
public:
    static constexpr std::string_view staticID = "HealWithPitKill";
    static constexpr int healAmount = 3;

    HealWithPitKill() : ModWithKills(staticID) {}

    void HandleKillEvent(Entity* entity, AttackInfo& hit) override {
        if (!entity || !entity->fsm || !parentPlayer) return;
        // The state before the current one is tested, so the foe must have just left a state with
        // "Fall" in its name. Matching the hit's category against the holder's keeps other
        // players' kills from healing it.
        if (!Contains(entity->fsm->PreviousStateName(), "Fall") || hit.skillCategory != parentPlayer->skillCategory)
            return;
        parentPlayer->health->RestoreHealth(healAmount, true, true, false, true);
    }
};

REGISTER_RELIC(HealWithPitKill);

// For 2 s after a foe's blow, the holder's own hits heal a tenth of their damage, in all up to three quarters of the
// blows taken meanwhile.
class RetributionHeal : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "RetributionHeal";
    // Both shares are taken of damage: healShare of what the holder deals, allowanceShare of what
    // it takes.
    static constexpr float activeTime = 2, healShare = 0.1f, allowanceShare = 0.75f;

    RetributionHeal() : OnTakeDamageItem(staticID) { activateOnActual = true; }

    void Activate() override {
        OnTakeDamageItem::Activate();
        if (SetParentAsPlayer()) UpdateItemBar(ItemState::Ready);
    }
    void Deactivate() override {
        OnTakeDamageItem::Deactivate();
        RemoveFromItemBar();
    }
    // Opens or prolongs the window and raises its allowance. Blows below 2 damage, status effects
    // and hits from outside the enemy categories count for nothing; in PvP the category must
    // contain "Player" as well.
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (!parentPlayer || hit.damage < 2 || hit.isStatusEffect || !Contains(hit.skillCategory, "Enemy")) return;
        if (Roster::pvp && !Contains(hit.skillCategory, "Player")) return;
        if (activeTimer.IsRunning()) {
            // A further blow restarts the 2 s but keeps both tallies, so the allowance adds up
            // across the window. They return to zero only when a blow finds the timer stopped.
            activeTimer.Refresh();
        } else {
            healedAmount = maxHealAmount = 0;
            activeTimer.SetIsRunning(true);
        }
        // Rounded up: a blow of 10 gives 7.5, so 8 health may be won back.
        maxHealAmount += Math::CeilToInt(allowanceShare * static_cast<float>(hit.damage));
        // The timer can stop and be started again before the waiting routine has noticed. The flag
        // lets that routine carry on, where a second one would subscribe OnHit again.
        if (!windowOpen) StartRoutine(Window());
    }

private:
    Routine Window() {
        windowOpen = true;
        UpdateItemBar(ItemState::Active);
        // This event is global and reports damage to any entity, so OnHit has to sort out the
        // holder's own hits. It is listened to only while the window is open.
        Health::globalTakeDamageActualHandlers.Set(true, this, &RetributionHeal::OnHit);
        co_await WhileRunning(activeTimer);
        Health::globalTakeDamageActualHandlers.Set(false, this, &RetributionHeal::OnHit);
        UpdateItemBar(ItemState::Ready);
        windowOpen = false;
    }
    void OnHit(AttackInfo& hit, Entity* attacker, Entity*) {
        if (!dynamic_cast<Player*>(attacker) || !parentPlayer || hit.skillCategory != parentPlayer->skillCategory)
            return;
        // A holder that is dead or has no health left must not be healed by a hit that lands late.
        if (!activeTimer.IsRunning() || parentPlayer->IsInState("Dead") ||
            parentPlayer->health->CurrentHealthValue() < 1)
            return;
        // With the allowance spent, stopping the timer ends the window early, and Window then does
        // the tidying up.
        if (healedAmount >= maxHealAmount) return activeTimer.SetIsRunning(false);
        const float healModifier = parentPlayer->health->healModifierStat.CurrentValue();
        healValue = Math::CeilToInt(healShare * static_cast<float>(hit.damage));
        // The allowance is counted in health after the heal modifier, so the modified amount is
        // what gets compared with it.
        modHealVal = Math::CeilToInt(healModifier * static_cast<float>(healValue));
        // Cuts the last heal to what remains, divided by the modifier to turn it back into an
        // unmodified amount. With an allowance of 8 and a modifier of 1, a first hit of 50 heals
        // 5; a second would make 10, so it is cut to 3.
        if (healedAmount + modHealVal > maxHealAmount)
            healValue = Math::CeilToInt(static_cast<float>(maxHealAmount - healedAmount) / healModifier);
        parentPlayer->health->RestoreHealth(healValue, true, true, false, true);
        healedAmount += modHealVal;
    }

    Stopwatch activeTimer{activeTime};
    bool windowOpen = false;
    int healValue = 0, modHealVal = 0, healedAmount = 0, maxHealAmount = 0;
};

REGISTER_RELIC(RetributionHeal);

// A curse of the hub: every player has a fifth less maximum health and no heal restores anything, but each floor
// begins at full health.
class FullHPOnStartNoHeals : public Item {
public:
    static constexpr std::string_view staticID = "FullHPOnStartNoHeals";

    FullHPOnStartNoHeals() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(healthMod); }

    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        // Remembers who is affected now, so that removal later undoes the curse on these same
        // players even if the roster has changed since.
        if (status) reached.assign(Roster::activePlayers.begin(), Roster::activePlayers.end());
        // If a partner still holds the same curse, dropping this one must leave the health cut in
        // place. Only the cut is shared: the heal handler belongs to this relic and is removed in
        // either case.
        const bool shared = status || !PartnerHolds(*this);
        for (const Ref<Player>& player : reached) {
            // A remembered player may have left the game by the time the curse is lifted.
            if (!player) continue;
            if (shared) player->health->healthStat.Modify(healthMod, status);
            player->health->healEnterEventHandlers.Set(status, this, &FullHPOnStartNoHeals::CancelHeal);
        }
        if (!status) reached.clear();
        SetLoadCompleteHandler(status, this, &FullHPOnStartNoHeals::OnLoadComplete);
    }
    // The amount comes by reference, so writing zero here changes the heal itself.
    void CancelHeal(int& amount) { amount = 0; }
    void OnLoadComplete() {
        // Goes through the present roster rather than the remembered list, so players who joined
        // later are filled up too.
        for (const Ref<Player>& player : Roster::activePlayers) {
            if (!player) continue;
            // The amount is already zero, so CancelHeal has nothing to take away; filling to the
            // maximum rests on the flags, which differ from those of the ordinary heals above.
            player->health->RestoreHealth(0, true, true, true, false);
            Instantiate(HealthPowerup::EffectTemplate(), {.position = player->Position(), .parent = &player->Object()});
        }
    }

    // An offset from one, as a negative: a maximum of 100 becomes 80.
    NumVarStatMod healthMod = Multiplicative(-0.2f);
    std::vector<Ref<Player>> reached;  // Those who were in play when it was taken.
};

REGISTER_RELIC(FullHPOnStartNoHeals);

}  // namespace
