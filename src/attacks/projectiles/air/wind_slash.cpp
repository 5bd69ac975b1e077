/*
 * Adds two optional habits to a plain projectile, speeding up in flight and striking again at
 * intervals, and gives it an ending in two stages. The first ResetProjectile halts the blade and
 * plays its break; a later call, once that animation has played, hands over to the base class. The
 * shared movementStopped flag separates the two stages and also shuts off the repeated strikes.
 */
#include "attacks/projectiles/air/wind_slash.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* WindSlashProjectile::Template() { return ::Template::Find("Projectiles/WindSlash"); }
const ::Template* WindSlashProjectile_Test::Template() {
    return ::Template::Find("Skills_External/Test/WindSlash_Test");
}

REGISTER_COMPONENT(WindSlashProjectile);
REGISTER_COMPONENT(WindSlashProjectile_Test);

void WindSlashProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("multiHitAttack", multiHitAttack)("multiHitInterval", multiHitInterval)("playBlastAudio", playBlastAudio);
    f("fasterOvertime", fasterOvertime)("speedUpThreshold", speedUpThreshold)("speedUpPerTick", speedUpPerTick);
}

void WindSlashProjectile::Start() {
    Projectile::Start();
    if (multiHitAttack) multiHitStopwatch.SetDelay(multiHitInterval, false, true);
    if (!playBlastAudio) return;
    Sounds::PlayAudioWithDistance("WindBlastDeep", Position(), nullptr, Sounds::standardMaxDistance, 0.15f,
                                  Sounds::StandardPitchRange());
}

void WindSlashProjectile::Update() {
    Projectile::Update();
    // The gain builds up in moveSpeed itself, with no upper limit here: at 300, a frame of 0.02 s
    // adds 6.
    if (fasterOvertime && TimerService::GetTimePercentage(flyStopwatchID) >= speedUpThreshold)
        moveSpeed += Time::Delta() * speedUpPerTick;
}

void WindSlashProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    // The interval is checked on physics steps, so a strike comes on the first step after it has
    // run out. A blade that is breaking up is not rearmed.
    if (!multiHitAttack || movementStopped || multiHitStopwatch.IsRunning()) return;
    multiHitStopwatch.SetIsRunning(true);
    attackBox->collider->Rearm();
}

void WindSlashProjectile::ResetProjectile() {
    // The exchange makes the halt happen once; repeating it would start the Break animation over
    // and keep AnimPlayed from letting the blade end.
    if (!std::exchange(movementStopped, true)) {
        moveVector = Vec2::Zero;
        rigidbody2D->SetVelocity(Vec2::Zero);
        anim->Play("Break", 0);
        flagForReset = true;
    } else if (AnimPlayed(anim)) {
        Projectile::ResetProjectile();
    }
}
