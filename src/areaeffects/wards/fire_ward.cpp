/*
 * Builds the fire ward on the base ward's pulses. Start plays the arrival in full, with flames, a
 * burst and a sound, so the first call of OnPulseActivate does nothing but clear its flag. Each
 * later pulse runs the base and adds flames and a sound.
 */
#include "areaeffects/wards/fire_ward.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_tools.h"
#include "core/element_type.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* FireWard::Template() { return ::Template::Find("AreaEffects/FireWard"); }
const ::Template* FireWard_Ext::Template() { return ::Template::Find("Skills_External/OptionalFireWard/FireWard_Ext"); }

REGISTER_COMPONENT(FireWard);
REGISTER_COMPONENT(FireWard_Ext);

namespace {

constexpr int flamesPerPulse = 100;

}  // namespace

void FireWard::Awake() {
    Ward::Awake();
    element = ElementType::Fire;
    firePartSys = Find<ParticleSystem>("AttackPartSys");
}

void FireWard::Start() {
    // Comes before the first Emit, so the flames of the arrival already have the empowered speed.
    if (isEmpowered) firePartSys->speed = 16;
    Ward::Start();
    firePartSys->Emit(flamesPerPulse);
    // Carries no attack record, and takes its size from the hit box.
    FlameBurst::CreateBurst(spawnPosition, nullptr, attackCollider->Radius());
    EmitDoubleFireBurst(25, spawnPosition);
    Sounds::PlayAudioWithDistance("BlazingBlitzEnd", spawnPosition);
}

void FireWard::OnPulseActivate() {
    // Its arrival was the first pulse.
    if (std::exchange(isFirstAtk, false)) return;
    Ward::OnPulseActivate();
    firePartSys->Emit(flamesPerPulse);
    PlayAtPitch("HomingMissile", spawnPosition, 1.15f);
}

void FireWard::DestroyWard() {
    // Keeps a second call from repeating the fizzle.
    if (destroyQueued) return;
    Ward::DestroyWard();
    Sounds::PlayAudioWithDistance("Fizzle", spawnPosition);
}
