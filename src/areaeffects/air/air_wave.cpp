/*
 * Sends columns of wind along moveVector and turns the run back when it stops. The base Wave does
 * the stepping, while the overrides here dress each new column and choose what stops it. Start
 * works out the turning point in advance, and StopWave spawns the returning wave there while the
 * timer runs. The returning wave shares that timer and does the same, so the bouncing lasts until
 * it is out.
 */
#include "areaeffects/air/air_wave.h"
#include "areaeffects/waves/wave.h"
#include "core/collisions.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* AirWave::Template() { return ::Template::Find("AreaEffects/AirWave"); }

REGISTER_COMPONENT(AirWave);

namespace {

constexpr float columnAnimSpeed = 1.25f;
constexpr float gustBehind = 0.75f;  // The shockwave trails its column by so much.
constexpr float chimeVolume = 0.125f, chimeLowPitch = 0.75f, chimeHighPitch = 1.5f;

}  // namespace

void AirWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("useChimes", useChimes);
}

void AirWave::Awake() {
    Wave::Awake();
    stopLayerMask = ChaosCollisions::layerUpperWallAndObst;
}

void AirWave::Start() {
    Wave::Start();
    startPosition = Position();
    // From (0, 0) with moveVector (1, 0), spacing 1.5 and 10 waves, reach is (15, 0); a wall met
    // at (9, 0) puts endPosition at (8.5, 0). It is worked out just once, so moveVector and
    // maxWaveCount must be set before Start.
    const Vec2 reach = startPosition + moveVector * (spacing * static_cast<float>(maxWaveCount));
    endPosition = SpaceQueries::GetLinecastVector(startPosition, reach, stopLayerMask) - moveVector * 0.5f;
}

void AirWave::ActivateWave() {
    Wave::ActivateWave();
    if (layerMaskHit) return;
    const Ref<SceneObject> column = CurrentColumn();
    if (!column) return;
    if (const auto anim = column->GetInChildren<Animator>()) anim->SetSpeed(columnAnimSpeed);
    column->SetRotation(Geometry::GetRotationQuaternion(moveVector));
    StartRoutine(ColumnGust(column));
    if (useChimes) {
        Sounds::PlayAudioWithDistance("Chime", column->Position(), nullptr, Sounds::standardMaxDistance, chimeVolume,
                                      Random::Looks().Range(chimeLowPitch, chimeHighPitch));
    }
}

Routine AirWave::ColumnGust(Ref<SceneObject> column) {
    co_await Seconds(columnDelay);
    // During the wait the column can be destroyed or switched off, and the wave itself may be on
    // its way out, so all of this is checked before the column's position is read.
    if (!column || !column->IsActive() || destroyQueued) co_return;
    const Vec2 spot = column->Position() - moveVector * gustBehind;
    EmitOptions gust{.position = spot, .overrides = ParticleEffectOverrides::StartColorAlpha0p25};
    gust.localEulerAngles = Geometry::GetRotationVector(moveVector);
    EmitEffect("AirWaveShockwave", gust);
    if (useChimes) EmitEffect("MusicNoteBurstEmitter", {.position = spot});
}

void AirWave::StopWave(bool stop) {
    // Only the first call counts: later ones return before even the base StopWave, so one wave
    // sends back at most one other.
    if (std::exchange(respawnQueued, true)) return;
    if (durationStopwatchID != noTimer && !TimerService::Check(durationStopwatchID)) Respawn();
    Wave::StopWave(stop);
}

void AirWave::Respawn() {
    respawnWave = Spawning::MakeCopy<AirWave>(Template(), Object().Parent(), endPosition);
    if (!respawnWave) return;
    respawnWave->SetSkillData(waveSkillCategory, waveSkillID, -1, false, false);
    respawnWave->moveVector = -moveVector;
    respawnWave->spawnRate = spawnRate;
    respawnWave->maxWaveCount = maxWaveCount;
    respawnWave->wavePoolSize = wavePoolSize;
    // The id is handed on instead of starting a new timer, so a bounce never lengthens the total
    // time.
    respawnWave->durationStopwatchID = durationStopwatchID;
    respawnWave->useChimes = useChimes;
}
