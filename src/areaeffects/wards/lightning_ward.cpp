#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_tools.h"
#include "core/globals.h"
#include "engine/physics/collider.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sound_manager.h"

// A copper rod that calls a bolt down on its own spot with each pulse after the first.
class LightningWard : public Ward {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/LightningWard"); }

    void Awake() override {
        Ward::Awake();
        element = ElementType::Lightning;
    }
    void Start() override {
        Ward::Start();
        Strike();
        PlayAtPitch("BoltClaymore", spawnPosition, 1.25f);
    }
    void DestroyWard() override {
        if (destroyQueued) return;
        Ward::DestroyWard();
        SoundManager::PlayWithDistAndSPR("LightningBurst", spawnPosition);
    }

protected:
    void OnPulseActivate() override {
        // Its arrival was the first pulse.
        if (std::exchange(isFirstAtk, false)) return;
        Ward::OnPulseActivate();
        Strike();
        EmitEffect("LightningAuraEffect", {3, spawnPosition + Vec2(0, 1), LightningAuraEffect::SmallLongAuraOverride});
        SoundManager::PlayWithDistAndSPR("StaticCrackle", spawnPosition);
    }

private:
    // A burst to look at, and a bolt that strikes as its template says.
    void Strike() const {
        LightningBurst::CreateBurst(spawnPosition, nullptr, attackCollider->Radius());
        Globals::ChaosInst(LightningStrike::Template(), Object().Parent(), spawnPosition);
    }

    bool isFirstAtk = true;
};

REGISTER_COMPONENT(LightningWard);
