// The magician's top hat and cursed wand, and the set that the two make together.

#include "arcana/bases/dash_states.h"
#include "core/animation/anim_speed_handler.h"
#include "core/entity/entity.h"
#include "core/skills/cooldown.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "player/skills/skill_state.h"
#include "relics/bases/headgear.h"
#include "relics/bases/switched_item.h"
#include "relics/relic_registry.h"

// Now and then an arcana is cast empowered, and its cooldown is halved once it ends.
class MagicianHat : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "MagicianHat";
    static constexpr float cdrValue = 0.5f;

    // The parameters let the set reuse the whole hat under its own ID and with its own chance.
    explicit MagicianHat(std::string_view id = staticID, float chance = 0.16f)
        : HeadgearItem(id, "Headgear/TopHat"), empowerChance(chance) {}
    std::string ExtraInfo() override { return PercentToStr(empowerChance); }
    void Activate() override {
        // When SetItemCreated returns true, activation stops here, before the headgear or any
        // handler is set up.
        if (SetItemCreated()) return;
        HeadgearItem::Activate();
        SetModStatus(true);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetModStatus(false);
    }

    // Both handlers go on and off as a pair, since the exit handler undoes what the enter handler
    // did. The method is virtual so that Activate and Deactivate also reach what the set adds.
    virtual void SetModStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        parentPlayer->skillEnterEventHandlers.Set(status, this, &MagicianHat::OnSkillEnter);
        parentPlayer->skillExitEventHandlers.Set(status, this, &MagicianHat::OnSkillExit);
    }
    // Decides whether a cast is empowered. The refusals come before the draw, so a basic attack or
    // a refused dash uses up none of the cast's random values. With a chance of 0.16, a draw of
    // 0.10 empowers the cast and one of 0.20 does not.
    virtual bool CheckForActivation(Player::SkillState* skill) {
        if (!skill || skill->isBasic) return false;
        // A dash that is entered while its `cooldownReady` is false does not qualify.
        if (const auto* dash = dynamic_cast<Player::BaseDashState*>(skill);
            dash && skill->isDash && !dash->cooldownReady)
            return false;
        return skill->CastDraws().Value() < empowerChance;
    }
    // Stores the place in `effectPosition` as well as using it, because the set's override puts
    // its doves around the same point.
    virtual void SpawnEffect() {
        if (!parentPlayer) return;
        effectPosition = parentPlayer->AttackOrigin();
        EmitEffect("SparkleAura", {.particleCount = 7, .position = effectPosition});
        Sounds::PlayAudioWithDistance("MagicianSparkle", effectPosition, nullptr, 24);
    }
    void OnSkillEnter(Player::SkillState* skill) {
        if (!skill || !CheckForActivation(skill)) return;
        // Carries the decision over to OnSkillExit. There is one flag for the relic, not one for
        // each arcana.
        skillAltered = true;
        skill->SetEmpowered(true, boolMod);
        SpawnEffect();
    }
    // Without the flag test, every arcana that ends would have its cooldown cut, empowered or not.
    // The flag is cleared and the modifier taken off before the later returns, so neither outlives
    // the cast.
    void OnSkillExit(Player::SkillState* skill) {
        if (!skill || !skillAltered) return;
        skillAltered = false;
        skill->SetEmpowered(false, boolMod);
        if (skill->isBasic || !parentPlayer) return;
        if (parentPlayer->hud) parentPlayer->hud->MiscPing("HourglassUI");
        // The cut is a share of what is left at this moment, not of the full cooldown: with 6 s to
        // go, 0.5 * 6 takes off 3 s.
        if (skill->cooldownRef) skill->cooldownRef->ReduceRemainingTime(cdrValue * skill->cooldownRef->RemainingTime());
    }

protected:
    float empowerChance;
    // The same modifier is handed to SetEmpowered on entry and on exit, which lets the exit name
    // exactly what the entry added.
    BoolVarStatMod boolMod{ID, true, 40};
    bool skillAltered = false;
    Vec2 effectPosition;
};

REGISTER_RELIC(MagicianHat);

// A curse: more damage, slower hands.
class MagicianWand : public PlayerItem {
public:
    static constexpr std::string_view staticID = "MagicianWand";

    MagicianWand() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    // An entity may have no animation handler, in which case only the damage changes.
    void SetModStatus(bool status) override {
        if (parentEntity->animSpeedHandler) parentEntity->animSpeedHandler->Modify(animSpeedMod, status);
        ModifySkillStat(damageMod, StatData::damageStr, status);
    }

    // The damage is scaled up by a fifth, while the animation speed loses a flat 0.3, so a speed
    // of 1 becomes 0.7.
    NumVarStatMod damageMod = Multiplicative(0.2f), animSpeedMod = Additive(-0.3f);
};

REGISTER_RELIC(MagicianWand);

// The hat's trick more often and always for ultimates, the wand's damage without its slowness, an outfit of the stage,
// and two doves with every empowered cast.
class MagicianSet : public MagicianHat {
public:
    static constexpr std::string_view staticID = "MagicianSet";
    static constexpr Vec2 effectOffset{0.5f, 0};

    MagicianSet() : MagicianHat(staticID, 0.3f) { parentCombineID.clear(); }
    std::string ExtraInfo() override { return PercentToStr(damageMod) + " | " + PercentToStr(empowerChance); }
    // The hat's version is called for the skill handlers; the damage and the outfit are added on
    // top and taken off by the same calls.
    void SetModStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        MagicianHat::SetModStatus(status);
        ModifySkillStat(damageMod, StatData::damageStr, status);
        parentPlayer->SetPlayerOutfitColor(outfitPaletteMod, status);
        // Taking the set plays the full effect with doves. Dropping it names the hat's version
        // outright, which bypasses the override and leaves just the sparkle and its sound.
        status ? SpawnEffect() : MagicianHat::SpawnEffect();
    }
    // An ultimate is accepted before the hat's test is reached, so it makes no draw and skips the
    // dash check. Other casts go through the hat's rules with this set's 0.3.
    bool CheckForActivation(Player::SkillState* skill) override {
        return skill && (skill->isUltimate || MagicianHat::CheckForActivation(skill));
    }
    // The hat's effect must run first, as it sets `effectPosition`. It returns early without a
    // player, hence the second check before the doves.
    void SpawnEffect() override {
        MagicianHat::SpawnEffect();
        if (!parentPlayer) return;
        Sounds::PlayAudioWithDistance("MagicianDove", {}, nullptr, 24);
        // One dove appears half a unit to the right of the cast and one half a unit to the left.
        for (const Vec2 side : {effectOffset, -effectOffset})
            Instantiate("Enemies/Dove", {.position = effectPosition + side});
    }

private:
    NumVarStatMod damageMod = Multiplicative(0.2f);
    NumVarStatMod outfitPaletteMod{ID, 13, 3, VarStatModType::Override};
};

REGISTER_RELIC(MagicianSet);
