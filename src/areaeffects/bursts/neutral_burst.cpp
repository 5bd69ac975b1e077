/*
 * Adds metal debris to the common burst: once the base has begun the strike, it emits a fixed 8
 * pieces, whatever the radius.
 */
#include "areaeffects/bursts/neutral_burst.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* NeutralBurst::Template() { return ::Template::Find("AreaEffects/NeutralBurst"); }

REGISTER_COMPONENT(NeutralBurst);

void NeutralBurst::Start() {
    ElementalBurst::Start();
    EmitEffect("MetalDebrisEmitter", {8, Position()});
}
