#include "areaeffects/bursts/neutral_burst.h"

#include "fx/particles/particle_effect.h"

REGISTER_COMPONENT(NeutralBurst);

void NeutralBurst::Start() {
    ElementalBurst::Start();
    EmitEffect("MetalDebrisEmitter", {8, Position()});
}
