/*
 * Lays a ring of points round the spot, shows a charging field over it, and on release turns the
 * hit box on and off in beats. Start fixes the radius, the points and the effects, so empowerment
 * and size must be chosen before it runs. Until isReleased is set, FixedUpdate merely repeats the
 * charging sound; afterwards it follows the hit timer that Detonate began, calling Shock on each
 * beat and destroying the object when the timer is done. StopNova takes the same way out with the
 * timer stopped.
 */
#include "areaeffects/lightning/shock_nova.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ShockNova::Template() { return ::Template::Find("AreaEffects/ShockNova"); }

REGISTER_COMPONENT(ShockNova);

void ShockNova::Awake() {
    // Inactive children are searched as well, so an attack that starts switched off is still
    // found.
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCollider = attack->Get<Collider>();
    // Start reads this colour, so one set by the spawner between Awake and Start is the one drawn.
    castColor = CastingCircle::defaultColor;
    centerStrikePosition = Position();
}

void ShockNova::Start() {
    if (isEmpowered) {
        // Must come before the points, the circle and the field, which all use the radius. The
        // defaults give 4 * 1.25 = 5, with twelve points in place of eight.
        shockRadius *= empoweredScale;
        Object().SetLocalScale(Object().LocalScale() * empoweredScale);
        totalPositions = 12;
    }
    spawnPosition = Position();
    circlePositionList.clear();
    for (int k = 0; k < totalPositions; ++k)
        circlePositionList.push_back(spawnPosition +
                                     Geometry::GetRotatedCircleVector(totalPositions, k, trailSeedVec) * shockRadius);
    // Nothing may be struck while charging; FixedUpdate switches the collider on after release.
    if (attackCollider) attackCollider->SetEnabled(false);
    if (useCastingCircle) {
        castingCircle = CastingCirclePool::Spawn(castTime > 0 ? "Draw" : "Spin", spawnPosition,
                                                 {.disableWithParent = false,
                                                  .unitSizeX = -shockRadius,
                                                  .unitSizeY = shockRadius,
                                                  .color = castColor,
                                                  .drawTime = castTime});
    }
    lightningField =
        PlayEffect("LightningField",
                   {.emissionRate = shockRadius * 4, .position = spawnPosition, .overrides = {.radius = shockRadius}});
}

void ShockNova::FixedUpdate() {
    if (!isReleased) {
        if (!TimerService::Check(effectStopwatchID)) return;
        effectStopwatchID = TimerService::Begin(Random::Looks().Range(0.125f, 0.5f));
        if (playAudio)
            Sounds::PlayAudioWithDistance("BallLightningLoop", spawnPosition, nullptr, Sounds::standardMaxDistance, -1,
                                          1.2f);
        return;
    }
    switch (TimerService::CheckInterval(hitStopwatchID, true)) {
        case StopwatchState::Running:
            // Between beats the hit box is on, and each beat turns it off for a step, so that
            // those standing inside can be struck afresh when it returns.
            if (attackCollider) attackCollider->SetEnabled(true);
            return;
        case StopwatchState::Ready:
            if (attackCollider) attackCollider->SetEnabled(false);
            Shock();
            return;
        case StopwatchState::Done:
            StopChargeEffects();
            Object().Destroy();
            return;
    }
}

void ShockNova::Detonate() {
    ShakeCamera(0.8f);
    Sounds::PlayAudioWithDistance("ThunderClap", spawnPosition);
    // The number of beats is fixed here, so charges added later do not lengthen the blast. Three
    // charges make four beats, with three gaps between them in which the hit box is on.
    hitStopwatchID = TimerService::Begin(0, true, hitDelay, currentCharge + 1);
    if (currentCharge == maxCharge) {
        fullyCharged = true;
        // The higher attack level goes with fullyCharged, which also makes Shock drop the middle
        // bolt on each beat.
        if (attack) attack->ChangeAttackInfoLevel(2);
    }
    StopChargeEffects();
    isReleased = true;
}

void ShockNova::StopNova() {
    StopChargeEffects();
    // FixedUpdate counts on a stopped timer being reported as done, which is what leads it to
    // destroy the object.
    TimerService::Stop(hitStopwatchID);
    isReleased = true;
}

void ShockNova::StopChargeEffects() {
    // The reference is emptied before the effect is ended, so a second call finds nothing to do.
    // That matters because release, the last beat and OnDestroy all come through here.
    if (castingCircle) std::exchange(castingCircle, nullptr)->Reset();
    if (lightningField) std::exchange(lightningField, nullptr)->Stop();
}

// The ring, its spokes and, at full charge, the bolt in the middle.
void ShockNova::Shock() {
    const int count = static_cast<int>(circlePositionList.size());
    for (int k = 0; k < count; ++k) {
        const Vec2 point = circlePositionList[k];
        // The remainder closes the ring: of eight points, point 7 is joined to 8 % 8 = 0. An empty
        // list never enters the loop, so there is no division by zero.
        EmitTrail("LightningLine", point, circlePositionList[(k + 1) % count],
                  {.startColor = particleColor, .sortingLayer = "Shadow"});
        // With sparse trails, eight points give four spokes, from points 1, 3, 5 and 7.
        if (k % 2 == 1 || !useSparseTrail) {
            EmitTrail("LightningLine", point, spawnPosition,
                      {.startColor = particleColorInner, .sortingLayer = "Shadow"});
        }
    }
    if (fullyCharged) {
        if (const auto strike = Instantiate<LightningStrike>(LightningStrike::Template(),
                                                             {.position = centerStrikePosition, .parent = &Object()}))
            strike->playAudio = playAudio;
    }
    if (playAudio) Sounds::PlayAt("BallLightningEnd", spawnPosition);
}
