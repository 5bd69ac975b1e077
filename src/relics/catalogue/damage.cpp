// Relics that raise the damage of their owner's arcana.

#include "relics/relic.h"

class DamageUp : public Item {
public:
    static constexpr std::string_view staticID = "DamageUp";

    DamageUp() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override { ModifySkillStat(damageMod, StatData::damageStr, true); }
    void Deactivate() override { ModifySkillStat(damageMod, StatData::damageStr, false); }

private:
    NumVarStatMod damageMod = Multiplicative(0.08f);
};

REGISTER_RELIC(DamageUp);
