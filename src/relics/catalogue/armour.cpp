// Relics that raise their owner's armour.

#include "relics/relic.h"

class ArmorUp : public Item {
public:
    static constexpr std::string_view staticID = "ArmorUp";

    ArmorUp() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        if (parentEntity && parentEntity->health) parentEntity->health->armorStat.Modify(armorMod, status);
    }

    NumVarStatMod armorMod = Additive(0.05f);
};

REGISTER_RELIC(ArmorUp);

class ArmorUpAtLowHealth : public ModWithHP {
public:
    static constexpr std::string_view staticID = "ArmorUpAtLowHealth";

    ArmorUpAtLowHealth() : ModWithHP(staticID) {
        comparisonType = IntComparisonType::LessThanEquals;
        HPThreshold = 0.3f;
        statMod = Additive(0.2f);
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
        parentPlayer->health->armorStat.Modify(statMod, status);
        UpdateItemBar(status ? ItemState::Active : ItemState::Disabled);
    }
};

REGISTER_RELIC(ArmorUpAtLowHealth);
