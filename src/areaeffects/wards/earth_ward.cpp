#include "areaeffects/wards/earth_ward.h"

#include "attacks/attack_kit.h"
#include "engine/particles/particle_system.h"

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
    pulseInterval = 2;
    dotDuration = 2.25f;
    Ward::Start();
    if (dustPartSys) dustPartSys->Emit(dustPerPulse);
    ShowArrival();
    EmitEffect(RubblePool(), {8, spawnPosition, {}, Vec3(0, 0, 0)});
    SoundManager::PlayWithDistAndSPR("GroundSlam", spawnPosition);
}

// Only to be seen: the ward's own hit box strikes.
void EarthWard::ShowArrival() const {
    EarthBurst::CreateBurst(spawnPosition, "", "", 1, attackCollider ? attackCollider->Radius() : 3);
}

void EarthWard::OnPulseActivate() {
    // Its arrival was the first pulse, and its hit box is on already.
    if (std::exchange(isFirstAtk, false)) return;
    Ward::OnPulseActivate();
    if (dustPartSys) dustPartSys->Emit(dustPerPulse);
    EmitEffect(CraterPool(), {1, spawnPosition});
    SoundManager::PlayWithDistAndSPR("GroundSlam", spawnPosition);
    CameraController::ShakeCamera(0.125f);
}

void EarthWard::DestroyWard() {
    if (destroyQueued) return;
    Ward::DestroyWard();
    SoundManager::PlayWithDistAndSPR("EarthPebble", spawnPosition);
}

// -- EarthWard_Ext

void EarthWard_Ext::ShowArrival() const {
    EarthBurst_Ext::CreateBurst(spawnPosition, "", "", 1, attackCollider ? attackCollider->Radius() : 3);
}
