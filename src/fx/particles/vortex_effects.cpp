/*
 * Runs a vortex whose emitters change radius over repeated timed cycles, and a light that keeps to
 * a followed object. One timer drives the vortex: Play arms it for the delay or goes straight to
 * BeginCycle, and Update begins the next cycle whenever it is up. The object is active during the
 * delay too, so isPlaying tells the wait from the cycles.
 */
#include "fx/particles/vortex_effects.h"

#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(VortexParticleEffect);
REGISTER_COMPONENT(LightVortexEffect);

void VortexParticleEffect::Bind(Fields& f) {
    f("startRadius", startRadius)("endRadius", endRadius)("rotationTime", rotationTime);
    f("startAngleRange", startAngleRange);
}

void VortexParticleEffect::Awake() {
    pSysArray = GetAllInChildren<ParticleSystem>();
    for (ParticleSystem* emitter : pSysArray) SetEmitting(*emitter, false);
}

void VortexParticleEffect::Play(SceneObject* givenTrans, float delayTime) {
    if (!givenTrans) return;
    parentTrans = givenTrans;
    SetPosition(givenTrans->Position());
    delayTime > 0 ? Arm(delayTime) : BeginCycle();
}

void VortexParticleEffect::Arm(float seconds) {
    Object().SetActive(true);
    vortexStopwatchID = TimerService::Begin(seconds);
    Object().SetLocalAngle(Random::Looks().Range(startAngleRange.x, startAngleRange.y));
}

// Rearming also gives the cycle a fresh angle. The simulation speed fits the cycle's length: a
// rotationTime of 2 runs the emitters at 0.5. As a divisor, rotationTime must not be zero.
void VortexParticleEffect::BeginCycle() {
    isPlaying = true;
    Arm(rotationTime);
    for (ParticleSystem* emitter : pSysArray) {
        emitter->shape.radius = startRadius;
        emitter->simulationSpeed = 1 / rotationTime;
        SetEmitting(*emitter, true);
    }
}

void VortexParticleEffect::Update() {
    if (!parentTrans) return Stop();
    if (TimerService::Check(vortexStopwatchID)) BeginCycle();
    if (!isPlaying) return;
    const float radius = Math::Lerp(startRadius, endRadius, TimerService::GetTimePercentage(vortexStopwatchID));
    for (ParticleSystem* emitter : pSysArray) emitter->shape.radius = radius;
}

void VortexParticleEffect::Stop() {
    isPlaying = false;
    // The ID becomes noTimer as its timer is stopped, so a later call cannot act on the old one.
    TimerService::Stop(std::exchange(vortexStopwatchID, noTimer));
    for (ParticleSystem* emitter : pSysArray) SetEmitting(*emitter, false);
    Object().SetActive(false);
}

void LightVortexEffect::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
}

void LightVortexEffect::Play() { Get<ParticleSystem>()->Play(); }

void LightVortexEffect::Stop() { Get<ParticleSystem>()->Stop(); }

void LightVortexEffect::End() {
    Stop();
    DestroyObject(0.25f);
}
