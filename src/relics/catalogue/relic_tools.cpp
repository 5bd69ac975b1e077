/*
 * Helpers that relics share: texts for their bonuses, changes to health, and questions about who
 * holds what. RelicsAndMembers opens up the groups of an inventory, and PartnerHolds and
 * ActsForEveryHolder search its result by ID, so a relic inside a group counts like one held
 * alone. The functions that heal or hurt expect an entity that has health.
 */
#include "relics/catalogue/relic_tools.h"

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/pickups/orbs.h"

class NumVarStatMod;

namespace {

void ShowHealEffect(Entity& entity) {
    Instantiate(HealthPowerup::EffectTemplate(), {.position = entity.Position(), .parent = &entity.Object()});
}

// A player without an inventory holds nothing.
bool Holds(const Player& player, std::string_view id) {
    return player.inventory && std::ranges::any_of(RelicsAndMembers(*player.inventory),
                                                   [&](const Shared<Item>& held) { return held->ID == id; });
}

}  // namespace

std::string GainAndLossInfo(const NumVarStatMod& gain, const NumVarStatMod& loss) {
    return Item::PercentToStr(gain, "+") + " | " + Item::PercentToStr(loss, "-");
}

bool IsAliveAndWell(const Entity* entity) {
    if (!entity || !entity->health || entity->health->CurrentHealthValue() < 1) return false;
    // An entity without a state machine is judged by its health alone. With one, 50 health in a
    // state whose name contains "Dead" still counts as dead.
    return !entity->fsm || !Contains(entity->fsm->CurrentStateName(), "Dead");
}

void HealWithEffect(Entity& entity, int amount) {
    entity.health->RestoreHealth(amount);
    ShowHealEffect(entity);
}

void HurtByRelic(const Item& relic, Entity& holder, int damage) {
    AttackInfo hit;
    // The relic's ID stands as the skill, so the damage can be traced to it; no attacker is
    // passed.
    hit.skillID = relic.ID;
    hit.damage = static_cast<float>(damage);
    holder.health->TakeDamage(hit, nullptr, true);
}

void HealFullyWithEffect(Entity& entity) {
    entity.health->RestoreHealth(0, true, true, true);
    ShowHealEffect(entity);
}

std::vector<Ref<Health>> EnemyHealths() {
    std::vector<Ref<Health>> healths;
    for (const Ref<SceneObject>& enemy : Roster::enemies) {
        if (!enemy) continue;
        if (const Ref<Health> health = enemy->Get<Health>()) healths.push_back(health);
    }
    return healths;
}

bool PartnerHolds(const Item& relic) {
    return std::ranges::any_of(Roster::LivePlayers(), [&](Player* player) {
        return player != relic.parentEntity && Holds(*player, relic.ID);
    });
}

bool ActsForEveryHolder(const Item& relic) {
    // The first holder in roster order acts. If A comes before B and both hold the relic, A's copy
    // meets its owner first and gets true, while B's copy meets A and gets false.
    for (Player* player : Roster::LivePlayers()) {
        if (player == relic.parentEntity) return true;
        if (Holds(*player, relic.ID)) return false;
    }
    // The owner is not among the live players and none of them holds the relic, so no other copy
    // could act instead.
    return true;
}

std::vector<Shared<Item>> RelicsAndMembers(const Inventory& inventory) {
    std::vector<Shared<Item>> relics;
    for (const auto& [id, relic] : inventory.itemDict) {
        // A group is replaced by its members: A and a group of B and C give A, B and C. Only one
        // level is opened, and a group without an inventory adds nothing.
        const auto* group = dynamic_cast<const GroupItem*>(&*relic);
        if (!group) {
            relics.push_back(relic);
        } else if (group->itemInventory) {
            for (const auto& [memberID, member] : group->itemInventory->itemDict) relics.push_back(member);
        }
    }
    return relics;
}
