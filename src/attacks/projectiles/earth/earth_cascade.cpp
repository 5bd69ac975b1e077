/*
 * Holds a shard still for a delay and then lets it fly. Start puts its speed aside and begins the
 * wait, FixedUpdate calls Release once the wait is over, and Release hands the speed back and aims
 * the shard. SetReleaseVars may come before Start or during the wait.
 */
#include "attacks/projectiles/earth/earth_cascade.h"

#include "attacks/projectiles/projectile.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* EarthCascade::Template() { return ::Template::Find("Projectiles/EarthCascade"); }

REGISTER_COMPONENT(EarthCascade);

void EarthCascade::Bind(Fields& f) {
    Projectile::Bind(f);
    f("releaseDelay", releaseDelay);
}

void EarthCascade::Start() {
    Projectile::Start();
    released = broken = false;
    // Saved before it is zeroed; Release could not restore the speed otherwise.
    releaseSpeed = moveSpeed;
    moveSpeed = 0;
    waitStopwatchID = TimerService::Begin(releaseDelay);
    if (const auto grit = PoolManager::GetPoolItem<RockDebrisEmitter>())
        grit->EmitSingle({2, Position(), RockDebrisEmitter::SmallCircleSlowExplosionOverride});
}

void EarthCascade::SetReleaseVars(Vec2 direction, float delay) {
    if (direction != Vec2::Zero) releaseVector = direction.Normalized();
    if (delay > 0) {
        releaseDelay = delay;
        // A delay given during the wait counts from now, not from Start. After release it is only
        // stored.
        if (!released) waitStopwatchID = TimerService::Begin(releaseDelay);
    }
}

void EarthCascade::Release() {
    released = true;
    moveSpeed = releaseSpeed;
    if (releaseVector != Vec2::Zero) moveVector = releaseVector;
    Aim(moveVector);
    // The flight time is renewed, so that the wait does not eat into it.
    RefreshFlightTime(true);
    Sounds::PlayAt("EarthPebbleShort", Position());
}

void EarthCascade::FixedUpdate() {
    // Released before the base's step, which thus already works with the restored speed and
    // heading.
    if (!IsSpent() && !released && TimerService::Check(waitStopwatchID)) Release();
    Projectile::FixedUpdate();
}

void EarthCascade::ResetProjectile() {
    const bool first = !std::exchange(broken, true);
    Projectile::ResetProjectile();
    if (!first) return;
    releaseVector = Vec2::Zero;
    if (const auto grit = PoolManager::GetPoolItem<RockDebrisEmitter>())
        grit->EmitSingle({3, Position(), RockDebrisEmitter::SmallCircleFastExplosionOverride});
}
