// The cursed run modifiers of the hub that change both sides at once: every player in play and every enemy, those
// present and those still to come, for as long as either player holds one.

#include "bosses/final/final_boss.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "level/level.h"
#include "player/player.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

namespace {

// Applies table rows of stat changes to players and enemies alike, with one relic class serving
// every row. Switching a relic on sends its changes two ways: SetSide handles what belongs to a
// single player or enemy, and SetGlobal what all enemies share. Enemies that spawn later get their
// part through the spawn event. Switching off runs the same path in reverse, unless the partner
// still holds the relic.
enum class Target {
    PlayerHealth,
    PlayerMoveSpeed,
    PlayerDamageTaken,
    PlayerShield,
    PlayerSkills,  // A field of each player's arcana.
    EnemyHealth,
    EnemyMoveSpeed,
    EnemyDamageTaken,
    EnemyShield,
    EnemySkills,   // A field of the enemies' shared skill table.
    EnemyCasting,  // The wind-up and recovery of every enemy skill.
    EnemyCooldowns,
};

// One stat change of a row. Under Multiplicative the value is a fraction, so -0.2 means a fifth
// less; under Override it is the value itself, such as 1 health.
struct Change {
    Target target;
    float value;
    // Read only for PlayerSkills and EnemySkills; the other targets leave it empty.
    std::string_view field = {};
    bool shown = false;  // In the info text.
    VarStatModType type = VarStatModType::Multiplicative;
    int priority = 10;
};

struct EnemyWideRow {
    std::string_view id;
    std::vector<Change> changes;
    bool statusImmunity = false;  // For players and enemies alike.
    bool doubleEnemies = false;
    bool oneHealthSummons = false;                                 // Minions, seekers and wards made while it is held.
    std::source_location where = std::source_location::current();  // Of the row, for the content check.
};

const std::vector<EnemyWideRow>& EnemyWideRows() {
    using enum Target;
    // Built on the first call and kept until the process ends, so relics and factories can hold
    // references to the rows.
    static const std::vector<EnemyWideRow> rows = {
        {"EnemyCountUp", {{EnemyHealth, -0.2f, {}, true}}, false, true},
        {"EnemyHealthDownEnemyDamageUp",
         {{EnemyHealth, -0.25f, {}, true}, {EnemySkills, 0.5f, StatData::damageStr, true}}},
        {"EnemyHealthDownPlayerHealthDown", {{PlayerHealth, -0.4f, {}, true}, {EnemyHealth, -0.4f}}},
        {"EnemyPlayerMoveSpeedUp", {{PlayerMoveSpeed, 0.4f, {}, true}, {EnemyMoveSpeed, 0.5f}, {EnemyCasting, -0.3f}}},
        {"PlayerEnemyStatusImmune",
         {{PlayerSkills, 0.2f, StatData::damageStr, true}, {EnemySkills, 0.2f, StatData::damageStr}},
         true},
        {"ReduceCDPlayerEnemy",
         {{PlayerSkills, -0.75f, StatData::cdStr, true},
          {PlayerDamageTaken, 0.25f, {}, true},
          {EnemyCooldowns, -0.3f},
          {EnemyCasting, -0.3f},
          {EnemyMoveSpeed, 0.3f}}},
        {"OneHPOneDamage",
         {{PlayerHealth, 1, {}, false, VarStatModType::Override, 0},
          {PlayerDamageTaken, 1, {}, false, VarStatModType::Override, 0},
          {PlayerShield, 1, {}, false, VarStatModType::Override, 0},
          {EnemyHealth, 1, {}, false, VarStatModType::Override, 0},
          {EnemyDamageTaken, 1, {}, false, VarStatModType::Override, 0},
          {EnemyShield, 1, {}, false, VarStatModType::Override, 0}},
         false,
         false,
         true},
    };
    return rows;
}

// Rests on the order of Target: the player entries come first and PlayerSkills closes them, so a
// new player target has to go above it.
bool IsPlayerSide(Target target) { return target <= Target::PlayerSkills; }

// A stat of an entity that the change reaches; none for a skill field or an entity without it.
NumVarStat* StatOf(Target target, Entity& entity) {
    // Player and enemy targets share a case because the stat is the same; SetSide has already
    // matched the side.
    switch (target) {
        case Target::PlayerHealth:
        case Target::EnemyHealth: return entity.health ? &entity.health->healthStat : nullptr;
        case Target::PlayerMoveSpeed:
        case Target::EnemyMoveSpeed: return entity.movement ? &entity.movement->moveSpeedStat : nullptr;
        case Target::PlayerDamageTaken:
        case Target::EnemyDamageTaken: return entity.health ? &entity.health->damageTakenStat : nullptr;
        case Target::PlayerShield:
        case Target::EnemyShield: return entity.health ? &entity.health->shieldStat : nullptr;
        default: return nullptr;
    }
}

class EnemyWideRelic : public Item {
public:
    explicit EnemyWideRelic(const EnemyWideRow& row) : Item(row.id), row(row) {}

    std::string ExtraInfo() override {
        std::vector<std::string> parts;
        for (const Change& change : row.changes) {
            // A row can hide part of itself: EnemyHealthDownPlayerHealthDown has two changes but
            // prints one, because only the first is shown.
            if (change.shown) parts.push_back(PercentToStr(change.value, change.value < 0 ? "-" : "+"));
        }
        return Join(parts, " | ");
    }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        // Comes before the partner check, because this relic has to stop listening even when the
        // effects stay on for the partner.
        Enemy::enemySpawnEventHandlers.Set(status, this, &EnemyWideRelic::OnEnemySpawn);
        if (!status && PartnerHolds(*this)) return;
        for (Player* player : Roster::LivePlayers()) SetSide(*player, true, status);
        for (const Change& change : row.changes) SetGlobal(change, status);
        for (const Ref<SceneObject>& object : Roster::enemies) {
            // An entry may be empty or carry no Enemy, and is then skipped.
            if (const Ref<Enemy> enemy = object ? object->Get<Enemy>() : nullptr) SetSide(*enemy, false, status);
        }
        // Written only by a row that uses it, so switching another relic off does not clear the
        // flag. The same holds for the summons below.
        if (row.doubleEnemies) Level::doubleEnemies = status;
        if (row.oneHealthSummons) SummonedEntity::useHealthOverride = status;
    }
    void OnEnemySpawn(Enemy* enemy) {
        // Only the enemy's own stats are needed here; the shared ones were changed when the relic
        // went on.
        if (enemy) SetSide(*enemy, false, true);
    }

    // The entity's own stats, and a player's arcana.
    void SetSide(Entity& entity, bool isPlayer, bool status) const {
        // For ReduceCDPlayerEnemy, a player gets the arcana cooldown and the damage taken, and an
        // enemy the move speed. The enemy cooldown and casting changes pass the side check too,
        // but find no stat here and are left to SetGlobal.
        for (const Change& change : row.changes) {
            if (IsPlayerSide(change.target) != isPlayer) continue;
            if (change.target == Target::PlayerSkills) {
                StatManager::ModifyAllStatData(ModFor(change), entity.skillCategory, change.field,
                                               IgnoreStatusConditional, status);
            } else if (FinalBoss* boss =
                           change.target == Target::EnemyShield ? dynamic_cast<FinalBoss*>(&entity) : nullptr) {
                // The last boss's shield is its barrier's, which it raises afresh and full each time.
                const NumVarStatMod barrier(ID, change.value, change.priority, change.type, true);
                // A null pointer takes the barrier's mod off again.
                boss->SetChaosShieldMod(status ? &barrier : nullptr);
            } else if (NumVarStat* stat = StatOf(change.target, entity)) {
                stat->Modify(ModFor(change), status);
            }
        }
        // Immunity is a property of the whole row and not of a change, so it follows the loop and
        // reaches both sides.
        if (!row.statusImmunity || !entity.health) return;
        Health& health = *entity.health;
        for (BoolVarStat* immunity :
             {&health.ignoreBurn, &health.ignoreSlow, &health.ignorePoison, &health.ignoreShock, &health.ignoreFreeze})
            immunity->Modify(immunityMod, status);
    }

    // What all enemies share: their skill table and the pace of their skills.
    void SetGlobal(const Change& change, bool status) const {
        using Skill = Enemy::SkillState;
        switch (change.target) {
            case Target::EnemySkills:
                StatManager::ModifyAllStatData(ModFor(change), Enemy::globalEnemySkillCategory, change.field,
                                               IgnoreStatusConditional, status);
                break;
            case Target::EnemyCasting:
                // Wind-up and recovery take the same change, so -0.3 shortens both.
                Skill::WindupMultiStat().Modify(ModFor(change), status);
                Skill::ExitMultiStat().Modify(ModFor(change), status);
                break;
            case Target::EnemyCooldowns: Skill::CooldownMultiStat().Modify(ModFor(change), status); break;
            // The remaining targets belong to single entities and are handled in SetSide.
            default: break;
        }
    }

    NumVarStatMod ModFor(const Change& change) const {
        // Built anew for each call, also for removal, so a mod put on earlier is matched by its ID
        // and values and not by being the same object.
        return NumVarStatMod(ID, change.value, change.priority, change.type);
    }

    // A reference into the static table, which outlives every relic.
    const EnemyWideRow& row;
    BoolVarStatMod immunityMod{ID, true, 5};
};

// Calling EnemyWideRows here builds the table on demand, so registration does not depend on the
// order in which statics are set up.
[[maybe_unused]] const bool registered = [] {
    for (const EnemyWideRow& row : EnemyWideRows())
        RelicRegistry::Add(
            row.id, [&row]() -> Shared<Item> { return Shared<EnemyWideRelic>::Make(row); }, row.where);
    return true;
}();

}  // namespace
