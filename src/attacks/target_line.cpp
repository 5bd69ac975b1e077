/*
 * Measures each frame how far a line can run from its origin along aimVector, then draws it that
 * long and moves a dot down it. LateUpdate fixes the order: the aim and origin come first, the
 * measurement uses them, and the line and dot use the measured range. While the line is hidden
 * nothing is measured, so range and transPos keep their last values. IsVisible only sets a flag,
 * which takes effect at the next LateUpdate.
 */
#include "attacks/target_line.h"

#include "core/collisions.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "input/player_input.h"
#include "player/player.h"

const ::Template* TargetLine::Template() { return ::Template::Find("UI/TargetLine"); }

REGISTER_COMPONENT(TargetLine);

namespace {

constexpr int behindEverything = -20000;
constexpr float leastWidth = 0.0625f;

}  // namespace

void TargetLine::Bind(Fields& f) {
    f("maxRange", maxRange)("minRange", minRange)("rangeSafety", rangeSafety)("linecastOffset", linecastOffset);
    f("skipSideCheck", skipSideCheck)("initialThicknessOverride", initialThicknessOverride);
    f("thickness", thickness)("setThickness", setThickness)("startPositionOffset", startPositionOffset);
    f("showDotSprite", showDotSprite)("targetIndicatorSpeed", targetIndicatorSpeed);
    f("transPosOverride", transPosOverride)("targetNames", targetNames);
}

void TargetLine::Awake() {
    // Overwrites a mask set earlier, so an owner must set its own after Awake.
    collisionLayerMask = ChaosCollisions::layerUpperWall;
    parentEntity = Find<Entity>("..");
    playerScript = parentEntity.As<Player>();
    sprite = Find<SpriteRenderer>("Sprite");
    line = Find<LineRenderer>("BGSprite");
    line->SetSortingLayer(sprite->SortingLayer());
    line->SetSortingOrder(behindEverything);
}

// The width of the side casts is fixed here. A later change of thickness alters the drawn line but
// not the measurement.
void TargetLine::Start() { initialThickness = initialThicknessOverride != 0 ? initialThicknessOverride : thickness; }

void TargetLine::IsVisible(bool status) {
    // Only a change from hidden to shown sends the dot back to the start, so an owner may call
    // this every frame.
    if (status && !lineVisible) timeElapsed = 0;
    lineVisible = status;
}

void TargetLine::SetCollisionLayerMask(std::string_view sortingLayerName, bool stopOnDestructible, bool stopOnEnemy,
                                       const std::vector<std::string>* targets) {
    if (!sortingLayerName.empty()) line->SetSortingLayer(sortingLayerName);
    // Starts from a fresh mask, so layers added by an earlier call are dropped.
    collisionLayerMask = ChaosCollisions::layerUpperWallAndObst;
    if (stopOnDestructible) collisionLayerMask |= Layer("Destructible");
    if (stopOnEnemy && targets) {
        collisionLayerMask |= Layer("Enemy");
        // These names apply to walls as well as enemies: a collider whose name isn't listed no
        // longer stops the line.
        targetNames = *targets;
    }
}

void TargetLine::LateUpdate() {
    if (lineVisible) {
        FollowAim();
        range = Measure();
        LayLine();
        MoveDot();
    }
    sprite->SetEnabled(lineVisible && showDotSprite);
    line->SetEnabled(lineVisible);
}

void TargetLine::FollowAim() {
    if (playerScript && playerScript->inputDevice) aimVector = playerScript->inputDevice->GetAimVector();
    // With no aim given, the line points where its holder faces.
    if (aimVector == Vec2::Zero && parentEntity) aimVector = DirectionVector(parentEntity->facingDirection);
    transPos = transPosOverride ? transPosOverride->Position() : Position();
}

// To the nearest thing that its middle or either edge meets.
float TargetLine::Measure() {
    float reach = maxRange;
    const auto cast = [&](Vec2 from) {
        // Each cast reaches only as far as the one before it found free, so the last result is the
        // shortest. If the middle is stopped at 8 of 20, the edges are tested over 8.
        reach = GetUnobstructedRange(from, from + aimVector * reach, reach, collisionLayerMask);
    };
    cast(transPos);
    if (!skipSideCheck) {
        // Slightly more than half the width: a thickness of 0.25 puts the edge casts 0.1275 to
        // either side.
        const Vec2 toEdge = aimVector.Perpendicular() * (initialThickness * 0.51f);
        cast(transPos + toEdge);
        cast(transPos - toEdge);
    }
    return std::max(reach, minRange);
}

float TargetLine::GetUnobstructedRange(Vec2 start, Vec2 end, float givenMaxRange, LayerMask mask) {
    // The distance counts from this shifted start. With an offset of 0.5, a wall 3 away measures
    // 3.5 before rangeSafety is added.
    start += (start - end).Normalized() * linecastOffset;
    const std::optional<float> stop = DistanceToStop(start, end, mask);
    if (stop) collisionOccurred = true;
    return Math::Clamp(stop.value_or(givenMaxRange) + rangeSafety, minRange, givenMaxRange);
}

std::optional<float> TargetLine::DistanceToStop(Vec2 start, Vec2 end, LayerMask mask) const {
    // The nearest hit nearly always settles it, and costs no list.
    const std::optional<CastHit> nearest = Physics::LineCast(start, end, mask);
    if (!nearest) return {};
    if (IsStoppedBy(*nearest->collider)) return nearest->distance;
    // The nearest hit didn't count, so the first one in the list that does is taken. This relies
    // on the list running from near to far.
    for (const CastHit& hit : Physics::LineCastAll(start, end, mask)) {
        if (IsStoppedBy(*hit.collider)) return hit.distance;
    }
    return {};
}

bool TargetLine::IsStoppedBy(const Collider& collider) const {
    return (targetNames.empty() || Contains(targetNames, collider.Name())) && !IsPassThrough(collider);
}

bool TargetLine::IsPassThrough(const Collider& collider) {
    const Ref<Health> health = collider.GetInParents<Health>();
    // A collider with no Health above it, such as a plain wall, is never passed through.
    return health && health->passThroughAttack;
}

void TargetLine::LayLine() {
    line->SetPoint(0, startPositionOffset);
    // The points lie straight up, and the turn of the whole object below brings them onto the aim.
    line->SetPoint(1, {0, range});
    if (setThickness) line->SetWidth(std::max(thickness, leastWidth));
    // A holder that faces left is mirrored, and this with it.
    const bool mirrored = parentEntity && parentEntity->facingDirection == FacingDirection::Left;
    // For a holder facing left and aiming at (-1, 0), the angle is that of (1, 0), which the
    // mirroring turns back to the left.
    Object().SetLocalAngle(Geometry::GetRotationAngle({mirrored ? -aimVector.x : aimVector.x, aimVector.y}));
}

void TargetLine::MoveDot() {
    const bool travels = showDotSprite && range > 0;
    // Wraps at the end of the line: with a range of 8, a dot that would be at 9 is at 1. A range
    // of 0 has nothing to wrap in and is kept out.
    timeElapsed = travels ? Math::Repeat(timeElapsed + Time::Delta() * targetIndicatorSpeed, range) : 0;
    if (travels) sprite->SetPosition(transPos + aimVector * timeElapsed);
}
