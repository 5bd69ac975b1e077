// Relics that let their holder evade hits.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/relic_registry.h"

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
class EvadeUpAtLowHealth : public StatAtLowHealth {
public:
    static constexpr std::string_view staticID = "EvadeUpAtLowHealth";

    EvadeUpAtLowHealth() : StatAtLowHealth(staticID, &Health::evadeStat, 0.25f) {}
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
