/*
 * Steers a boomerang by bending its heading towards a target spot in each physics step, while its
 * speed moves from baseMoveSpeed to the speed it was given. Once it is returning, the spot follows
 * parentTrans; if that is gone, the last spot stays in use. The spin sound is kept up until the
 * projectile is spent.
 */
#include "attacks/projectiles/fire/fire_boomerang.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"

const ::Template* FireBoomerang::Template() { return ::Template::Find("Projectiles/FireBoomerang"); }

REGISTER_COMPONENT(FireBoomerang);

void FireBoomerang::Start() {
    Projectile::Start();
    returningSnapDistance = 1;
    // Kept here because FixedUpdate overwrites moveSpeed from its first step on.
    originalMoveSpeed = moveSpeed;
    speedStopwatchID = TimerService::Begin(moveSpeedLerpTime);
}

void FireBoomerang::Update() {
    Projectile::Update();
    if (!IsSpent()) spinAudio.Sustain(Object());
}

void FireBoomerang::FixedUpdate() {
    moveSpeed = Math::Lerp(baseMoveSpeed, originalMoveSpeed, TimerService::GetTimePercentage(speedStopwatchID));
    Projectile::FixedUpdate();
    if (boomerangReturning && parentTrans) targetLocation = parentTrans->Position();
    const Vec2 targetVector = (targetLocation - Position()).Normalized();
    // With a bias of 5 and a step of 0.02 seconds the pull has length 0.1, which turns a unit
    // heading by less than 6 degrees.
    moveVector = (moveVector + targetVector * homingBias * Time::StepLength()).Normalized();
}

void FireBoomerang::OnBoomerangReturn() {
    Projectile::OnBoomerangReturn();
    InitTimers();
}

void FireBoomerang::ResetProjectile() {
    Projectile::ResetProjectile();
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f);
    spinAudio.Stop();
}
