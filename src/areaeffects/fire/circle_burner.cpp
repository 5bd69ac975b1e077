/*
 * Start begins a run of ticks, and FixedUpdate polls them while PulseRearm works the attack's
 * collider. A tick that reports Ready goes to Swell, which widens the hit box and quickens the
 * flames; the one that reports Done goes to End. End sets `atkCompleted`, which keeps the physics
 * step idle for the half second before the object is removed.
 */
#include "areaeffects/fire/circle_burner.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* CircleBurner::Template() { return ::Template::Find("AreaEffects/CircleBurner"); }

REGISTER_COMPONENT(CircleBurner);

void CircleBurner::Bind(Fields& f) {
    f("attack", attack)("flamePartSys", flamePartSys)("flameEndPartSys", flameEndPartSys);
}

void CircleBurner::Start() {
    // Raised before the ticks begin, since they take the count here and Swell finds the last hit
    // by the same field: 6 becomes 8.
    if (isEmpowered) atkHitCount += 2;
    atkStopwatchID = BeginTicks(atkHitCount, atkInterval);
    PlayAtPitch("FireBlastODStart", Position(), 1.1f);
    Sounds::PlayAudioWithDistance("VacuumExplosion", Position());
    EmitEffect("BurnMarkLargeEmitter", {1, Position()});
}

void CircleBurner::FixedUpdate() {
    if (atkCompleted) return;
    const StopwatchState state = PulseRearm(atkStopwatchID, *attack->collider);
    if (state == StopwatchState::Ready) Swell();
    if (state == StopwatchState::Done) End();
}

void CircleBurner::Swell() {
    // With 6 hits the radius goes from 2.625 at the first to 3.125 at the fifth, then jumps to
    // 3.75 at the sixth, while the flame speed goes from 12.5 to 14.5 and then 16.
    const bool isLast = ++hitCounter == atkHitCount;
    const float growth = static_cast<float>(hitCounter);
    attack->Get<CircleCollider>()->SetRadius(isLast ? 3.75f : 2.5f + 0.125f * growth);
    flamePartSys->speed = isLast ? 16 : 12 + 0.5f * growth;
    if (!isLast) return;
    attack->ChangeAttackInfoLevel(finalAttackLevel);
    flameEndPartSys->Emit(100);
    ShakeCamera(0.5f);
    FireExplosion::SpawnExplosion(Position(), 1.5f, 1.25f, 10, 30);
}

void CircleBurner::End() {
    atkCompleted = true;
    flamePartSys->Stop();
    for (const Vec2 side : {Vec2::Left, Vec2::Right})
        EmitEffect("SmokeEmitter", {20, Position() + side, SmokeEmitter::SmokeOverride});
    Sounds::PlayAudioWithDistance("FireballCast", Position());
    DestroyObject(0.5f);
}
