/*
 * Takes one hit from its arrival to its outcome. TakeDamage wraps it in a Hit, whose Resolve runs
 * the steps in a fixed order: work out the damage, show it, test for a block, take the health,
 * react. The steps share one copied record, info, which event handlers may change along the way,
 * so a step that is moved sees other numbers. The report is filled in beside it.
 */
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/damage_info.h"
#include "core/combat/health.h"
#include "core/combat/health_hit.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/globals.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"

namespace {

// The wheel: Water beats Fire beats Air beats Earth beats Lightning beats Water.
bool Beats(ElementType winner, ElementType loser) {
    using enum ElementType;
    constexpr std::pair<ElementType, ElementType> wheel[] = {
        {Water, Fire}, {Fire, Air}, {Air, Earth}, {Earth, Lightning}, {Lightning, Water}};
    return Contains(wheel, std::pair(winner, loser));
}

// A relic may make every hit of its holder count as critical, without the extra damage.
bool AlwaysCritical(Entity* attacker) {
    return attacker && CombatHooks::alwaysCritical && CombatHooks::alwaysCritical(*attacker);
}

}  // namespace

// With the base of 0.1, Water on Fire gives 1 + 0.1 * 2 = 1.2, Fire on Water 0.9 and Water on
// Water 0.8. Neutral leaves first, or Neutral on Neutral would count as a match and give 0.8.
float Health::WheelFactor(ElementType damageElement, ElementType targetElement) {
    if (damageElement == ElementType::Neutral) return 1;
    float steps = 0;
    if (damageElement == targetElement) steps = -2;
    if (Beats(damageElement, targetElement)) steps = 2;
    if (Beats(targetElement, damageElement)) steps = -1;
    return 1 + baseEleBoostValue * steps;
}

float Health::GetElementalDamageModifier(ElementType damageElement) const {
    return entityScript ? WheelFactor(damageElement, entityScript->element) : 1;
}

// The handlers run first, so a critDmgModifier that they change still counts. The product is
// rounded down: 15 at 1.5 gives 22.
void Health::MakeCritical(AttackInfo& hit) const {
    Attack::globalCritEventHandlers(hit, hit.entity, entityScript);
    hit.isCritical = true;
    hit.damage = Math::FloorToInt(hit.critDmgModifier * static_cast<float>(hit.damage));
}

void Health::SetHurtDirection(const AttackInfo& hit) const {
    if (entityScript) entityScript->FaceTarget(hit.attackerPosition, entityScript->multiAnimHurt ? 4 : 2, true);
}

bool Health::TakeDamage(AttackInfo& givenAttackInfo, Entity* attackEntity, bool critPreCalculated) {
    if (DeviceRole::IsClient() || (entityScript && entityScript->IsInState("Dead"))) return false;
    SceneObject* shownAt = useHurtBoxTransform && entityScript ? entityScript->hurtBoxTransform.Get() : &Object();
    return shownAt && Hit(*this, givenAttackInfo, attackEntity, *shownAt).Resolve(critPreCalculated);
}

// From here on the caller's record is left alone: info refers to the copy, which Resolve also
// hands to the owner as currentAtkInfo.
Health::Hit::Hit(Health& health, const AttackInfo& given, Entity* attackEntity, SceneObject& shownAt)
    : health(health),
      record(given.Copy()),
      info(*record),
      attacker(attackEntity ? attackEntity : given.entity.Get()),
      shownAt(shownAt),
      position(shownAt.Position()) {
    info.time = Time::Now();
    if (!info.entity) info.entity = attacker;
    report.attackEntityName = attackEntity ? attackEntity->Name() : "null";
    report.atkDamage = given.damage;
    report.isStatusEffect = given.isStatusEffect;
}

bool Health::Hit::Resolve(bool critPreCalculated) {
    health.currentAtkInfo = record;
    info.isCritical = info.isCritical || AlwaysCritical(attacker);
    health.AnnounceTakeDamageEnter(info, attacker);
    // A guard raised before this point skips the whole calculation, critical roll and pre-shield
    // event included, so info.damage stays as the enter handlers left it.
    guarded = health.guardNextAtk;
    if (!guarded && !WorkOutDamage(critPreCalculated)) return false;
    // A pre-shield handler may still raise the guard.
    guarded = guarded || health.guardNextAtk;

    ShowNumber();
    ShowImpact();
    health.AnnounceTakeDamageEvent(info, attacker);
    health.lastAttack = record;
    if (IsBlocked()) {
        report.attackBlocked = true;
        SetNetDamage();
        return false;
    }

    SetNetDamage();
    const Ref<FSM> fsm = health.ParentFSM();
    // Asked before the health goes down, since afterwards a first killing hit also finds it at 0.
    const bool wasDying = health.CurrentHealthValue() <= 0 && fsm && fsm->QueuedStateName() == "Dead";
    TakeHealth();
    return React(wasDying);
}

bool Health::Hit::WorkOutDamage(bool critPreCalculated) {
    info.hitStunDurationModifier *= health.hitStunModifierStat.CurrentValue();
    info.knockbackVector *= health.knockbackModifierStat.CurrentValue();
    info.knockbackMultiplier *= health.knockbackModifierStat.CurrentValue();
    const bool dealsDamage = info.damage > 0;
    // An invulnerable target gets no roll, so no critical handlers run for a hit that will cost
    // nothing.
    if (!critPreCalculated && !health.IsInvulnerable() &&
        Globals::Roll(info.critHitChance, Random::Of(Purpose::Combat))) {
        // The hit ends here without a number, an impact or a take-damage event.
        if (health.evadeCrit) return false;
        health.MakeCritical(info);
    }
    info.damage = Math::CeilToInt(globalDamageTakenModifier * static_cast<float>(info.damage));
    health.AnnouncePreShieldEvent(info, attacker);

    // Taken after the pre-shield handlers, so that their changes count in a damage override too.
    damageBeforeDefences = info.damage;
    float damage = TakeOffShield(static_cast<float>(info.damage));
    if (!shielded) damage = ApplyDefences(damage, dealsDamage);
    if (!info.isStatusEffect) {
        // These come last, and so go past the shield's share, the factors and the cap. Status
        // effects keep the worked-out damage.
        if (health.damageTakenStat.HasOverrideMod() && dealsDamage) {
            damage = health.damageTakenStat.CurrentValue();
        } else if (info.isDamageOverride) {
            damage = static_cast<float>(damageBeforeDefences);
        }
    }
    info.damage = Math::CeilToInt(damage);
    return true;
}

// A shield that can take the whole hit is charged for it later, once the hit is known to count. A smaller one breaks
// now.
float Health::Hit::TakeOffShield(float damage) {
    // A shield of 10 takes a hit of 10 whole; a hit of 11 breaks it and goes on with 1.
    const auto shield = static_cast<float>(health.CurrentShieldValue());
    health.attackShielded = shielded = shield >= 1 && damage <= shield;
    if (shield < 1 || shielded) return damage;
    // An invulnerable owner keeps its shield, since IsBlocked will turn the hit away.
    if (!health.IsInvulnerable()) health.SetCurrentShieldValue(0);
    return damage - shield;
}

// A hit of 20 at a damage-taken factor of 1.5 and armour of 0.25, with the other factors at 1,
// comes to 20 * 1.5 * 0.75 = 22.5, which WorkOutDamage rounds up to 23. A status effect skips
// those two factors, but not the element ones or the cap.
float Health::Hit::ApplyDefences(float damage, bool dealsDamage) const {
    damage *= health.GetElementalDamageModifier(info.elementType);
    if (!info.isStatusEffect) {
        damage *= health.damageTakenStat.CurrentValue();
        damage *= 1 - Math::Clamp01(health.armorStat.CurrentValue());
    }
    if (const SyncedNumVarStat* factor = health.elemModDict.Find(info.elementType)) damage *= factor->CurrentValue();
    if (const float cap = health.damageCapStat.CurrentValue(); cap > 0) damage = std::min(damage, cap);
    // Full armour still lets 1 through, if the hit came with damage.
    return dealsDamage && damage <= 0 ? 1 : damage;
}

// Beyond answering, this spends the guard or the shield, so it must run once for a hit. The order
// matters: an invulnerable owner is charged for neither, and a guard is used up before the shield
// is.
bool Health::Hit::IsBlocked() {
    if (health.IsInvulnerable()) return true;
    if (guarded || health.guardNextAtk) {
        health.guardNextAtk = false;
        report.attackGuarded = true;
        health.AnnounceGuardEvent(info);
        return true;
    }
    if (shielded) {
        report.attackShielded = true;
        report.canHitStun = info.canHitStun;
        health.SetCurrentShieldValue(health.CurrentShieldValue() - info.damage);
        if (info.canHitStun) health.AnnounceShieldEvent(info);
    }
    return shielded;
}

void Health::Hit::TakeHealth() {
    // A hit of 50 on 8 health counts as 8, so the handlers and the statistics get no overkill.
    info.damage = std::min(info.damage, health.CurrentHealthValue());
    health.SetCurrentHealthValue(health.CurrentHealthValue() - info.damage);
    if (health.CurrentHealthValue() <= 0 && health.deathProof.CurrentValue()) health.SetCurrentHealthValue(1);
    health.AnnounceTakeDamageActual(info, attacker);
    health.HandleOverdriveProgress(info);
    if (!health.ignorePlayerEndStats && CombatHooks::countHit) CombatHooks::countHit(health, info, attacker.Get());
}

bool Health::Hit::React(bool wasDying) {
    const Ref<FSM> fsm = health.ParentFSM();
    if (!fsm) return false;
    if (health.CurrentHealthValue() <= 0 && fsm->HasState("Dead")) {
        // "Dead" is entered only in the next frame, and a second hit before then must not count as a second kill.
        if (wasDying) return false;
        if (const Ref<SceneObject> selection = health.Find("SelectBg")) selection->SetActive(false);
        health.AnnounceDeathEvent(health.entityScript);
        fsm->QueueChangeState("Dead");
        return true;
    }
    if (health.faceHurtDirection && info.canHitStun && info.showDamageEffect) health.SetHurtDirection(info);
    const ElementType status = StatusRolls(health, info, attacker).Apply();
    health.lastAttackEnd = record;
    // After a Water status Stagger is left out, as it could send a "Frozen" owner straight back to
    // its default state.
    if (status != ElementType::Water) Stagger(*fsm);
    return false;
}

void Health::Hit::Stagger(FSM& fsm) const {
    if (!health.IgnoreHurtState() && info.canHitStun && fsm.HasState("Hurt") && !fsm.IsIn("Fall")) {
        if (!health.ignoreHitStunDurationModifier)
            health.entityScript->hitStunDurationModifier = info.hitStunDurationModifier;
        // The hurt state takes its push from here, and a handler's own hit may have come in between.
        health.lastAttack = record;
        fsm.ChangeState("Hurt");
    } else if (fsm.IsIn("Frozen")) {
        // A hit that cannot stagger still ends the freeze.
        fsm.QueueChangeState(fsm.defaultStateName);
    }
}
