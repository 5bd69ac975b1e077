/*
 * Waits out a short delay, then strikes a set number of times by opening the hit box for a moment
 * on each tick. FixedUpdate takes it through the delay, the ticks and the end, after which
 * atkCompleted idles it. Both classes run the same code; the test variant changes just its
 * template and its twirl.
 */
#include "areaeffects/air/slicing_field.h"

#include "attacks/attack_tools.h"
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

const ::Template* SlicingBarrageField::Template() { return ::Template::Find("AreaEffects/SlicingBarrageField"); }
const ::Template* SlicingBarrageField_Test::Template() {
    return ::Template::Find("Skills_External/Test/SlicingBarrageField_Test");
}

REGISTER_COMPONENT(SlicingBarrageField);
REGISTER_COMPONENT(SlicingBarrageField_Test);

void SlicingBarrageField::Bind(Fields& f) {
    f("attack", attack)("frontPartSys", frontPartSys)("frontPartSys2", frontPartSys2)("backPartSys", backPartSys);
    f("attackCount", attackCount)("attackDelay", attackDelay)("attackInterval", attackInterval);
}

void SlicingBarrageField::Start() {
    atkStopwatchID = TimerService::Begin(attackDelay);
    EmitEffect(TwirlEffect(), {1, Position()});
}

void SlicingBarrageField::FixedUpdate() {
    if (atkCompleted) return;
    if (!atkStarted) {
        if (!TimerService::Check(atkStopwatchID)) return;
        atkStarted = true;
        // The same id now names the ticks instead of the delay, and atkStarted tells which of the
        // two it holds. With the defaults the last of 5 strikes comes 4 x 0.125 = 0.5 seconds
        // after the first.
        atkStopwatchID = BeginTicks(attackCount, attackInterval);
        for (ParticleSystem* blades : {frontPartSys.Get(), frontPartSys2.Get(), backPartSys.Get()}) {
            if (blades) blades->Play();
        }
    }
    switch (TimerService::CheckInterval(atkStopwatchID)) {
        case StopwatchState::Ready: Strike(); break;
        // Shutting the box between ticks lets the next Strike open it afresh; left open, it would
        // be one long overlap.
        case StopwatchState::Running: attack->collider->SetEnabled(false); break;
        case StopwatchState::Done: End(); break;
    }
}

void SlicingBarrageField::Strike() const {
    attack->collider->SetEnabled(true);
    EmitDustCircle(20, 0.25f, Position());
    Sounds::PlayAt("MetalSlash", Position());
}

void SlicingBarrageField::End() {
    atkCompleted = true;
    attack->collider->SetEnabled(false);
    // Reaches the particle systems in all the children, not just the three bound ones.
    for (const auto& particles : GetAllInChildren<ParticleSystem>()) particles->Stop();
    if (const auto anim = Get<Animator>()) anim->Play("Hidden");
    DestroyObject(0.5f);
    EmitEffect(TwirlEffect(), {1, Position()});
}
