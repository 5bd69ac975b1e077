/*
 * Runs four wind attacks, each ended by its own timer. AirChannel moves its attack box and weakens
 * its push in FixedUpdate, while WindSlam and StunBurst hold still and switch off their collider
 * once their stopwatch runs out. Those three outlive their strike by a short delay before they are
 * destroyed; WindWall goes as soon as its lifeTime is up.
 */
#include "areaeffects/air/wind_strikes.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* AirChannel::Template() { return ::Template::Find("AreaEffects/AirChannel"); }
const ::Template* WindSlam::Template() { return ::Template::Find("AreaEffects/WindSlam"); }
const ::Template* StunBurst::Template() { return ::Template::Find("AreaEffects/StunBurst"); }
const ::Template* WindWall::Template() { return ::Template::Find("AreaEffects/WindWall"); }

// -- AirChannel

REGISTER_COMPONENT(AirChannel);

void AirChannel::Awake() {
    attack = Find<Attack>("Attack");
    attack->knockbackMultiplierOverride = firstPush;
}

void AirChannel::Start() {
    const Vec2 start = Position();
    const Vec2 end =
        SpaceQueries::GetLinecastVector(start, start + targetVector * range, ChaosCollisions::layerUpperWallAndObst);
    // A wall 2.2 units away gives 2.2 / 5.5 = 0.4, which FixedUpdate compares with the timer's
    // progress.
    rangePercentage = Distance(start, end) / range;
    atkStopwatchID = TimerService::Begin(atkDuration);
    Sounds::PlayAudioWithDistance("WindBlastSharp", start);
    if (!useShockwaveEffect) return;
    EmitTrail("WindTrail", start, start + targetVector * 5, {.startLifetime = 0.3f});
}

void AirChannel::Update() {
    if (atkComplete || !useShockwaveEffect || !TimerService::Check(shockwaveTimer)) return;
    EmitEffect("AirWaveShockwave", {1, attack->Position(), {}, Geometry::GetRotationVector(targetVector)});
    shockwaveTimer = TimerService::Begin(shockwaveInterval);
}

void AirChannel::FixedUpdate() {
    if (atkComplete) return;
    const float progress = TimerService::GetTimePercentage(atkStopwatchID);
    // The push falls evenly with time: 45 at the start, 30 at half time, 15 at the end.
    attack->knockbackMultiplierOverride = Math::Lerp(firstPush, lastPush, progress);
    // Squaring progress makes the box start slowly and speed up: at half time it is 5.5 * 0.25 =
    // 1.375 units out. Past rangePercentage it stays where it is while the timer runs on.
    if (progress <= rangePercentage) attack->Object().SetLocalPosition(Vec2(0, range * progress * progress));
    if (progress < 1) return;
    atkComplete = true;
    attack->collider->SetEnabled(false);
    DestroyObject(1);
}

// -- WindSlam

REGISTER_COMPONENT(WindSlam);

void WindSlam::Bind(Fields& f) { f("attack", attack); }

void WindSlam::Start() {
    atkStopwatch.SetIsRunning(true);
    PlayAtPitch("WindArrowEnd", Position(), 0.7f, 0.75f);
}

void WindSlam::Update() {
    // The exchange is reached only once the stopwatch has stopped. It gives false the first time
    // and true from then on, so the shutdown below runs once.
    if (atkStopwatch.IsRunning() || std::exchange(destroyQueued, true)) return;
    attack->collider->SetEnabled(false);
    DestroyObject(0.5f);
}

// -- StunBurst

REGISTER_COMPONENT(StunBurst);

void StunBurst::Bind(Fields& f) { f("attack", attack); }

void StunBurst::Start() {
    atkStopwatch.SetIsRunning(true);
    attack->collider->SetEnabled(true);
    Sounds::PlayAt("GroundSlam", Position());
    Sounds::PlayAt("WindBlastSharp", Position());
}

void StunBurst::Update() {
    if (atkStopwatch.IsRunning() || std::exchange(destroyQueued, true)) return;
    attack->collider->SetEnabled(false);
    DestroyObject(1);
}

// -- WindWall

REGISTER_COMPONENT(WindWall);

void WindWall::Bind(Fields& f) { f("negateProjectiles", negateProjectiles)("attack", attack)("lifeTime", lifeTime); }

void WindWall::Start() {
    // The delay is set here and not at construction because lifeTime is a bound field that can
    // change before Start.
    lifeTimeStopwatch.SetDelay(lifeTime);
    lifeTimeStopwatch.SetIsRunning(true);
}

void WindWall::Update() {
    // Relies on Start having set the stopwatch going; one not yet running would end the wall at
    // once.
    if (!lifeTimeStopwatch.IsRunning()) DestroyObject();
}
