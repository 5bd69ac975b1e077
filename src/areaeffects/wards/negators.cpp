/*
 * Two components that cancel hostile attacks on contact, one for waves and one for projectiles.
 * NegateWaves decides at each trigger contact, from the wave's state, thrower, side and targets,
 * whether to end it. ProjectileNegator leaves the ending of shots to a NegateProjectiles beside it
 * and only manages that script's side and colliders, from Enable through a Mimic each frame to
 * Disable.
 */
#include "areaeffects/wards/negators.h"

#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/game_numbers.h"
#include "core/util/collections.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ProjectileNegator::Template() { return ::Template::Find("AreaEffects/ProjectileNegator"); }

REGISTER_COMPONENT(NegateWaves);
REGISTER_COMPONENT(ProjectileNegator);

// -- NegateWaves

void NegateWaves::Awake() { attack = Get<Attack>(); }

void NegateWaves::Start() {
    // Filled only while empty, so a category set before Start is kept.
    if (skillCategory.empty() && attack && attack->atkInfo) skillCategory = attack->atkInfo->skillCategory;
}

void NegateWaves::OnTriggerEnter(Collider& other) {
    otherTrans = &other.Object();
    otherWCD = other.Get<WaveCollisionDetector>();
    if (otherWCD) otherScript = otherWCD->parentWave;
    if (!otherScript || !Stops(*otherScript)) return;

    otherScript->OnNegate();
    const Vec2 at = other.Position();
    ShakeCamera(0.25f);
    EmitHitSpark(HitSparkType::Large, at, at);
    Sounds::PlayAudioWithDistance("ImpactNegate", at, nullptr, Sounds::standardMaxDistance, -1, 1);
}

// Besides answering, it leaves the wave's targets in incomingTargetList, but only for a wave that
// gets past the first three tests. With a skillCategory containing "Player", a foreign wave that
// names neither ally string passes; with any other category, an empty one too, the same wave is
// stopped.
bool NegateWaves::Stops(const Wave& wave) {
    if (wave.ignoreWaveCollisions || !wave.IsSpawning()) return false;
    // Both must be set, or two objects without a parent would count as the same thrower.
    if (parentObject && wave.parentObject && parentObject == wave.parentObject) return false;
    if (!wave.waveAtkInfo || wave.waveAtkInfo->isUltimate || wave.waveIsUltimate) return false;

    const AttackInfo& record = *wave.waveAtkInfo;
    incomingTargetList = record.targetNames->Names();
    if (record.skillCategory == skillCategory) return false;
    const bool threatensAllies =
        Contains(incomingTargetList, GameNumbers::allyHBStr) || Contains(incomingTargetList, GameNumbers::allyFCStr);
    return threatensAllies || !Contains(skillCategory, "Player");
}

// -- ProjectileNegator

void ProjectileNegator::Bind(Fields& f) { f("destroyOnDisable", destroyOnDisable); }

void ProjectileNegator::Awake() {
    negateCircleCollider2D = Get<CircleCollider>();
    negateBoxCollider2D = Get<BoxCollider>();
    negateScript = Get<NegateProjectiles>();
}

// Without an attack it only switches the scripts on and leaves the colliders as they are. With
// one, it may be called again for another attack: both source colliders are assigned anew, so none
// is left from the attack before.
void ProjectileNegator::Enable(Attack* givenAttack) {
    SetEnabled(true);
    if (negateScript) negateScript->SetEnabled(true);
    if (!givenAttack) return;
    mimicAttack = givenAttack;
    trackingAttack = true;
    // Unless told otherwise it is on that attack's side, so that it never ends its own side's shots.
    if (negateScript && negateScript->skillCategory.empty() && givenAttack->atkInfo)
        negateScript->skillCategory = givenAttack->atkInfo->skillCategory;
    if (negateScript && !negateScript->parentObject) negateScript->parentObject = givenAttack->parentObject;
    // Only a plain circle or box can be copied.
    Collider* shape = givenAttack->collider.Get();
    // The typeid test takes the exact class, where a dynamic_cast would let derived colliders
    // through. The null test must come first, since typeid on a null pointer's target throws.
    atkCircleCollider =
        shape && typeid(*shape) == typeid(CircleCollider) ? static_cast<CircleCollider*>(shape) : nullptr;
    atkBoxCollider = shape && typeid(*shape) == typeid(BoxCollider) ? static_cast<BoxCollider*>(shape) : nullptr;
    // A circle attack leaves the box off and a box attack the circle; an attack of another shape
    // leaves both off.
    if (negateCircleCollider2D && !atkCircleCollider) negateCircleCollider2D->SetEnabled(false);
    if (negateBoxCollider2D && !atkBoxCollider) negateBoxCollider2D->SetEnabled(false);
    // Copies at once, so that the shield does not wait for the next Update to take its place.
    Mimic();
}

void ProjectileNegator::Update() {
    if (!trackingAttack) return;
    // trackingAttack tells an attack that has gone from one that was never given; only the first
    // ends the shield.
    if (!mimicAttack) return Disable();
    Mimic();
}

void ProjectileNegator::Mimic() {
    const auto follow = [this](const Collider& source) {
        SetPosition(source.Object().Position());
        Object().SetRotation(source.Object().Rotation());
    };
    if (atkCircleCollider && negateCircleCollider2D) {
        follow(*atkCircleCollider);
        negateCircleCollider2D->SetRadius(atkCircleCollider->Radius());
        negateCircleCollider2D->SetOffset(atkCircleCollider->Offset());
        // The shield is on just while the source could hit, so it blinks with an attack that turns
        // its collider on and off.
        negateCircleCollider2D->SetEnabled(atkCircleCollider->Enabled() && atkCircleCollider->Object().IsActive());
    }
    if (atkBoxCollider && negateBoxCollider2D) {
        follow(*atkBoxCollider);
        negateBoxCollider2D->SetSize(atkBoxCollider->Size());
        negateBoxCollider2D->SetOffset(atkBoxCollider->Offset());
        negateBoxCollider2D->SetEnabled(atkBoxCollider->Enabled() && atkBoxCollider->Object().IsActive());
    }
}

void ProjectileNegator::Disable() {
    if (negateCircleCollider2D) negateCircleCollider2D->SetEnabled(false);
    if (negateBoxCollider2D) negateBoxCollider2D->SetEnabled(false);
    if (negateScript) negateScript->SetEnabled(false);
    SetEnabled(false);
    trackingAttack = false;
    mimicAttack = {};
    // Last, after all is switched off. With destroyOnDisable false the object stays and can be
    // enabled again.
    if (destroyOnDisable) DestroyObject();
}
