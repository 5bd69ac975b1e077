/*
 * Steers a projectile across its aim from one side to the other and ends it in a burst. Start
 * works out the two side vectors and the sweep's duration, and Update blends between them to set
 * moveVector before the base moves it. Ending takes two stages: End stops the flight and starts
 * the burst, then CheckRemoval, polled from both update methods, does the real reset and
 * destruction.
 */
#include "attacks/projectiles/water/water_arc.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

class Collider;

const ::Template* WaterArcProjectile::Template() { return ::Template::Find("Projectiles/WaterArc"); }

REGISTER_COMPONENT(WaterArcProjectile);

void WaterArcProjectile::Awake() {
    Projectile::Awake();
    sortSpriteLayer = GetInChildren<SortSpriteLayer>();
}

void WaterArcProjectile::Start() {
    Projectile::Start();
    if (!positiveApproach) {
        const Vec3 scale = Object().LocalScale3();
        Object().SetLocalScale(Vec3(-scale.x, scale.y, scale.z));
    }
    initMoveVector = targetVector;
    // The floor of 1 keeps the division below from meeting zero. A range of 5 at speed 10 gives a
    // sweep of half a second.
    moveSpeed = std::max(moveSpeed, 1.0f);
    targetStopwatchID = TimerService::Begin(arcRange / moveSpeed);
    // The sides of the aim: its right, and its left.
    const Vec2 aim = initMoveVector.Normalized();
    // The aim's signed angle from straight up. Aiming up gives 0 and a right side of (1, 0);
    // aiming right gives -90 degrees and (0, -1). The clamp keeps rounding from pushing acos out
    // of its domain, and a zero aim counts as up.
    float angle = aim == Vec2::Zero ? 0 : std::acos(std::clamp(aim.y, -1.0f, 1.0f));
    if (aim.x > 0) angle = -angle;
    rightBound = Vec2(std::cos(angle), std::sin(angle));
    leftBound = -rightBound;
    if (!isEmpowered) waterDropEffectTimer = TimerService::Begin(waterDropInterval);
}

bool WaterArcProjectile::CheckRemoval() {
    if (!markForDestroy) return false;
    // After a wall hit it goes on the next update without waiting for the burst clip. The base
    // reset is named explicitly because this class's own override only calls End.
    if (hitWall || AnimPlayed(anim, 1)) {
        Projectile::ResetProjectile();
        DestroyObject();
    }
    return true;
}

void WaterArcProjectile::Update() {
    if (CheckRemoval()) return;
    // Once the sweep is over, this stops changing moveVector, which keeps its last direction.
    if (timePercentage < 1) {
        timePercentage = TimerService::GetTimePercentage(targetStopwatchID);
        const float q = std::clamp(positiveApproach ? timePercentage : 1 - timePercentage, 0.0f, 1.0f);
        // With a unit aim of (0, 1) and the default 0.707, q = 0 gives (0.707, 1), about 35
        // degrees to the right; q = 0.5 cancels out to straight ahead; q = 1 mirrors the start. A
        // longer targetVector narrows the sweep, as it is not normalized here.
        const Vec2 lerpExtVector = (rightBound + (leftBound - rightBound) * q) * accuracyOffset;
        moveVector = (initMoveVector + lerpExtVector).Normalized();
    }
    Projectile::Update();
    // The base update can end the flight through ResetProjectile, and a bursting arc should
    // neither drip nor change its knockback.
    if (markForDestroy) return;
    attackBox->knockbackOverwriteVector = moveVector;
    if (!isEmpowered && TimerService::Check(waterDropEffectTimer)) {
        waterDropEffectTimer = TimerService::Begin(waterDropInterval);
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>()) drops->Emit({2, Position()});
    }
}

void WaterArcProjectile::FixedUpdate() {
    if (!CheckRemoval()) Projectile::FixedUpdate();
}

void WaterArcProjectile::HandleWallCollision(Collider& other) {
    // Set before End and the base call, so that a reset arriving from either is ignored.
    hitWall = true;
    End();
    Projectile::HandleWallCollision(other);
}

void WaterArcProjectile::ResetProjectile() {
    if (!hitWall && !markForDestroy) End();
}

void WaterArcProjectile::End() {
    // Wall hits and resets both lead here; the burst, its damage and its sound happen for the
    // first alone.
    if (std::exchange(markForDestroy, true)) return;
    // With the inherited timers stopped and their flags cleared, removal is left to CheckRemoval
    // while the burst plays.
    TimerService::Stop(flyStopwatchID);
    TimerService::Stop(lifeStopwatchID);
    flagForReset = forcedReturn = false;
    moveSpeed = 0;
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    if (anim) anim->Play("Burst", 0);
    if (isEmpowered) {
        const auto burst = IceBurst::CreateBurst(Position(), attackBox->GetAtkInfoAtLevel(2).get(), 1.5f);
        // Pushes along the original aim, not along the curved direction at the moment of impact.
        burst->attack->knockbackOverwriteVector = initMoveVector;
        EmitEffect("SnowEmitter", {8, Position(), ParticleEffectOverrides::Radius2p5});
        EmitEffect("IcicleFloorBreakEffect", {5, Position()});
        Sounds::PlayAt("IceFormQuick", Position());
    } else {
        EmitEffect("WaterExplosion", {1, Position()});
        Sounds::PlayAt("WaterExplode", Position());
    }
}
