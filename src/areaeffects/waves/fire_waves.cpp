/*
 * Runs two fire waves: a standing wall that burns on a beat, and a line whose columns strike
 * briefly. FireWall waits for its first unblocked column to set waveActive; from then until
 * setToDestroy, Update keeps up the sound and switches the attack colliders off and on.
 * FlameCrossWave instead starts a routine for each column placed, which turns that column's attack
 * off after a wait.
 */
#include "areaeffects/waves/fire_waves.h"

#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"

const ::Template* FireWall::Template() { return ::Template::Find("AreaEffects/FireWall"); }
const ::Template* FlameCrossWave::Template() { return ::Template::Find("AreaEffects/FlameCrossWave"); }

// -- FireWall

REGISTER_COMPONENT(FireWall);

void FireWall::Bind(Fields& f) {
    Wave::Bind(f);
    f("hitCount", hitCount)("hitInterval", hitInterval)("soundInterval", soundInterval);
}

void FireWall::Start() {
    Wave::Start();
    hitStopwatch = TimerService::Begin(hitInterval, true, hitInterval, hitCount);
    // A pool of 5 gives min(3, 4) = 3. The upper bound matters for a pool of 1, where (1 + 1) / 2
    // would point past the only column.
    middleWave = std::min((wavePoolSize + 1) / 2, wavePoolSize - 1);
    for (const auto& column : wavePoolTrans) {
        fireWallEmitters.push_back(column->Find<ParticleSystem>("FireEmitter"));
        if (lowParticleMode) fireWallEmitters.back()->rate *= 0.6f;
    }
}

void FireWall::ActivateWave() {
    Wave::ActivateWave();
    if (layerMaskHit) return;
    waveActive = true;
    EmitDoubleFireBurst(3, activationPosition);
    // CheckCircle is true when no pit is near, so the mark is left on solid floor only. It lasts
    // 1.5 longer than destroyDelay.
    if (SpaceQueries::CheckCircle(activationPosition, 0.5f, ChaosCollisions::layerPit))
        EmitEffect("BurnMarkMedEmitter", {1, activationPosition, {.startLifetime = destroyDelay + 1.5f}});
}

void FireWall::Update() {
    Wave::Update();
    if (!waveActive || setToDestroy) return;
    KeepRoaring();
    KeepRhythm();
}

void FireWall::KeepRoaring() {
    // A new sound waits for both the interval and the end of the last one. The interval counts
    // from the start of a sound, so the longer of the two sets the pace.
    if (!TimerService::Check(soundStopwatchID) || audioSource.IsPlaying() || !wavePoolTrans[middleWave]) return;
    soundStopwatchID = TimerService::Begin(soundInterval);
    audioSource.Sustain(wavePoolTrans[middleWave]->Position());
}

void FireWall::KeepRhythm() {
    const StopwatchState tick = TimerService::CheckInterval(hitStopwatch);
    // The beat takes two updates: on Ready the colliders go off, and on the next Running they come
    // back on, which lets them strike again whoever is still inside. colliderFlip makes that
    // second step happen once a beat, not on every Running update.
    if (tick == StopwatchState::Ready) {
        colliderFlip = false;
        EnableAttackColliders(false);
    } else if (tick == StopwatchState::Running && !std::exchange(colliderFlip, true)) {
        EnableAttackColliders(true);
    }
}

void FireWall::EnableAttackColliders(bool status) const {
    for (const auto& attack : wavePoolAttacks) {
        if (attack) attack->collider->SetEnabled(status);
    }
}

// The column stays, for its last flames to die down.
void FireWall::DestroyColumn(int index) {
    const Ref<SceneObject> column = wavePoolTrans[index];
    if (!column || !column->IsActiveSelf()) return;
    // Attack and detector go off at once, so the flames that are still dying down hurt nobody and
    // collide with nothing.
    wavePoolAttacks[index]->Object().SetActive(false);
    if (wavePoolColDetectors[index]) wavePoolColDetectors[index]->SetActive(false);
    fireWallEmitters[index]->Stop();
    wavePoolAnims[index]->Play("Out", 0);
    EmitEffect("SmokeEmitter", {4, column->Position() + Vec2(0, 1.5f), SmokeEmitter::SmokeSmallOverride});
}

void FireWall::Vanish() {
    // The sound ends now, ahead of the object.
    audioSource.Stop();
    DestroyObject(1);
}

// -- FlameCrossWave

REGISTER_COMPONENT(FlameCrossWave);

void FlameCrossWave::Start() {
    Wave::Start();
    // Set after Wave::Start, so a mask given to the copy before its Start is replaced.
    stopLayerMask = ChaosCollisions::layerAllWallAndObst;
}

void FlameCrossWave::ActivateWave() {
    Wave::ActivateWave();
    if (layerMaskHit) return;
    StartRoutine(DisableObject(CurrentAttack()->Object()));
    EmitEffect("BurnMarkSmallEmitter", {1, activationPosition, {.startLifetime = 0.5f}});
    EmitEffect("SmokeEmitter", {2, activationPosition, {.sortingLayer = "Trail"}});
}

// The Ref is taken by value, so the routine holds its own copy across the wait. It is tested
// afterwards because the object may be gone by then.
Routine FlameCrossWave::DisableObject(Ref<SceneObject> object) {
    co_await waitForAtkDelay;
    if (object) object->SetActive(false);
}

void FlameCrossWave::StopWave(bool stop) {
    // Tested before the base call, while stopSpawning still tells whether the wave was running;
    // one that had already stopped gives no further burst.
    if (!stopSpawning) EmitFireBurst(3, activationPosition);
    Wave::StopWave(stop);
}
