// Relics that wrap their holder in an aura of an element, and the two stanzas of fire and ice that make one poem.

#include "areaeffects/air/wind_field.h"
#include "areaeffects/earth/poison_field.h"
#include "areaeffects/fire/fire_aura.h"
#include "areaeffects/ice/frost_field.h"
#include "areaeffects/lightning/lightning_storm.h"
#include "core/combat/attack.h"
#include "core/motion/follow_transform.h"
#include "relics/catalogue/element_damage.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/relic.h"

namespace {

constexpr std::string_view auraGroupID = "AuraGroupItem";

// A ring of fire about the holder that strikes whoever stands in it twice a second; it goes while the holder is hidden.
class FireAuraItem : public Item {
public:
    static constexpr std::string_view staticID = "FireAura";

    FireAuraItem() : Item(staticID) {}

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        curFireAura = Globals::ChaosInst<FireAura>(FireAura::Template(), &*parentPlayer->playerObjTrans,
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

// A field of frost about the holder that now and then freezes a foe within it.
class FrostAura : public Item {
public:
    static constexpr std::string_view staticID = "FrostAura";

    FrostAura() : Item(staticID) {}

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        currentFF =
            Globals::ChaosInst<FrostField>(FrostField::Template(), &parentPlayer->Object(), parentPlayer->Position());
        if (!currentFF) return;
        currentFF->parentEntity = &*parentPlayer;
        currentFF->parentHealth = parentPlayer->health;
        currentFF->doNotTargetList = &parentPlayer->playerSummonsList;
        currentFF->skillCategory = parentPlayer->skillCategory;
        currentFF->skillID = staticID;
        currentFF->skillLevel = 1;
        currentFF->freezeDelay = 0.4f;
        currentFF->freezeChance = 0.2f;
    }
    void Deactivate() override {
        if (currentFF) currentFF->DestroyObject();
        currentFF = nullptr;
    }

private:
    Ref<FrostField> currentFF;
};

REGISTER_RELIC(FrostAura);

// A field of wind about the holder that now and then looses a gust at a foe within it.
class WindAuraItem : public Item {
public:
    static constexpr std::string_view staticID = "WindAuraItem";

    WindAuraItem() : Item(staticID) {}

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        currentWF =
            Globals::ChaosInst<WindField>(WindField::Template(), &parentPlayer->Object(), parentPlayer->Position());
        if (currentWF) currentWF->Initialize(&*parentPlayer, parentPlayer->skillCategory, staticID);
    }
    void Deactivate() override {
        if (currentWF) currentWF->DestroyObject();
        currentWF = nullptr;
    }

private:
    Ref<WindField> currentWF;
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

    FrostFlameStanza() : ElementalDamageUp(staticID, ElementType::Rered, 0.2f) {}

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
class LightningAura : public Item {
public:
    static constexpr std::string_view staticID = "LightningAura";

    LightningAura() : Item(staticID) {}

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        currentLS = Globals::ChaosInst<LightningStorm>(LightningStorm::Template(), &parentPlayer->Object(),
                                                       parentPlayer->Position());
        if (!currentLS) return;
        currentLS->parentEntity = &*parentPlayer;
        currentLS->parentHealth = parentPlayer->health;
        currentLS->doNotTargetList = &parentPlayer->playerSummonsList;
        currentLS->skillCategory = parentPlayer->skillCategory;
        currentLS->skillID = staticID;
        currentLS->skillLevel = 1;
        currentLS->strikeDelay = 0.2f;
        currentLS->strikeChance = 0.1f;
    }
    void Deactivate() override {
        if (currentLS) currentLS->DestroySelf();
        currentLS = nullptr;
    }

private:
    Ref<LightningStorm> currentLS;
};

REGISTER_RELIC(LightningAura);

// A haze of poison about the holder that now and then stings a foe within it.
class PoisonAura : public Item {
public:
    static constexpr std::string_view staticID = "PoisonAura";

    PoisonAura() : Item(staticID) {}

    void Activate() override {
        if (GroupItemCreated(auraGroupID) || !SetParentAsPlayer()) return;
        currentPF =
            Globals::ChaosInst<PoisonField>(PoisonField::Template(), &parentPlayer->Object(), parentPlayer->Position());
        if (currentPF) currentPF->Initialize(&*parentPlayer, parentPlayer->skillCategory, staticID);
    }
    void Deactivate() override {
        if (currentPF) currentPF->DestroyObject();
        currentPF = nullptr;
    }

private:
    Ref<PoisonField> currentPF;
};

REGISTER_RELIC(PoisonAura);

}  // namespace
