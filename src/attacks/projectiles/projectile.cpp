// A projectile's life and flight. What it does on contact is in projectile_hits.cpp.

#include "attacks/projectiles/projectile.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/players_effects.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "game/roster.h"

REGISTER_COMPONENT(Projectile);

namespace {

// Shots fly at chest height, but are sorted by the floor beneath them.
constexpr float flightHeight = 0.5f;
constexpr float leastThickness = 0.0625f;

// The sprites' and particles' sorters at and under the object, but for those on inactive objects below it, each
// lowered as it is met, with no list of them made.
void LowerSorters(const SceneObject& object) {
    for (Component* const component : object.AllComponents()) {
        SortGenericLayer* const sorter = SceneObject::Cast<SortGenericLayer>(component);
        if (sorter &&
            (SceneObject::Cast<SortSpriteLayer>(component) || SceneObject::Cast<SortParticleLayer>(component)))
            sorter->yValueOffset -= flightHeight;
    }
    for (const SceneObject* const child : object.ChildList()) {
        if (child->IsActiveSelf()) LowerSorters(*child);
    }
}

}  // namespace

Ref<Projectile> Projectile::Spawn(Entity* parentEntity, const Template* source, const Placement& placement) {
    const Ref<Projectile> projectile = Instantiate<Projectile>(source, placement);
    projectile->parentEntity = parentEntity;
    if (parentEntity) projectile->parentObject = parentEntity->Object();
    if (projectile->IsPlayers()) PlayersEffects::Mark(projectile->Object(), true);
    return projectile;
}

bool Projectile::IsPlayers() const { return parentEntity && parentEntity->entityKind == EntityKind::Player; }

void Projectile::Bind(Fields& f) {
    f("moveVector", moveVector)("moveSpeed", moveSpeed)("updateVelocity", updateVelocity);
    f("flyTime", flyTime)("lifeTime", lifeTime);
    f("pointTowardMoveVector", pointTowardMoveVector)("flipPointTowardMoveVector", flipPointTowardMoveVector);
    f("rotation", rotation)("rotationsPerSecond", rotationsPerSecond);
    f("disableOnHit", disableOnHit)("returnOnHit", returnOnHit)("goThroughWalls", goThroughWalls);
    f("impactAudioID", impactAudioID);
    f("boomerang", boomerang)("resetAttackOnBoomerangReturn", resetAttackOnBoomerangReturn);
    f("returningSnapDistance", returningSnapDistance);
    f("ricochet", ricochet)("ricochetRadius", ricochetRadius)("ricochetAmount", ricochetAmount);
    f("ignoreReflect", ignoreReflect)("ignoreNegate", ignoreNegate);
    f("ignoreProjectileCollisions", ignoreProjectileCollisions)("alwaysWinCollision", alwaysWinCollision);
    f("projectileCollisionModifier", projectileCollisionModifier)("destroyOnDisable", destroyOnDisable);
    f("particleEffectOnReset", particleEffectOnReset)("particleEffectName", particleEffectName);
    f("particleEmitCount", particleEmitCount)("particleEmitOffset", particleEmitOffset);
    f.Copied(parentObject).Copied(parentEntity);
}

void Projectile::Awake() {
    anim = Get<Animator>();
    rigidbody2D = Get<Body>();
    attackBox = GetInChildren<Attack>(Inactive::Include);
    if (attackBox) attackBox->attackCollisionEventHandlers.Add(this, &Projectile::HandleCollision);
    // Its parts by name, each the first child of that name, found in one pass over the children.
    const SceneObject* wall = nullptr;
    const SceneObject* trailObject = nullptr;
    for (SceneObject* const child : Object().ChildList()) {
        const std::string_view name = child->Name();
        if (!projectileSprite && name == "ProjectileSprite") projectileSprite = child;
        if (!projectileLight && name == "ProjectileLight") projectileLight = child;
        if (!trailObject && name == "Trail") trailObject = child;
        if (!wall && name == "WallCollider") wall = child;
    }
    projectileSpriteRenderer = projectileSprite ? projectileSprite->Get<SpriteRenderer>() : nullptr;
    trail = trailObject ? trailObject->Get<ParticleSystem>() : nullptr;

    if (pointTowardMoveVector) Hide();
    OffsetSortingLayer();
    MeasureWallCollider(wall);
}

// The sprites and the particles sort by where the shot's shadow would be.
void Projectile::OffsetSortingLayer() const { LowerSorters(Object()); }

void Projectile::MeasureWallCollider(const SceneObject* wall) {
    if (!wall) return;
    const Vec2 scale = Object().LocalScale();
    if (const auto circle = wall->Get<CircleCollider>()) {
        wallCollider = circle;
        thickness = circle->Radius() * std::max(scale.x, scale.y);
    } else if (const auto box = wall->Get<BoxCollider>()) {
        wallCollider = box;
        thickness = box->Size().x * scale.x;
    }
    if (thickness > 0) thickness = std::max(thickness, leastThickness);
}

void Projectile::OnEnable() {
    targetGroup = &Roster::enemies;
    // One used again times its flight from here; a new one from Start, which comes before any step of its flight.
    if (HasStarted()) InitTimers();
}

// Timing the flight again replaces the timers held, which would otherwise run on unseen.
void Projectile::InitTimers() {
    StopTimers();
    flyStopwatchID = TimerService::Begin(flyTime);
    lifeStopwatchID = TimerService::Begin(lifeTime);
}

void Projectile::Start() {
    if (parentObject && !parentEntity) parentEntity = parentObject->GetInParents<Entity>();
    // A new one's flight is timed from here, once its creator has set it up.
    InitTimers();
    startAttackBoxDamageOverride = attackBox->damageOverride;
    UpdateCalculatedDamage(true);
    rotationVector = {0, 0, rotationsPerSecond * 360};
    projectileSpawnEvent(*this);
}

void Projectile::Update() {
    // Called while live, so while its object is active: that object is read only once it no longer is.
    if (destroyed || (!IsActiveAndEnabled() && IsSpent())) return;
    const PlayersEffects mine(IsPlayers());
    AnnounceShot();
    if (CheckMaxLifeTime()) return;
    if (TimerService::Check(flyStopwatchID)) {
        if (!boomerang || !boomerangReturning || !parentObject) return EndFlight();
        FlyHome();
    }
    if (boomerangReturning && (!parentObject || Distance(Position(), parentObject->Position()) < returningSnapDistance))
        ResetProjectile();
}

void Projectile::AnnounceShot() {
    if (shootAnnounced || moveSpeed <= 0 || moveVector == Vec2::Zero || !projectileShootEvent.HasHandlers()) return;
    projectileShootEvent(*this);
    shootAnnounced = true;
}

bool Projectile::CheckMaxLifeTime() {
    const bool over = flagForReset || TimerService::Check(lifeStopwatchID);
    if (over) ResetProjectile();
    return over;
}

void Projectile::EndFlight() {
    if (!boomerang) {
        ResetProjectile();
    } else if (!parentObject) {
        Log::Info("{} has no parent, but is set to boomerang.", Name());
        boomerang = false;
    } else {
        boomerangReturning = true;
        OnBoomerangReturn();
    }
}

void Projectile::OnBoomerangReturn() {
    if (!attackBox || !resetAttackOnBoomerangReturn) return;
    attackBox->Object().SetActive(false);
    UpdateCalculatedDamage(true);
}

void Projectile::FlyHome() {
    if (resetAttackOnBoomerangReturn) attackBox->Object().SetActive(true);
    HandleBoomerang();
}

void Projectile::HandleBoomerang() {
    if (parentObject) moveVector = (parentObject->Position() - Position()).Normalized();
}

void Projectile::ForceProjectileToReturn() {
    forcedReturn = true;
    TimerService::Stop(flyStopwatchID);
    if (parentObject) boomerangReturning = true;
}

void Projectile::FixedUpdate() {
    // A spinning shot's turn and sprite lie on a line of their own, which comes while its flight is kept up.
    if (rotation) __builtin_prefetch(&rotationVector);
    const PlayersEffects mine(IsPlayers());
    const bool sideStood = SideStands();
    if (!sideStood) KeepToItsSide();
    if (updateVelocity) FlightBody(sideStood).SetVelocity(moveVector * moveSpeed);
    if (rotation) HandleRotation();
    if (pointTowardMoveVector) PointAlongFlight();
}

void Projectile::HandleRotation() {
    if (!rotation) return;
    // A step's turn, worked out again only for another: a crowd's stars all spin alike. Told apart by their bits, as
    // a turn by -0 degrees is not quite one by 0.
    static std::array<uint32_t, 3> turnedBy{};
    static Quat turn = Quat::Euler({});
    const Vec3 step = rotationVector * Time::Delta();
    const std::array bits{std::bit_cast<uint32_t>(step.x), std::bit_cast<uint32_t>(step.y),
                          std::bit_cast<uint32_t>(step.z)};
    if (bits != turnedBy) {
        turnedBy = bits;
        turn = Quat::Euler(step);
    }
    projectileSprite->SetLocalRotation(projectileSprite->LocalRotation() * turn);
}

void Projectile::PointAlongFlight() {
    if (!isPointedAtMoveVector && moveVector != Vec2::Zero) {
        RotateTowardsTarget(Position() + (flipPointTowardMoveVector ? -moveVector : moveVector));
        isPointedAtMoveVector = true;
    }
    if (isPointedAtMoveVector && !visualsOn) Show();
}

void Projectile::Aim(Vec2 direction) {
    attackBox->knockbackOverwriteVector = moveVector = direction;
    isPointedAtMoveVector = false;
    // Aimed with its record and its parts switched on, outside a physics step, it keeps to its side from now on, as
    // its first step would have it before the physics world's: its parts come into the physics world's index where
    // they stay, with room to fly, rather than among everything first and then in their side's, planted twice.
    const auto on = [](const Component* part) { return !part || part->IsActiveAndEnabled(); };
    if (Time::InPhysicsStep() || !attackBox->atkInfo || !on(attackBox->collider.Get()) || !on(wallCollider.Get()))
        return;
    KeepToItsSide();
    if (updateVelocity) rigidbody2D->SetHeading(moveVector * moveSpeed);
}

void Projectile::RotateTowardsTarget(Vec2 targetPosition) {
    Object().SetRotation(Geometry::GetRotationQuaternion((targetPosition - Position()).Normalized()));
}

void Projectile::SetVisible(bool visible) {
    projectileSpriteRenderer->SetEnabled(visible);
    if (projectileLight) projectileLight->SetActive(visible);
    visualsOn = visible;
}

void Projectile::SetArmed(bool armed) {
    attackBox->Object().SetActive(armed);
    if (wallCollider) wallCollider->Object().SetActive(armed);
}

void Projectile::RefreshFlightTime(bool flyTimeOnly) {
    if (forcedReturn) return;
    TimerService::Refresh(flyStopwatchID, flyTime);
    if (!flyTimeOnly) TimerService::Refresh(lifeStopwatchID, lifeTime);
}

Routine Projectile::TimedIgnoreWalls(float seconds) {
    goThroughWalls = true;
    co_await Seconds(seconds);
    goThroughWalls = false;
}

// An id that is let go is forgotten too, so that a kept projectile never stops a timer that has since gone to another.
void Projectile::StopTimers() {
    TimerService::Stop(std::exchange(flyStopwatchID, noTimer));
    TimerService::Stop(std::exchange(lifeStopwatchID, noTimer));
}

void Projectile::ResetProjectile() {
    StopTimers();
    if (particleEffectOnReset && !particleEffectName.empty())
        EmitEffect(particleEffectName, {particleEmitCount, Position() + particleEmitOffset});
    if (projectileSprite) projectileSprite->SetRotation(Quat::Identity);
    boomerangReturning = flagForReset = forcedReturn = false;

    if (!destroyOnDisable) return Object().SetActive(false);
    destroyed = true;
    LeaveToFade(trail);
    DestroyObject();
}

void Projectile::CallOnDisable() {
    isPointedAtMoveVector = false;
    moveVector = Vec2::Zero;
}

float Projectile::GetFlightTime() const { return flyTime - TimerService::GetRemainingTime(flyStopwatchID); }
