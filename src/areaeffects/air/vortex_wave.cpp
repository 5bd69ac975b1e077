/*
 * Extends Wave with whirlwinds that strike repeatedly. Start begins one tick timer for all columns
 * and collects their particle systems; FixedUpdate opens and shuts every active column's collider
 * together by that timer. While waveActive holds, Update only sustains the roar, and afterwards it
 * hands over to Wave::Update. DestroyColumn puts out a single whirlwind, and Vanish removes the
 * whole wave.
 */
#include "areaeffects/air/vortex_wave.h"

#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"

const ::Template* VortexWave::Template() { return ::Template::Find("AreaEffects/VortexWave"); }

REGISTER_COMPONENT(VortexWave);

namespace {

Vec3 RandomTilt() { return Vec3(0, 0, Random::Looks().Range(-15.0f, 15.0f)); }

}  // namespace

void VortexWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("hitCount", hitCount)("hitInterval", hitInterval);
}

void VortexWave::Start() {
    Wave::Start();
    destroyInSequence = true;
    hitStopwatchID = BeginTicks(hitCount, hitInterval, hitInterval);
    for (const auto& column : wavePoolTrans) {
        const Ref<SceneObject> wind = column ? column->Find("WindPartSys") : nullptr;
        const Ref<SceneObject> dust = column ? column->Find("DustCircleEmitter") : nullptr;
        // An entry is added even where a column or its child is absent, so that index i means the
        // same column here as in wavePoolTrans. DestroyColumn relies on it.
        windSystems.push_back(wind ? wind->Get<ParticleSystem>() : nullptr);
        dustSystems.push_back(dust ? dust->Get<ParticleSystem>() : nullptr);
    }
    waveActive = true;
    layerMaskRadius = 0.05f;
}

void VortexWave::ActivateWave() {
    Wave::ActivateWave();
    // Tested after the base call, so a step that ends with layerMaskHit set makes neither sound
    // nor twirl.
    if (layerMaskHit) return;
    PlayAtPitch("WindArrowStart", Position(), 1.1f);
    if (const Ref<SceneObject> column = CurrentColumn())
        EmitEffect("WindTwirlSmallEffect",
                   {1, column->Position() + effectOffset, ParticleEffectOverrides::FlipX, RandomTilt()});
}

void VortexWave::FixedUpdate() {
    Wave::FixedUpdate();
    if (!waveActive) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Running: return SetCollidersEnabled(true);
        // Shut for the step of the tick; the next Running step opens the colliders for a new
        // strike.
        case StopwatchState::Ready: return SetCollidersEnabled(false);
        case StopwatchState::Done:
            SetCollidersEnabled(false);
            waveActive = false;
            // Update no longer sustains the roar once waveActive is false, so it is ended here.
            roar.Stop();
            return;
    }
}

// The roar goes on while the whirlwinds strike; the wave dies down only after them.
void VortexWave::Update() {
    if (!waveActive) return Wave::Update();
    roar.Sustain(Position());
}

void VortexWave::SetCollidersEnabled(bool enabled) const {
    for (const auto& attack : wavePoolAttacks) {
        // DestroyColumn deactivates the attack's object, and such a whirlwind is passed over here.
        if (attack && attack->collider && attack->Object().IsActive()) attack->collider->SetEnabled(enabled);
    }
}

// A whirlwind dies down where it stands; the wave is removed with all of them after its delay.
void VortexWave::DestroyColumn(int index) {
    // A negative index turns into a huge number and fails the bounds test below, just like one
    // past the end.
    const auto i = static_cast<size_t>(index);
    const Ref<SceneObject> column = i < wavePoolTrans.size() ? wavePoolTrans[i] : nullptr;
    // A column that is not active has no whirlwind to put out, so it shows no twirl and no clip.
    if (!column || !column->IsActive()) return;
    if (const Ref<Attack> attack = wavePoolAttacks[i]) attack->Object().SetActive(false);
    if (const Ref<ParticleSystem> wind = windSystems[i]) {
        wind->Stop();
        wind->Clear();
    }
    if (const Ref<ParticleSystem> dust = dustSystems[i]) dust->Stop();
    EmitEffect("WindTwirlSmallEffect",
               {1, column->Position() + effectOffset, ParticleEffectOverrides::StartColorAlpha0p25, RandomTilt()});
    if (const auto anim = wavePoolAnims[i]) anim->Play("Disperse", 0);
}

void VortexWave::Vanish() {
    // The flag lets the removal be asked for once, however often this is called.
    if (!std::exchange(vanishing, true)) DestroyObject(destroyDelay);
}
