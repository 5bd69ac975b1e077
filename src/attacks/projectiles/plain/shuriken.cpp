/*
 * Each physics step flies first by the course and speed of the step before, then regains lost
 * speed, then steers; a turn therefore shows in the velocity one step later. `targetTrans` must be
 * set before Start for the homing timer to be started.
 */
#include "attacks/projectiles/plain/shuriken.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* Shuriken::Template() { return ::Template::Find("Projectiles/Shuriken"); }
const ::Template* Shuriken::LightningTemplate() { return ::Template::Find("Projectiles/LightningShuriken"); }

REGISTER_COMPONENT(Shuriken);

void Shuriken::Bind(Fields& f) {
    Projectile::Bind(f);
    f("homingBias", homingBias)("homingDuration", homingDuration);
}

void Shuriken::Start() {
    Projectile::Start();
    baseMoveSpeed = moveSpeed;
    Sounds::PlayAt("StandardThrow", Position());
    Sounds::PlayAudioWithDistance("StandardSpin", {}, &Object());
    if (targetTrans) durationStopwatch.SetDelay(homingDuration, false, true);
}

void Shuriken::FixedUpdate() {
    Projectile::FixedUpdate();
    HandleSpeedUp();
    if (TargetExists()) HandleHomingMovement();
}

void Shuriken::HandleSpeedUp() {
    // Regains one unit of speed per second up to the launch speed. While homing, the value set
    // here is overwritten in the same step.
    if (moveSpeed < baseMoveSpeed) moveSpeed = std::min(moveSpeed + Time::Delta(), baseMoveSpeed);
}

void Shuriken::HandleHomingMovement() {
    constexpr float slowingPerDegree = 0.00555f;
    const float progress = durationStopwatch.TimePercentage();
    homingCompleted = progress >= 1;

    // With a bias of 5, steering is 1 at the start, 3 a quarter through, 5 halfway, and 1 again at
    // the end.
    const float steering = Math::Lerp(1, homingBias, 2 * std::min(progress, 1 - progress));
    const Vec2 toTarget = (targetTrans->Position() - Position()).Normalized();
    const Vec2 previous = moveVector;
    attackBox->knockbackOverwriteVector = moveVector = (moveVector + toTarget * steering * Time::Delta()).Normalized();
    // Worked from the launch speed, so losses do not add up: at 20, a 90-degree turn in one step
    // leaves about 10.
    moveSpeed = Math::Lerp(baseMoveSpeed, 0, AngleBetween(previous, moveVector) * slowingPerDegree);
}
