/*
 * Bends foreign projectiles that touch the sphere's trigger into an orbit round it. Both trigger
 * callbacks ask Capturable first: entry yields only sparks and a sound, while each step of staying
 * rewrites the shot's speed, heading, targets and skill category. Update polls the timer begun in
 * Start and, once it has run out, sets destroyQueued, the flag that ends capture and following
 * alike. The caster's skillCategory and parentObject should be set before the first contact, as
 * the steering reads them directly.
 */
#include "areaeffects/lightning/mag_sphere.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* MagSphere::Template() { return ::Template::Find("AreaEffects/MagSphere"); }

REGISTER_COMPONENT(MagSphere);

const ParticleSystemOverride& MagSphere::PSysOverride() {
    static const ParticleSystemOverride preset{
        .startColor = Color::FromBytes(219, 201, 158, 128), .radius = 4, .startLifetime = 0.66f};
    return preset;
}

void MagSphere::Bind(Fields& f) {
    f("duration", duration)("invertedRadius", invertedRadius)("lightningEmit", lightningEmit)("sparkSystem",
                                                                                              sparkSystem);
    f.Method("BreakEffect", this, &MagSphere::BreakEffect);
}

void MagSphere::Awake() {
    anim = Get<Animator>();
    mainCollider = Get<Collider>();
    // Its sparks come from the shots it holds, not from the field itself.
    if (sparkSystem) sparkSystem->rate = 0;
}

void MagSphere::Start() {
    durationStopwatchID = TimerService::Begin(duration);
    ShakeCamera(0.8f);
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitCircle(120, 4, -1, -1, Position(), Vec3(-30, 0, 0));
    sparkTimer = Stopwatch(1);
}

void MagSphere::Update() {
    if (destroyQueued) return;
    if (!TimerService::Check(durationStopwatchID)) {
        // The source from the last call goes back in and the result is kept, so this can run each
        // frame, and Update and OnDestroy have a source to stop.
        magAudio = Sounds::PlayIfNotPlaying("ElectricField", magAudio.Get(), &Object(), false, 1);
        return;
    }
    destroyQueued = true;
    if (anim) anim->Play("Release");
    if (magAudio && magAudio->IsPlaying()) magAudio->Stop();
    magAudio = nullptr;
    Sounds::PlayAudioWithDistance("BoltClaymore", Position(), nullptr, 24);
}

void MagSphere::LateUpdate() {
    if (!destroyQueued && followTrans) SetPosition(followTrans->Position());
}

void MagSphere::OnDestroy() {
    if (magAudio && magAudio->IsPlaying()) magAudio->Stop();
    TimerService::Stop(durationStopwatchID);
}

// A collider without a parent counts as null too, because Capturable looks for the projectile from
// the parent.
bool MagSphere::OtherColIsNull(const Collider* other) { return !other || !other->Object().Parent(); }

Projectile* MagSphere::Capturable(Collider& other) const {
    // Once it lets go it holds nothing more.
    if (destroyQueued || OtherColIsNull(&other)) return nullptr;
    const Ref<Projectile> shot = other.Find<Projectile>("..");
    if (!shot || shot->ignoreNegate || shot->forcedReturn || shot->IsSpent()) return nullptr;
    // Needs an owner that is both set and equal. HandleBiasMoveVector clears the owner of a shot
    // it takes, so without the first test a sphere with no caster would refuse the shots it
    // already holds.
    if (shot->parentObject && shot->parentObject == parentObject) return nullptr;
    if (!shot->attackBox || !shot->attackBox->atkInfo) return nullptr;
    // A shot has more than one collider, and is steered once a step: by its hit box.
    if (&other.Object() != &shot->attackBox->Object()) return nullptr;
    return shot.Get();
}

void MagSphere::OnTriggerEnter(Collider& other) {
    Projectile* shot = Capturable(other);
    if (!shot) return;
    EmitEffect("LightningHitEffect", {3, shot->Position()});
    PlayAtPitch("ImpactLightning", shot->Position(), 0.9f, 1.1f);
}

void MagSphere::OnTriggerStay(Collider& other) { HandleBiasMoveVector(other); }

void MagSphere::HandleBiasMoveVector(Collider& other) {
    Projectile* shot = Capturable(other);
    if (!shot) return;
    AttackInfo& record = *shot->attackBox->atkInfo;
    if (record.isUltimate) return;
    // A partner's shots are the partner's, except in versus.
    if (!Roster::pvpOn() && Contains(record.skillCategory, "Player") && record.skillCategory != skillCategory) return;
    otherScript = shot;

    currentPosition = Position();
    otherPosition = other.Position();
    // The default invertedRadius of 0.2 stands for a radius of 5, so a shot 2.5 away gives 0.5.
    // The result can pass 1, which is why t is a clamped copy.
    otherDistance = Distance(currentPosition, otherPosition) * invertedRadius;
    const float t = Math::Clamp01(otherDistance);

    if (shot->ignoreReflect) {
        EmitHitSpark(HitSparkType::Large, shot->Position(), shot->Position());
        shot->ForceProjectileToReturn();
        return;
    }

    if (!sparkTimer.IsRunning()) {
        // One timer serves the whole sphere, so several shots share these sparks instead of each
        // adding its own.
        sparkTimer.SetDelay(Random::Looks().Range(0.05f, 0.15f), false, true);
        if (Random::Looks().Value() < 0.5f) EmitEffect("LightningHitEffect", {2, shot->Position()});
    }

    // Assigned, not multiplied, so that repeating it each step does not compound the damage.
    shot->attackBox->damageModifier = damageModifier;
    if (Roster::pvpOn()) {
        record.targetNames->AddUnique(GameNumbers::allyHBStr);
    } else {
        record.targetNames->RemoveFirst(GameNumbers::allyHBStr);
    }
    record.targetNames->AddUnique(GameNumbers::enemyHBStr);

    // A tangent that leans inward the farther out the shot is, so that shots circle the caster counter-clockwise.
    calcBiasValue = 0.15f - 0.05f * t;
    const Vec2 inward = (currentPosition - otherPosition).Normalized();
    // With t = 0.5 the inward weight is 0.375, the speed 14 and the blend 0.125, so 87.5% of the
    // old heading is kept each step and the path curves in gradually. At the centre the pull is 0
    // and the speed 16; at the rim they are 0.75 and 12.
    directVector = (Geometry::GetPerpendicular(inward, true) + inward * (0.75f * t)).Normalized();
    shot->moveSpeed = 16 - 4 * t;
    shot->moveVector = (shot->moveVector * (1 - calcBiasValue) + directVector * calcBiasValue).Normalized();

    if (shot->pointTowardMoveVector) shot->isPointedAtMoveVector = false;
    shot->flyTime = 1;
    shot->RefreshFlightTime(false);
    // Without an owner the shot passes the owner test of another sphere, even one held by its
    // former owner.
    shot->parentObject = nullptr;
    shot->parentEntity = nullptr;
    // The partner test above compares this category, so a shot once taken passes it on later
    // steps.
    record.skillCategory = skillCategory;
    if (isEmpowered) record.shockChance = 1;
}

void MagSphere::BreakEffect() {
    EmitEffect("GlassBreakEffectLarge", {45, Position() + Vec2(0, 1.25f), PSysOverride()});
}
