/*
 * Sheds water drops along a projectile's flight and throws up one splash when it ends. Update and
 * ResetProjectile both go through ShedDrops: dropTimer spaces the sheddings in flight, and the end
 * sheds once more whatever the timer says. The overrides run the base step first, except the
 * reset, which runs it last.
 */
#include "attacks/projectiles/water/aqua_crest.h"

#include "attacks/projectiles/projectile.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"

const ::Template* AquaCrest::Template() { return ::Template::Find("PlayerSkills/AquaCrest"); }

REGISTER_COMPONENT(AquaCrest);

void AquaCrest::Bind(Fields& f) {
    Projectile::Bind(f);
    f("dropTime", dropTime);
}

void AquaCrest::Awake() {
    Projectile::Awake();
    dropTimer.SetDelay(dropTime, true, true);
}

void AquaCrest::Start() {
    Projectile::Start();
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>()) drops->Emit({1, Position()});
}

void AquaCrest::Update() {
    Projectile::Update();
    // Tested after the base update, since that may itself have ended the flight.
    if (IsSpent() || dropTimer.IsRunning()) return;
    dropTimer.SetIsRunning(true);
    ShedDrops(Position(), 0);
}

// One drop where it is, and one to either side of its flight.
void AquaCrest::ShedDrops(Vec2 at, float spreadAlong) {
    currentPosition = at;
    currentWaterDropEmitter = PoolManager::GetPoolItem<WaterDropEmitter>();
    if (!currentWaterDropEmitter) return;
    // Both signs of this vector are used below, so it does not matter which side it points to. The
    // spread moves the middle drop alone: 0.25 puts it a quarter of moveVector ahead.
    const Vec2 side = Geometry::GetPerpendicular(moveVector);
    currentWaterDropEmitter->Emit({1, currentPosition + moveVector * spreadAlong});
    currentWaterDropEmitter->Emit({1, currentPosition + side});
    currentWaterDropEmitter->Emit({1, currentPosition - side});
}

void AquaCrest::ResetProjectile() {
    // The flag is set as it is tested, so a repeated reset skips the effects but still reaches the
    // base.
    if (!std::exchange(splashed, true)) {
        if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
            splash->EmitSingle({1, Position(), {}, Geometry::GetRotationVector(-moveVector)});
        ShedDrops(Position(), Random::Looks().Range(-0.25f, 0.25f));
    }
    Projectile::ResetProjectile();
}
