/*
 * Counts down a windup, looses a fan of arrows, then removes itself. Start fixes the position and
 * arrow directions and begins the timer and the suction effect, so the creator's fields must be
 * written before it. FixedUpdate waits for the timer, fires through CreateAllMultiShots, and goes
 * on to a short closing delay that ends in a sound and a delayed destroy. The pooled suction
 * effect is let go through StopSuction, whether the windup finishes or the object is destroyed
 * first.
 */
#include "areaeffects/air/gale_blast.h"

#include "attacks/projectiles/air/charged_arrow.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* GaleBlast::Template() { return ::Template::Find("AreaEffects/GaleBlast"); }

REGISTER_COMPONENT(GaleBlast);

void GaleBlast::Bind(Fields& f) { f("destroyDelay", destroyDelay); }

void GaleBlast::Start() {
    windPartSysArr = GetAllInChildren<ParticleSystem>();
    currentPosition = Position();
    Sounds::PlayAudioWithDistance("WindBuildup", currentPosition);
    dustSuctionEffect = PoolManager::GetPoolItem<DustSuctionEffect>();
    atkStopwatchID = TimerService::Begin(atkDelay);
    if (dustSuctionEffect) {
        dustSuctionEffect->Play({.emissionRate = suctionRate,
                                 .position = currentPosition + atkVector * suctionReach,
                                 .playTime = 1,
                                 .localEulerAngles = Geometry::GetRotationVector(atkVector)});
    }
    // For 7 arrows middle is 3, so i - middle runs from -3 to 3. One slot of 32 is 11.25 degrees,
    // which puts the outer arrows 33.75 degrees to either side of atkVector.
    const int middle = arrowCount / 2;
    for (int i = 0; i < arrowCount; ++i)
        arrowVectors[i] = Geometry::GetRotatedCircleVector(spreadSlots, i - middle, atkVector);
}

void GaleBlast::FixedUpdate() {
    if (!atkCompleted && TimerService::Check(atkStopwatchID)) {
        atkCompleted = true;
        CreateAllMultiShots();
        for (const Ref<ParticleSystem>& gust : windPartSysArr) {
            if (!gust) continue;
            gust->Stop();
            gust->Clear();
        }
        delayStopwatch.SetIsRunning(true);
        // Keeps the closing block below from running before the fan has gone, or again once it has
        // run. With the default destroyDelay the object goes 0.25 + 0.5 = 0.75 seconds after the
        // arrows.
        delayQueued = true;
        StopSuction();
    }
    if (delayQueued && !delayStopwatch.IsRunning()) {
        delayQueued = false;
        Sounds::PlayAt("WindCircle", currentPosition);
        Object().Destroy(destroyDelay);
    }
}

void GaleBlast::OnDestroy() { StopSuction(); }

void GaleBlast::StopSuction() {
    // Emptying the member makes a second call do nothing, so OnDestroy cannot stop a pooled effect
    // that has since gone to another user.
    const Ref<DustSuctionEffect> suction = std::exchange(dustSuctionEffect, nullptr);
    if (!suction) return;
    suction->ClearAll();
    suction->Stop();
}

void GaleBlast::CreateAllMultiShots() {
    Sounds::PlayAt("WindBlastDeep", currentPosition);
    Sounds::PlayAt("WindArrowEnd", currentPosition);
    for (const Vec2 direction : arrowVectors) {
        targetVector = direction;
        // The arrows are placed under the blast's own parent, not under the blast, so destroying
        // it does not take them along.
        currentWindArcherChargedArrow = Spawning::MakeCopy<WindArcherChargedArrow>(
            WindArcherChargedArrow::Template(), Object().Parent().Get(), currentPosition + targetVector,
            Geometry::GetRotationQuaternion(targetVector));
        if (!currentWindArcherChargedArrow) continue;
        if (parentEntity) {
            currentWindArcherChargedArrow->parentEntity = parentEntity;
            currentWindArcherChargedArrow->parentObject = parentEntity->Object();
        }
        // Skill, direction, speed and hit count are all written before Show and Release, so that
        // the arrow is let go with its final values.
        currentWindArcherChargedArrow->attackBox->SetAttackInfo(skillCategory, skillID, 1, false);
        currentWindArcherChargedArrow->attackBox->knockbackOverwriteVector = targetVector;
        currentWindArcherChargedArrow->moveVector = targetVector;
        currentWindArcherChargedArrow->moveSpeed = arrowSpeed;
        currentWindArcherChargedArrow->flyTime = arrowFlyTime;
        currentWindArcherChargedArrow->hitCount = arrowHits;
        currentWindArcherChargedArrow->Show();
        currentWindArcherChargedArrow->Release();
        EmitEffect("AirWaveShockwave",
                   {1, currentPosition + targetVector * 2, ParticleEffectOverrides::StartLifeTime0p5,
                    Geometry::GetRotationVector(targetVector)});
    }
}
