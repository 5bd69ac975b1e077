/*
 * Takes a whirlwind through two spells of ticks, first in orbit and then in free flight.
 * FixedUpdate steers the orbit and reads the timer; when the first spell is done it calls
 * BreakAway, which starts the second, and when that is done it calls Disperse. useOrbit tells the
 * two spells apart, and atkCompleted ends the strikes.
 */
#include "areaeffects/air/vortex_orbital.h"

#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* VortexOrbital::Template() { return ::Template::Find("AreaEffects/VortexOrbital"); }

REGISTER_COMPONENT(VortexOrbital);

void VortexOrbital::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("attackCol", attackCol)("floorCol", floorCol)("movement", movement);
    f("shadow", shadow)("windSys", windSys)("worldSys", worldSys)("dustSys", dustSys);
}

void VortexOrbital::Start() {
    // Twelve ticks of 0.25 seconds make the three seconds in orbit.
    atkStopwatchID = BeginTicks(12, atkInterval, atkInterval);
    if (movement) movement->InitOrbitAngle(orbitInitVec, false);
    if (anim) anim->Play("Spawn", 0);
}

void VortexOrbital::Update() {
    // Waits until the spawn clip has played through once, then starts the spin at a random point,
    // so that several whirlwinds do not turn in step.
    if (spinRandomized || !anim || anim->NormalizedTime() < 1) return;
    spinRandomized = true;
    anim->Play("Spin", Random::Looks().Range(0.0f, 1.0f));
}

void VortexOrbital::Stop() {
    // After the break the ID belongs to the second timer, which must run its course.
    if (useOrbit) TimerService::Stop(atkStopwatchID);
}

void VortexOrbital::FixedUpdate() {
    if (useOrbit && orbitTrans && movement) movement->OrbitTarget(orbitTrans->Position());
    if (atkCompleted || !attackCol) return;
    switch (TimerService::CheckInterval(atkStopwatchID)) {
        case StopwatchState::Running: attackCol->SetEnabled(true); return;
        case StopwatchState::Ready:
            attackCol->SetEnabled(false);
            Sounds::PlayAt(audioStr, Position(), 0.8f);
            return;
        case StopwatchState::Done: return useOrbit ? BreakAway() : Disperse();
    }
}

// It flies on with the speed that the orbit last gave it.
void VortexOrbital::BreakAway() {
    // Cleared first of all, so that the next Done leads to Disperse and no further step steers it
    // round the caster.
    useOrbit = false;
    if (movement) movement->orbit = false;
    if (floorCol) floorCol->SetEnabled(true);
    // Ten more ticks of 0.25 seconds: two and a half seconds of flight.
    atkStopwatchID = BeginTicks(10, atkInterval, atkInterval);
    attack->ChangeAttackInfoLevel(2);
}

void VortexOrbital::Disperse() {
    atkCompleted = true;
    if (anim) anim->Play("Disperse", 0);
    attackCol->SetEnabled(false);
    if (floorCol) floorCol->SetEnabled(false);
    if (shadow) shadow->SetEnabled(false);
    for (ParticleSystem* particles : {windSys.Get(), worldSys.Get(), dustSys.Get()}) {
        if (particles) particles->Stop();
    }
    // The delay leaves time for the clip and for the particles already in the air.
    DestroyObject(0.75f);
}
