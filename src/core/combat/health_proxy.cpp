/*
 * Takes a hit on itself first, then hands the same AttackInfo on to parentHealth with its display
 * flags and the chances listed below cleared, and returns the parent's result. With no parent the
 * result is false.
 */
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(HealthProxy);

void HealthProxy::Bind(Fields& f) {
    Health::Bind(f);
    f("parentHealth", parentHealth);
}

void HealthProxy::Start() {
    ignorePlayerEndStats = true;
    Health::Start();
}

bool HealthProxy::TakeDamage(AttackInfo& hit, Entity* attackEntity, bool critPreCalculated) {
    Health::TakeDamage(hit, attackEntity, critPreCalculated);
    if (!parentHealth) return false;
    // The hit is the caller's own object, so these cleared values outlast the call.
    hit.showDamageNumber = hit.showDamageEffect = hit.shakeCamera = hit.canHitStun = false;
    hit.rootChance = hit.burnChance = hit.slowChance = hit.poisonChance = hit.shockChance = hit.freezeChance = 0;
    return parentHealth->TakeDamage(hit, attackEntity, critPreCalculated);
}

float HealthProxy::GetElementalDamageModifier(ElementType damageElement) const {
    return parentHealth ? WheelFactor(damageElement, entityElement) : 1;
}
