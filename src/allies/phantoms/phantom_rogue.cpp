/*
 * Plays out a dash attack in which physics steps carry the dashes and frame updates time the
 * strikes. StartDash opens each dash and clears dashCompleted; FixedUpdate sets it again when the
 * dash ends, and only then does Update move on. A contact during the first dash reaches
 * OnTargetHit, which replaces that dash with one past the target and sets targetHit, the flag that
 * decides between two strikes and an early exit. Both steps can end the rogue, so DestroyRogue
 * acts only once.
 */
#include "allies/ally_draws.h"
#include "allies/phantoms/phantoms.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* PhantomRogue::Template() { return ::Template::Find("Effects/PhantomRogue"); }

REGISTER_COMPONENT(PhantomRogue);

namespace {
// How fast it shoots past its target, and how it hops back after its strikes.
constexpr float passSpeed = 27, hopSpeed = 10, hopDuration = 0.2f;
}  // namespace

Ref<PhantomRogue> PhantomRogue::Create(float x, float y, float vectorX, float vectorY, std::string_view category,
                                       std::string_view id) {
    const Vec2 vector(vectorX, vectorY);
    // The start lies up to 0.75 units along the dash, with the walls and obstacles layers taken
    // into account, so that it doesn't appear inside one.
    const Vec2 spot = SpaceQueries::GetSafeLinecastVector({x, y}, vector, 0.75f, ChaosCollisions::layerAllWallAndObst);
    const auto rogue = Spawning::MakeCopy<PhantomRogue>(Template(), nullptr, spot);
    if (!rogue) return nullptr;
    rogue->initDashVec = vector;
    rogue->skillCategory = category;
    // The dash contact hits at level 1 and the first close strike at level 2; Update raises the
    // box to 3 for the second.
    if (rogue->atkCircle) rogue->atkCircle->SetAttackInfo(category, id, 1);
    if (rogue->atkBox) rogue->atkBox->SetAttackInfo(category, id, 2);
    return rogue;
}

void PhantomRogue::Bind(Fields& f) {
    Entity::Bind(f);
    f("bodyTrans", bodyTrans)("atkCircle", atkCircle)("atkBox", atkBox);
}

void PhantomRogue::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomRogue::Start() {
    Entity::Start();
    StartDash(initDashVec, false);
    if (atkCircle) {
        // The handler is added before the collider is enabled, so that a target already in reach
        // isn't missed.
        atkCircle->entityCollisionEventHandlers.Add(this, &PhantomRogue::OnTargetHit);
        atkCircle->knockbackOverwriteVector = initDashVec;
        if (atkCircle->collider) atkCircle->collider->SetEnabled(true);
    }
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::outline);
    currentPos = BodyPosition();
    PhantomFX::Arrive(currentPos, 2, 0);
    Sounds::PlayAudioWithDistance("StandardDash", currentPos, nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(0.9f, 1.1f));
}

void PhantomRogue::StartDash(Vec2 vector, bool reverse) {
    // With reverse set it looks against its motion: a dash along (1, 0) faces left.
    FaceTarget(Position() + (reverse ? -vector : vector), 2);
    SetXScale();
    if (anim) anim->Play(reverse ? "BackDash" : "Dash", 0);
    if (movement) {
        movement->dashVector = vector;
        // Clearing this makes DashToTarget treat the new vector as a fresh dash, even when an
        // earlier one was cut short.
        movement->dashInitiated = false;
    }
    dashCompleted = false;
    // The wait counts from the start of the dash, not its end: after a dash of 0.1 seconds only
    // 0.05 remain before Update acts.
    delayStopwatchID = TimerService::Begin(0.15f);
}

void PhantomRogue::FixedUpdate() {
    Entity::FixedUpdate();
    // The order of the tests matters: DashToTarget advances the dash, so it is called only while
    // one is under way, and its true result is handled once per dash.
    if (dashCompleted || !movement || !movement->DashToTarget()) return;
    dashCompleted = true;
    // Of the dashes, only the closing hop can end with the exit queued, so its end is also the
    // rogue's.
    if (destroyQueued) {
        DestroyRogue();
        return;
    }
    if (anim) anim->Play("Crouch", 1);
    if (atkCircle) {
        if (atkCircle->collider) atkCircle->collider->SetEnabled(false);
        atkCircle->entityCollisionEventHandlers.Remove(this, &PhantomRogue::OnTargetHit);
    }
    if (!targetHit) {
        // Nothing was struck: it runs on a little.
        movement->moveVector = initDashVec;
        movement->MoveToMoveVector();
    }
}

void PhantomRogue::OnTargetHit(Entity* entity) {
    // Destructibles don't count as a target, and the dash goes on through them. The targetHit test
    // lets only the first real target redirect it.
    if (targetHit || !entity || entity->entityKind == EntityKind::Destructible) return;
    targetHit = true;
    targetEntity = entity;
    if (movement) movement->EndMovement();
    if (atkCircle) atkCircle->entityCollisionEventHandlers.Remove(this, &PhantomRogue::OnTargetHit);
    if (movement) movement->dashSpeedStat.SetBaseValue(passSpeed);
    // Past the target, facing back at it.
    const Vec2 way = initDashVec * 2 + draws().InsideUnitCircle();
    StartDash(way.Length() <= 1e-5f ? initDashVec : way.Normalized(), true);
}

void PhantomRogue::Update() {
    Entity::Update();
    if (destroyQueued) {
        if (!destroyStopwatch.IsRunning()) {
            DestroyRogue();
        } else if (!animPlayed && destroyStopwatch.TimePercentage() >= 0.6f) {
            animPlayed = true;
            if (anim) anim->Play("StealthNoColorChange", 0);
        }
        return;
    }
    if (!dashCompleted) return;
    SetXScale();
    if (!TimerService::Check(delayStopwatchID)) return;
    // After a hit, atkStarted and atkCompleted step through four states: neither set strikes, the
    // first alone prepares the second strike, the second alone strikes again, and both together
    // start the hop away.
    if (!atkStarted) {
        atkStarted = true;
        if (!targetHit) {
            if (anim) anim->Play("Crouch", 1);
            QueueDestroy();
            return;
        }
        if (atkBox && targetEntity && targetEntity->hurtBoxTransform) {
            const Vec2 toTarget = targetEntity->hurtBoxTransform->Position() - atkBox->Position();
            // If the target is gone or sits exactly on the box, the former atkVector stays in use.
            if (toTarget.Length() > 1e-5f) atkVector = toTarget.Normalized();
        }
        FaceTarget(Position() + atkVector, 2);
        SetXScale();
        if (anim) anim->Play("Attack", 0.4f);
        if (atkBox) {
            atkBox->knockbackOverwriteVector = atkVector;
            rotationDirection = Geometry::GetRotationVector(atkVector);
            // The sign depends on isFacingRight, so the facing has to be settled before the box is
            // turned.
            if (!isFacingRight) rotationDirection.z = -rotationDirection.z;
            atkBox->Object().SetLocalAngle(rotationDirection.z);
        }
        delayStopwatchID = TimerService::Begin(0.1f);
        Sounds::PlayAudioWithDistance("RogueAttack", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                      Random::Looks().Range(1.0f, 1.1f));
    } else if (!atkCompleted) {
        // The second strike comes at the next frame, harder.
        atkStarted = false;
        atkCompleted = true;
        if (atkBox) atkBox->ChangeAttackInfoLevel(3);
    } else {
        animPlayed = true;
        if (movement) {
            movement->dashSpeedStat.SetBaseValue(hopSpeed);
            movement->dashDurationStat.SetBaseValue(hopDuration);
        }
        StartDash(-atkVector, true);
        // The delay is shortened before QueueDestroy starts the stopwatch. At 0.15 seconds against
        // a base hop of 0.2, the stopwatch normally ends the rogue before the hop does.
        destroyStopwatch.SetDelay(0.15f);
        QueueDestroy();
    }
}

void PhantomRogue::QueueDestroy() {
    if (std::exchange(destroyQueued, true)) return;
    destroyStopwatch.SetIsRunning(true);
    if (atkCircle) atkCircle->entityCollisionEventHandlers.Remove(this, &PhantomRogue::OnTargetHit);
}

void PhantomRogue::DestroyRogue() {
    if (std::exchange(departed, true)) return;
    currentPos = BodyPosition();
    PhantomFX::Vanish(currentPos);
    DestroyObject();
}

void PhantomRogue::OnDestroy() {
    // Removed here too, because a rogue destroyed in mid-dash hasn't passed the other removals,
    // and the attack would keep a handler to a dead object.
    if (atkCircle) atkCircle->entityCollisionEventHandlers.Remove(this, &PhantomRogue::OnTargetHit);
    Entity::OnDestroy();
}
