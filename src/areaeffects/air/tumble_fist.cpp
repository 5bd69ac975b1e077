/*
 * Runs a ball of wind off one tick timer: Start begins the ticks and the lasting wind effect,
 * FixedUpdate opens and shuts the attack collider as the timer tells it, and Burst ends it all
 * once the ticks are used up. StopAttack merely stops the timer, so an early end takes the same
 * way through Burst.
 */
#include "areaeffects/air/tumble_fist.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* TumbleFist::Template() { return ::Template::Find("AreaEffects/TumbleFist"); }

REGISTER_COMPONENT(TumbleFist);

void TumbleFist::Bind(Fields& f) { f("hitCount", hitCount)("hitInterval", hitInterval); }

void TumbleFist::Awake() {
    if (const auto lightObj = Object().Find("Light")) light = lightObj->Get<Light>();
    if (const auto box = Object().Find("AttackBox")) {
        attack = box->Get<Attack>();
        attackCollider = box->Get<Collider>();
    }
}

void TumbleFist::Start() {
    // hitCount and hitInterval are read here once, so a spawner has to set them before Start. Five
    // ticks at 0.1 burst it after half a second.
    hitStopwatchID = BeginTicks(hitCount, hitInterval, hitInterval);
    EmitEffect("WindBallEffect", {3, Position()});
    windBallEffect =
        PlayEffect("WindBallEffect", {.emissionRate = 60, .position = Position(), .followTransform = Object()});
    EmitDustCircle(20, 0.25f, Position() + runOffsetVector);
}

void TumbleFist::StopAttack() { TimerService::Stop(hitStopwatchID); }

void TumbleFist::FixedUpdate() {
    if (attackCompleted || !attackCollider) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Running: attackCollider->SetEnabled(true); return;
        case StopwatchState::Ready:
            // Shut for the one step of the tick and opened again by the next Running step, so that
            // the next strike is a new contact.
            attackCollider->SetEnabled(false);
            Sounds::PlayAudio("WindCircle");
            return;
        case StopwatchState::Done: return Burst();
    }
}

void TumbleFist::Burst() {
    attackCompleted = true;
    // Needs no null check, as FixedUpdate returns before the timer when there is no collider.
    attackCollider->SetEnabled(false);
    if (light) light->SetEnabled(false);
    ShakeCamera(0.25f);
    // Emptied as it is stopped, so that OnDestroy does not stop the same effect twice.
    if (const Ref<ParticleEffect> ball = std::exchange(windBallEffect, nullptr)) ball->Stop();
    EmitEffect("WindBurstEffect", {5, Position()});
    EmitEffect("WindTwirlEffect", {1, Position(), {}, Vec3(0, 0, 33)});
    EmitEffect("WindTwirlEffect", {1, Position(), {}, Vec3(0, 0, -33)});
    EmitDustCircle(80, 0.25f, Position() + runOffsetVector);
    if (const auto anim = Get<Animator>()) anim->Play("Burst");
    DestroyObject(0.5f);
}

void TumbleFist::OnDestroy() {
    // Still set only if the ball was removed before it burst.
    if (const Ref<ParticleEffect> ball = std::exchange(windBallEffect, nullptr)) ball->Stop();
}
