#include "attacks/projectiles/earth/poison_shots.h"

#include <array>
#include <string_view>

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_poison.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/poison.h"
#include "fx/particles/emitters.h"
#include "fx/status/status_visuals.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"

const ::Template* PoisonArrow::Template() { return ::Template::Find("Projectiles/PoisonArrow"); }
const ::Template* PoisonBall::Template() { return ::Template::Find("Projectiles/PoisonBall"); }
const ::Template* PoisonBolasProjectile::Template() { return ::Template::Find("Projectiles/PoisonBolasProjectile"); }

REGISTER_COMPONENT(PoisonArrow);
REGISTER_COMPONENT(PoisonBall);
REGISTER_COMPONENT(PoisonBolasProjectile);

namespace {
// A cloud that rides on a shot, its skulls left behind in the world.
Ref<PoisonEffect> MakeCloud(const Component& owner, SceneObject* followed, PoisonType type) {
    const auto cloud = PoisonEffect::Take(owner.Object().Parent().Get(), owner.Position());
    if (!cloud) return nullptr;
    cloud->followTrans = followed;
    cloud->worldSpaceSkulls = true;
    cloud->SetPoisonType(type);
    return cloud;
}
}  // namespace

// -- PoisonArrow

void PoisonArrow::Bind(Fields& f) {
    Projectile::Bind(f);
    f("poisonType", poisonType);
}

void PoisonArrow::Awake() {
    Projectile::Awake();
    poisonEffect = MakeCloud(*this, attackBox ? &attackBox->Object() : &Object(), poisonType);
}

void PoisonArrow::Start() {
    Projectile::Start();
    if (poisonEffect) poisonEffect->SetPoisonType(poisonType);
    if (projectileSpriteRenderer)
        projectileSpriteRenderer->color = (poisonType == PoisonType::Purple ? PoisonCircle::purpleEffectColorSolid
                                                                            : PoisonCircle::greenEffectColorSolid);
}

void PoisonArrow::Update() {
    Projectile::Update();
    PlayAudio();
}

void PoisonArrow::PlayAudio() {
    if (stopAudio || (poisonEffectAudio && poisonEffectAudio->IsPlaying())) return;
    poisonEffectAudio = Sounds::PlayAt("PoisonEmit", Object());
}

// Once loosed it fumes harder and shows no more skulls.
void PoisonArrow::LateUpdate() {
    if (arrowReleased || moveVector == Vec2() || !attackBox || !attackBox->Object().IsActive()) return;
    arrowReleased = stopAudio = true;
    if (!poisonEffect) return;
    poisonEffect->DisableSkullEmitter();
    poisonEffect->ThickenFumes();
}

// -- PoisonBall

void PoisonBall::Awake() {
    Projectile::Awake();
    poisonEffect = MakeCloud(*this, &Object(), PoisonType::Green);
}

void PoisonBall::Start() {
    Projectile::Start();
    if (poisonEffect) poisonEffect->followOffset = moveVector / 3;
    Sounds::PlayAt("ImpactPoison", Position());
}

void PoisonBall::ResetProjectile() {
    Projectile::ResetProjectile();
    Sounds::PlayAt("ImpactPoison", Position());
}

// -- PoisonBolasProjectile

void PoisonBolasProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("poisonType", poisonType)("minRotation", minRotation)("maxRotation", maxRotation)("releaseOnStart",
                                                                                        releaseOnStart);
}

void PoisonBolasProjectile::Awake() {
    Projectile::Awake();
    spriteObject = Find("ProjectileSprite");
    // Named whole, rather than formatted for each bolas of a crowd's knights.
    static constexpr std::array<std::string_view, 3> emitters{
        "PoisonEmitters/PoisonEmitter0", "PoisonEmitters/PoisonEmitter1", "PoisonEmitters/PoisonEmitter2"};
    for (size_t i = 0; i < emitters.size(); ++i) poisonEffectArray[i] = Find(emitters[i]);
}

void PoisonBolasProjectile::Start() {
    Projectile::Start();
    if (attackBox) attackBox->entityCollisionEventHandlers.Add(this, &PoisonBolasProjectile::OnTargetHit);
    RestartScaling();
    scaleLerpStopwatch.SetIsPaused(true);
    CreatePoisonEffect(spriteObject);
    if (releaseOnStart) ReleaseBolas();
}

// Its stopwatches go with it: one held paused while it spins in the hand would be kept for minutes.
void PoisonBolasProjectile::OnDestroy() {
    Projectile::OnDestroy();
    DisablePoisonEffects();
    if (spinAudio) spinAudio->Stop();
    for (Stopwatch* stopwatch : {&moveLerpStopwatch, &scaleLerpStopwatch, &resetStopwatch})
        stopwatch->SetIsRunning(false);
}

void PoisonBolasProjectile::CreatePoisonEffect(SceneObject* followed) {
    if (const auto cloud = MakeCloud(*this, followed ? followed : &Object(), poisonType))
        poisonEffectList.push_back(cloud);
}

void PoisonBolasProjectile::ReleaseBolas() {
    if (std::exchange(released, true)) return;
    for (const Ref<SceneObject>& emitter : poisonEffectArray) CreatePoisonEffect(emitter);
    scaleLerpStopwatch.SetIsPaused(false);
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(true);
    goThroughWalls = false;
    if (isEmpowered) {
        minRotation *= 1.5f;
        maxRotation *= 1.5f;
        moveSpeed *= 1.25f;
        flyTime *= 0.5f;
    }
    if (isUltimate) flyTime *= 2;
    RefreshFlightTime();
}

void PoisonBolasProjectile::RefreshFlightTime(bool flyTimeOnly) {
    if (forcedReturn) return;
    if (!flyTimeOnly) RestartScaling();
    Projectile::RefreshFlightTime(flyTimeOnly);
}

void PoisonBolasProjectile::Update() {
    if (targetHit) return RideOnTarget();
    Projectile::Update();
    Spin();
    PlayAudio();
}

// Once it has let go of its catch its sprite is hidden for good, and a reset turns it back upright: a spin meanwhile
// would show nowhere.
void PoisonBolasProjectile::HandleRotation() {
    if (!attackCompleted) Projectile::HandleRotation();
}

// It slows as it flies, and grows once loosed; it never shrinks in flight, so once at its largest it asks its growing
// no more.
void PoisonBolasProjectile::Spin() {
    const float flown = Math::Clamp01(GetFlightTime() / std::max(flyTime, 0.0001f));
    rotationVector.z = (maxRotation + (minRotation - maxRotation) * flown) * 360;
    if (maxSizeReached < 2) {
        const float scalePercent = scaleLerpStopwatch.TimePercentage();
        if (isUltimate || scalePercent >= 0.6f)
            maxSizeReached = 2;
        else if (scalePercent >= 0.3f)
            maxSizeReached = std::max(maxSizeReached, 1);
    }
    PlaySize(maxSizeReached);
}

// Asked in every frame of its flight, it knows a clip that it has found playing by its place, and reads no name.
void PoisonBolasProjectile::PlaySize(int size) {
    if (!anim) return;
    if (const Clip* current = anim->CurrentClip(); current && size == sizeFound && current == sizeClipFound) return;
    if (!anim->IsPlaying(sizeClips[size])) anim->Play(sizeClips[size]);
    if (anim->IsPlaying(sizeClips[size])) sizeFound = size, sizeClipFound = anim->CurrentClip();
}

void PoisonBolasProjectile::PlayAudio() {
    static Sounds::HeldStart held;
    spinAudio = Sounds::PlayIfNotPlaying("StandardSpin", spinAudio, &Object(), held);
}

// It glides onto the foe it caught and rides there, shrinking, then lets go. Its flight is over: nothing reads its
// flight's timer while it rides, and it ends with the ride, so the ride's frames leave it to run out.
void PoisonBolasProjectile::RideOnTarget() {
    if (targetEntity && targetEntity->hurtBoxTransform)
        SetPosition(
            Lerp(impactPosition, targetEntity->hurtBoxTransform->Position(), moveLerpStopwatch.TimePercentage()));
    if (scaleLerpStopwatch.IsRunning()) {
        const float shrunk = scaleLerpStopwatch.TimePercentage();
        if (shrunk >= 0.6f)
            PlaySize(0);
        else if (shrunk >= 0.3f && maxSizeReached >= 1)
            PlaySize(1);
        else if (maxSizeReached >= 2)
            PlaySize(2);
    } else if (!std::exchange(attackCompleted, true)) {
        if (spriteObject) spriteObject->SetActive(false);
        if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(false);
        if (const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter"))
            leaves->EmitSingle({10, Position()}, LeafEmitter::LeafColor::LightGreen);
    }
    if (!resetStopwatch.IsRunning()) ResetProjectile();
}

void PoisonBolasProjectile::OnTargetHit(Entity* entity) {
    if (isUltimate && entity && !IsDestructible(*entity)) CreatePoisonBomb(entity->Position());
    if (targetHit || (isEmpowered && entity)) return;
    targetHit = true;
    targetEntity = entity;
    if (entity) {
        updateVelocity = false;
        if (rigidbody2D) rigidbody2D->SetVelocity({});
    }
    moveLerpStopwatch.SetIsRunning(true);
    resetStopwatch.SetIsRunning(true);
    RestartScaling();
    impactPosition = Position();
    if (wallCollider) wallCollider->Object().SetActive(false);
    DisablePoisonEffects();
}

void PoisonBolasProjectile::HandleWallCollision(Collider& other) {
    Projectile::HandleWallCollision(other);
    updateVelocity = false;
    if (rigidbody2D) rigidbody2D->SetVelocity({});
}

// A bolas that ends its flight without a catch drops where it is, and goes a moment later.
void PoisonBolasProjectile::ResetProjectile() {
    if (targetHit) {
        Projectile::ResetProjectile();
        if (spinAudio) spinAudio->Stop();
    }
    OnTargetHit(nullptr);
}

void PoisonBolasProjectile::CreatePoisonBomb(Vec2 position) const {
    const auto bomb = Spawning::MakeCopy<PoisonBomb>(PoisonBomb::Template(), nullptr, position);
    if (!bomb) return;
    const AttackInfo* record = attackBox ? attackBox->atkInfo.get() : nullptr;
    bomb->attackBox->SetAttackInfo(record ? std::string_view(record->skillCategory) : std::string_view(), "PoisonBurst",
                                   5);
    bomb->targetPosition = position;
    bomb->randomOffset = 0;
    bomb->explosionDelay = 0;
    bomb->useCastingCircle = false;
    bomb->poisonType = PoisonType::Green;
    bomb->poisonDuration = 10;
    bomb->attackRadius = 1.5f;
    bomb->baseFlightTime = 0;
}

void PoisonBolasProjectile::DisablePoisonEffects() {
    for (const CloudHold& cloud : std::exchange(poisonEffectList, {})) {
        if (cloud) cloud->Disable();
    }
}

// The stopwatch of its growing or shrinking begins afresh; the one before goes, as it may be held paused.
void PoisonBolasProjectile::RestartScaling() {
    scaleLerpStopwatch.SetIsRunning(false);
    scaleLerpStopwatch.SetIsRunning(true);
}

void PoisonBolasProjectile::SetTransformScale(float factor) { Object().SetLocalScale({factor, factor, factor}); }
