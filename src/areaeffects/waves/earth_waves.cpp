#include "areaeffects/waves/earth_waves.h"

#include <algorithm>

#include "areaeffects/earth/earth_floor_spike.h"
#include "areaeffects/waves/wave.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* SpikeWave::Template() { return ::Template::Find("AreaEffects/SpikeWave"); }
const ::Template* VineTrap::Template() { return ::Template::Find("AreaEffects/VineTrap"); }
const ::Template* VineWave::Template() { return ::Template::Find("AreaEffects/VineWave"); }

REGISTER_COMPONENT(SpikeWave);
REGISTER_COMPONENT(VineTrap);
REGISTER_COMPONENT(VineWave);

void QuietSpikes(Wave& wave, std::vector<Ref<EarthFloorSpike>>& spikes) {
    spikes.clear();
    for (const Ref<SceneObject>& column : wave.wavePoolTrans) {
        const Ref<EarthFloorSpike> spike = column ? column->Get<EarthFloorSpike>() : nullptr;
        spikes.push_back(spike);
        if (!spike) continue;
        spike->shakeOnSpawn = spike->autoDestroy = spike->useFloorCollider = spike->useDuration = false;
        spike->breakDelay = -1;
        spike->breakPrimaryParticleCount = spike->breakSecondaryParticleCount = spike->spawnParticleCount = 0;
        spike->lifeTimeOverride = 0.7f;
        spike->floorCrackLifeTimeOverride = 0.8f;
    }
}

// -- SpikeWave

void SpikeWave::Start() {
    Wave::Start();
    QuietSpikes(*this, earthFloorSpikes);
}

// Its spikes strike as they rise and are then done: they rise in the order in which they were placed, so those done lie
// at the start of that order, and the step passes them by. A column placed a second time, or a wave started over,
// starts it over.
void SpikeWave::FixedUpdate() {
    const size_t columns = earthFloorSpikes.size();
    const auto placed = static_cast<size_t>(std::max(wavesElapsed, 0));
    if (placed > columns || placed < columnsDone) {
        columnsDone = 0;
    } else {
        while (columnsDone < placed) {
            const Ref<EarthFloorSpike>& spike = earthFloorSpikes[(columnsDone + 1) % columns];
            if (!spike || !spike->DoneStriking()) break;
            ++columnsDone;
        }
    }
    Wave::FixedUpdate();
}

// A first column that is blocked still bursts, where it stands unplaced, and strikes nothing.
void SpikeWave::ActivateWave() {
    Wave::ActivateWave();
    if (hitStopLayerMask && wavesElapsed != 1) return;
    if (const Ref<EarthFloorSpike>& spike = earthFloorSpikes[waveCount]) spike->Activate(true, false);
}

// -- VineTrap

void VineTrap::Bind(Fields& f) {
    f("useLifeTime", useLifeTime)("lifeTime", lifeTime);
    f.Method("EmitSpawnEffect", this, &VineTrap::EmitSpawnEffect);
}

void VineTrap::Awake() {
    anim = GetInChildren<Animator>(Inactive::Include);
    attack = GetInChildren<Attack>(Inactive::Include);
}

void VineTrap::Start() {
    if (attack) attack->entityCollisionEventHandlers.Add(this, &VineTrap::EntityEventHandler);
    if (useLifeTime) lifeStopwatchID = TimerService::Begin(lifeTime);
}

void VineTrap::Update() {
    if (useLifeTime && TimerService::Check(lifeStopwatchID)) {
        useLifeTime = false;
        DestroyVine();
    }
    if (!holding || !rootedEntity || !rootedEntity->rigidbody2D) return;
    if (Distance(rootedEntity->Position(), movePos) > 0.15f) rootedEntity->rigidbody2D->MoveTo(movePos);
}

// One catch to a vine; what cannot be held withers it at once. A withering vine catches nobody: its catch would play
// over the clip whose end removes it, and it would hold on for good.
void VineTrap::EntityEventHandler(Entity* entity) {
    if (markedForDestroy) return;
    if (attack) attack->SetEnabled(false);
    if (!entity || !entity->health || entity->health->ignoreGrab) return DestroyVine();
    if (anim) anim->Play("Grab");
    rootedEntity = entity;
    movePos = Position();
    holding = true;
    Sounds::PlayAt("VineWhip", Position());
}

void VineTrap::DestroyVine() {
    if (std::exchange(markedForDestroy, true)) return;
    if (anim) anim->Play("Dead");
    Sounds::PlayAt("VineWaveEnd", Position());
}

void VineTrap::EmitSpawnEffect() {
    if (markedForDestroy) return;
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({.particleCount = 2,
                            .position = Position(),
                            .overrides = RockDebrisEmitter::SmallCircleExplosionOverride,
                            .sortYOffset = -2});
}

// -- VineWave

void VineWave::Start() {
    Wave::Start();
    for (const Ref<SceneObject>& column : wavePoolTrans)
        vineTraps.push_back(column ? column->Get<VineTrap>() : nullptr);
}

// The vine withers on its own, out of the wave's hands.
void VineWave::DestroyColumn(int index) {
    const Ref<VineTrap> trap = vineTraps[index];
    if (!trap) return Wave::DestroyColumn(index);
    trap->DestroyVine();
    if (trap->Object().IsActive()) trap->Object().SetParent(nullptr);
}
