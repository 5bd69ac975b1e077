/*
 * Strikes at a steady beat: whenever the stopwatch is not running, FixedUpdate opens the hit box
 * for one frame and starts the wait again. Disable ends the beat and stops the flames, but leaves
 * the object a second longer.
 */
#include "areaeffects/fire/fire_aura.h"

#include "core/combat/attack.h"
#include "core/motion/follow_transform.h"
#include "core/timers/stopwatch.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"

const ::Template* FireAura::Template() { return ::Template::Find("AreaEffects/FireAura"); }

REGISTER_COMPONENT(FireAura);

void FireAura::Bind(Fields& f) {
    f("attack", attack)("followScript", followScript)("hitInterval", hitInterval);
    f("pSys0", pSys0)("pSys1", pSys1)("pSys2", pSys2);
}

void FireAura::Start() { hitTimer.SetDelay(hitInterval, false, true); }

void FireAura::FixedUpdate() {
    if (!enabled || hitTimer.IsRunning()) return;
    attack->EnableForOneFrame();
    hitTimer.SetIsRunning(true);
}

void FireAura::Disable() {
    enabled = false;
    for (ParticleSystem* particles : {pSys0, pSys1, pSys2}) {
        // An emitter that is not set is passed over.
        if (particles) particles->Stop();
    }
    DestroyObject(1);
}
