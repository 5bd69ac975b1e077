/*
 * Answers line, ray, circle and point queries from the collider index that the physics world hands
 * out at each call. A cast becomes one sweep, a ray being a circle of radius 0, and an overlap
 * becomes one circle. Search takes the slots that the index finds near that probe and tests the
 * figure of each. Nearest and All order the hits by Nearer, so the first of All is what Nearest
 * gives. LineIsClear goes its own way, as it needs no hit.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/geometry/probes.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/layer_matrix.h"
#include "engine/physics/world/physics_world.h"
#include "engine/scene/layer.h"

namespace {

using Probes::SweepOf;

// These two give `found` a hit for each collider, in no order.
template <class Found>
void Search(const Sweep& sweep, LayerMask layers, Found found) {
    ColliderIndex& index = PhysicsWorld::Get().CurrentIndex();
    for (int slot : index.Near(sweep, layers)) {
        const ColliderIndex::Entry& entry = index.At(slot);
        // Near gives candidates only; the figure's own test decides.
        if (const auto impact = entry.figure.Cast(sweep))
            found({entry.collider, impact->point, impact->normal, impact->distance});
    }
}

template <class Found>
void Search(const Convex& circle, LayerMask layers, Found found) {
    ColliderIndex& index = PhysicsWorld::Get().CurrentIndex();
    for (int slot : index.Near(circle.Bounds(), layers)) {
        const ColliderIndex::Entry& entry = index.At(slot);
        if (entry.figure.Overlaps(circle)) {
            const Vec2 center = index.CenterAt(slot);
            // The distance runs between centres, not to the edge, and the normal stays zero. A
            // wall that covers the circle with its centre 5 away so loses to a crate whose centre
            // is 1 away.
            found({entry.collider, center, {}, Distance(center, circle.Center())});
        }
    }
}

// The older collider wins a tie.
bool Nearer(const CastHit& a, const CastHit& b) {
    // Several colliders that hold the start of a cast all hit at distance 0. Without the
    // tie-break, the winner would hang on the order in which the index lists them.
    return a.distance != b.distance ? a.distance < b.distance : a.collider.InstanceId() < b.collider.InstanceId();
}

// The probe's type, Sweep or Convex, picks the Search.
template <class Probe>
std::optional<CastHit> Nearest(const Probe& probe, LayerMask layers) {
    std::optional<CastHit> nearest;
    Search(probe, layers, [&](const CastHit& hit) {
        if (!nearest || Nearer(hit, *nearest)) nearest = hit;
    });
    return nearest;
}

template <class Probe>
std::vector<CastHit> All(const Probe& probe, LayerMask layers) {
    std::vector<CastHit> hits;
    Search(probe, layers, [&](const CastHit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

}  // namespace

std::optional<CastHit> Physics::LineCast(Vec2 from, Vec2 to, LayerMask layers) {
    // The direction is left at its full length, as the distance goes beside it: from (0, 0) to (3,
    // 4) passes (3, 4) and 5.
    return RayCast(from, to - from, Distance(from, to), layers);
}

std::optional<CastHit> Physics::RayCast(Vec2 origin, Vec2 direction, float distance, LayerMask layers) {
    return CircleCast(origin, 0.0f, direction, distance, layers);
}

std::optional<CastHit> Physics::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                           LayerMask layers) {
    return Nearest(SweepOf(origin, radius, direction, distance), layers);
}

bool Physics::LineIsClear(Vec2 from, Vec2 to, LayerMask layers) {
    const Sweep sweep = Probes::LineSweep(from, to);
    ColliderIndex& index = PhysicsWorld::Get().CurrentIndex();
    const std::vector<int>& near = index.Near(sweep, layers);
    // Any collider that meets the line settles the answer, so no impact is worked out and the
    // order of the slots does not matter.
    return std::none_of(near.begin(), near.end(), [&](int slot) { return index.At(slot).figure.Meets(sweep); });
}

std::vector<CastHit> Physics::LineCastAll(Vec2 from, Vec2 to, LayerMask layers) {
    return RayCastAll(from, to - from, Distance(from, to), layers);
}

std::vector<CastHit> Physics::RayCastAll(Vec2 origin, Vec2 direction, float distance, LayerMask layers) {
    return CircleCastAll(origin, 0.0f, direction, distance, layers);
}

std::vector<CastHit> Physics::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                            LayerMask layers) {
    return All(SweepOf(origin, radius, direction, distance), layers);
}

Ref<Collider> Physics::OverlapPoint(Vec2 point, LayerMask layers) { return OverlapCircle(point, 0.0f, layers); }

Ref<Collider> Physics::OverlapCircle(Vec2 center, float radius, LayerMask layers) {
    // A negative radius counts as 0, which asks about the centre point alone.
    const std::optional<CastHit> hit = Nearest(Convex::Circle(center, std::max(radius, 0.0f)), layers);
    return hit ? hit->collider : nullptr;
}

std::vector<Ref<Collider>> Physics::OverlapCircleAll(Vec2 center, float radius, LayerMask layers) {
    std::vector<Ref<Collider>> colliders;
    for (const CastHit& hit : All(Convex::Circle(center, std::max(radius, 0.0f)), layers))
        colliders.push_back(hit.collider);
    return colliders;
}

void Physics::OverlapCircleUnordered(Vec2 center, float radius, LayerMask layers, std::vector<CastHit>& hits) {
    // Clearing keeps the list's capacity, so a caller that passes the same list again seldom has
    // it allocate.
    hits.clear();
    Search(Convex::Circle(center, std::max(radius, 0.0f)), layers, [&](const CastHit& hit) { hits.push_back(hit); });
}

// Asked through CurrentIndex as the queries are, so the number and their answers speak of the same
// state.
uint64_t Physics::Changes(LayerMask layers) { return PhysicsWorld::Get().CurrentIndex().Changes(layers); }

bool Physics::LayersMeet(Layer a, Layer b) { return LayerMatrix::Meeting(a).Has(b); }
