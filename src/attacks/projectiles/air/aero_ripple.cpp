/*
 * Flies as a projectile whose push weakens with the time flown, and which fades out before it is
 * reset. LateUpdate rewrites the knockback from the value saved in Start, and ResetProjectile
 * takes two calls to finish.
 */
#include "attacks/projectiles/air/aero_ripple.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

const ::Template* AeroRipple::Template() { return ::Template::Find("Projectiles/AeroRipple"); }

REGISTER_COMPONENT(AeroRipple);

namespace {

constexpr float fadeTime = 0.25f, fadeSpeedMultiplier = 0.125f;

}  // namespace

void AeroRipple::Start() {
    Projectile::Start();
    // Kept because LateUpdate scales from the starting value each time; scaling the current one
    // would compound frame by frame.
    if (attackBox && attackBox->atkInfo) initKBMulti = attackBox->atkInfo->knockbackMultiplier;
}

// The push is gone by half of the flight: (1 - 0.5)^3 is the eighth that is taken off.
void AeroRipple::LateUpdate() {
    if (lerpCompleted || IsSpent()) return;
    const float p = TimerService::GetTimePercentage(flyStopwatchID);
    // Gives 0.875 at launch, about 0.3 at a quarter of the flight and 0 at half.
    lerpValue = (1 - p) * (1 - p) * (1 - p) - 0.125f;
    if (attackBox && attackBox->atkInfo)
        attackBox->atkInfo->knockbackMultiplier = initKBMulti * Math::Clamp01(lerpValue);
    lerpCompleted = lerpValue <= 0;
}

void AeroRipple::ResetProjectile() {
    // The first call slows the ripple to an eighth of its speed and puts a quarter-second timer in
    // the flight timer's place; the second does the base reset.
    if (std::exchange(fadeCalled, true)) return Projectile::ResetProjectile();
    TimerService::Stop(flyStopwatchID);
    flyStopwatchID = TimerService::Begin(fadeTime);
    if (anim) anim->Play("Fade");
    moveSpeed *= fadeSpeedMultiplier;
}
