/*
 * Stretches a single hit box along with the line and strikes with it on a timer. Start begins the
 * timer, Update turns its beats into a Rearm of the box, and ActivateWave lengthens the box for a
 * new column and leaves looping vines there. OnDestroy ends what was set running: the sound, the
 * timer and the vines.
 */
#include "areaeffects/waves/churning_earth.h"

#include "areaeffects/waves/wave.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ChurningEarth::Template() { return ::Template::Find("AreaEffects/ChurningEarth"); }

REGISTER_COMPONENT(ChurningEarth);

void ChurningEarth::Bind(Fields& f) {
    Wave::Bind(f);
    f("hitCount", hitCount)("hitInterval", hitInterval)("playChurnAudio", playChurnAudio)("skipCameraShake",
                                                                                          skipCameraShake);
}

void ChurningEarth::Awake() {
    Wave::Awake();
    attack = Find<Attack>("AttackBox");
    attackCollider = Find<BoxCollider>("AttackBox");
}

void ChurningEarth::Start() {
    Wave::Start();
    // Sized by the larger of the two counts, with null in every slot until a column fills it.
    vineEffects.assign(static_cast<size_t>(std::max(maxWaveCount, wavePoolSize)), nullptr);
    // By default 24 beats, 0.25 apart, so about 6 seconds of strikes.
    flipStopwatchID = TimerService::Begin(0, true, hitInterval, hitCount);
    if (playChurnAudio) churningAudio = Sounds::PlayAudioWithDistance("ChurningEarth", {}, &Object());
    if (attack) attack->SetAttackInfo(waveSkillCategory, waveSkillID, 1);
}

void ChurningEarth::Update() {
    Wave::Update();
    // Each beat switches the hit box off and on again, so that it strikes whoever is inside it anew.
    if (TimerService::CheckInterval(flipStopwatchID) == StopwatchState::Ready && attackCollider)
        attackCollider->Rearm();
}

void ChurningEarth::ActivateWave() {
    Wave::ActivateWave();
    // Asked after the base call, so that a blocked column, or a wave on its way out, neither
    // lengthens the box nor leaves effects.
    if (layerMaskHit || destroyQueued || !IsSpawning()) return;
    const auto slot = static_cast<size_t>(waveCount);
    if (slot < vineEffects.size()) {
        // When a slot is used again, its old loop has to be stopped before the reference to it is
        // overwritten.
        if (vineEffects[slot]) vineEffects[slot]->Stop();
        vineEffects[slot] = EmitEffect("VineArc", {3, activationPosition, ParticleEffectOverrides::StartLifeTime0p5});
    }
    EmitEffect("RockDebrisEmitter", {2, activationPosition, RockDebrisEmitter::FloorExplosionOverrideShort});
    if (attackCollider) {
        // With spacing 1 and 4 waves elapsed, length is 4, the size 4.5 and the offset 2.5, so the
        // box runs from 2.5 - 2.25 = 0.25 to 4.75 along its own y axis. The near end stays at 0.25
        // for any length; only the far end moves.
        const float length = spacing * static_cast<float>(wavesElapsed);
        attackCollider->SetSize({1.5f, length + 0.5f});
        attackCollider->SetOffset({0, length * 0.5f + 0.5f});
        attackCollider->Object().SetAngle(Geometry::GetRotationAngle(moveVector));
    }
    if (slot < vineEffects.size() && vineEffects[slot])
        vineEffects[slot]->Play({.emissionRate = 8, .position = activationPosition, .loop = true});
    if (!skipCameraShake) ShakeCamera(0.25f);
}

void ChurningEarth::OnDestroy() {
    if (churningAudio) churningAudio->Stop();
    TimerService::Stop(flipStopwatchID);
    for (const Ref<ParticleEffect>& vines : vineEffects) {
        if (vines) vines->Stop();
    }
}
