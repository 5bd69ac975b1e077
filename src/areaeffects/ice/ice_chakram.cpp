/*
 * Spins a blade and carries it round a parent on an orbit whose radius changes with time.
 * FixedUpdate drives it all: the spin first, then the radius, then a step along the orbit, a turn
 * inwards or the end. The blade ends itself through ResetChakram, which takes effect once;
 * OnDestroy stops the snow as well, for a blade that is removed from elsewhere.
 */
#include "areaeffects/ice/ice_chakram.h"

#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* IceChakram::Template() { return ::Template::Find("AreaEffects/IceChakram"); }

REGISTER_COMPONENT(IceChakram);

void IceChakram::Bind(Fields& f) {
    f("rotationsPerSecond", rotationsPerSecond)("maxRadius", maxRadius)("expandRate", expandRate);
    f("orbitSpeed", orbitSpeed)("increaseMoveSpeed", increaseMoveSpeed)("returnToCenter", returnToCenter);
    f("minReturnRadius", minReturnRadius)("resetDelay", resetDelay)("spinDelay", spinDelay);
}

void IceChakram::Awake() {
    movement = Get<Movement>();
    attack = GetInChildren<Attack>();
}

void IceChakram::Start() {
    spinDelayStopwatchID = TimerService::Begin(spinDelay);
    // A third of the full rate: at one rotation a second it turns 120 degrees a second, and 360
    // once `spinDelay` has passed.
    spin = rotationsPerSecond * 120;
    movement->orbitSpeed = orbitSpeed;
    snowEmitter = PlayEffect("SnowEmitter", {.followTransform = Object()});
    PlayAudio();
    EmitEffect("IcicleBreakEffect", {7, Position(), ParticleEffectOverrides::Radius1p5});
}

void IceChakram::FixedUpdate() {
    if (ended) return;
    Object().SetAngle(Object().Angle() + spin * Time::Delta());
    if (!spinLerpDone && TimerService::Check(spinDelayStopwatchID)) {
        spinLerpDone = true;
        spin = rotationsPerSecond * 360;
    }
    if (!parentTrans) return;
    // Asked on each step because the loop is shared: a blade that ends stops it for the others,
    // and their next step starts it again.
    PlayAudio();
    // Once the reset is queued the radius holds still, and the blade goes on circling there until
    // the delay is over.
    if (!resetQueued) movement->orbitRadius += (reverse ? -expandRate : expandRate) * Time::Delta();
    if (reverse && movement->orbitRadius <= minReturnRadius) {
        if (!std::exchange(resetQueued, true)) {
            resetStopwatchID = TimerService::Begin(resetDelay);
            return;
        }
        if (TimerService::Check(resetStopwatchID)) return ResetChakram();
    }
    if (movement->orbitRadius < maxRadius) {
        // The base speed follows the radius: 4.8 at 3 units, 9.6 at 6.
        if (increaseMoveSpeed) movement->moveSpeedStat.SetInitialBaseValue(1.6f * movement->orbitRadius);
        movement->OrbitTarget(parentTrans->Position());
    } else if (returnToCenter) {
        // This step only changes the direction. The next one shrinks the radius, and orbiting
        // resumes when it is below `maxRadius`.
        reverse = true;
    } else {
        ResetChakram();
    }
}

void IceChakram::PlayAudio() {
    if (spinAudio && spinAudio->IsPlaying()) return;
    spinAudio = Sounds::PlayAudioWithDistance("BlizzardLoop", {}, &Object());
}

void IceChakram::StopAudio() {
    // Clearing the shared reference lets PlayAudio start a fresh loop for the blades that remain.
    if (const Ref<AudioSource> loop = std::exchange(spinAudio, nullptr)) loop->Stop();
    Sounds::PlayAudioWithDistance("IceExplode", Position(), nullptr, Sounds::standardMaxDistance, -1, 1.25f);
}

void IceChakram::ResetChakram() {
    if (std::exchange(ended, true)) return;
    EmitEffect("IcicleBreakEffect", {15, Position()});
    StopSnow();
    StopAudio();
    DestroyObject();
}

// Both ResetChakram and OnDestroy may come here; the exchange leaves nothing for the second call
// to stop.
void IceChakram::StopSnow() {
    // The pool may have handed the emitter on.
    if (const Ref<ParticleEffect> snow = std::exchange(snowEmitter, nullptr);
        snow && snow->followTransform == &Object())
        snow->Stop();
}

void IceChakram::OnDestroy() { StopSnow(); }
