/*
 * Steers a flame out along one half of a loop, back along the other, then home to `parentTrans`.
 * FixedUpdate does the steering: FlyArc until the fly timer is up, SteerHome after that, with
 * TurnAbout swapping the halves when the arc stopwatch runs out. Update leaves out the base
 * Update, so the end of the fly time starts the return and doesn't stop the flame.
 */
#include "attacks/projectiles/fire/flame_returner.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "game/sound/sounds.h"

const ::Template* FlameReturner::Template() { return ::Template::Find("Projectiles/FlameReturner"); }

REGISTER_COMPONENT(FlameReturner);

void FlameReturner::Start() {
    Projectile::Start();
    InitArcVars();
    attackBox->attackCollisionEventHandlers.Add(this, &FlameReturner::OnTargetHit);
    Sounds::PlayAudioWithDistance("FireArcStart", Position());
    if (!isEmpowered) return;
    const auto circle = attackBox->Get<CircleCollider>();
    circle->SetRadius(circle->Radius() * 1.25f);
    anim->Play("Large", 0);
}

void FlameReturner::InitArcVars() {
    // Each half of the loop is given 0.6 of the fly time. With 1 second to fly, the turn comes at
    // 0.6 and SteerHome takes over at 1, before the second half is over.
    arcStopwatch.SetDelay(0.6f * flyTime, false, true);
    finalMoveSpeed = moveSpeed;
    initMoveSpeed = 1.5f * moveSpeed;
    initMoveVector = moveVector;
}

void FlameReturner::Update() {
    if (IsSpent() || CheckMaxLifeTime()) return;
    attackBox->knockbackOverwriteVector = moveVector;
    Object().SetAngle(Geometry::GetRotationAngle(moveVector));
    if (!TimerService::Check(flyStopwatchID)) return;
    boomerangReturning = true;
    if (!parentTrans || Distance(Position(), parentTrans->Position()) < returningSnapDistance) ResetProjectile();
}

void FlameReturner::FixedUpdate() {
    Projectile::FixedUpdate();
    boomerangReturning ? SteerHome() : FlyArc();
}

void FlameReturner::FlyArc() {
    const float progress = arcStopwatch.TimePercentage();
    // At a `moveSpeed` of 10 it starts at 15, slows to 10 at the turn, and gathers speed again on
    // the second half.
    moveSpeed = Math::Lerp(initMoveSpeed, finalMoveSpeed, arcSign ? 1 - progress : progress);
    if (!ignoreArc) {
        const Vec2 leftBound = Geometry::GetPerpendicular(initMoveVector, positiveArc);
        moveVector =
            (moveVector + initMoveVector * moveBias + Lerp(leftBound, -leftBound, progress) * arcBias).Normalized();
    }
    if (progress >= 1 && !arcSign) TurnAbout();
}

void FlameReturner::TurnAbout() {
    arcSign = goThroughWalls = true;
    ignoreArc = false;
    arcStopwatch.SetIsRunning(true);
    // Turning the axis round also flips the perpendicular in FlyArc. The side pull thus starts its
    // second half where the first left off, and the curve keeps its sense.
    initMoveVector = -initMoveVector;
    if (attackBox->atkInfo) attackBox->ChangeAttackInfoLevel(attackBox->atkInfo->skillLevel + 1);
}

void FlameReturner::SteerHome() {
    constexpr float sharpTurn = 4;  // Degrees in a step.
    if (!parentTrans) return;
    const Vec2 prevVector = moveVector;
    moveVector = (moveVector + (parentTrans->Position() - Position()).Normalized() * returnBias).Normalized();
    // The straighter the course, the faster: with 15 and 10 as the two speeds, a step that turns 2
    // degrees gives a share of 0.5 and a speed of 12.5.
    moveSpeed = Math::Lerp(initMoveSpeed, finalMoveSpeed, AngleBetween(prevVector, moveVector) / sharpTurn);
}

void FlameReturner::HandleWallCollision(Collider& other) {
    Projectile::HandleWallCollision(other);
    // Only the first wall counts. A bias of 0.25 becomes 2.5, and the pull home then outweighs the
    // present heading, whose length is 1.
    if (std::exchange(quickArc, false)) returnBias *= 10;
}

void FlameReturner::OnTargetHit(Collider&) { FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f, 5, 5); }

void FlameReturner::ResetProjectile() {
    if (trail) trail->Emit(5);
    Sounds::PlayAudioWithDistance("FireBlastODEnd", Position());
    Projectile::ResetProjectile();
}
