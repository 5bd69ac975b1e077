/*
 * Gives the pulse cycle of Ward its frost: an ice burst on arrival, then a frost nova and floor
 * effect with each later pulse. Start and OnPulseActivate hold the sequence and call ShowArrival,
 * MakeNova and FloorBreakEffect, which WaterWard_Ext overrides to bring in its own copies. The
 * strikes come from the ward's own circle.
 */
#include "areaeffects/wards/water_ward.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/ice/frost_nova.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_tools.h"
#include "core/element_type.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* WaterWard::Template() { return ::Template::Find("AreaEffects/WaterWard"); }
const ::Template* WaterWard_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalWaterWard/WaterWard_Ext");
}

REGISTER_COMPONENT(WaterWard);
REGISTER_COMPONENT(WaterWard_Ext);

void WaterWard::Bind(Fields& f) {
    // Keeps the fields of the base bound; without it health, duration and the rest would not be
    // read for this ward.
    Ward::Bind(f);
    f("snowEmitter", snowEmitter);
}

void WaterWard::Awake() {
    Ward::Awake();
    element = ElementType::Water;
}

void WaterWard::Start() {
    Ward::Start();
    // Read after Ward::Start, which may have widened the circle to 4, and before ShowArrival,
    // which draws its burst at this radius.
    if (attackCollider) attackRadius = attackCollider->Radius();
    ShowArrival();
    Sounds::PlayAt("IceTrapArm", spawnPosition);
}

// Only to be seen: it has no skill behind it.
void WaterWard::ShowArrival() { IceBurst::CreateBurst(spawnPosition, "", "", 1, attackRadius); }

Ref<FrostNova> WaterWard::MakeNova() const {
    return Spawning::MakeCopy<FrostNova>(FrostNova::Template(), nullptr, spawnPosition);
}

void WaterWard::OnPulseActivate() {
    // Its arrival was the first pulse.
    if (std::exchange(isFirstAtk, false)) return;
    Ward::OnPulseActivate();
    currentFrostNova = MakeNova();
    // Set before Activate, so the nova starts as a mere picture; the circle switched on above does
    // the striking.
    currentFrostNova->disableAttack = true;
    currentFrostNova->Activate(spawnPosition, attackRadius);
    EmitEffect(FloorBreakEffect(), {18, spawnPosition, ParticleEffectOverrides::Radius2p5});
    PlayAtPitch("IceFormQuick", spawnPosition, 1.15f, 1.25f);
}

void WaterWard::DestroyWard() {
    if (destroyQueued) return;
    // Stopped by hand because the object lingers for a second after Ward::DestroyWard.
    if (snowEmitter) snowEmitter->Stop();
    // Sets destroyQueued, which the test above relies on to keep the sound from playing twice.
    Ward::DestroyWard();
    Sounds::PlayAt("IceBreak", spawnPosition);
}

// -- WaterWard_Ext

void WaterWard_Ext::ShowArrival() {
    ElementalBurst::CreateBurst(IceBurst_Ext::Template(), spawnPosition, "", "", 1, attackRadius);
}

Ref<FrostNova> WaterWard_Ext::MakeNova() const {
    return Spawning::MakeCopy<FrostNova>(FrostNova_Ext::Template(), nullptr, spawnPosition);
}
