/*
 * Decides whether a hit fills its attacker's overdrive meter, and by how much. The event is raised
 * first, for every hit, and the checks follow. The table of rewarded hits is shared by all targets
 * and keyed by attack object, and an entry stays until ForgetAttackObject removes it.
 */
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"

class Entity;

namespace {

constexpr float overdrivePerDamage = 0.25f;
constexpr float overdrivePerDestructible = 3;

struct RewardedHit {
    std::string key;
    float time = 0;
};

// For each attack object, the last hit that earned overdrive.
std::unordered_map<int, RewardedHit>& RewardedHits() {
    static std::unordered_map<int, RewardedHit> hits;
    return hits;
}

// One contact that reaches several targets at once earns only once.
bool ClaimReward(const AttackInfo& hit) {
    const auto [last, isNew] = RewardedHits().try_emplace(hit.atkObjID);
    // try_emplace has already added a blank entry for an unknown object, so isNew keeps that blank
    // from passing for an earlier hit.
    const bool sameSkill = !isNew && last->second.key == hit.attackInfoKey;
    // Two targets hit by one skill at time 2.0 earn once. The same skill at 2.5 earns again,
    // unless odSingleIncrease is set.
    if (sameSkill && (hit.odSingleIncrease || last->second.time == hit.time)) return false;
    last->second = {hit.attackInfoKey, hit.time};
    return true;
}

float RewardFor(const Health& target, const AttackInfo& hit) {
    const float forDamage = hit.odProgMultiplier * (static_cast<float>(hit.damage) * overdrivePerDamage);
    if (target.enemyEntity) return forDamage;
    if (target.destructibleEntity) return hit.odProgMultiplier * overdrivePerDestructible;
    if (!target.playerEntity) return 0;
    return forDamage * (CombatHooks::versusOverdriveFactor ? CombatHooks::versusOverdriveFactor() : 1.0f);
}

// The attacker, if it is a player whose meter is not full.
Entity* PlayerWithRoom(Entity* attacker) {
    const bool hasRoom = attacker && CombatHooks::hasOverdriveRoom && CombatHooks::hasOverdriveRoom(*attacker);
    return hasRoom ? attacker : nullptr;
}

}  // namespace

void Health::HandleOverdriveProgress(AttackInfo& hit) {
    handleOverdriveEvent(*this, hit);
    // The forced gain is used up only when the target ignores progress, and is then spent even if
    // a later check refuses the reward.
    if (ignoreOverdriveProgress && !std::exchange(forceOverdriveGain, false)) return;
    Entity* player = PlayerWithRoom(hit.entity);
    // ClaimReward comes last because it writes to the table: an ultimate, or a hit without a
    // player who has room, must not use up the claim.
    if (hit.isUltimate || !player || !ClaimReward(hit)) return;
    if (const float amount = RewardFor(*this, hit); amount != 0 && CombatHooks::grantOverdrive)
        CombatHooks::grantOverdrive(*player, amount);
}

void Health::ForgetAttackObject(int atkObjID) { RewardedHits().erase(atkObjID); }
