/*
 * Arms a trap, counts down its life and sets off its burst. ArmTrap starts the countdown and
 * Explode ends it, each guarded by a flag so that it takes effect once. Update and OnTriggerEnter
 * both lead to Explode, and whichever comes first wins.
 */
#include "areaeffects/ice/ice_trap.h"

#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* IceTrap::Template() { return ::Template::Find("Items/IceTrap"); }

REGISTER_COMPONENT(IceTrap);

void IceTrap::Bind(Fields& f) {
    f("armTime", armTime)("duration", duration)("attackEnemies", attackEnemies)("attackAllies", attackAllies);
    f("blastEmitter", blastEmitter);
    f.Method("ArmTrap", this, &IceTrap::ArmTrap);
}

void IceTrap::Awake() {
    anim = Get<Animator>();
    attack = GetInChildren<Attack>(Inactive::Include);
    throwScript = Get<ThrownItem>();
}

void IceTrap::Start() {
    // An arming time of 2 plays the clip at half speed. The floor of 0.1 rules out a division by
    // zero and caps the speed at 10.
    if (anim) anim->SetSpeed(1 / std::max(armTime, 0.1f));
    Sounds::PlayAudioWithDistance("IceTrapArm", Position());
}

void IceTrap::ArmTrap() {
    if (std::exchange(armCompleted, true)) return;
    if (anim) anim->SetSpeed(1);
    durationStopwatchID = TimerService::Begin(duration);
}

void IceTrap::Update() {
    if (armCompleted && !explodeCompleted && TimerService::Check(durationStopwatchID)) Explode();
}

void IceTrap::OnTriggerEnter(Collider& other) {
    if (explodeCompleted) return;
    const std::string& name = other.Object().Name();
    // Sides are told apart by object name. With both flags false, as by default, only the
    // countdown sets the trap off.
    if ((attackEnemies && name == "EnemyFloorContact") || (attackAllies && name == "AllyFloorContact")) Explode();
}

void IceTrap::Explode() {
    if (std::exchange(explodeCompleted, true)) return;
    if (anim) {
        // The arming speed may still be in force, and would stretch or squeeze the burst.
        anim->SetSpeed(1);
        anim->Play("Explode", 0);
    }
    if (blastEmitter) blastEmitter->Emit(200);
    EmitEffect("IceFloorBurst", {30, Position()});
    Sounds::PlayAudioWithDistance("IceExplode", Position());
}
