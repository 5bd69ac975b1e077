/*
 * Moves a rock by interpolation while it waits, then hands it to the base projectile's flight.
 * Start fixes the two ends of the rise and begins both stopwatches; FixedUpdate reads them, and
 * once the delay has run out it calls ReleaseProjectile and leaves later steps to the base class.
 */
#include "attacks/projectiles/earth/earth_shot.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"

const ::Template* EarthShot::Template() { return ::Template::Find("Projectiles/EarthShot"); }

REGISTER_COMPONENT(EarthShot);

void EarthShot::Bind(Fields& f) {
    Projectile::Bind(f);
    f("spawnOffset", spawnOffset)("riseTime", riseTime)("delayTime", delayTime);
}

void EarthShot::Start() {
    Projectile::Start();
    spawnPosition = Position();
    // From here on this is a world position, no longer an offset: a rock at (5, 2) with the
    // default (0, 1) rises to (5, 3). A second Start would add the position again.
    spawnOffset += Position();
    riseStopwatchID = TimerService::Begin(riseTime);
    delayStopwatchID = TimerService::Begin(delayTime);
    if (targetVector != Vec2::Zero) RotateTowardsTarget(Position() + targetVector);
    Show();
}

void EarthShot::Update() {
    if (delayCompleted) Projectile::Update();
}

// It rises without a velocity of its own, and shoots the step its wait is over.
void EarthShot::FixedUpdate() {
    if (delayCompleted) return Projectile::FixedUpdate();
    StayWithItsSide();
    delayCompleted = TimerService::Check(delayStopwatchID);
    // Clamped so that it hangs at the top once risen: with 0.2 to rise and 0.3 to wait, it hangs
    // for the last 0.1.
    const float risen = Math::Clamp01(TimerService::GetTimePercentage(riseStopwatchID));
    if (rigidbody2D)
        rigidbody2D->MoveTo(Lerp(spawnPosition, spawnOffset, risen));
    else
        SetPosition(Lerp(spawnPosition, spawnOffset, risen));
    if (delayCompleted) ReleaseProjectile();
}

void EarthShot::ReleaseProjectile() {
    Aim(targetVector);
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(true);
    if (attackBox && attackBox->atkInfo) attackBox->atkInfo->knockbackVector = moveVector;
    if (wallCollider) wallCollider->SetEnabled(true);
}

void EarthShot::ResetProjectile() {
    spawnPosition = Position();
    if (const auto debris = PoolManager::GetPoolItem<RockDebrisEmitter>())
        debris->EmitSingle({2, spawnPosition, RockDebrisEmitter::SmallCircleFastExplosionOverride});
    PlayAtPitch("EarthDust", spawnPosition, 1.1f, 1.2f);
    Projectile::ResetProjectile();
}
