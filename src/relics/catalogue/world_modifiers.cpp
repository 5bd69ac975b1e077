// Relics that change the world a run is played in rather than a number of their owner alone: the floors' pits and
// barrels, which foes come in elements, what a bought heal restores, and the owner's knack over pits. What they change
// for everyone stays while either player holds one.

#include "core/combat/health.h"
#include "core/element_table.h"
#include "core/entity/entity.h"
#include "core/motion/fall.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/decorator.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "level/level.h"
#include "player/player.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/relic_registry.h"
#include "relics/stores/heal_stand.h"
#include "rooms/destructibles/wooden.h"

class Decoration;

namespace {

// Triples the push of every arcana of the owner that pushes at all, leaving the huge shoves alone. Only the skills that
// qualify when it is taken change.
class KnockbackUpForAll : public Item {
public:
    static constexpr std::string_view staticID = "KnockbackUpForAll";
    static constexpr float knockbackIncrease = 2;
    static constexpr float maxKnockback = 40;

    KnockbackUpForAll() : Item(staticID) {}
    void Activate() override {
        for (const Shared<StatData>& data :
             StatManager::GetAllStatData(StatManager::statFieldStr, parentSkillCategory)) {
            const float knockback = data->GetValue<float>(StatData::kbMultiStr);
            if (knockback > 0 && knockback <= maxKnockback) data->AddMod(StatData::kbMultiStr, knockbackUpMod);
        }
    }
    void Deactivate() override {
        for (const Shared<StatData>& data : StatManager::GetAllStatData(StatManager::statFieldStr, parentSkillCategory))
            data->RemoveMod(StatData::kbMultiStr, ID);
    }

private:
    NumVarStatMod knockbackUpMod = Multiplicative(knockbackIncrease);
};

REGISTER_RELIC(KnockbackUpForAll);

// Floors generated while it is held have no pits: the rooms' pits are filled and the hallways dig none.
class NoRandomPits : public Item {
public:
    static constexpr std::string_view staticID = "NoRandomPits";

    NoRandomPits() : Item(staticID) {}
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) const {
        if (!status && PartnerHolds(*this)) return;
        Level::removeAllPits = status;
        Decorator::SetPitsAllowed(!status);
    }
};

REGISTER_RELIC(NoRandomPits);

// Every heal bought at a healing stand restores its full share, however many came before.
class PreventHealDecrease : public Item {
public:
    static constexpr std::string_view staticID = "PreventHealDecrease";

    PreventHealDecrease() : Item(staticID) {}
    void Activate() override { HealStoreItem::healDecreaseStat.AddMod(healMod); }
    void Deactivate() override {
        if (!PartnerHolds(*this)) HealStoreItem::healDecreaseStat.RemoveMod(healMod);
    }

private:
    NumVarStatMod healMod{ID, 0, varStatDefaultPriority, VarStatModType::Override};
};

REGISTER_RELIC(PreventHealDecrease);

// The owner walks on over a pit for a while before it falls.
class IgnorePits : public Item {
public:
    static constexpr std::string_view staticID = "IgnorePits";

    IgnorePits() : Item(staticID) {}
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        if (!parentEntity || !parentEntity->fall) return;
        Fall& fall = *parentEntity->fall;
        fall.hasIgnorePitsItem = status;
        fall.ignoreFall.Modify(ignorePitsMod, status);
        if (parentEntity->preventFallCollider) parentEntity->preventFallCollider->Object().SetActive(!status);
    }

    BoolVarStatMod ignorePitsMod{ID, true};
};

REGISTER_RELIC(IgnorePits);

// Explosive barrels stand on every floor generated while it is held; their blasts spare the players, but a hit stuns
// the players for longer.
class RandomExplosiveBarrels : public Item {
public:
    static constexpr std::string_view staticID = "RandomExplosiveBarrels";

    RandomExplosiveBarrels() : Item(staticID), barrelDeco(DecorationCatalogue::Make("ExplosiveBarrelDeco")) {}
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        // The barrels are each holder's own, and go with its relic even while the partner keeps one.
        for (const auto& [name, decorator] : Decorator::TileSetDecorators()) {
            Decorator::List& list = decorator->globalDecorations0;
            std::erase(list, barrelDeco);
            if (status) list.push_back(barrelDeco);
        }
        if (!status && PartnerHolds(*this)) return;
        ExplosiveBarrel::ignorePlayerStat().Modify(ignorePlayerMod, status);
        for (Player* player : Roster::LivePlayers()) {
            if (player->health) player->health->hitStunModifierStat.Modify(stunMod, status);
        }
    }

    std::shared_ptr<Decoration> barrelDeco;
    BoolVarStatMod ignorePlayerMod{ID, true};
    NumVarStatMod stunMod = Multiplicative(0.75f);
};

REGISTER_RELIC(RandomExplosiveBarrels);

// Every foe that has elemental kin comes as one of them; the owner takes a quarter less from the elements and their
// ailments.
class RandomElementalEnemies : public Item {
public:
    static constexpr std::string_view staticID = "RandomElementalEnemies";

    RandomElementalEnemies() : Item(staticID) {}
    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

private:
    void SetEventHandlers(bool status) {
        if (status || !PartnerHolds(*this)) Level::useRandomElementalEnemies = status;
        if (!parentEntity || !parentEntity->health) return;
        Health& health = *parentEntity->health;
        for (Health::ElementStats* stats : {&health.elemModDict, &health.statusResDict}) {
            for (const ElementRow* element : ElementTable::Families()) {
                if (SyncedNumVarStat* stat = stats->Find(element->element)) stat->Modify(resistMod, status);
            }
        }
    }

    NumVarStatMod resistMod = Multiplicative(-0.25f);
};

REGISTER_RELIC(RandomElementalEnemies);

}  // namespace

namespace {

// Bars one family of foes, of every element, from their skills. Only one lock works at a time; a second one, held by
// the other player, takes over at the next floor after the first is dropped. A holder takes off only the lock that it
// put on, so letting go of one that never took effect leaves the partner's in place.
class PreventEnemySkills : public Item {
public:
    static inline BoolVarStat inEffect{false};

    PreventEnemySkills(std::string_view id, std::vector<std::string> types)
        : Item(id), preventTypes(std::move(types)) {}
    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

private:
    void SetEventHandlers(bool status) {
        SetModStatus(status);
        LevelRoute::levelLoadEventHandlers.Set(status, this, &PreventEnemySkills::OnLevelLoad);
    }
    void OnLevelLoad(const std::string&, const std::string&) { SetModStatus(true); }

    void SetModStatus(bool status) {
        if (preventTypes.empty() || status == applied) return;
        if (status && inEffect.CurrentValue()) return;
        applied = status;
        inEffect.Modify(preventSkillMod, status);
        // A family whose elemental kin are not in the game yet has no class to bar.
        for (const std::string& name : preventTypes) {
            if (const ComponentType* type = ComponentType::Find(name))
                Enemy::PreventSkills(type->type, preventSkillMod, status);
        }
    }

    std::vector<std::string> preventTypes;
    BoolVarStatMod preventSkillMod{ID, true, 10};
    bool applied = false;  // Whether the lock in effect is this one's.
};

// Each family's plain class and its five elemental kin.
std::vector<std::string> WithElements(std::initializer_list<std::string_view> families) {
    std::vector<std::string> names;
    for (std::string_view family : families) {
        names.emplace_back(family);
        for (const ElementRow* element : ElementTable::Families())
            names.push_back(std::string(element->family) + std::string(family));
    }
    return names;
}

[[maybe_unused]] const bool skillLocksRegistered = [] {
    struct Lock {
        std::string_view id;
        std::initializer_list<std::string_view> families;
        std::source_location where = std::source_location::current();  // Of the row, for the content check.
    };
    for (const Lock& lock :
         {Lock{"PlateEnemyPreventSkills", {"Knight", "Lancer"}}, Lock{"LeatherEnemyPreventSkills", {"Archer", "Rogue"}},
          Lock{"ClothEnemyPreventSkills", {"Mage", "Summoner"}}}) {
        RelicRegistry::Add(
            lock.id,
            [id = lock.id, types = WithElements(lock.families)]() -> Shared<Item> {
                return Shared<PreventEnemySkills>::Make(id, types);
            },
            lock.where);
    }
    return true;
}();

}  // namespace
