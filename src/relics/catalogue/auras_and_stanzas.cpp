// Relics that wrap their holder in an aura of an element, and the two stanzas of fire and ice that make one poem.

#include "areaeffects/air/wind_field.h"
#include "areaeffects/earth/poison_field.h"
#include "areaeffects/fire/fire_aura.h"
#include "areaeffects/ice/frost_field.h"
#include "areaeffects/lightning/lightning_storm.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/motion/follow_transform.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/catalogue/element_damage.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

namespace {

constexpr std::string_view auraGroupID = "AuraGroupItem";

// A ring of fire about the holder that strikes whoever stands in it twice a second; it goes while the holder is hidden.
class FireAuraItem : public Item {
public:
    static constexpr std::string_view staticID = "FireAura";

    FireAuraItem() : Item(staticID) {}

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        curFireAura = Spawning::MakeCopy<FireAura>(FireAura::Template(), &*parentPlayer->playerObjTrans,
                                                   parentPlayer->Position());
        if (curFireAura) {
            SetAttack();
            if (curFireAura->followScript) curFireAura->followScript->followTransform = parentPlayer->playerObjTrans;
        }
        SetHandlers(true);
    }
    void Deactivate() override {
        if (!parentPlayer) return;
        if (curFireAura) curFireAura->Disable();
        curFireAura = nullptr;
        SetHandlers(false);
    }

private:
    void SetHandlers(bool status) {
        Player::playerHideEventHandlers.Set(status, this, &FireAuraItem::HideEventHandler);
        Player::playerShowEventHandlers.Set(status, this, &FireAuraItem::ShowEventHandler);
        if (status) {
            dmgStatData = StatManager::GetSkillData(parentPlayer->skillCategory, staticID);
            dmgVarStat = dmgStatData ? dmgStatData->numVarStatDict.Find(StatData::damageStr) : nullptr;
        }
        if (dmgVarStat) dmgVarStat->statChangedEventHandlers.Set(status, this, &FireAuraItem::OnDmgChange);
        if (!status) {
            dmgVarStat = nullptr;
            dmgStatData = nullptr;
        }
    }
    void SetAttack() const {
        if (curFireAura->attack) curFireAura->attack->SetAttackInfo(parentPlayer->skillCategory, staticID, 1, false);
    }
    // What changes the aura's entry reaches the ring at once.
    void OnDmgChange() {
        if (lockDmgUpdate || !curFireAura || !curFireAura->attack) return;
        lockDmgUpdate = true;
        SetAttack();
        lockDmgUpdate = false;
    }
    void HideEventHandler(Player* player) {
        if (player == &*parentPlayer && curFireAura) curFireAura->Object().SetActive(false);
    }
    void ShowEventHandler(Player* player) {
        if (player == &*parentPlayer && curFireAura) curFireAura->Object().SetActive(true);
    }

    Ref<FireAura> curFireAura;
    Shared<StatData> dmgStatData;
    SyncedNumVarStat* dmgVarStat = nullptr;
    bool lockDmgUpdate = false;
};

REGISTER_RELIC(FireAuraItem);

// An aura relic: while it is held, a field of one element rides on its holder. Only one aura of the group is made.
template <class Field>
class FieldAura : public Item {
public:
    using Item::Item;

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        field = Spawning::MakeCopy<Field>(Field::Template(), &parentPlayer->Object(), parentPlayer->Position());
        if (field) Arm(*field);
    }
    void Deactivate() override {
        if (field) field->DestroyObject();
        field = nullptr;
    }

protected:
    // Readies the new field to strike for the holder.
    virtual void Arm(Field& made) = 0;

    // For fields that take their holder field by field rather than through an Initialize of their own.
    void ArmForHolder(Field& made) {
        made.parentEntity = &*parentPlayer;
        made.parentHealth = parentPlayer->health;
        made.doNotTargetList = &parentPlayer->playerSummonsList;
        made.skillCategory = parentPlayer->skillCategory;
        made.skillID = ID;
        made.skillLevel = 1;
    }

private:
    Ref<Field> field;
};

// A field of frost about the holder that now and then freezes a foe within it.
class FrostAura : public FieldAura<FrostField> {
public:
    static constexpr std::string_view staticID = "FrostAura";

    FrostAura() : FieldAura(staticID) {}

private:
    void Arm(FrostField& made) override {
        ArmForHolder(made);
        made.freezeDelay = 0.4f;
        made.freezeChance = 0.2f;
    }
};

REGISTER_RELIC(FrostAura);

// A field of wind about the holder that now and then looses a gust at a foe within it.
class WindAuraItem : public FieldAura<WindField> {
public:
    static constexpr std::string_view staticID = "WindAuraItem";

    WindAuraItem() : FieldAura(staticID) {}

private:
    void Arm(WindField& made) override { made.Initialize(&*parentPlayer, parentPlayer->skillCategory, staticID); }
};

REGISTER_RELIC(WindAuraItem);

const bool auraGroupRegistered = [] {
    RelicRegistry::Add(auraGroupID, []() -> Shared<Item> { return Shared<GroupItem>::Make(auraGroupID); });
    return true;
}();

// A curse: fire arcana always burn, but water hurts twice as much. With the ice stanza it makes the poem.
class FireStanza : public Item {
public:
    static constexpr std::string_view staticID = "FireStanza";

    FireStanza() : Item(staticID) {}

    void Activate() override {
        if (SetItemCreated()) return;
        ModifyStats(true);
    }
    void Deactivate() override { ModifyStats(false); }

private:
    static bool FireConditional(StatData& data) {
        return data.GetValue<std::string>(StatData::eleStr) == "Fire" && IgnoreStatusConditional(data);
    }
    void ModifyStats(bool status) {
        if (!parentEntity) return;
        if (SyncedNumVarStat* water = parentEntity->health->elemModDict.Find(ElementType::Water))
            water->Modify(waterDmgTakenMod, status);
        StatManager::ModifyAllStatData(burnChanceMod, parentSkillCategory, StatData::burnChStr, FireConditional,
                                       status);
    }

    NumVarStatMod burnChanceMod{ID, 1, varStatDefaultPriority, VarStatModType::Override};
    NumVarStatMod waterDmgTakenMod = Multiplicative(1);
};

REGISTER_RELIC(FireStanza);

// Ice arcana deal more damage. With the fire stanza it makes the poem.
class IceStanza : public ElementalDamageUp {
public:
    static constexpr std::string_view staticID = "IceStanza";

    IceStanza() : ElementalDamageUp(staticID, ElementType::Ice, 0.15f) { useSubElement = true; }

    void Activate() override {
        if (SetItemCreated()) return;
        SetModStatus(true);
    }
};

REGISTER_RELIC(IceStanza);

// The two stanzas as one: fire and ice arcana strike harder, burn and freeze more often, and freeze for longer.
class FrostFlameStanza : public ElementalDamageUp {
public:
    static constexpr std::string_view staticID = "FrostFlameStanza";
    static constexpr std::string_view fireEleStr = "Fire", iceEleStr = "Ice";

    FrostFlameStanza() : ElementalDamageUp(staticID, ElementType::Chaos, 0.2f) {}

    void Activate() override {
        for (const Shared<StatData>& data :
             StatManager::GetAllStatData(StatManager::statFieldStr, parentSkillCategory)) {
            if (!CheckElement(*data)) continue;
            const std::string id = data->GetValue<std::string>(StatData::idStr);
            if (Contains(id, "Status")) continue;
            data->AddMod(StatData::damageStr, damageMod);
            if (Contains(id, "Basic")) continue;
            if (currentEleStr == iceEleStr) {
                data->AddMod(StatData::frzChStr, statusChanceMod);
                data->AddMod(StatData::frzDurStr, freezeDurationMod);
            } else {
                data->AddMod(StatData::burnChStr, statusChanceMod);
            }
        }
    }
    void Deactivate() override {
        for (const Shared<StatData>& data :
             StatManager::GetAllStatData(StatManager::statFieldStr, parentSkillCategory)) {
            if (!CheckElement(*data)) continue;
            for (const std::string_view field :
                 {StatData::damageStr, StatData::burnChStr, StatData::frzChStr, StatData::frzDurStr})
                data->RemoveMod(field, ID);
        }
    }

private:
    bool CheckElement(StatData& data) {
        currentEleStr = data.GetValue<std::string>(StatData::subEleStr);
        return currentEleStr == fireEleStr || currentEleStr == iceEleStr;
    }

    NumVarStatMod statusChanceMod = Additive(0.35f);
    NumVarStatMod freezeDurationMod = Additive(0.5f);
    std::string currentEleStr;
};

REGISTER_RELIC(FrostFlameStanza);

// A storm cloud over the holder that now and then calls a bolt down on a foe beneath it.
class LightningAura : public FieldAura<LightningStorm> {
public:
    static constexpr std::string_view staticID = "LightningAura";

    LightningAura() : FieldAura(staticID) {}

private:
    void Arm(LightningStorm& made) override {
        ArmForHolder(made);
        made.strikeDelay = 0.2f;
        made.strikeChance = 0.1f;
    }
};

REGISTER_RELIC(LightningAura);

// A haze of poison about the holder that now and then stings a foe within it.
class PoisonAura : public FieldAura<PoisonField> {
public:
    static constexpr std::string_view staticID = "PoisonAura";

    PoisonAura() : FieldAura(staticID) {}

private:
    void Arm(PoisonField& made) override { made.Initialize(&*parentPlayer, parentPlayer->skillCategory, staticID); }
};

REGISTER_RELIC(PoisonAura);

}  // namespace
