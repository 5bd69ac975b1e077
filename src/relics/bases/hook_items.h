#pragma once

#include "core/combat/health.h"
#include "core/int_comparison.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "relics/item.h"

struct AttackInfo;
class Enemy;
class Entity;

// The bases that tie a relic to one kind of event, so that it only has to fill in the reaction.

// A relic whose bonus is on while its player's share of health compares so with a threshold.
class ModWithHP : public Item {
public:
    static constexpr float lowHealthThreshold = 0.3f;  // Where the health bar begins to blink.

    using Item::Item;

    std::string ExtraInfo() override { return PercentToStr(statMod, "+"); }
    void Activate() override;
    void Deactivate() override;

    virtual void CheckActivatePowerup();
    virtual bool CheckHPThreshold();
    // Called when the test's result changes; the second also on every removal. An override calls the base.
    virtual void ActivatePowerup() { activated = true; }
    virtual void DeactivatePowerup() { activated = false; }

protected:
    NumVarStatMod statMod;
    bool activated = false;
    IntComparisonType comparisonType = IntComparisonType::Equals;
    float HPThreshold = 0.1f;
};

// A relic that adds `bonus` to one of its player's health stats while health is low, and shows on the item bar whether
// it does.
class StatAtLowHealth : public ModWithHP {
public:
    StatAtLowHealth(std::string_view id, SyncedNumVarStat Health::*raised, float bonus);

    void Activate() override;
    void Deactivate() override;
    void ActivatePowerup() override;
    void DeactivatePowerup() override;

private:
    void SetModStatus(bool status);

    SyncedNumVarStat Health::*stat;
};

// A relic that reacts to its player's kills of real enemies.
class ModWithKills : public Item {
public:
    using Item::Item;

    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

    virtual void SetModStatus(bool givenStatus);
    // For what is on as long as the relic is held.
    virtual void SetExtraMods(bool) {}
    virtual void OnKillEvent(Entity* givenEntity, AttackInfo& givenInfo);
    virtual void HandleKillEvent(Entity*, AttackInfo&) {}

    // Summoned enemies and the splinters of blobs do not count.
    bool IsValidKill(Entity* givenEntity);
    static bool CountsAsKill(Entity* givenEntity);

    Ref<Enemy> currentEnemy;  // Of the latest kill.
};

// A relic that reacts to hits on its owner, at the points of the hit that its constructor switches on.
class OnTakeDamageItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetHandlers(true); }
    void Deactivate() override { SetHandlers(false); }

    virtual void SetHandlers(bool givenStatus);
    // Each gets the hit and the attacker, if there is one. As the hit arrives:
    virtual void OnTakeDamageEnter(AttackInfo&, Entity*) {}
    // With the damage final but not yet taken, also for a hit that then takes no health:
    virtual void OnTakeDamageEvent(AttackInfo&, Entity*) {}
    // After health was lost:
    virtual void OnTakeDamageActual(AttackInfo&, Entity*) {}
    // After the critical roll, and before shield and armour:
    virtual void OnPreShieldEvent(AttackInfo&, Entity*) {}

    bool activateOnEnter = false, activateOnEvent = false, activateOnActual = false, activateOnPreShield = false;
};
