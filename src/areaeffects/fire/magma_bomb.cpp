/*
 * Runs a bomb through three stages: priming, seeking a foe and chasing it until it detonates.
 * Update handles the timers, the sound and the search, while FixedUpdate does the movement once
 * currentEntity is set. The flags primed and detonated gate both. Initialize must run before
 * Start, which reads the radius and both durations.
 */
#include "areaeffects/fire/magma_bomb.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* MagmaBomb::Template() { return ::Template::Find("AreaEffects/MagmaBomb"); }

REGISTER_COMPONENT(MagmaBomb);

void MagmaBomb::Bind(Fields& f) { f("anim", anim)("circleSprite", circleSprite)("movement", movement); }

void MagmaBomb::Initialize(std::string_view category, std::string_view id, bool empowered) {
    skillCategory = category;
    skillID = id;
    if (!empowered) return;
    blastRadius = 3;
    lifeTime = 4;
    primeTime = 0.3f;
}

void MagmaBomb::Start() {
    // The circle's scale follows the blast: 0.625 for a radius of 2.5, and 0.75 for the empowered
    // 3.
    circleSprite->Object().SetLocalScale({0.25f * blastRadius, 0.25f * blastRadius, 1});
    lifeStopwatchID = TimerService::Begin(lifeTime);
    primeStopwatchID = TimerService::Begin(primeTime);
    anim->Play("Spawn");
    Sounds::PlayAudioWithDistance("FlameCast", Position());
}

void MagmaBomb::Update() {
    if (detonated) return;
    // Life is checked first and runs from Start, priming included, so a bomb bursts on time even
    // in mid-chase. With the defaults, 2.5 less 0.5 leaves about two seconds to seek and roll.
    if (TimerService::Check(lifeStopwatchID)) return Detonate();
    if (!primed) {
        if (!TimerService::Check(primeStopwatchID)) return;
        Prime();
    }
    HandleAudio(true);
    if (!currentEntity && !targetStopwatch.IsRunning()) SeekTarget();
}

void MagmaBomb::Prime() {
    primed = true;
    anim->Play("Idle");
    currentPosition = Position();
    EmitEffect("SmokeEmitter", {8, currentPosition + Vec2(0, 1.5f)});
    EmitEffect("SmokeSmallEmitter", {3, currentPosition + Vec2(0, 2)});
    EmitEffect("FlameCircleBurstEmitter", {10, currentPosition + Vec2::Up, ParticleEffectOverrides::Radius0p1});
    Sounds::PlayAudioWithDistance("IgnitionOrbForm", currentPosition);
}

void MagmaBomb::SeekTarget() {
    // Started before the search, so that a failed one also waits a quarter second before the next
    // instead of scanning on every frame.
    targetStopwatch.SetIsRunning(true);
    const TargetFilter filter{.requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst};
    const TargetInfo found = Entity::GetClosestTarget(Roster::enemies, Position(), blastRadius + 1, filter);
    // The circle shows only while there is no target, and goes out once the bomb has one to chase.
    circleSprite->Object().SetActive(!found);
    if (!found) return;
    currentEntity = found.entity;
    currentSpeed = minSpeed;
    moveCompleted = false;
    moveStopwatch.SetIsRunning(true);
}

void MagmaBomb::FixedUpdate() {
    if (!primed || detonated || !currentEntity) return;
    if (!moveCompleted) {
        const float t = moveStopwatch.TimePercentage();
        // Squaring t makes the start slow: halfway through the stopwatch the speed is 5 + 0.25 *
        // 10 = 7.5. The cap holds it at 15 if t overshoots 1, and moveCompleted then leaves it
        // there.
        currentSpeed = minSpeed + std::min(t * t, 1.0f) * (maxSpeed - minSpeed);
        moveCompleted = t >= 1;
    }
    if (movement->MoveToTarget(currentEntity->Position(), 1, currentSpeed)) Detonate();
}

void MagmaBomb::Detonate() {
    // Life running out, arrival and outside callers can each lead here, but the burst must happen
    // once.
    if (std::exchange(detonated, true)) return;
    currentPosition = Position();
    FlameBurst::CreateBurst(currentPosition, skillCategory, skillID, 1, blastRadius, true);
    EmitEffect("FlameCircleBurstEmitter",
               {static_cast<int>(8 * blastRadius), currentPosition, ParticleSystemOverride{.radius = blastRadius}});
    EmitEffect("BurnMarkLargeEmitter", {1, currentPosition});
    EmitEffect("SmokeEmitter", {5, currentPosition + Vec2::Up});
    ShakeCamera(0.2f);
    HandleAudio(false);
    Sounds::PlayAt("FireBlast", currentPosition);
    DestroyObject();
}

void MagmaBomb::HandleAudio(bool on) {
    if (on) {
        // The loop is shared by all bombs. When one bursts it stops the sound for the others too,
        // and the next primed bomb to run Update finds it silent and starts it again at its own
        // position.
        if (!burnAudio || !burnAudio->IsPlaying())
            burnAudio = Sounds::PlayAudioWithDistance("IgnitionOrbLoop", Position(), &Object());
        return;
    }
    if (burnAudio) burnAudio->Stop();
    burnAudio = nullptr;
}
