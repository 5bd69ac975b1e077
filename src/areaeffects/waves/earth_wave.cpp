/*
 * Holds the base wave back until a delay has passed, then raises a spike for each column placed.
 * Start begins the timer and draws the circle; Update and FixedUpdate keep Wave from running until
 * `started` is set. From then on ActivateWave sets off the spike at waveCount, and the first
 * collision runs through HandleCollision.
 */
#include "areaeffects/waves/earth_wave.h"

#include "areaeffects/earth/earth_floor_spike.h"
#include "areaeffects/waves/earth_waves.h"
#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"

class Collider;

const ::Template* EarthWave::Template() { return ::Template::Find("AreaEffects/EarthWave"); }

REGISTER_COMPONENT(EarthWave);

void EarthWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("waveStartDelay", waveStartDelay)("disableCastingCircle", disableCastingCircle)("singleHitOnly", singleHitOnly);
}

void EarthWave::Awake() {
    Wave::Awake();
    stopLayerMask = ChaosCollisions::layerAllWall;
}

void EarthWave::Start() {
    Wave::Start();
    startStopwatchID = TimerService::Begin(waveStartDelay);
    // Reset here so that a wave started over waits out its delay again and can react to a
    // collision again.
    started = stopped = false;
    if (!disableCastingCircle) {
        // The circle is fully drawn after three quarters of the delay: with 0.5 that is 0.375,
        // which leaves 0.125 before the wave sets off.
        castCircle = CastingCirclePool::Spawn("Draw", Position(),
                                              {.parentObj = Object(),
                                               .trackParent = true,
                                               .unitSizeX = 1.5f,
                                               .unitSizeY = 1.5f,
                                               .color = CastingCircle::enemyColor,
                                               .drawTime = waveStartDelay * 0.75f});
    }
    QuietSpikes(*this, earthFloorSpikes);
}

void EarthWave::Update() {
    if (!started) {
        if (!TimerService::Check(startStopwatchID)) return;
        // The spawn interval is set only now, when the delay is over, and just once, as `started`
        // closes this branch.
        ChangeInterval(spawnRate, maxWaveCount);
        started = true;
        CastingCirclePool::Release(castCircle, Object());
    }
    Wave::Update();
}

void EarthWave::FixedUpdate() {
    if (started) Wave::FixedUpdate();
}

void EarthWave::ActivateWave() {
    Wave::ActivateWave();
    PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(1, 0, 0.2f, -1, -1, activationPosition);
    // A blocked column raises no spike unless it is the first, so a wave set right against a wall
    // still shows one.
    if (hitStopLayerMask && wavesElapsed != 1) return;
    const size_t index = static_cast<size_t>(waveCount);
    if (index < earthFloorSpikes.size() && earthFloorSpikes[index]) earthFloorSpikes[index]->Activate(true, false);
}

void EarthWave::HandleCollision(Collider& other) {
    // Only the first collision counts; later ones neither reach the base method nor repeat the
    // sound.
    if (std::exchange(stopped, true)) return;
    Wave::HandleCollision(other);
    PlayAtPitch("ExplosionShort", Position(), 0.9f, 1.1f);
    // singleHitOnly works only together with waveCollideOnlyAtHead. The attacks of the whole pool
    // are then switched off, also those of columns yet to rise.
    if (!waveCollideOnlyAtHead || !singleHitOnly) return;
    for (const Ref<Attack>& attack : wavePoolAttacks)
        if (attack) attack->Object().SetActive(false);
}

void EarthWave::StopWave(bool stop) {
    Wave::StopWave(stop);
    // A wave stopped during its delay gives the circle back here, without waiting for the timer.
    CastingCirclePool::Release(castCircle, Object());
}
