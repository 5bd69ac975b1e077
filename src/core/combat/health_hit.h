#pragma once

#include "core/combat/damage_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class BoolVarStat;
class Entity;
class FSM;
class SceneObject;

// One hit on its way through Health::TakeDamage. All its working values live here and not in the Health, so a handler
// that deals another hit cannot disturb it. The rules are in damage_pipeline.cpp, and what is shown in
// hit_feedback.cpp.
class Health::Hit {
public:
    Hit(Health& health, const AttackInfo& given, Entity* attackEntity, SceneObject& shownAt);

    // True if it has killed.
    bool Resolve(bool critPreCalculated);

private:
    // False if the target has evaded it.
    bool WorkOutDamage(bool critPreCalculated);
    float TakeOffShield(float damage);
    float ApplyDefences(float damage, bool dealsDamage) const;
    // True if it ends without taking health.
    bool IsBlocked();
    void TakeHealth();
    bool React(bool wasDying);
    void Stagger(FSM& fsm) const;

    void ShowNumber();
    void ComposeNumber();
    void ComposeGuardText();
    void ShowImpact();
    void ShowSpark();
    void ShowFlash();
    void SetNetDamage() const;

    Health& health;
    const Shared<AttackInfo> record;
    AttackInfo& info;
    const Ref<Entity> attacker;
    const Ref<SceneObject> shownAt;
    const Vec2 position;

    bool guarded = false;
    bool shielded = false;
    int damageBeforeDefences = 0;
    DamageInfo report;
};

// The status effects that one hit may leave on its target.
class Health::StatusRolls {
public:
    StatusRolls(Health& health, AttackInfo& hit, Entity* attacker);

    // Returns the element of the effect that was applied last: Water for a freeze, Neutral for none.
    ElementType Apply();

private:
    bool Roll(ElementType element);
    bool IsExposed(ElementType element, const BoolVarStat& immunity, float chance) const;
    bool RollChance(ElementType element, float chance) const;
    template <class Effect>
    bool RollEffect(ElementType element, const BoolVarStat& immunity, float chance, int level);
    bool CheckFreezeChance() const;
    ElementType RollSecondary();
    void RollChaos();
    void RollRoot();
    void ShowSecondary(ElementType element) const;

    Health& health;
    AttackInfo& hit;
    const Ref<Entity> attacker;
};
