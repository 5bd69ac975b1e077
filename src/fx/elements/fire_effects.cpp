#include "fx/elements/fire_effects.h"

#include "core/combat/attack.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "enemies/uniques/moving_statue.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

const ::Template* FireBurst::Template() { return ::Template::Find("Effects/FireBurst"); }
const ::Template* FireRapidEffect::Template() { return ::Template::Find("Effects/FireRapidEffect"); }
const ::Template* FireWings::Template() { return ::Template::Find("Effects/Fire/FireWings"); }

REGISTER_COMPONENT(FireExplosion);
REGISTER_COMPONENT(FireExplosionAtStart);
REGISTER_COMPONENT(FireBomb);
REGISTER_COMPONENT(FireBurst);
REGISTER_COMPONENT(FireExplosionEffect);
REGISTER_COMPONENT(SmallFireballExplosion);
REGISTER_COMPONENT(FireRapidEffect);
REGISTER_COMPONENT(FireWings);

void FireExplosion::SpawnExplosion(Vec2 spawnPosition, float newScale, float particleSizeMod, int firstEmitCount,
                                   int secondEmitCount) {
    currentExplosion = PoolManager::GetPoolItem<FireExplosion>();
    if (!currentExplosion) return;
    currentExplosion->SetPosition(spawnPosition);
    currentExplosion->Object().SetLocalScale(Vec3::One * newScale);
    currentExplosion->Explode(particleSizeMod, firstEmitCount < 1 ? defaultEmitCount : firstEmitCount,
                              secondEmitCount < 1 ? defaultEmitCount : secondEmitCount);
}

void FireExplosion::Start() {
    if (!exploded) Disable();
}

void FireExplosion::Explode(float particleSizeModifier, int primaryEmitCount, int secondaryEmitCount) {
    exploded = true;
    Object().SetActive(true);
    // Its parts are found at its first blast, and kept for the thousands after.
    if (!animator) {
        animator = Get<Animator>();
        primaryBlast = Find<ParticleSystem>("FirePrimaryBlast");
        secondaryBlast = Find<ParticleSystem>("FireSecondaryBlast");
        fireball = Find<ParticleSystem>("Fireball");
    }
    animator->Play("Explode", 0);
    const auto blast = [&](ParticleSystem& emitter, float speed, int count) {
        emitter.size = particleSizeModifier;
        emitter.speed = speed * particleSizeModifier;
        emitter.Emit(count);
    };
    blast(*primaryBlast, 2, primaryEmitCount);
    blast(*secondaryBlast, 30, secondaryEmitCount);
    fireball->Emit(1);
}

void FireExplosionAtStart::Spawn(Vec2 position, float newScale, int firstEmitCount, int secondEmitCount) {
    const Ref<SceneObject> object = SceneObject::Create("FireExplosionAtStart");
    object->SetPosition(position);
    const auto blast = object->Add<FireExplosionAtStart>();
    blast->scale = newScale;
    blast->firstCount = firstEmitCount;
    blast->secondCount = secondEmitCount;
}

void FireExplosionAtStart::Start() {
    FireExplosion::SpawnExplosion(Position(), scale, 1, firstCount, secondCount);
    DestroyObject();
}

void FireBomb::SpawnFireBomb(Vec2 spawnPos, std::string_view skillCategory, std::string_view skillID, Entity* entity,
                             float fuseTime, bool isEmpowered, std::optional<Vec2> knockbackOverwriteVector) {
    if (!entity) return;
    const auto bomb = Spawning::MakeCopy<FireBomb>("Effects/Fire/FireBomb", nullptr, spawnPos);
    bomb->targetEntity = entity;
    bomb->targetTrans = entity->hurtBoxTransform;
    bomb->fuseTimer.SetDelay(fuseTime);
    // A statue's body stands taller.
    bomb->Get<FollowTransform>()->followOffset = {0, dynamic_cast<MovingStatue*>(entity) ? 0.5f : 0.25f};
    bomb->attack->SetAttackInfo(skillCategory, skillID, isEmpowered ? 3 : 2);
    if (knockbackOverwriteVector) bomb->attack->knockbackOverwriteVector = *knockbackOverwriteVector;
}

void FireBomb::Bind(Fields& f) { f("attack", attack); }

void FireBomb::Start() {
    fuseTimer.SetIsRunning(true);
    Get<FollowTransform>()->followTransform = targetTrans;
}

void FireBomb::FixedUpdate() {
    constexpr float lastStretch = 0.7f;
    if (exploding) return;
    if (!targetEntity || !targetTrans || targetEntity->IsInState("Dead")) {
        DestroyObject();
    } else if (!fuseTimer.IsRunning()) {
        StartRoutine(Explode());
    } else if (fuseTimer.TimePercentage() >= lastStretch) {
        Get<Animator>()->Play("IdleFast");
    }
}

Routine FireBomb::Explode() {
    exploding = true;
    attack->EnableForOneFrame();
    FireExplosion::SpawnExplosion(Position(), 0.25f, 0.5f);
    Sounds::PlayAudioWithDistance("ImpactFire", Position(), nullptr, Sounds::standardMaxDistance, -1, 1.2f);
    co_await Attack::WaitForContacts();
    DestroyObject();
}

void FireBurst::Awake() {
    ParticleEffect::Awake();
    secondaryEmitter = Find<ParticleSystem>("FireSecondaryBurst");
    startCurves = {effectEmitter->velocityX, effectEmitter->velocityY, secondaryEmitter->velocityX,
                   secondaryEmitter->velocityY};
}

void FireBurst::SetXYCurves(const FireBurstCurves& curves) {
    effectEmitter->velocityX = curves.xVelCurve0.value_or(*startCurves.xVelCurve0);
    effectEmitter->velocityY = curves.yVelCurve0.value_or(*startCurves.yVelCurve0);
    secondaryEmitter->velocityX = curves.xVelCurve1.value_or(*startCurves.xVelCurve1);
    secondaryEmitter->velocityY = curves.yVelCurve1.value_or(*startCurves.yVelCurve1);
}

void FireBurst::EmitSingle(const EmitOptions& options, const FireBurstCurves& curves, bool useSorter) {
    if (particleSorter) particleSorter->SetEnabled(useSorter);
    SetXYCurves(curves);
    Emit(options);
}

void FireBurst::EmitDouble(EmitOptions options, const FireBurstCurves& curves, bool useSorter) {
    EmitSingle(options, curves, useSorter);
    const int count = options.particleCount.value_or(defaultParticleCount);
    options.particleCount = Math::ToInt(0.66f * static_cast<float>(count));
    options.delayTime = 0.05f;
    Emit(options);
}

void FireExplosionEffect::Bind(Fields& f) {
    ParticleEffect::Bind(f);
    f("subEffect", subEffect);
}

void FireExplosionEffect::EmitSingle(const EmitOptions& options) {
    Emit(options);
    subEffect->Emit(options);

    const Vec2 center = options.position.value_or(Vec2::Zero);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(100, 2, -1, -1, center);
    PoolManager::GetPoolItem<RockMedDebrisEmitter>()->EmitSingle(
        {10, center, RockDebrisEmitter::FloorExplosionOverrideR3});
    PoolManager::GetPoolItem<RockDebrisEmitter>()->EmitSingle({20, center, RockDebrisEmitter::CircleExplosionOverride});
    EmitEffect("SmokeEmitter", {50, center + Vec2(0, 1), SmokeEmitter::SmokeOverride, {}, 0.15f});
    EmitEffect("SmokeEmitter", {30, center + Vec2(0, 2), SmokeEmitter::SmokeSecondaryOverride, {}, 0.25f});
    FireExplosion::SpawnExplosion(center, 2, 0.5f, 5, 5);

    constexpr int markCount = 4;
    const Vec2 reach = Random::Looks().Direction() * 0.75f;
    for (int i = 0; i < markCount; ++i) {
        const Vec2 spot = center + Geometry::GetRotatedCircleVector(markCount, i, reach);
        EmitEffect("BurnMarkLargeEmitter", {1, spot, ParticleEffectOverrides::StartLifeTimeTwo});
    }
}

void SmallFireballExplosion::EmitSingle(const EmitOptions& options, ElementType element) {
    effectEmitter = Find<ParticleSystem>(element == ElementType::Fire ? "RedExplosion/FirePrimaryBlast"
                                                                      : "PurpleExplosion/FirePrimaryBlast");
    Emit(options);
}

void FireRapidEffect::Reset() {
    constexpr float destroyDelay = 1;
    Get<ParticleSystem>()->Stop();
    Object().SetParent(nullptr);
    DestroyObject(destroyDelay);
}

void FireWings::Awake() {
    followTrans = Get<FollowTransform>();
    anim = Get<Animator>();
}
