/*
 * Burns a fuse on a fixed spot and ends it in a lightning burst. Init has to come before Start,
 * which takes the delay and radius for the timer and the casting circle. Update measures the
 * elapsed fraction of the fuse, widens the sparks with it and hands over to Detonate at the end.
 */
#include "areaeffects/lightning/shock_bomb.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ShockBomb::Template() { return ::Template::Find("AreaEffects/ShockBomb"); }

REGISTER_COMPONENT(ShockBomb);

void ShockBomb::Init(std::string_view category, std::string_view id, bool audio, float delay, float radiusOverride) {
    skillCat = category;
    skillID = id;
    playAudio = audio;
    delayTime = delay;
    curBurstRadius = radiusOverride > 0 ? radiusOverride : burstRadius;
}

void ShockBomb::Start() {
    // Read once: the sparks, the burst and the sounds use this copy, so moving the object later
    // does not move the blast.
    currentPosition = Position();
    currentLightningField = PlayEffect("LightningField", {.emissionRate = 10, .position = currentPosition});
    lfOverride = {.radius = 0.25f, .simulationSpace = SimulationSpace::Local};
    delayStopwatchID = TimerService::Begin(delayTime);
    if (useCastingCircle) {
        currentCastingCircle = CastingCirclePool::Spawn("Draw", currentPosition,
                                                        {.disableWithParent = false,
                                                         .unitSizeX = curBurstRadius - 0.25f,
                                                         .unitSizeY = curBurstRadius - 0.25f,
                                                         .color = CastingCircle::enemyColor,
                                                         .drawTime = delayTime});
    }
}

// The sparks spread over the circle in tenths of the fuse.
void ShockBomb::Update() {
    if (destroyQueued) return;
    const float lerpValue = TimerService::GetTimePercentage(delayStopwatchID);
    if (lerpValue >= 1) return Detonate();
    if (lerpValue > lerpThreshold) {
        // Rises one step per pulse, so a long frame that skips several tenths is caught up at one
        // pulse a frame. With a burst radius of 3, a pulse at half the fuse has a spark radius of
        // 1.5.
        lerpThreshold += 0.1f;
        lfOverride.radius = Math::Clamp01(lerpValue) * curBurstRadius;
        EmitEffect("LightningField", {3, currentPosition, lfOverride});
        if (playAudio) Sounds::PlayAt("SparkLoopShort", currentPosition);
    }
}

void ShockBomb::Detonate() {
    // Set first, so that another Update before the object is gone cannot detonate it twice.
    destroyQueued = true;
    ElementalBurst::CreateBurst(LightningBurst::Template(), currentPosition, skillCat, skillID, 1, curBurstRadius,
                                false);
    ShakeCamera(0.25f);
    if (playAudio) Sounds::PlayAt("ThunderClap", currentPosition);
    CleanUp();
    Object().Destroy();
}

// Runs from Detonate and again from OnDestroy. Clearing each reference makes the second run do
// nothing, and a bomb destroyed early still drops its effects.
void ShockBomb::CleanUp() {
    if (currentLightningField) currentLightningField->Stop();
    currentLightningField = nullptr;
    if (currentCastingCircle) currentCastingCircle->Reset();
    currentCastingCircle = nullptr;
}
