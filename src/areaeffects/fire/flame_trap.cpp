/*
 * Waits as a trap until something touches it or its life runs out, then burns for a set number of
 * ticks and goes out. The hit handler moves it from the first phase to the second by setting
 * targetHit, and FixedUpdate reads a different timer in each phase. Both phases end in Reset.
 * SetInfo has to come before the first hit, since the burst made there uses the stored category
 * and id.
 */
#include "areaeffects/fire/flame_trap.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FlameTrap::Template() { return ::Template::Find("AreaEffects/FlameTrap"); }

REGISTER_COMPONENT(FlameTrap);

void FlameTrap::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("idlePartSys", idlePartSys)("activePartSys", activePartSys);
}

void FlameTrap::SetInfo(std::string_view category, std::string_view id) {
    skillCategory = category;
    skillID = id;
    attack->SetAttackInfo(category, id);
}

void FlameTrap::Start() {
    lifeStopwatchID = TimerService::Begin(lifeTime);
    attack->attackCollisionEventHandlers.Add(this, &FlameTrap::OnTargetHit);
    activePartSys->Emit(8);
    Pop();
    EmitFireBurst(7, Position());
    ShakeCamera(0.1f);
}

void FlameTrap::Pop() const {
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f);
    Sounds::PlayAt("FireArcEnd", Position());
}

void FlameTrap::OnTargetHit(Collider&) {
    // The attack can hit again while burning; without this guard each hit would start the ticks
    // afresh and make another burst.
    if (std::exchange(targetHit, true)) return;
    hitStopwatchID = BeginTicks(hitCount, hitInterval, hitInterval);
    FlameBurst::CreateBurst(Position(), skillCategory, skillID, 2, 2);
    anim->Play("Active", 0);
    idlePartSys->Stop();
    activePartSys->Play();
}

void FlameTrap::Update() {
    if (!destroyQueued) idleAudio.Sustain(Object());
}

void FlameTrap::FixedUpdate() {
    if (destroyQueued) return;
    // The life timer counts only until the first hit, so a trap touched after 7.9 of its 8 seconds
    // still burns through its ticks.
    if (!targetHit) {
        if (TimerService::Check(lifeStopwatchID)) Reset();
        return;
    }
    const StopwatchState state = GapRearm(hitStopwatchID, *attack->collider);
    if (state == StopwatchState::Ready) Pop();
    if (state == StopwatchState::Done) Reset();
}

void FlameTrap::Reset() {
    // Setting the flag first also keeps Update from sustaining the idle loop again during the half
    // second before the object is gone.
    if (std::exchange(destroyQueued, true)) return;
    DestroyObject(0.5f);
    attack->collider->SetEnabled(false);
    idleAudio.Stop();
    anim->Play("End", 0);
    idlePartSys->Stop();
    activePartSys->Emit(10);
    activePartSys->Stop();
    Sounds::PlayAt("FlameLight", Position());
    EmitEffect("BurnMarkMedEmitter", {1, Position() - Vec2(0, 0.25f), ParticleEffectOverrides::StartLifeTimeTwo});
    EmitEffect("SmokeEmitter", {2, Position() + Vec2(0, 1.5f)});
}
