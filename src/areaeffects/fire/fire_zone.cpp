/*
 * A circle of fire that widens while it strikes, then closes with an optional burst. FixedUpdate
 * drives it all: PulseRearm turns the ticks into hits, Expand matches the collider and the visuals
 * to the growing radius, and Done leads to End. End sets `durationCompleted`, so it runs once and
 * nothing moves in the second before removal.
 */
#include "areaeffects/fire/fire_zone.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FireZone::Template() { return ::Template::Find("AreaEffects/FireZone"); }

REGISTER_COMPONENT(FireZone);

void FireZone::Bind(Fields& f) {
    f("attack", attack)("attackCol", attackCol)("firePartSys", firePartSys)("whirl", whirl);
    f("minRadius", minRadius)("maxRadius", maxRadius)("attackCount", attackCount)("attackInterval", attackInterval);
}

void FireZone::Start() {
    Sounds::PlayAudioWithDistance("FlameSlam", Position());
    // One tick more than it has hits: the last only waits for the burst.
    attackStopwatchID = TimerService::Begin(0, true, attackInterval, attackCount + 1);
    expandStopwatch.SetIsRunning(true);
}

void FireZone::FixedUpdate() {
    if (durationCompleted) return;
    if (PulseRearm(attackStopwatchID, *attackCol) == StopwatchState::Done) return End();
    // Comes after PulseRearm so that it has the last word on the collider: during the extra tick
    // nothing may be hit.
    if (TimerService::GetRemainingIntervals(attackStopwatchID) == 0) attackCol->SetEnabled(false);
    if (!expandCompleted) Expand();
}

void FireZone::Expand() {
    const float progress = expandStopwatch.TimePercentage();
    const float radius = Math::Lerp(minRadius, maxRadius, progress);
    attackCol->SetRadius(radius);
    // Scale 1 of the whirl stands for a radius of 3, where the flames circle at 2.5, half a unit
    // inside the hit box.
    whirl->SetLocalScale(Vec2::One * (radius / 3));
    firePartSys->shape.radius = radius - 0.5f;
    firePartSys->shape.arcSpeed = Math::Lerp(0.5f, 2, progress);
    // The full radius has been applied by the time this is set, so growth can stop here.
    expandCompleted = progress >= 1;
}

void FireZone::End() {
    constexpr int puffCount = 12;
    durationCompleted = true;
    whirl->SetActive(false);
    // The emitter is drawn in to the centre before Burst emits from it, so those flames fly out
    // from the middle instead of the rim.
    firePartSys->shape.radius = 0.25f;
    firePartSys->shape.arcMode = EmitterShape::ArcMode::Random;
    firePartSys->speed = 3;
    firePartSys->Stop();
    // Burst reads the skill from the record, so without one it is left out.
    if (createBurst && attack->atkInfo) Burst();
    // Twelve spots around the circle, at nine tenths of the full radius, get 3 puffs each.
    for (int i = 0; i < puffCount; ++i)
        EmitEffect("SmokeEmitter",
                   {3, Position() + Geometry::GetCirclePositionVector(puffCount, i) * (maxRadius * 0.9f)});
    DestroyObject(1);
}

void FireZone::Burst() const {
    firePartSys->Emit(50);
    FlameBurst::CreateBurst(Position(), attack->atkInfo->skillCategory, attack->atkInfo->skillID, 2, maxRadius + 0.25f);
    EmitEffect("BurnMarkLargeEmitter", {1, Position(), ParticleEffectOverrides::StartLifeTimeTwo});
    ShakeCamera(0.3f);
}

// Cuts the fire short without a burst and freezes its size. It removes nothing itself; the smoke
// and the removal remain with End.
void FireZone::Reset() {
    TimerService::Stop(attackStopwatchID);
    createBurst = false;
    expandCompleted = true;
}
