/*
 * Goes through three stages, driven by Update: a warning until the delay has passed, one call to
 * Erupt, then Burn in later updates until the duration is over. `delayComplete` chooses between
 * waiting and burning. Burn works the collider so that the fire hits repeatedly, and calls Reset
 * at the end; a creator may call Reset earlier. After that `destroyQueued` stops the updates while
 * the flames and the column die down.
 */
#include "areaeffects/fire/fire_pillar.h"

#include "attacks/attack_tools.h"
#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FirePillar::Template() { return ::Template::Find("AreaEffects/FirePillar"); }

REGISTER_COMPONENT(FirePillar);

FirePillar::FirePillar() : castingCircleColor(CastingCircle::enemyColor) {}

void FirePillar::Bind(Fields& f) {
    f("attack", attack)("warningEmitter", warningEmitter);
    f("fireEmitter", fireEmitter)("fireBaseEmitter", fireBaseEmitter);
    f("attackRadius", attackRadius)("delay", delay)("duration", duration)("atkInterval", atkInterval);
    f("useCastingCircle", useCastingCircle)("column", column);
}

void FirePillar::Start() {
    // A pillar put out before its first frame must not begin its warning or draw a circle.
    if (destroyQueued) return;
    atkStopwatch.SetDelay(atkInterval);
    attack->Get<CircleCollider>()->SetRadius(attackRadius);
    SizeFlames();
    warningEmitter->Play();
    delayStopwatchID = TimerService::Begin(delay);
    if (useCastingCircle)
        castingCircle = CastingCirclePool::Spawn(
            "Draw", Position(),
            {.parentObj = Object(), .unitSizeX = attackRadius, .color = castingCircleColor, .drawTime = delay});
}

void FirePillar::SizeFlames() {
    // The column, the emitters and their rates follow the hit radius, so that the fire looks as
    // wide as it strikes. At 1.5 the column keeps scale 1, the flames start within 1.25, and the
    // rates are 450 and 150; at 2 these are about 1.33, 1.75, 600 and 200.
    column->Object().SetLocalScale(Vec2::One * (attackRadius / 1.5f));
    warningEmitter->shape.radius = fireEmitter->shape.radius = fireBaseEmitter->shape.radius = attackRadius - 0.25f;
    fireEmitter->rate = std::trunc(attackRadius * 300);
    fireBaseEmitter->rate = std::trunc(attackRadius * 100);
}

void FirePillar::Update() {
    if (destroyQueued) return;
    if (delayComplete) {
        Burn();
    } else if (TimerService::Check(delayStopwatchID)) {
        Erupt();
    }
}

void FirePillar::Erupt() {
    delayComplete = true;
    // The hit box is on before it is narrowed to its targets, here as in Burn, because the helper
    // works on an armed one.
    attack->collider->SetEnabled(true);
    KeepArmedAreaHitBoxToItsTargets(*attack, Object());
    durationStopwatchID = TimerService::Begin(duration);
    warningEmitter->Stop();
    fireEmitter->Play();
    fireBaseEmitter->Play();
    column->Object().SetActive(true);

    // The scorch mark outlasts the fire by 2.
    EmitEffect("BurnMarkLargeEmitter", {1, Position(), {.startLifetime = duration + 2}});
    EmitEffect("FlameCircleBurstEmitter", {30, Position(), {.radius = 1.25f}});
    EmitDustCircle(30, 1.5f, Position());
    Sounds::PlayAudioWithDistance("FireBlast", Position());
    ShakeCamera(1);
}

void FirePillar::Burn() {
    // When the interval has run out, the collider goes off for this one update and the stopwatch
    // starts anew. The next update finds it running and switches the collider back on, which makes
    // a fresh hit possible.
    const bool rearming = !atkStopwatch.IsRunning();
    if (rearming) atkStopwatch.SetIsRunning(true);
    attack->collider->SetEnabled(!rearming);
    // It stands among the shots of a crowd, and strikes only what its record names.
    KeepArmedAreaHitBoxToItsTargets(*attack, Object());
    audioSource.Sustain(Position());
    // Set before Reset is called, so a pillar put out early keeps this false and one that burnt
    // down has it true.
    durationComplete = TimerService::Check(durationStopwatchID);
    if (durationComplete) Reset();
}

void FirePillar::Reset() {
    if (std::exchange(destroyQueued, true)) return;
    attack->collider->SetEnabled(false);
    for (ParticleSystem* flames : {warningEmitter, fireEmitter, fireBaseEmitter}) flames->Stop();
    column->Play("Out");
    // There is no circle when `useCastingCircle` is off.
    if (castingCircle) castingCircle->Reset(true);
    audioSource.Stop();
    DestroyObject(1);
}
