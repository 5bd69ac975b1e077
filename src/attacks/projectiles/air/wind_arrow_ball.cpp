/*
 * Carries a ball of wind through forming, flight, halt and end. Update drives it: while the spawn
 * stopwatch runs only the sprite turns, then velocity and hit collider come on together, and when
 * the fly timer is up the ball halts. Only a halted ball reacts to other projectiles, and one of
 * matching skill sets queueDetonate before asking for the reset. That order matters, because
 * ResetProjectile refuses calls that come with neither that flag nor an expired life timer.
 */
#include "attacks/projectiles/air/wind_arrow_ball.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/wind_arrow.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* WindArrowBall::Template() { return ::Template::Find("Projectiles/WindArrowBall"); }

REGISTER_COMPONENT(WindArrowBall);

namespace {

constexpr float fullSpin = 1800;  // Five turns over its life.

}  // namespace

void WindArrowBall::Bind(Fields& f) {
    Projectile::Bind(f);
    f("spawnDelay", spawnDelay)("spinEffect", spinEffect);
    // The spawn clip reaches these two methods through the strings, so a string has to change
    // together with the clip.
    f.Method("MidSpawn", this, &WindArrowBall::MidSpawn);
    f.Method("EndSpawn", this, &WindArrowBall::EndSpawn);
}

void WindArrowBall::Start() {
    Projectile::Start();
    // Together with the disabled hit collider below, this keeps the ball harmless and in place
    // until Update sees spawnStopwatch run out.
    updateVelocity = false;
    spawnStopwatch.SetDelay(spawnDelay, true, true);
    goThroughWalls = true;
    SetHitColliderEnabled(false);
    startRotation = projectileSprite ? projectileSprite->LocalRotation().EulerAngles() : Vec3::Zero;
    // Kept as Euler angles because a quaternion cannot tell five full turns from none. Blending
    // the angles gives the turns: half way through its life the sprite stands 900 degrees on.
    targetRotation = startRotation + Vec3(0, 0, fullSpin);
    if (anim) anim->Play("Spawn", 0);
    Sounds::PlayAudioWithDistance("StandardSpin", Position());
    Sounds::PlayAudioWithDistance("WindThump", Position());
}

void WindArrowBall::Update() {
    if (IsSpent()) return;
    if (isSpinning && projectileSprite) {
        spinLerpValue = TimerService::GetTimePercentage(lifeStopwatchID);
        const float share = Math::Clamp01(spinLerpValue);
        projectileSprite->SetLocalRotation(Quat::Euler(startRotation + (targetRotation - startRotation) * share));
        isSpinning = share < 1;
    }
    if (spawnStopwatch.IsRunning()) return;
    // The exchange lets this block run once, on the first frame after forming. Flight time is
    // refreshed here so that it is counted from the loosing and not from Start.
    if (!std::exchange(spawnCompleted, true)) {
        updateVelocity = true;
        RefreshFlightTime();
        SetHitColliderEnabled(true);
        Sounds::PlayAudioWithDistance("WindBlastSharp", Position());
    }
    Projectile::Update();
    // Projectile::Update may have ended the ball, hence the second IsSpent check. moveVector is
    // left as it was, since the ring of arrows is later laid out from it.
    if (!isStopped && !IsSpent() && TimerService::Check(flyStopwatchID)) {
        isStopped = true;
        moveSpeed = 0;
    }
}

void WindArrowBall::StopBall() { TimerService::Stop(flyStopwatchID); }

// Only a detonation or the end of its life ends it: the end of its flight only halts it.
void WindArrowBall::ResetProjectile() {
    if (IsSpent()) return;
    if (!queueDetonate && !TimerService::Check(lifeStopwatchID)) return;
    const Vec2 at = Position();
    if (queueDetonate) {
        PlayAtPitch("VacuumExplosion", at, 1.2f);
        // The arrows stand 30 degrees apart: i = 0 goes along moveVector, i = 3 at right angles to
        // it, i = 11 at 330 degrees.
        for (int i = 0; i < arrowCount; ++i)
            CreateArrow(moveVector.Rotated(360.0f / static_cast<float>(arrowCount) * static_cast<float>(i)));
    }
    Projectile::ResetProjectile();
    EmitEffect("WindTwirlSmallEffect", {1, at, ParticleEffectOverrides::FlipX});
    EmitDustCircle(80, 0.5f, at);
}

void WindArrowBall::CreateArrow(Vec2 direction) {
    // Each call overwrites currentArrow, so after a burst it refers to the last one tried. A
    // failed creation skips only that arrow.
    currentArrow = CreateProjectile<Arrow>(parentEntity.Get(), Arrow::Template(), Position(),
                                           Geometry::GetRotationQuaternion(direction), parentTransform.Get());
    if (!currentArrow) return;
    currentArrow->parentObject = parentObject;
    if (attackBox->atkInfo) currentArrow->attackBox->SetAttackInfo(*attackBox->atkInfo, arrowLevel);
    currentArrow->attackBox->knockbackOverwriteVector = direction;
    currentArrow->moveVector = direction;
    currentArrow->moveSpeed = arrowSpeed;
    currentArrow->flyTime = arrowFlyTime;
    currentArrow->disableOnHit = false;
}

// Its own thrower's arrow of the same skill sets it off; anything else meets it as in any clash.
void WindArrowBall::HandleProjectileCollision(Collider& other) {
    if (!isStopped || IsSpent()) return;
    const Ref<Projectile> rival = other.GetInParents<Projectile>();
    if (!rival || rival.Get() == this || ignoreProjectileCollisions || rival->ignoreProjectileCollisions ||
        rival->IsSpent() || Contains(collidedProjectiles, rival))
        return;
    const Shared<AttackInfo>&own = attackBox->atkInfo, &theirs = rival->attackBox->atkInfo;
    // Skill ID and category must both agree; if either side has no attack info, the ordinary clash
    // below applies.
    if (own && theirs && own->skillID == theirs->skillID && own->skillCategory == theirs->skillCategory) {
        theirs->skillCategory = std::string();
        queueDetonate = true;
        ResetProjectile();
        rival->ResetProjectile();
        return;
    }
    Projectile::HandleProjectileCollision(other);
}

void WindArrowBall::MidSpawn() {
    const Vec2 at = Position();
    // The two flashes face roughly opposite ways: -200 to -170 degrees is the same as 160 to 190.
    EmitEffect("SpinningCircleBurst", {.particleCount = 1,
                                       .position = at,
                                       .overrides = ParticleEffectOverrides::StartLifeTime0p25,
                                       .localEulerAngles = Vec3(0, 0, Random::Looks().Range(-20, 20))});
    EmitEffect("SpinningCircleBurst", {.particleCount = 1,
                                       .position = at,
                                       .overrides = ParticleEffectOverrides::StartLifeTime0p25,
                                       .localEulerAngles = Vec3(0, 0, Random::Looks().Range(-200, -170))});
    EmitDustCircle(40, 0.5f, at);
}

void WindArrowBall::EndSpawn() {
    if (spinEffect) spinEffect->Play();
}

void WindArrowBall::SetHitColliderEnabled(bool enabled) const {
    if (!attackBox) return;
    if (const auto collider = attackBox->Get<Collider>()) collider->SetEnabled(enabled);
}
