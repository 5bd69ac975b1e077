/*
 * Two wind shots add their own start and end to the base projectile's. SonicBoom notes its launch
 * speed in Start and eases moveSpeed down from it in Update until slowCompleted is set. CupidArrow
 * emits hearts from a bound emitter, which may be absent, as it starts and again as it ends.
 */
#include "attacks/projectiles/air/air_shots.h"

#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* SonicBoom::Template() { return ::Template::Find("Projectiles/SonicBoom"); }
const ::Template* CupidArrow::Template() { return ::Template::Find("Projectiles/CupidArrow"); }

// -- SonicBoom

REGISTER_COMPONENT(SonicBoom);

void SonicBoom::Start() {
    Projectile::Start();
    slowStopwatch.SetIsRunning(true);
    slowSpeed = draws(attackBox).Range(5.0f, 9.0f);
    // Taken once, so the launch speed has to be set before Start; later frames blend from this and
    // not from the falling moveSpeed.
    oriSpeed = moveSpeed;
}

void SonicBoom::Update() {
    Projectile::Update();
    if (slowCompleted) return;
    const float progress = slowStopwatch.TimePercentage();
    // From 20 with a draw of 8, half way through gives 14. Once the end is reached, moveSpeed is
    // no longer written here.
    moveSpeed = Math::Lerp(oriSpeed, slowSpeed, progress);
    slowCompleted = progress >= 1;
}

void SonicBoom::ResetProjectile() {
    Projectile::ResetProjectile();
    const float tilt = Random::Looks().Range(-30.0f, 30.0f) + (Random::Looks().Value() < 0.5f ? 180.0f : 0.0f);
    EmitEffect("WindTwirlSmallEffect", {1, Position(), ParticleEffectOverrides::FlipX, Vec3(0, 0, tilt)});
    EmitDustCircle(30, 0.05f, Position());
    Sounds::PlayAudioWithDistance("WindArrowEnd", Position());
}

// -- CupidArrow

REGISTER_COMPONENT(CupidArrow);

void CupidArrow::Bind(Fields& f) {
    Projectile::Bind(f);
    f("heartEmitter", heartEmitter);
}

void CupidArrow::Start() {
    Projectile::Start();
    if (heartEmitter) heartEmitter->Emit(10);
    Sounds::PlayAudioWithDistance("PopClear", Position());
    Sounds::PlayAt("WindArrowStart", Position());
}

void CupidArrow::ResetProjectile() {
    // The last hearts are emitted before the emitter is let go and the base reset runs.
    if (heartEmitter) heartEmitter->Emit(25);
    LeaveToFade(heartEmitter);
    Sounds::PlayAudioWithDistance("PopClear", Position());
    Projectile::ResetProjectile();
}
