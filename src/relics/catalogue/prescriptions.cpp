// The doctor's remedies. None is sold or dropped: the doctor prescribes them, one a visit.

#include "relics/catalogue/prescriptions.h"
#include "allies/npc/npc.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/skills/stat_data.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/game_screens.h"
#include "game/player_count.h"
#include "player/player.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/relic_registry.h"
#include "relics/stores/heal_stand.h"
#include "relics/stores/price_marker.h"
#include "services/start/loading_screen.h"

namespace {

constexpr int restockSparkles = 5;

}  // namespace

// Every heal stand costs 25 gold, those set up later too.
class DoctorDiscount : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "DoctorDiscount";

    DoctorDiscount() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        HealStoreItem::spawnEventHandlers.Set(status, this, &DoctorDiscount::OnStandSpawned);
        if (!status && PartnerHolds(*this)) return;
        for (const Ref<HealStoreItem>& stand : HealStoreItem::healItemList) {
            if (stand) Discount(*stand, status);
        }
    }
    void OnStandSpawned(HealStoreItem* stand) {
        if (stand) Discount(*stand, true);
    }
    void Discount(HealStoreItem& stand, bool status) const {
        stand.costStat.Modify(costMod, status);
        stand.UpdatePrice();
    }

    NumVarStatMod costMod{staticID, 25, 10, VarStatModType::Override};
};

REGISTER_RELIC(DoctorDiscount);

// A heal stand that a merchant keeps is set up once more after it has been bought.
class HealRestock : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "HealRestock";

    HealRestock() : SwitchedItem(staticID) {}

    Ref<HealStoreItem> newHealItem;

private:
    void SetModStatus(bool status) override {
        HealStoreItem::buyEventHandlers.Set(status, this, &HealRestock::OnHealBought);
    }
    void OnHealBought(HealStoreItem* stand) {
        if (!stand || !stand->allowRestock || !stand->parentNpc) return;
        if (stand->priceMarker) stand->priceMarker->Object().Destroy();
        const Ref<Npc> merchant = stand->parentNpc;
        newHealItem = Spawning::MakeCopy<HealStoreItem>(HealStoreItem::Template(), merchant->Object().Parent(),
                                                        stand->Position());
        if (!newHealItem) return;
        newHealItem->allowRestock = false;
        newHealItem->parentNpc = merchant;
        EmitEffect("SparkleAura", {.particleCount = restockSparkles, .position = newHealItem->Position()});
    }
};

REGISTER_RELIC(HealRestock);

// Hits land harder the fuller the owner's health: a quarter more at full health.
class DoctorHpDamage : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DoctorHpDamage";

    DoctorHpDamage() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    static constexpr float fullHealthBonus = 0.25f;

    void SetModStatus(bool status) override {
        parentEntity->health->healthStat.statChangedEventHandlers.Set(status, this, &DoctorHpDamage::OnHealthChanged);
        OnHealthChanged();
        ModifySkillStat(damageMod, StatData::damageStr, status);
    }
    // Skill stats are worked out at every read, so the new share counts from the next cast.
    void OnHealthChanged() {
        const Health* health = parentEntity ? parentEntity->health.Get() : nullptr;
        const float maximum = health ? health->healthStat.ModifiedValue() : 0;
        damageMod->modValue =
            maximum > 0 ? static_cast<float>(health->CurrentHealthValue()) / maximum * fullHealthBonus : 0;
    }

    NumVarStatMod damageMod{staticID, 0, 10, VarStatModType::Multiplicative};
};

REGISTER_RELIC(DoctorHpDamage);

// A little more critical chance, and every hit of the owner counts as critical, though only a true critical deals
// its extra damage.
class DoctorPlacebo : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DoctorPlacebo";

    DoctorPlacebo() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critMod, "+"); }

    static inline std::array<bool, maxPlayerCount> placeboStatus{};

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(critMod, StatData::critChStr, status);
        const int id = parentPlayer->playerID;
        if (id >= 0 && id < maxPlayerCount) placeboStatus[static_cast<size_t>(id)] = status;
    }

    NumVarStatMod critMod{staticID, 0.12f, 10, VarStatModType::Additive};
};

REGISTER_RELIC(DoctorPlacebo);

bool HoldsPlacebo(int playerID) {
    return playerID >= 0 && playerID < maxPlayerCount && DoctorPlacebo::placeboStatus[static_cast<size_t>(playerID)];
}

// Every heal of the owner is half as large again.
class DoctorPrescription : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "DoctorPrescription";

    DoctorPrescription() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(healMod, "+"); }

private:
    void SetModStatus(bool status) override { parentEntity->health->healModifierStat.Modify(healMod, status); }

    NumVarStatMod healMod{staticID, 0.5f, 10, VarStatModType::Multiplicative};
};

REGISTER_RELIC(DoctorPrescription);

// A quarter of the owner's heals are doubled.
class CritHealChanceUp : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CritHealChanceUp";

    CritHealChanceUp() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(critHealMod, "+"); }

private:
    void SetModStatus(bool status) override { parentEntity->health->critHealModStat.Modify(critHealMod, status); }

    NumVarStatMod critHealMod{staticID, 0.25f, 10, VarStatModType::Additive};
};

REGISTER_RELIC(CritHealChanceUp);

// Heals a tenth of the owner's maximum health after every load.
class DoctorVial : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "DoctorVial";

    DoctorVial() : SwitchedItem(staticID) {}

private:
    static constexpr float healPercentage = 0.1f;

    void SetModStatus(bool status) override {
        if (const Ref<LoadingScreen> screen = GameScreens::loadingScreen)
            screen->loadCompleteEventHandlers.Set(status, this, &DoctorVial::OnLoadComplete);
    }
    void OnLoadComplete() {
        if (!parentEntity || !parentEntity->health) return;
        Health& health = *parentEntity->health;
        health.RestoreHealth(Math::CeilToInt(healPercentage * health.healthStat.ModifiedValue()));
    }
};

REGISTER_RELIC(DoctorVial);
