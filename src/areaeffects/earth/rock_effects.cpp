/*
 * Times two ground attacks by working their hit boxes. The barrage scatters its cubes once, at the
 * start, then switches one collider off and on with a repeating timer until that timer or its life
 * runs out. The blast stretches a single box upward until its stopwatch stops, then switches the
 * box off and has itself removed half a second later.
 */
#include "areaeffects/earth/rock_effects.h"

#include "areaeffects/earth/earth_boss_cube.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"

const ::Template* RockBarrage::Template() { return ::Template::Find("AreaEffects/RockBarrage"); }
const ::Template* SandBlast::Template() { return ::Template::Find("AreaEffects/SandBlast"); }

REGISTER_COMPONENT(RockBarrage);
REGISTER_COMPONENT(SandBlast);

// -- The barrage

void RockBarrage::Bind(Fields& f) {
    f("atkRadius", atkRadius)("maxCubeCount", maxCubeCount)("maxHitCount", maxHitCount)("hitInterval", hitInterval);
}

void RockBarrage::Awake() {
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCollider = attack->collider;
}

void RockBarrage::Start() {
    if (attack) attack->Object().SetLocalScale(Vec3(atkRadius, atkRadius, 1));
    // Eight hits 0.15 seconds apart make 1.2 seconds. The stopwatch gets a fifth more, 1.44
    // seconds, so that it does not cut the beats short.
    lifeTime = hitInterval * static_cast<float>(maxHitCount);
    lifeStopwatch.SetDelay(1.2f * lifeTime, true, true);
    hitStopwatchID = TimerService::Begin(hitInterval, true, hitInterval, maxHitCount);
    for (int i = 0; i < maxCubeCount; ++i) {
        // Only looks: the barrage's own hit box strikes.
        const float reach = atkRadius * Random::Looks().Range(0.7f, 0.8f);
        const Vec2 spot = Position() + Random::Looks().InsideUnitCircle() * reach;
        currentCube = Spawning::MakeCopy<EarthBossCube>(EarthBossCube::Template(), &Object(), spot);
        if (!currentCube) continue;
        currentCube->autoDrop = true;
        currentCube->riseTimeMin = 0.05f;
        currentCube->riseTimeMax = 0.1f;
        currentCube->endHeightMin = 2;
        currentCube->endHeightMax = 3.5f;
        // Spreads the drops over the first 70% of the life: with 8 cubes and 1.2 seconds, the
        // first waits 0 seconds and the last 0.735.
        currentCube->dropDelay = lifeTime * 0.7f * static_cast<float>(i) / static_cast<float>(maxCubeCount);
        currentCube->useSmallCrack = true;
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitDirBurst(10, 0, 0.75f, -1, 1.5f, spot);
    }
}

void RockBarrage::FixedUpdate() {
    if (disabled) return;
    if (!lifeStopwatch.IsRunning()) return Disable();
    // Off for the step of each beat and on between, so that each beat strikes anew.
    const StopwatchState beat = TimerService::CheckInterval(hitStopwatchID);
    if (beat == StopwatchState::Done) return Disable();
    if (attackCollider) attackCollider->SetEnabled(beat != StopwatchState::Ready);
}

void RockBarrage::Disable() {
    // The flag is set as it is tested, so a second call does nothing.
    if (std::exchange(disabled, true)) return;
    Object().Destroy();
}

// Stops the repeating timer even when something other than Disable removes the barrage.
void RockBarrage::OnDestroy() { TimerService::Stop(hitStopwatchID); }

// -- The blast

void SandBlast::Awake() {
    attack = Find<Attack>("AttackBox");
    attackBox = Find<BoxCollider>("AttackBox");
    if (attackBox) attackBoxSize = attackBox->Size();
    attackBoxOffset = Vec2::Zero;
}

void SandBlast::Start() { attackStopwatch.SetIsRunning(true); }

void SandBlast::FixedUpdate() {
    if (attackEnded || !attackBox) return;
    if (attackStopwatch.IsRunning()) {
        sizeLerpValue = Math::Clamp01(attackStopwatch.TimePercentage());
        // The height grows from 0.1 to 3 while the centre climbs 1.5, which keeps the lower edge
        // near the floor: halfway, a height of 1.55 about a centre of 0.75 puts it at -0.025.
        attackBox->SetSize({attackBoxSize.x, 0.1f + 2.9f * sizeLerpValue});
        attackBox->SetOffset(attackBoxOffset + Vec2(0, 1.5f * sizeLerpValue));
        return;
    }
    // From here on FixedUpdate returns at once, so the removal is requested only once.
    attackEnded = true;
    attackBox->SetEnabled(false);
    DestroyObject(0.5f);
}
