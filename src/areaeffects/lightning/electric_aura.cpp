/*
 * Runs a timed field of damage around its object by pulsing one attack collider. Init stores the
 * skill and starts the duration; Start fires the opening burst with those values, so Init has to
 * come before it. FixedUpdate then switches the collider off and on with atkStopwatch, while
 * Update watches the duration and destroys the object, and OnDestroy releases the timers and the
 * emitter.
 */
#include "areaeffects/lightning/electric_aura.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ElectricAura::Template() { return ::Template::Find("AreaEffects/ElectricAura"); }

REGISTER_COMPONENT(ElectricAura);

void ElectricAura::Bind(Fields& f) { f("attack", attack)("burstScale", burstScale); }

void ElectricAura::Awake() {
    if (!attack) attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCol = attack->Get<Collider>();
}

void ElectricAura::Init(std::string_view category, std::string_view id, float duration, bool empowered) {
    skillCat = category;
    skillID = id;
    isEmpowered = empowered;
    if (attack) attack->SetAttackInfo(skillCat, skillID, 1, false);
    // Stopping the old timer first means a second call restarts the duration instead of leaving
    // two timers running.
    TimerService::Stop(durationStopwatchID);
    durationStopwatchID = TimerService::Begin(duration);
    if (empowered) burstScale = 2.5f;
}

void ElectricAura::Start() {
    CreateBurst();
    atkStopwatch.SetIsRunning(true);
    lightEmitter =
        PlayEffect("LightningAuraEffect", {.emissionRate = 10, .position = Position(), .followTransform = Object()});
    Sounds::PlayAudioWithDistance("LightningStrike", Position());
}

void ElectricAura::CreateBurst() {
    ShakeCamera(0.1f);
    const auto burst = LightningBurst::CreateBurst(Position(), skillCat, skillID, 1, burstScale);
    if (burst && burst->attack) burst->attack->Object().Add<NegateProjectiles>()->skillCategory = skillCat;
}

void ElectricAura::FixedUpdate() {
    if (atkCompleted) return;
    // This check runs before the switch-off below, so a collider turned off in one step stays off
    // until the next step turns it back on; that gap separates one strike from the next.
    if (attackCol && !attackCol->Enabled()) {
        attackCol->SetEnabled(true);
        atkEnabled = true;
    }
    if (!atkStopwatch.IsRunning()) {
        atkStopwatch.SetIsRunning(true);
        if (attackCol) attackCol->SetEnabled(false);
        atkEnabled = false;
        if (isEmpowered) CreateBurst();
    }
    if (!isEmpowered && TimerService::Check(audioStopwatchID)) {
        audioStopwatchID = TimerService::Begin(0.2f);
        PlayAtPitch(audioID, Position(), 1.1f, 1.25f);
    }
}

void ElectricAura::Update() {
    if (atkCompleted || !TimerService::Check(durationStopwatchID)) return;
    atkCompleted = true;
    // Taking the reference out as it is stopped keeps OnDestroy from stopping the same emitter
    // again.
    if (lightEmitter) std::exchange(lightEmitter, nullptr)->Stop();
    Object().Destroy();
}

// Also covers an aura removed before its duration is over.
void ElectricAura::OnDestroy() {
    if (lightEmitter) std::exchange(lightEmitter, nullptr)->Stop();
    TimerService::Stop(audioStopwatchID);
    TimerService::Stop(durationStopwatchID);
}
