/*
 * A collider that enters the trigger is traced to its projectile, filtered by ActsOn, and then
 * passed to Reflect or Negate. Both leave marks that ActsOn reads: a reflected shot has the
 * negator's owner and category, and a negated one has `forcedReturn`. A second collider of the
 * same projectile is thereby turned away. Start must have run first, since it may fill in the
 * category that these tests compare.
 */
#include "attacks/projectiles/negate_projectiles.h"

#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/util/collections.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(NegateProjectiles);

void NegateProjectiles::Bind(Fields& f) {
    f("skillCategory", skillCategory)("reflect", reflect);
    f("reflectChance", reflectChance)("damageModifier", damageModifier);
}

void NegateProjectiles::Awake() { attack = Get<Attack>(); }

void NegateProjectiles::Start() {
    if (skillCategory.empty() && attack && attack->atkInfo) skillCategory = attack->atkInfo->skillCategory;
    initialized = true;
}

// A roll below `reflectChance` reflects: at 0.25, a draw of 0.2 turns the shot round and one of
// 0.25 lets it pass. At a chance of 1 nothing is drawn, and whichever collider enters first is
// acted on.
void NegateProjectiles::OnTriggerEnter(Collider& other) {
    if (!initialized || !Enabled()) return;
    const Ref<Projectile> incoming = other.Find<Projectile>("..");
    if (!incoming || !ActsOn(*incoming)) return;
    // A projectile has more than one collider, and gets one roll: its hit box's.
    if (reflect && reflectChance < 1 &&
        (&other.Object() != &incoming->attackBox->Object() || draws(attack).Value() >= reflectChance))
        return;

    ShakeCamera(0.25f);
    reflectEventHandlers(*this, other);
    // A shot with `ignoreReflect` is ended instead, even by a reflecting negator.
    reflect && !incoming->ignoreReflect ? Reflect(other, *incoming) : Negate(other, *incoming);
}

bool NegateProjectiles::ActsOn(const Projectile& incoming) const {
    if (incoming.ignoreNegate || incoming.forcedReturn || incoming.IsSpent()) return false;
    if (incoming.parentObject && incoming.parentObject == parentObject) return false;
    if (!incoming.attackBox || !incoming.attackBox->atkInfo) return false;

    const AttackInfo& record = *incoming.attackBox->atkInfo;
    if (record.skillCategory == skillCategory) return false;
    const bool threatensAllies =
        Contains(*record.targetNames, GameNumbers::allyHBStr) || Contains(*record.targetNames, GameNumbers::allyFCStr);
    // A negator whose category contains "Player" leaves alone shots that list neither ally name;
    // one of another category takes them too.
    return threatensAllies || !Contains(skillCategory, "Player");
}

Vec2 NegateProjectiles::GetReflectedMoveVector(const Projectile& incoming) {
    // The first shot's direction from the centre is stored, so later shots mirror about the same
    // normal unless it is set anew.
    if (givenNormal == Vec2::Zero) givenNormal = (incoming.Position() - Position()).Normalized();
    // Moving along (-1, 0) against a normal of (0.6, 0.8), a shot leaves along (-0.28, 0.96). The
    // `::` is needed because the member Reflect hides the free function.
    return ::Reflect(incoming.moveVector, givenNormal).Normalized();
}

void NegateProjectiles::Reflect(Collider& other, Projectile& incoming) {
    // A refusal by the projectile leaves its owner, category and targets as they were, with no
    // effect or event.
    if (!incoming.OnReflect(GetReflectedMoveVector(incoming), damageModifier)) return;
    incoming.attackBox->parentObject = incoming.parentObject = parentObject;
    AttackInfo& record = *incoming.attackBox->atkInfo;
    record.skillCategory = skillCategory;
    // The old targets stay listed, and AddUnique keeps repeated reflections from lengthening the
    // list.
    record.targetNames->AddUnique(GameNumbers::allyHBStr);
    record.targetNames->AddUnique(GameNumbers::enemyHBStr);

    EmitEffect("ReflectEffect", {1,
                                 incoming.Position() - incoming.moveVector * 0.66f,
                                 {.localEulerAngles = Geometry::GetRotationVector(incoming.moveVector)}});
    Sounds::PlayAudioWithDistance("ImpactReflect", Position());
    // Raised after the takeover, so handlers see the new owner and category.
    globalReflectEventHandlers(*this, other, incoming, skillCategory);
}

void NegateProjectiles::Negate(Collider& other, Projectile& incoming) {
    EmitHitSpark(HitSparkType::Large, other.Position(), other.Position());
    Sounds::PlayAudioWithDistance("ImpactNegate", Position());
    incoming.ForceProjectileToReturn();
    globalNegateEventHandlers(*this, other, incoming, skillCategory);
    negateEventHandlers(other, incoming);
}
