/*
 * Drives a drill that speeds up, catches on what it meets and grinds there in timed pulses. Hits
 * and walls both go through Respin, which restarts the speed-up and sets `targetHit`; FixedUpdate
 * then starts the pulses once and switches the attack box's collider off and on. Until the last
 * pulse ResetProjectile turns down any reset that is not forced, so `atkCompleted` is what lets
 * the drill end.
 */
#include "attacks/projectiles/earth/earth_drill.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* EarthDrillProjectile::Template() { return ::Template::Find("Projectiles/EarthDrillProjectile"); }

REGISTER_COMPONENT(EarthDrillProjectile);

void EarthDrillProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("speedTime", speedTime)("atkCount", atkCount)("atkInterval", atkInterval)("partSys", partSys);
}

void EarthDrillProjectile::Awake() {
    Projectile::Awake();
    attackBox->attackCollisionEventHandlers.Remove(this, &EarthDrillProjectile::OnTargetHit);
    attackBox->attackCollisionEventHandlers.Add(this, &EarthDrillProjectile::OnTargetHit);
}

void EarthDrillProjectile::Start() {
    // The full speed has to be saved before it is zeroed, since FixedUpdate scales from it.
    originalSpeed = moveSpeed;
    moveSpeed = 0;
    Projectile::Start();
    speedStopwatch.SetDelay(speedTime, true, true);
    Sounds::PlayAt("EarthDust", Position());
    Sounds::PlayAudioWithDistance("DrillShort", Position());
}

void EarthDrillProjectile::Respin() {
    // The drill's own pulses come through here as well when they hit, so it is slowed again and
    // again while it grinds.
    speedStopwatch.SetIsRunning(true);
    speedCompleted = false;
    targetHit = true;
}

void EarthDrillProjectile::FixedUpdate() {
    if (!IsSpent()) {
        if (!speedCompleted) {
            const float t = speedStopwatch.TimePercentage();
            // The speed grows with the square of the time: halfway through `speedTime` it is a
            // quarter of the full speed. The cap keeps a late step from overshooting.
            moveSpeed = originalSpeed * std::min(t * t, 1.0f);
            speedCompleted = t >= 1;
        }
        if (targetHit && !atkCompleted) {
            if (!std::exchange(atkStarted, true)) {
                atkStopwatchID = BeginTicks(atkCount, atkInterval, atkInterval);
                // Half as long again as the pulses need, so the flight does not run out first: 5
                // pulses at 0.125 s take 0.625 s and get about 0.94 s.
                flyTime = atkInterval * static_cast<float>(atkCount) * 1.5f;
                RefreshFlightTime(true);
            }
            switch (TimerService::CheckInterval(atkStopwatchID)) {
                case StopwatchState::Done:
                    // Must be set before the call below, or ResetProjectile would refuse it.
                    atkCompleted = true;
                    ResetProjectile();
                    break;
                case StopwatchState::Ready:
                    // Off for this step and on again at the next running one, so that a target
                    // still in place is struck anew. The wall collider, switched off when a wall
                    // was met, comes back here too.
                    attackBox->collider->SetEnabled(false);
                    if (wallCollider) wallCollider->SetEnabled(true);
                    break;
                case StopwatchState::Running: attackBox->collider->SetEnabled(true); break;
            }
        }
    }
    Projectile::FixedUpdate();
}

void EarthDrillProjectile::HandleWallCollision(Collider& other) {
    // Comes first, so that `targetHit` already holds off a reset should the base's handling ask
    // for one.
    Respin();
    if (wallCollider) wallCollider->SetEnabled(false);
    Projectile::HandleWallCollision(other);
    Sounds::PlayAt("ImpactEarth", Position());
}

bool EarthDrillProjectile::OnReflect(Vec2 reflectedMoveVector, float damageModifier) {
    pointTowardMoveVector = true;
    return Projectile::OnReflect(reflectedMoveVector, damageModifier);
}

// It goes on grinding until its pulses are done, unless it is called back.
void EarthDrillProjectile::ResetProjectile() {
    if (targetHit && !atkCompleted && !forcedReturn) {
        // The pending request is dropped as well; the last pulse makes its own call.
        flagForReset = false;
        return;
    }
    attackBox->attackCollisionEventHandlers.Remove(this, &EarthDrillProjectile::OnTargetHit);
    if (isEmpowered) {
        // The burst is built from the level 2 record and pushes along the drill's heading.
        const auto record = attackBox->ChangeAttackInfoLevel(2);
        if (const auto burst = EarthBurst::CreateBurst(Position(), record.get(), 1.5f))
            burst->attack->knockbackOverwriteVector = moveVector;
        Sounds::PlayAt("EarthExplosionShort", Position());
    } else {
        if (const auto rocks = PoolManager::GetPoolItem<RockBurstDirectionalEffect>())
            rocks->Emit({2, Position(), {}, Geometry::GetRotationVector(moveVector)});
        Sounds::PlayAt("EarthDust", Position());
    }
    LeaveToFade(partSys, 0.35f, Object().Parent());
    Projectile::ResetProjectile();
}
