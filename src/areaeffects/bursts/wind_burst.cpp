/*
 * Adds wind particles to the common burst, scaled by its radius; without the main emitter, or with
 * emitParticles off, it still strikes but throws neither blast nor curls.
 */
#include "areaeffects/bursts/wind_burst.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

const ::Template* WindBurst::Template() { return ::Template::Find("AreaEffects/WindBurst"); }

REGISTER_COMPONENT(WindBurst);

void WindBurst::Awake() {
    ElementalBurst::Awake();
    partSys = Find<ParticleSystem>("BlastEmitter");
    curlPartSys = Find<ParticleSystem>("CurlEmitter");
}

void WindBurst::Start() {
    ElementalBurst::Start();
    if (!partSys || !emitParticles) return;
    partSys->size = 3 * scaleValue;
    // Rounding up gives even a small burst one particle: a radius of 0.5 gives 0.375, so 1.
    partSys->Emit(static_cast<int>(std::ceil(0.75f * scaleValue)));
    if (curlPartSys) {
        curlPartSys->speed = FloatRange(scaleValue * 6, scaleValue * 10);
        curlPartSys->Emit(Scaled(8));
    }
}
