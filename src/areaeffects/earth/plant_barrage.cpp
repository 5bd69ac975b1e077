/*
 * Moves a plant pod and times its strikes until it wilts. Initialize or InitOrbit chooses between
 * a line and a circle and has to run before Start, which begins the timers from those values.
 * FixedUpdate handles the strike beat first, then the movement. The strike count alone decides
 * when the pod ends by itself, in both modes, through Reset.
 */
#include "areaeffects/earth/plant_barrage.h"

#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* PlantBarrage::Template() { return ::Template::Find("AreaEffects/PlantBarrage"); }

REGISTER_COMPONENT(PlantBarrage);

void PlantBarrage::Bind(Fields& f) { f("hitCount", hitCount)("hitDelay", hitDelay)("pongCount", pongCount); }

void PlantBarrage::Awake() {
    cactusAnim = GetInChildren<Animator>(Inactive::Include);
    movement = Get<Movement>();
    attack = GetInChildren<Attack>(Inactive::Include);
    attackCollider = GetInChildren<CircleCollider>(Inactive::Include);
    thornPartSys = Find<ParticleSystem>("Thorns");
}

void PlantBarrage::Initialize(bool empowered, Vec2 start, Vec2 end, int legs, int hits, float delay) {
    isEmpowered = empowered;
    startPosition = start;
    endPosition = SpaceQueries::GetLinecastVector(start, end, ChaosCollisions::layerAll);
    pongCount = legs;
    hitCount = hits;
    hitDelay = delay;
    // The movement takes as long as all beats together: 10 hits at 0.25 give 2.5, however many
    // legs there are. More legs therefore mean a faster pod.
    moveTime = static_cast<float>(hits) * delay;
}

void PlantBarrage::InitOrbit(SceneObject* center, Vec2 direction) {
    useOrbit = true;
    orbitTrans = center;
    if (movement) movement->InitOrbitAngle(direction, true);
    if (cactusAnim) cactusAnim->Play("AttackAlt", 0);
}

void PlantBarrage::Start() {
    hitCDStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, hitCount);
    if (useOrbit) {
        if (cactusAnim) cactusAnim->Play("SpawnAlt", 0);
    } else {
        // Only the line needs a move timer; a circling pod keeps noTimer here.
        moveStopwatchID = TimerService::Begin(moveTime);
    }
    EmitEffect("FloorCrackEmitter", {1, Position(), ParticleEffectOverrides::StartLifeTime0p33});
}

void PlantBarrage::FixedUpdate() {
    if (destroyQueued) return;
    // Off for the step of each beat and on between, so that every beat strikes whoever is inside anew.
    const StopwatchState beat = TimerService::CheckInterval(hitCDStopwatchID);
    // Ends the pod before any more movement or switching of the collider.
    if (beat == StopwatchState::Done) return Reset();
    if (attackCollider) attackCollider->SetEnabled(beat != StopwatchState::Ready);

    if (useOrbit) {
        if (orbitTrans && movement) movement->OrbitTarget(orbitTrans->Position());
        return;
    }
    if (moveCompleted) return;
    // Distance covered in legs, from 0 to pongCount.
    const float travelled = TimerService::GetTimePercentage(moveStopwatchID) * static_cast<float>(pongCount);
    moveCompleted = travelled >= static_cast<float>(pongCount);
    // Folds the legs into a back-and-forth value between 0 at the start and 1 at the end. 0.5
    // gives 0.5, 1 gives 1, 1.5 gives 0.5 and 2 gives 0. The min stops overshoot, so 3 legs finish
    // exactly at endPosition and an even number back at startPosition.
    moveLerpValue = 1 - std::abs(std::fmod(std::min(travelled, static_cast<float>(pongCount)), 2.0f) - 1);
    SetPosition(startPosition + (endPosition - startPosition) * moveLerpValue);
    // Tested after SetPosition so that the last step still places the pod at its final point.
    if (moveCompleted || audioStopwatch.IsRunning()) return;
    audioStopwatch.SetIsRunning(true);
    // Pitch follows the position on the line, rising toward endPosition: 0.625 to 1.5 when
    // empowered, otherwise 0.8 to 1.25.
    const float pitch = isEmpowered ? 0.625f + 0.875f * moveLerpValue : 0.8f + 0.45f * moveLerpValue;
    Sounds::PlayAudioWithDistance(isEmpowered ? "Squeak1" : "Squeak0", Position(), nullptr, Sounds::standardMaxDistance,
                                  0.15f, pitch);
}

void PlantBarrage::Reset() {
    // The object outlives this call by 0.5 while the wilting clip plays, so the flag must also
    // stop FixedUpdate and repeated calls.
    if (std::exchange(destroyQueued, true)) return;
    if (attackCollider) attackCollider->SetEnabled(false);
    if (thornPartSys) thornPartSys->Stop();
    if (cactusAnim) cactusAnim->Play(useOrbit ? "DestroyAlt" : "Destroy", 0);
    DestroyObject(0.5f);
}

void PlantBarrage::OnDestroy() {
    // Both timers are held by TimerService, so they are stopped by id whichever way the pod was
    // destroyed.
    TimerService::Stop(hitCDStopwatchID);
    TimerService::Stop(moveStopwatchID);
}
