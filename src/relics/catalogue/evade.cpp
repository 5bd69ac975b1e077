// Relics that let their holder evade hits.

#include "relics/bases/hook_items.h"
#include "relics/relic.h"

// A curse: more evasion for half the critical chance.
class EvadeUpCritDown : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "EvadeUpCritDown";

    EvadeUpCritDown() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(evadeMod, "+"); }

private:
    void SetModStatus(bool status) override {
        parentEntity->health->evadeStat.Modify(evadeMod, status);
        ModifySkillStat(critMod, StatData::critChStr, status);
    }

    NumVarStatMod evadeMod = Additive(0.15f);
    NumVarStatMod critMod{ID, -0.5f, varStatDefaultPriority, VarStatModType::LateMultiplicative};
};

REGISTER_RELIC(EvadeUpCritDown);

// A curse: nearly half of all hits miss, but those that land deal double.
class EvadeUpEnemyDamageUp : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "EvadeUpEnemyDamageUp";

    EvadeUpEnemyDamageUp() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(evadeMod, "+"); }

private:
    void SetModStatus(bool status) override {
        parentEntity->health->evadeStat.Modify(evadeMod, status);
        parentEntity->health->damageTakenStat.Modify(damageMod, status);
    }

    NumVarStatMod evadeMod = Additive(0.45f);
    NumVarStatMod damageMod = Multiplicative(1);
};

REGISTER_RELIC(EvadeUpEnemyDamageUp);

// A quarter more evasion while health is low.
class EvadeUpAtLowHealth : public ModWithHP {
public:
    static constexpr std::string_view staticID = "EvadeUpAtLowHealth";

    EvadeUpAtLowHealth() : ModWithHP(staticID) {
        comparisonType = IntComparisonType::LessThanEquals;
        HPThreshold = lowHealthThreshold;
        statMod = Additive(0.25f);
    }
    void Activate() override {
        UpdateItemBar(ItemState::Disabled);
        ModWithHP::Activate();
    }
    void Deactivate() override {
        ModWithHP::Deactivate();
        RemoveFromItemBar();
    }
    void ActivatePowerup() override {
        ModWithHP::ActivatePowerup();
        SetModStatus(true);
    }
    void DeactivatePowerup() override {
        ModWithHP::DeactivatePowerup();
        SetModStatus(false);
    }

private:
    void SetModStatus(bool status) {
        if (parentPlayer && parentPlayer->health) parentPlayer->health->evadeStat.Modify(statMod, status);
        UpdateItemBar(status ? ItemState::Active : ItemState::Disabled);
    }
};

REGISTER_RELIC(EvadeUpAtLowHealth);

// A critical hit on the holder misses instead.
class EvadeCrit : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "EvadeCrit";

    EvadeCrit() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override { parentEntity->health->evadeCrit = status; }
};

REGISTER_RELIC(EvadeCrit);
