#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_kit.h"
#include "engine/particles/particle_system.h"

// A standing stone wound with moss that slams the floor with each pulse after its first, throwing dust and leaving a
// crater; whatever it strikes is left weak to earth.
class EarthWard : public Ward {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/EarthWard"); }

    void Awake() override {
        Ward::Awake();
        element = ElementType::Earth;
        dustPartSys = Find<ParticleSystem>("DustPartSys");
    }

    void Start() override {
        if (isEmpowered && dustPartSys) dustPartSys->shape.radius = 1.25f;
        pulseInterval = 2;
        dotDuration = 2.25f;
        Ward::Start();
        if (dustPartSys) dustPartSys->Emit(dustPerPulse);
        // Only to be seen: the ward's own hit box strikes.
        EarthBurst::CreateBurst(spawnPosition, "", "", 1, attackCollider ? attackCollider->Radius() : 3);
        EmitEffect("RockBurstDirectionalEffect", {8, spawnPosition});
        SoundManager::PlayWithDistAndSPR("GroundSlam", spawnPosition);
    }

    void DestroyWard() override {
        if (destroyQueued) return;
        Ward::DestroyWard();
        SoundManager::PlayWithDistAndSPR("EarthPebble", spawnPosition);
    }

protected:
    void OnPulseActivate() override {
        // Its arrival was the first pulse, and its hit box is on already.
        if (std::exchange(isFirstAtk, false)) return;
        Ward::OnPulseActivate();
        if (dustPartSys) dustPartSys->Emit(dustPerPulse);
        EmitEffect(isEmpowered ? "FloorCraterLarge" : "FloorCraterMed", {1, spawnPosition});
        SoundManager::PlayWithDistAndSPR("GroundSlam", spawnPosition);
        CameraController::ShakeCamera(0.125f);
    }

private:
    static constexpr int dustPerPulse = 100;

    Ref<ParticleSystem> dustPartSys;
    bool isFirstAtk = true;
};

REGISTER_COMPONENT(EarthWard);
