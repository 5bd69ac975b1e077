/*
 * Flies a gust that slows down, gathers foes on contact and slams them into a wall. Contacts
 * reported by the attack box fill hitList; FixedUpdate gives those foes the shot's own velocity
 * and drops the ones left behind; a wall hit damages whoever is still held and empties the list.
 * hitWall ends the gathering, the dragging and the puffs together. Start must run before the first
 * step, as it stores the top speed that the slowing is worked out from.
 */
#include "attacks/projectiles/air/vacuum_shot.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"

class Collider;

const ::Template* VacuumShot::Template() { return ::Template::Find("Projectiles/VacuumShot"); }
const ::Template* VacuumShot_Test::Template() { return ::Template::Find("Skills_External/Test/VacuumShot_Test"); }

REGISTER_COMPONENT(VacuumShot);
REGISTER_COMPONENT(VacuumShot_Test);

namespace {

constexpr float empoweredBurstInterval = 0.022f;
constexpr float harmlessShare = 0.7f;  // Of its flight, after which it only drags.
constexpr float trailLifeTime = 0.35f;
constexpr Color trailColor{1, 1, 1, 0.2f};

}  // namespace

void VacuumShot::Bind(Fields& f) {
    Projectile::Bind(f);
    f("swirlPool", swirlPool);
}

void VacuumShot::Start() {
    Projectile::Start();
    // Removing first keeps a repeated Start from registering the handler twice.
    attackBox->entityCollisionEventHandlers.Remove(this, &VacuumShot::GrabTargetOnContact);
    attackBox->entityCollisionEventHandlers.Add(this, &VacuumShot::GrabTargetOnContact);
    const Vec3 turn = Geometry::GetRotationVector(moveVector);
    if (isEmpowered) {
        alwaysWinCollision = true;
        // Must be set before the puff count below is worked out from it.
        burstInterval = empoweredBurstInterval;
    } else {
        EmitEffect("AirWaveShockwave", {.particleCount = 1,
                                        .position = Position(),
                                        .overrides = ParticleEffectOverrides::StartLifeTime0p5,
                                        .localEulerAngles = turn});
    }
    // Rounded down to whole puffs: a flight of 0.5 seconds at an interval of 0.03 gives 16, at the
    // empowered 0.022 it gives 22.
    const int intervals = static_cast<int>(flyTime / burstInterval);
    // The random first delay, up to one interval, keeps shots fired together from puffing in step.
    burstStopwatchID = TimerService::Begin(Random::Looks().Range(0.0f, burstInterval), true, burstInterval, intervals);
    DashAirBurst::Spawn(Position(), moveVector);
    // FixedUpdate overwrites moveSpeed, so the starting value is kept here as the base of the
    // curve.
    moveSpeedUpperBound = moveSpeed;
}

void VacuumShot::GrabTargetOnContact(Entity* entity) {
    if (hitWall || !entity) return;
    // A foe is held once at most, so touching it again cannot make the wall hit strike it twice.
    for (const Ref<Entity>& held : hitList)
        if (held.Get() == entity) return;
    // Dragging sets a body's velocity and the wall hit needs health, so a foe lacking either, or
    // whose body is not dynamic, is not taken.
    if (!entity->rigidbody2D || !entity->rigidbody2D->IsDynamic() || !entity->health) return;
    if (entity->health->ignoreGrab || entity->health->IsInvulnerable() || entity->health->IgnoreKnockback()) return;
    hitList.emplace_back(entity);
}

void VacuumShot::FixedUpdate() {
    if (!hitWall) {
        const float p = TimerService::GetTimePercentage(flyStopwatchID);
        // Speed falls with the square of the elapsed share: 75% is left halfway, 51% at 0.7 and
        // nothing at the end. The cap at 1 keeps a late step from turning the speed negative.
        moveSpeed = moveSpeedUpperBound * (1 - std::min(p * p, 1.0f));
        // Done once. hitList is left alone, so foes already caught are still carried.
        if (p > harmlessShare && !std::exchange(attackDisabled, true)) {
            attackBox->Object().SetActive(false);
            if (projectileSprite) projectileSprite->SetActive(false);
        }
        const Vec2 dragVector = moveVector * moveSpeed;
        // Walked from the back, so that erasing an entry does not shift those still to be visited.
        for (int i = static_cast<int>(hitList.size()) - 1; i >= 0; --i) {
            const Ref<Entity>& held = hitList[static_cast<size_t>(i)];
            // Drops foes that no longer exist as well as those that slipped out of range.
            if (!held || (held->HurtBoxPosition() - Position()).Length() > inRangeDist) {
                hitList.erase(hitList.begin() + i);
            } else if (held->rigidbody2D) {
                held->rigidbody2D->SetVelocity(dragVector);
            }
        }
        if (TimerService::CheckInterval(burstStopwatchID) == StopwatchState::Ready && moveVector != Vec2::Zero) Swirl();
    }
    // Runs last, once this step's moveSpeed is set, and still runs after a wall hit.
    Projectile::FixedUpdate();
}

ParticleSystemOverride VacuumShot::WindSwirlMedOverride() const {
    if (isEmpowered) return ParticleEffectOverrides::StartLifeTime0p12;
    return Random::Looks().Range(0, 2) == 0 ? ParticleEffectOverrides::StartLifeTime0p15
                                            : ParticleEffectOverrides::StartLifeTime0p2;
}

void VacuumShot::Swirl() {
    ++intervalCount;
    EmitEffect(swirlPool, {.particleCount = 1,
                           .position = Position(),
                           .overrides = WindSwirlMedOverride(),
                           .localEulerAngles = Geometry::GetRotationVector(moveVector)});
    // The first two puffs leave no trail; from the third on, one is drawn behind the shot, from
    // two lengths of moveVector back to one.
    if (isEmpowered || intervalCount < 3) return;
    EmitTrail("WindTrail", Position() - moveVector * 2, Position() - moveVector,
              {.startLifetime = trailLifeTime, .startColor = trailColor, .boxThickness = Vec3(1, 0, 0)});
}

void VacuumShot::HandleWallCollision(Collider& other) {
    // The slam happens on the first wall contact only; later contacts go straight to the base
    // handling.
    if (!std::exchange(hitWall, true)) {
        if (projectileSpriteRenderer) projectileSpriteRenderer->SetEnabled(false);
        const Vec3 turn = Geometry::GetRotationVector(moveVector);
        if (hitList.empty()) {
            EmitEffect("WindWallHitEffect", {.particleCount = 1, .position = Position(), .localEulerAngles = turn});
        } else {
            EmitEffect("WindBurstEffect", {8, Position()});
            EmitDustCircle(80, 0.25f, Position());
        }
        if (attackBox->statData) {
            const bool ultimate = attackBox->atkInfo && attackBox->atkInfo->isUltimate;
            if (const auto hit = attackBox->GenerateAttackInfo(attackBox->statData, wallHitAtkLevel, ultimate)) {
                // Knocks the foes onward along the flight, so this must come before moveVector is
                // zeroed below. One hit is built and used for all of them.
                hit->knockbackVector = moveVector * hit->knockbackMultiplier;
                for (const Ref<Entity>& held : hitList)
                    if (held && held->health) held->health->TakeDamage(*hit, parentEntity.Get());
            }
        }
        moveVector = Vec2::Zero;
        hitList.clear();
    }
    Projectile::HandleWallCollision(other);
}

void VacuumShot::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    // An empowered shot does nothing of its own when it meets another projectile.
    if (!isEmpowered) Projectile::OnProjectileCollision(other, otherProjectile, doCalculations);
}

void VacuumShot::ResetProjectile() {
    // Checked before the base reset. The closing burst is for a flight that ended in the open:
    // after a wall hit moveVector is zero and gives it no direction.
    if (!hitWall && !IsSpent()) DashAirBurst::Spawn(Position(), moveVector);
    Projectile::ResetProjectile();
    hitList.clear();
    attackBox->entityCollisionEventHandlers.Remove(this, &VacuumShot::GrabTargetOnContact);
}
