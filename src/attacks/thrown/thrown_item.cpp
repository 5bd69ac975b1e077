/*
 * Carries an object from its start to a target over a timed flight, while its sprite is raised and
 * lowered separately to draw the arc. InitThrow fixes the path, arc and spin and starts the timer.
 * FixedUpdate then applies the last computed position and has Advance work out the next, until
 * Land closes the flight and calls OnLanding. Body and sprite are both placed from the timer's
 * percentage, so the timer governs the whole flight. Calling InitThrow again resets the flight
 * flags for another throw.
 */
#include "attacks/thrown/thrown_item.h"

#include "core/collisions.h"
#include "core/motion/fall.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/random_vector.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(ThrownItem);

void ThrownItem::Bind(Fields& f) {
    f("initiateOnStart", initiateOnStart)("randomOffset", randomOffset)("useLineCastPosition", useLineCastPosition);
    f("ignoreLineLerpPosition", ignoreLineLerpPosition)("useCalculatedValues", useCalculatedValues);
    f("moveSpeed", moveSpeed)("baseFlightTime", baseFlightTime)("throwHeight", throwHeight);
    f("scaledHeightModifier", scaledHeightModifier)("isFallingThreshold", isFallingThreshold);
    f("useParabolic", useParabolic)("spriteStartPosition", spriteStartPosition)("landedHeight", landedHeight);
    f("rotateSprite", rotateSprite)("reverseRotation", reverseRotation)("rotationCount", rotationCount);
    f("updateFloorContact", updateFloorContact)("enableFloorContactOnLanding", enableFloorContactOnLanding);
    f("destroyAfterLanding", destroyAfterLanding)("destroyTime", destroyTime);
}

void ThrownItem::Awake() {
    rigidbody2D = Get<Body>();
    anim = Get<Animator>();
    fall = GetInChildren<Fall>();
    spriteRenderer = GetInChildren<SpriteRenderer>();
    if (spriteRenderer) spriteTrans = spriteRenderer->Object();
    floorContact = Find("FloorContact");
    layerMask = ChaosCollisions::layerAllWallAndObst;
    targetPosition = Position();
    // Kept as a member so that Land removes the very modifier that InitThrow added.
    ignoreFallMod = {Name() + "thrownItem", true, 3};
}

void ThrownItem::Start() {
    if (initiateOnStart) InitThrow();
}

void ThrownItem::ThrowToTargetVector(Vec2 givenPosition) {
    targetPosition = givenPosition;
    InitThrow();
}

void ThrownItem::InitThrow() {
    lineLerpPosition = startPosition = Position();
    SetSpriteVars(spriteTrans);
    heightOffsetPosition = spriteStartPosition;
    if (updateFloorContact && floorContact) floorContact->SetActive(false);
    if (fall) fall->ignoreFall.AddMod(ignoreFallMod);

    // The target is settled here, first by the line cast and then by the random offset, since
    // PlanArc and PlanSpin both read it.
    if (useLineCastPosition) targetPosition = GetLineCastTargetPosition(startPosition, targetPosition);
    if (randomOffset > 0)
        targetPosition =
            Randomize(targetPosition, 1, randomOffset, 1, offsetDraws ? *offsetDraws : Random::Of(Purpose::Combat));
    PlanArc();
    if (rotateSprite && spriteTrans) PlanSpin();

    flightStopwatchID = TimerService::Begin(calcFlightTime);
    throwComplete = throwCompletedLastFrame = isFalling = frameDelayActive = false;
    throwInitiated = true;
}

void ThrownItem::PlanArc() {
    constexpr float leastHeight = 0.05f;
    calcFlightTime = baseFlightTime;
    calcThrowHeight = throwHeight;
    if (!useCalculatedValues) return;
    // A 6-unit throw at moveSpeed 4 gives 1.5: a base time of 1 s becomes 1.5 s, and with
    // throwHeight 2 and scaledHeightModifier 0.5 the peak is 3. At no distance the time is 0 and
    // the peak is leastHeight.
    const float calcMultiplier = Distance(startPosition, targetPosition) / moveSpeed;
    calcFlightTime *= calcMultiplier;
    calcThrowHeight = std::max(scaledHeightModifier * calcMultiplier * 2 * throwHeight, leastHeight);
}

// It rolls forward, whichever way it is thrown.
void ThrownItem::PlanSpin() {
    endRotation = startRotation = spriteTrans->LocalRotation().EulerAngles();
    // Two turns add 720 degrees when going left and otherwise take 720 away.
    endRotation.z += rotationCount * (targetPosition.x < startPosition.x ? 360.0f : -360.0f);
    if (reverseRotation) endRotation.z = -endRotation.z;
}

void ThrownItem::SetSpriteVars(const SceneObject* givenTrans) {
    if (!givenTrans) return Log::Warning("Sprite not set for thrown item! : {}", Name());
    // Zero and unreadHeight stand for not yet set; other values, from the fields or a derived
    // class, are kept.
    if (spriteStartPosition == Vec2::Zero) spriteStartPosition = givenTrans->LocalPosition();
    if (landedHeight == unreadHeight) landedHeight = givenTrans->LocalPosition().y;
}

void ThrownItem::ForceNewHeights(float givenStart, float givenEnd) {
    heightOffsetPosition = spriteStartPosition = {0, givenStart};
    landedHeight = givenEnd;
    if (spriteTrans) spriteTrans->SetLocalPosition(spriteStartPosition);
}

Vec2 ThrownItem::GetLineCastTargetPosition(Vec2 startPos, Vec2 endPos) const {
    return SpaceQueries::GetLinecastVector(startPos, endPos, layerMask);
}

void ThrownItem::EndThrow(std::optional<Vec2> givenLocation) {
    if (givenLocation) targetPosition = *givenLocation;
    // Landing is left to FixedUpdate, which takes its closing steps once the percentage reads 1.
    TimerService::Stop(flightStopwatchID);
}

void ThrownItem::FixedUpdate() {
    if (!throwInitiated || throwComplete) return;
    if (!ignoreLineLerpPosition) rigidbody2D->MoveTo(lineLerpPosition);
    if (spriteTrans) spriteTrans->SetLocalPosition(heightOffsetPosition);

    // Landing is spread over three steps: Advance computes the end point, the next step sends the
    // body there, and the one after calls Land. Without the wait, OnLanding could read Position()
    // before the body had arrived.
    if (std::exchange(throwCompletedLastFrame, false)) {
        frameDelayActive = true;
    } else if (std::exchange(frameDelayActive, false)) {
        Land();
    } else {
        Advance();
    }
}

void ThrownItem::Advance() {
    percentComplete = PercentComplete();
    throwCompletedLastFrame = percentComplete >= 1;
    isFalling = isFalling || percentComplete >= isFallingThreshold;
    if (!ignoreLineLerpPosition) lineLerpPosition = Lerp(startPosition, targetPosition, percentComplete);
    heightOffsetPosition.y = heightLerpValue = HeightAt(percentComplete);
    HandleRotateSprite();
}

float ThrownItem::HeightAt(float progress) const {
    // The peak lies at isFallingThreshold, and each side has its own length. With threshold 0.5,
    // peak 3, start 1, landing 0 and useParabolic, progress 0.25 gives 2.5 and 0.75 gives 2.25.
    // The floor of 0.01 prevents a division by zero at threshold 1; at threshold 0 isFalling is
    // already true.
    const float half = isFalling ? std::max(1 - isFallingThreshold, 0.01f) : isFallingThreshold;
    const float fromPeak = Math::Clamp01(std::abs(progress - isFallingThreshold) / half);
    const float lowest = isFalling ? landedHeight : spriteStartPosition.y;
    return Math::Lerp(calcThrowHeight, lowest, useParabolic ? fromPeak * fromPeak : fromPeak);
}

void ThrownItem::HandleRotateSprite() {
    // Euler angles keep whole turns: as quaternions, 0 and 720 degrees are the same pose and
    // nothing would spin.
    if (rotateSprite && spriteTrans)
        spriteTrans->SetLocalRotation(Quat::Euler(Lerp(startRotation, endRotation, percentComplete)));
}

void ThrownItem::Land() {
    // Set ahead of OnLanding, so that an override can clear it for another throw.
    throwComplete = true;
    if (fall) fall->ignoreFall.RemoveMod(ignoreFallMod);
    if (spriteTrans) {
        spriteStartPosition.y = landedHeight;
        spriteTrans->SetLocalPosition(spriteStartPosition);
    }
    OnLanding();
}

void ThrownItem::OnLanding() {
    onLandingEventHandlers();
    if (updateFloorContact && enableFloorContactOnLanding && floorContact) floorContact->SetActive(true);
    if (destroyAfterLanding) DestroyObject(destroyTime);
}

void ThrownItem::PauseThrow() const { TimerService::Pause(flightStopwatchID); }
void ThrownItem::ResumeThrow() const { TimerService::Resume(flightStopwatchID); }
float ThrownItem::PercentComplete() const { return TimerService::GetTimePercentage(flightStopwatchID); }
