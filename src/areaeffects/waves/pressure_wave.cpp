/*
 * Runs a Wave at its own pace, with steps that lengthen and an optional limit on hits. FixedUpdate
 * replaces the base's version: it lights a column each time the spawn stopwatch allows, until
 * `wavesElapsed` reaches `maxWaveCount`, then queues destruction once. Hits end the wave through
 * that same counter, so both endings take one path.
 */
#include "areaeffects/waves/pressure_wave.h"

#include "areaeffects/waves/wave.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* PressureWave::Template() { return ::Template::Find("AreaEffects/PressureWave"); }

REGISTER_COMPONENT(PressureWave);

namespace {

constexpr float gustVolume = 0.2f;
constexpr float gustPitch = 0.6f;

}  // namespace

const ParticleSystemOverride& PressureWave::EffectOverride() {
    static const ParticleSystemOverride preset{.startColor = Color::FromBytes(255, 255, 255, 64),
                                               .sortingLayer = "Shadow"};
    return preset;
}

void PressureWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("useMaxHitCount", useMaxHitCount)("maxHitCount", maxHitCount)("minSpeed", minSpeed)("maxSpeed", maxSpeed);
}

void PressureWave::Start() {
    Wave::Start();
    stopLayerMask = {};
    // It keeps its own pace, one column a step apart.
    TimerService::Stop(spawnStopwatchID);
    // The first check in FixedUpdate is made on `noTimer`; later ones use a stopwatch of
    // `spawnRate`.
    spawnStopwatchID = noTimer;
    if (useMaxHitCount) {
        // Unhooking first keeps each attack to one subscription. With two, a single hit would
        // count as two and use up the default limit.
        HookHits(false);
        HookHits(true);
    }
}

void PressureWave::HookHits(bool hooked) {
    for (const Ref<Attack>& attack : wavePoolAttacks) {
        if (attack) attack->attackCollisionEventHandlers.Set(hooked, this, &PressureWave::OnTargetHit);
    }
}

void PressureWave::FixedUpdate() {
    if (destroyQueued) return;
    // Tested before spawning, so once the hit limit is reached no further column is lit.
    if (wavesElapsed >= maxWaveCount) {
        destroyQueued = true;
        destroyStopwatchID = TimerService::Begin(destroyDelay);
        StopWave(true);
    } else if (TimerService::Check(spawnStopwatchID)) {
        spawnStopwatchID = TimerService::Begin(spawnRate);
        ActivateWave();
    }
}

void PressureWave::ActivateWave() {
    Wave::ActivateWave();
    const float progress = Math::Clamp01(static_cast<float>(wavesElapsed) / static_cast<float>(maxWaveCount));
    // Worked out after this column is placed, so it applies to the next step. Halfway through the
    // count, the defaults give 2.0.
    calculatedSpacing = minSpeed + (maxSpeed - minSpeed) * progress;

    if (const Ref<SceneObject> column = CurrentColumn()) {
        for (const char* name : {"DispersePartSys", "DropPartSys"}) {
            if (const Ref<ParticleSystem> partSys = column->Find<ParticleSystem>(name)) {
                partSys->Play();
                // If a column has both systems, "DropPartSys" is the one kept.
                currentPartSys = partSys;
            }
        }
    }
    EmitEffect("SpinningAirBurst", {.particleCount = 1, .position = activationPosition, .overrides = EffectOverride()});
    PlayGustSound("AirJet");
    if (wavesElapsed % 2 == 0) PlayGustSound("StandardSpinSingle");
}

void PressureWave::PlayGustSound(std::string_view soundID) const {
    // The pitch varies between 0.54 and 0.66, so that repeated gusts do not sound alike.
    Sounds::PlayAudioWithDistance(soundID, activationPosition, nullptr, Sounds::standardMaxDistance, gustVolume,
                                  gustPitch * Random::Looks().Range(0.9f, 1.1f));
}

void PressureWave::OnTargetHit(Collider&) {
    // Only moves the counter to its end; the next fixed step does the stopping, outside the
    // collision callback.
    if (++hitCounter >= maxHitCount) wavesElapsed = maxWaveCount;
}

void PressureWave::DestroyWave() {
    // Unhooked before the base tears the wave down, so a late collision does not call back into
    // it.
    HookHits(false);
    Wave::DestroyWave();
}
