// The Seven Flush: one relic for each element, awake only while all six slots and the reserve hold that element.

#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "fx/status/auras.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// Counts the loadout and, while the flush is complete, dresses the owner in the element and applies its modifiers.
class SevenFlush : public Item {
public:
    static constexpr int modPriority = 5;

    // The name is kept beside the enum because StatData entries store their element as text, while
    // skill states carry the enum value.
    SevenFlush(std::string_view id, ElementType element) : Item(id), element(element), elementStr(EnumName(element)) {}

    void Activate() override {
        if (!SetParentAsPlayer()) return;
        // CheckActivate returns without touching the bar when nothing has changed, so an
        // incomplete flush needs this first Disabled state. A loadout that is already complete
        // turns it to Active on the next line, without waiting for a change of skill.
        UpdateItemBar(ItemState::Disabled);
        CheckActivate();
        parentPlayer->skillChangedEventHandlers.Set(true, this, &SevenFlush::OnSkillChanged);
    }
    void Deactivate() override {
        // The aura goes first, before the player is looked up, so it is cleared even when there is
        // no player. With the pointer null, ToggleOutfit(false) below has no aura left to switch.
        if (vesperinAura) vesperinAura->Reset();
        vesperinAura = nullptr;
        if (!SetParentAsPlayer()) return;
        RemoveFromItemBar();
        // Modifiers are taken back only if they were applied. isActive is then cleared at the end,
        // so that a later Activate sees a complete loadout as a change and applies them anew.
        if (isActive) ApplyMods(false);
        ToggleOutfit(false);
        parentPlayer->skillChangedEventHandlers.Set(false, this, &SevenFlush::OnSkillChanged);
        isActive = false;
    }

    // Recounts the whole loadout and acts on a change of state alone. ApplyMods and ToggleOutfit
    // therefore get true and false in turn, and a modifier isn't applied twice.
    void CheckActivate() {
        if (!parentPlayer) return;
        const auto ofElement = [this](const Ref<Player::SkillState>& skill) {
            return skill && skill->element == element;
        };
        // An empty slot or an empty reserve fails the test. With all slots and the reserve of Fire
        // this is true; swapping the reserve for Water makes it false and switches the effects off
        // once, and a further Water arcana changes nothing more.
        setActive = std::ranges::all_of(parentPlayer->assignedSkills, ofElement) && ofElement(parentPlayer->stockSkill);
        if (setActive == isActive) return;
        isActive = setActive;
        UpdateItemBar(isActive ? ItemState::Active : ItemState::Disabled);
        ApplyMods(isActive);
        ToggleOutfit(isActive);
    }
    void OnSkillChanged(Player::SkillState*) { CheckActivate(); }

    void ToggleOutfit(bool status) {
        Player& player = *parentPlayer;
        // The palette is written into the modifier before it is handed over, since the value it is
        // built with fits just one of the elements.
        outfitPaletteMod->modValue = static_cast<float>(GetPaletteIndex(element));
        player.SetPlayerOutfitColor(outfitPaletteMod, status);
        player.OutlineColorDisabled = status ? GetOutfitColor(element) : Player::OutlineColorDisabledDefault;
        if (player.spriteRenderer) {
            // While overdrive is ready the material keeps its present outline, and only the stored
            // disabled colour changes.
            if (!player.overdriveReady) player.SpriteMaterial().outlineColor = player.OutlineColorDisabled;
            // The aura is created the first time the flush is complete, and then kept. Breaking
            // and completing the flush again switches the same aura through SetStatus until
            // Deactivate drops it.
            if (status && !vesperinAura)
                vesperinAura = VesperinAura::Create(&player, &player.spriteRenderer->Object(), element);
        }
        if (vesperinAura) vesperinAura->SetStatus(status);
    }
    Color GetOutfitColor(ElementType of) const {
        // An element without an entry in the table falls back to a fully transparent outline, and
        // in GetPaletteIndex to palette 0.
        const auto* look = Looks().Find(of);
        return parentPlayer && look ? look->outline : Color{0, 0, 0, 0};
    }
    int GetPaletteIndex(ElementType of) const {
        const auto* look = Looks().Find(of);
        return parentPlayer && look ? look->palette : 0;
    }

    // A non-status entry of the relic's element.
    bool ElementAndStatusConditional(StatData& data) const {
        return IgnoreStatusConditional(data) && data.GetValue<std::string>(StatData::eleStr) == elementStr;
    }

    // Called with true when the flush completes and with false when it breaks or the relic is
    // dropped. An override must take back with false exactly what it added with true.
    virtual void ApplyMods(bool) {}

    ElementType element;
    std::string elementStr;
    bool isActive = false, setActive = false;

protected:
    // Usable in the member initialisers of derived relics, because the base and its ID are already
    // constructed when those run.
    NumVarStatMod Mod(float value, VarStatModType type) const { return Mod(ID, value, type); }
    // For a modifier made before the relic is, as its base's argument.
    static NumVarStatMod Mod(std::string_view id, float value, VarStatModType type) {
        return {id, value, modPriority, type};
    }

private:
    struct Look {
        Color outline;
        int palette;
    };
    static const OrderedMap<ElementType, Look>& Looks() {
        // Built on first use and shared by all the flushes, so one table holds the looks of all
        // five elements.
        static const OrderedMap<ElementType, Look> looks = {
            {ElementType::Fire, {{1, 0, 0, 0.25f}, 27}},
            {ElementType::Air, {{0.5f, 0.8f, 0.8f, 0.25f}, 28}},
            {ElementType::Earth, {{0, 0.47f, 0, 0.25f}, 29}},
            {ElementType::Lightning, {{1, 0.78f, 0, 0.25f}, 30}},
            {ElementType::Water, {{0.313f, 0.537f, 0.9f, 0.25f}, 31}},
        };
        return looks;
    }

    NumVarStatMod outfitPaletteMod{ID, 27, 2, VarStatModType::Override};
    Ref<VesperinAura> vesperinAura;
};

// The two that strike: arcana of the element that deal damage.
class StrikingFlush : public SevenFlush {
public:
    // The modifiers are built in the derived constructor's argument list, before this object has
    // an ID. That is why those relics use the static Mod with their staticID.
    StrikingFlush(std::string_view id, ElementType element, StatManager::FieldMods mods)
        : SevenFlush(id, element), fieldModDict(std::move(mods)) {}

    // The figure is written out because the modifiers sit inside the map. It matches the first
    // entry of both Fire and Lightning, and must be changed together with them.
    std::string ExtraInfo() override { return PercentToStr(0.2f, "+"); }
    bool ApplyConditional(StatData& data) const {
        // The damage test leaves out arcana that deal none, so they get neither the bonus nor the
        // status chance.
        return ElementAndStatusConditional(data) && data.GetValue<int>(StatData::damageStr) > 0;
    }
    void ApplyMods(bool status) override {
        // Both directions use the same condition, so the entries that are stripped are chosen by
        // the same rule as those that were given the modifiers.
        StatManager::ModifyAllStatData(
            fieldModDict, parentSkillCategory, [this](StatData& data) { return ApplyConditional(data); }, status);
    }

protected:
    StatManager::FieldMods fieldModDict;
};

class SevenFlushFire : public StrikingFlush {
public:
    static constexpr std::string_view staticID = "SevenFlushFire";

    // A multiplicative 0.2 raises 50 damage to 60. The burn chance is overridden with 1 instead of
    // raised, so its former value doesn't matter.
    SevenFlushFire()
        : StrikingFlush(staticID, ElementType::Fire,
                        {{std::string(StatData::damageStr), Mod(staticID, 0.2f, VarStatModType::Multiplicative)},
                         {std::string(StatData::burnChStr), Mod(staticID, 1, VarStatModType::Override)}}) {}
};

REGISTER_RELIC(SevenFlushFire);

class SevenFlushLightning : public StrikingFlush {
public:
    static constexpr std::string_view staticID = "SevenFlushLightning";

    // The critical chance is additive, unlike the damage of Fire: 0.05 becomes 0.25. Shock is set
    // to a chance of 1 and gains two levels on top of what the arcana has.
    SevenFlushLightning()
        : StrikingFlush(staticID, ElementType::Lightning,
                        {{std::string(StatData::critChStr), Mod(staticID, 0.2f, VarStatModType::Additive)},
                         {std::string(StatData::shockChStr), Mod(staticID, 1, VarStatModType::Override)},
                         {std::string(StatData::shockLvStr), Mod(staticID, 2, VarStatModType::Additive)}}) {}
};

REGISTER_RELIC(SevenFlushLightning);

class SevenFlushAir : public SevenFlush {
public:
    static constexpr std::string_view staticID = "SevenFlushAir";

    SevenFlushAir() : SevenFlush(staticID, ElementType::Air) {}
    std::string ExtraInfo() override { return PercentToStr(speedMod, "+"); }
    // Speed and evasion are changed on the player, the slow on the arcana. No damage is asked for
    // here, so arcana of Air that deal none receive the slow as well.
    void ApplyMods(bool status) override {
        if (parentPlayer->movement) parentPlayer->movement->moveSpeedStat.Modify(speedMod, status);
        parentPlayer->health->evadeStat.Modify(evadeMod, status);
        StatManager::ModifyAllStatData(
            fieldModDict, parentSkillCategory, [this](StatData& data) { return ElementAndStatusConditional(data); },
            status);
    }

private:
    NumVarStatMod speedMod = Mod(0.2f, VarStatModType::Multiplicative), evadeMod = Mod(0.2f, VarStatModType::Additive);
    StatManager::FieldMods fieldModDict{{std::string(StatData::slowChStr), Mod(1, VarStatModType::Override)},
                                        {std::string(StatData::slowLvStr), Mod(2, VarStatModType::Additive)}};
};

REGISTER_RELIC(SevenFlushAir);

class SevenFlushEarth : public SevenFlush {
public:
    static constexpr std::string_view staticID = "SevenFlushEarth";

    SevenFlushEarth() : SevenFlush(staticID, ElementType::Earth) {}
    std::string ExtraInfo() override { return PercentToStr(healthMod, "+"); }
    // Acts on the owner's health alone and touches no arcana. Health grows by a factor, 500 to
    // 600, while armour gains a flat 0.2.
    void ApplyMods(bool status) override {
        parentPlayer->health->healthStat.Modify(healthMod, status);
        parentPlayer->health->armorStat.Modify(armorMod, status);
        parentPlayer->health->ToggleIgnoreHurt(hurtMod, status);
    }

private:
    NumVarStatMod healthMod = Mod(0.2f, VarStatModType::Multiplicative), armorMod = Mod(0.2f, VarStatModType::Additive);
    BoolVarStatMod hurtMod{ID, true, 10};
};

REGISTER_RELIC(SevenFlushEarth);

class SevenFlushWater : public SevenFlush {
public:
    static constexpr std::string_view staticID = "SevenFlushWater";

    SevenFlushWater() : SevenFlush(staticID, ElementType::Water) {}
    std::string ExtraInfo() override { return PercentToStr(cdMod, "-") + " | " + PercentToStr(healMod, "+"); }
    // More healing for the player, and shorter cooldowns for Water arcana, whether they deal
    // damage or not. A factor of -0.3 turns 10 seconds into 7, and one of 0.5 turns a heal of 20
    // into 30.
    void ApplyMods(bool status) override {
        parentPlayer->health->healModifierStat.Modify(healMod, status);
        StatManager::ModifyAllStatData(
            cdMod, parentSkillCategory, StatData::cdStr,
            [this](StatData& data) { return ElementAndStatusConditional(data); }, status);
    }

private:
    NumVarStatMod cdMod = Mod(-0.3f, VarStatModType::Multiplicative),
                  healMod = Mod(0.5f, VarStatModType::Multiplicative);
};

REGISTER_RELIC(SevenFlushWater);
