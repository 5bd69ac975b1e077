#pragma once

#include <optional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"

class Collider;

// Where a cast first touches a collider. One that starts inside it hits at distance 0.
struct CastHit {
    Ref<Collider> collider;
    // On the collider's edge, also for a circle cast.
    Vec2 point;
    Vec2 normal;
    // How far the line, or the circle's centre, had come.
    float distance = 0.0f;
};

// Asks what lies where. Queries see solids and triggers on the given layers as they are at this moment, each collider
// once. The `All` forms list the nearest first. A direction need not be of unit length.
//
//     if (const auto hit = Physics::LineCast(eye, target, {"Wall", "Obstacle"})) target = hit->point;
class Physics {
public:
    static std::optional<CastHit> LineCast(Vec2 from, Vec2 to, LayerMask layers);
    static std::optional<CastHit> RayCast(Vec2 origin, Vec2 direction, float distance, LayerMask layers);
    static std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                             LayerMask layers);
    // True where LineCast would find nothing, and cheaper: it stops at the first collider on the line.
    static bool LineIsClear(Vec2 from, Vec2 to, LayerMask layers);
    static std::vector<CastHit> LineCastAll(Vec2 from, Vec2 to, LayerMask layers);
    static std::vector<CastHit> RayCastAll(Vec2 origin, Vec2 direction, float distance, LayerMask layers);
    static std::vector<CastHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                              LayerMask layers);

    // Of several, the collider whose centre is nearest.
    static Ref<Collider> OverlapPoint(Vec2 point, LayerMask layers);
    static Ref<Collider> OverlapCircle(Vec2 center, float radius, LayerMask layers);
    static std::vector<Ref<Collider>> OverlapCircleAll(Vec2 center, float radius, LayerMask layers);
    // What OverlapCircleAll finds, in no order, into `hits`, which it empties first: for a caller that asks in every
    // frame and keeps its list, and that orders what it finds by a measure of its own.
    static void OverlapCircleUnordered(Vec2 center, float radius, LayerMask layers, std::vector<CastHit>& hits);

    // A number that stays the same while no collider on any of these layers is switched on or off, moves or changes its
    // shape, and is never given again: whatever was found on those layers holds for as long as it does.
    static uint64_t Changes(LayerMask layers);

    // Whether colliders on these layers make contact, by Data/Layers.
    static bool LayersMeet(Layer a, Layer b);
};
