/*
 * Builds the earth ward on the base ward's pulses. Start sets the timings, runs the base, then
 * shows the arrival, which stands in for the first pulse. Later pulses add dust, a crater, a sound
 * and a shake of the camera. The external ward runs the same code and changes only its burst and
 * the names of its effects, through virtual methods.
 */
#include "areaeffects/wards/earth_ward.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/wards/ward.h"
#include "core/element_type.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* EarthWard::Template() { return ::Template::Find("AreaEffects/EarthWard"); }
const ::Template* EarthWard_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalEarthWard/EarthWard_Ext");
}
const ::Template* EarthBurst_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalEarthWard/EarthBurst_Ext");
}

REGISTER_COMPONENT(EarthWard);
REGISTER_COMPONENT(EarthWard_Ext);
REGISTER_COMPONENT(EarthBurst_Ext);

void EarthWard::Awake() {
    Ward::Awake();
    element = ElementType::Earth;
    dustPartSys = Find<ParticleSystem>("DustPartSys");
}

void EarthWard::Start() {
    if (isEmpowered && dustPartSys) dustPartSys->shape.radius = 1.25f;
    // Set before the base Start, so that it runs with this ward's own timings in place.
    pulseInterval = 2;
    dotDuration = 2.25f;
    Ward::Start();
    if (dustPartSys) dustPartSys->Emit(dustPerPulse);
    ShowArrival();
    EmitEffect(RubblePool(), {8, spawnPosition, {}, Vec3(0, 0, 0)});
    Sounds::PlayAt("GroundSlam", spawnPosition);
}

// Only to be seen: the ward's own hit box strikes.
void EarthWard::ShowArrival() const {
    // The burst is drawn as wide as the hit box, so that what is seen matches what is struck;
    // without a collider it falls back to 3.
    EarthBurst::CreateBurst(spawnPosition, "", "", 1, attackCollider ? attackCollider->Radius() : 3);
}

void EarthWard::OnPulseActivate() {
    // Its arrival was the first pulse, and its hit box is on already.
    if (std::exchange(isFirstAtk, false)) return;
    Ward::OnPulseActivate();
    if (dustPartSys) dustPartSys->Emit(dustPerPulse);
    EmitEffect(CraterPool(), {1, spawnPosition});
    Sounds::PlayAt("GroundSlam", spawnPosition);
    ShakeCamera(0.125f);
}

void EarthWard::DestroyWard() {
    // Tested before the base call, so a ward already on its way out doesn't play its closing sound
    // again.
    if (destroyQueued) return;
    Ward::DestroyWard();
    Sounds::PlayAt("EarthPebble", spawnPosition);
}

// -- EarthWard_Ext

void EarthWard_Ext::ShowArrival() const {
    // Calls the external burst's own CreateBurst, which passes on that class's template.
    EarthBurst_Ext::CreateBurst(spawnPosition, "", "", 1, attackCollider ? attackCollider->Radius() : 3);
}
