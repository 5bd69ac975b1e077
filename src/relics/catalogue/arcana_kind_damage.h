#pragma once

#include "core/stats/stat_mod.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "relics/item.h"

class StatData;

// Relics of arcana kinds that no draw offers; other relics and characters hand them out.

// Basic attacks strike a quarter harder.
class BasicDamageUp : public Item {
public:
    static constexpr std::string_view staticID = "BasicDamageUp";

    BasicDamageUp() : Item(staticID) { category = Category::Offense; }
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status);

    NumVarStatMod damageMod = Multiplicative(0.25f);
};

// Dashes deal twice their damage.
class DashDamageUp : public Item {
public:
    static constexpr std::string_view staticID = "DashDamageUp";

    DashDamageUp() : Item(staticID) { category = Category::Offense; }
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status);

    NumVarStatMod damageMod = Multiplicative(1);
};

// A curse: arcana of the signature's element strike half again as hard, all others half as hard, and the owner is hurt
// a third more. With no signature slotted the damage stays as it is until one comes.
class SigEleDamageUp : public Item {
public:
    static constexpr std::string_view staticID = "SigEleDamageUp";

    SigEleDamageUp() : Item(staticID) {
        category = Category::Offense;
        isCursed = true;
    }
    std::string ExtraInfo() override;
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

    bool DamageUpCheck(StatData& data) const;
    bool DamageDownCheck(StatData& data) const;

private:
    void SetModStatus(bool status);
    void PlaceDamageMods();
    void OnSkillChange(Player::SkillState* skill);

    NumVarStatMod damageUpMod = Multiplicative(0.5f), damageDownMod = Multiplicative(-0.5f);
    NumVarStatMod hurtMod = Multiplicative(0.33f);
    Ref<Player::SkillState> sigSkill;
    std::string sigElement;  // Of the signature that the damage modifiers were placed for; "" while none are.
};
