// Relics that make their holder fragile: less health for more damage, or half the health won back kill by kill.

#include "relics/bases/hook_items.h"
#include "relics/relic.h"

// A curse: a fifth more damage for three tenths of the maximum health.
class GlassCannon : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "GlassCannon";

    GlassCannon() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetModStatus(bool status) override {
        parentEntity->health->healthStat.Modify(healthMod, status);
        ModifySkillStat(damageMod, StatData::damageStr, status);
    }

    NumVarStatMod damageMod = Multiplicative(0.2f);
    NumVarStatMod healthMod = Multiplicative(-0.3f);
};

REGISTER_RELIC(GlassCannon);

// A curse: maximum health starts at half and every kill wins back a hundredth, until it stands half again above.
// The count is the instance's: taken again, it starts from half.
class HalfGlass : public ModWithKills {
public:
    static constexpr std::string_view staticID = "HalfGlass";
    static constexpr float healthMin = -0.5f, healthMax = 0.5f, healthInc = 0.01f;

    HalfGlass() : ModWithKills(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(healthMod, healthMod->modValue < 0 ? "-" : "+"); }
    void SetExtraMods(bool status) override {
        currentCount = 0;
        Apply(status);
    }
    void HandleKillEvent(Entity*, AttackInfo&) override {
        if (healthMod->modValue >= healthMax) return;
        ++currentCount;
        Apply(true);
    }

private:
    // 50 kills bring it back to the full maximum, 100 to the cap.
    void Apply(bool status) {
        healthMod->modValue = std::min(healthMax, healthMin + healthInc * static_cast<float>(currentCount));
        if (parentEntity && parentEntity->health) parentEntity->health->healthStat.Modify(healthMod, status);
    }

    NumVarStatMod healthMod = Multiplicative(healthMin);
    int currentCount = 0;
};

REGISTER_RELIC(HalfGlass);
