// Relics that make their holder's heals stronger.

#include "relics/bases/headgear.h"
#include "relics/relic.h"

// A tenth of the holder's heals are doubled.
class CritHealChanceUpLow : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CritHealChanceUpLow";

    CritHealChanceUpLow() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critHealMod, "+"); }

private:
    void SetModStatus(bool status) override { parentEntity->health->critHealModStat.Modify(critHealMod, status); }

    NumVarStatMod critHealMod{ID, 0.1f, 10, VarStatModType::Additive};
};

REGISTER_RELIC(CritHealChanceUpLow);

// Every heal a fifth stronger; worn as a pair of pointed ears.
class StatueCamo : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "StatueCamo";

    StatueCamo() : SwitchedHeadgearItem(staticID, "Headgear/ElvenEars") {}
    std::string ExtraInfo() override { return PercentToStr(healMod, "+"); }

private:
    void SetModStatus(bool status) override {
        if (parentEntity && parentEntity->health) parentEntity->health->healModifierStat.Modify(healMod, status);
    }

    NumVarStatMod healMod{ID, 0.2f, 10, VarStatModType::Multiplicative};
};

REGISTER_RELIC(StatueCamo);
