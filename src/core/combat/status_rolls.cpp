/*
 * Rolls the status effects of one hit against its target. Apply tries chaos, then the hit's own
 * element, then one other element and a root. An elemental effect has to pass the exposure check
 * and, as a rule, a roll scaled by the target's statusResDict. Most effects are added to the
 * target's dotManager, while a freeze is a queued change of state. Chaos and root do not show in
 * the returned element.
 */
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/combat/health_hit.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/globals.h"
#include "core/stats/var_stat.h"
#include "core/status/damage_dots.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"

using enum ElementType;

// Keeps references to the health and the hit, so both must outlive this object.
Health::StatusRolls::StatusRolls(Health& health, AttackInfo& hit, Entity* attacker)
    : health(health), hit(hit), attacker(attacker) {}

ElementType Health::StatusRolls::Apply() {
    // Without a dotManager nothing is rolled, not even a freeze, which does not use it.
    if (!health.entityScript->dotManager) return Neutral;
    // Refreshed before any roll, as IsExposed compares against it.
    health.entityElement = health.entityScript->element;

    if (hit.elementType == Chaos) RollChaos();
    // Roll has no case for Chaos, so a chaos hit counts as Neutral here and still goes on to the
    // secondary and the root.
    ElementType applied = Roll(hit.elementType) ? hit.elementType : Neutral;
    // A freeze by the hit's own element is all that it does.
    if (applied != Water) {
        // A secondary replaces the first result: a Fire hit that burns and then slows returns Air,
        // and the event below names Air alone. A freeze won here does not stop the root roll.
        if (const ElementType secondary = RollSecondary(); secondary != Neutral) {
            applied = secondary;
            ShowSecondary(secondary);
        }
        RollRoot();
    }
    if (applied != Neutral) globalDoTEventHandlers(hit, applied, attacker, health.entityScript);
    return applied;
}

// At most one effect of another element than the hit's own.
ElementType Health::StatusRolls::RollSecondary() {
    // The order is a priority, since the first success ends the loop and later elements are not
    // rolled.
    for (const ElementType element : {Water, Lightning, Fire, Earth, Air}) {
        if (element != hit.elementType && Roll(element)) return element;
    }
    return Neutral;
}

bool Health::StatusRolls::Roll(ElementType element) {
    switch (element) {
        case Fire: return RollEffect<BurnDoTEffect>(Fire, health.ignoreBurn, hit.burnChance, hit.burnLevel);
        case Air: return RollEffect<SlowDotEffect>(Air, health.ignoreSlow, hit.slowChance, hit.slowLevel);
        case Earth: return RollEffect<PoisonDotEffect>(Earth, health.ignorePoison, hit.poisonChance, hit.poisonLevel);
        case Lightning:
            return RollEffect<ShockDotEffect>(Lightning, health.ignoreShock, hit.shockChance, hit.shockLevel);
        case Water:
            if (!CheckFreezeChance()) return false;
            // CheckFreezeChance has already made sure that the state exists.
            health.ParentFSM()->QueueChangeState("Frozen");
            return true;
        default: return false;
    }
}

bool Health::StatusRolls::IsExposed(ElementType element, const BoolVarStat& immunity, float chance) const {
    // A target is not exposed to its own element, whatever the chance.
    return chance > 0 && !immunity.CurrentValue() && health.entityElement != element;
}

bool Health::StatusRolls::RollChance(ElementType element, float chance) const {
    return Globals::Roll(chance * health.statusResDict.at(element).CurrentValue(), Random::Of(Purpose::Combat));
}

template <class Effect>
bool Health::StatusRolls::RollEffect(ElementType element, const BoolVarStat& immunity, float chance, int level) {
    // Exposure is checked first, so an immune target draws no random number.
    if (!IsExposed(element, immunity, chance) || !RollChance(element, chance)) return false;
    health.entityScript->dotManager->AddDot<Effect>(hit.skillCategory, level, health.entityScript, attacker);
    return true;
}

bool Health::StatusRolls::CheckFreezeChance() const {
    const Ref<FSM> fsm = health.ParentFSM();
    if (!IsExposed(Water, health.ignoreFreeze, hit.freezeChance) || !fsm->HasState("Frozen")) return false;
    // The later hits of the skill that froze an enemy keep it frozen, where any other hit would break the ice. A plain
    // basic attack is too cheap for that.
    const bool sameSkill = health.lastAttackEnd && health.lastAttackEnd->attackInfoKey == hit.attackInfoKey;
    // This branch settles the matter without a roll: the same skill freezes again for certain,
    // except a "Basic" one at level 1, which fails for certain. At level 2 a "Basic" one succeeds.
    if (health.enemyEntity && fsm->IsIn("Frozen") && sameSkill)
        return !Contains(hit.skillID, "Basic") || hit.skillLevel != 1;
    return RollChance(Water, hit.freezeChance);
}

// Nothing resists chaos, and it is not announced.
void Health::StatusRolls::RollChaos() {
    if (hit.chaosChance <= 0 || !Globals::Roll(hit.chaosChance, Random::Of(Purpose::Combat))) return;
    health.entityScript->dotManager->AddDot<ChaosDotEffect>(hit.skillCategory, hit.chaosLevel, health.entityScript,
                                                            attacker);
}

void Health::StatusRolls::RollRoot() {
    // Uses the Earth resistance but ignoreGrab as its immunity, and skips IsExposed, so an Earth
    // target that cannot be poisoned can still be rooted.
    if (health.ignoreGrab || hit.rootChance <= 0 || !RollChance(Earth, hit.rootChance)) return;
    health.entityScript->dotManager->AddDot<RootDotEffect>(hit.skillCategory, RootDotEffect::dotStr, hit.skillLevel,
                                                           health.entityScript, attacker, hit.rootDuration);
}

void Health::StatusRolls::ShowSecondary(ElementType element) const {
    if (CombatHooks::showSecondaryStatus) CombatHooks::showSecondaryStatus(*health.entityScript, element);
}
