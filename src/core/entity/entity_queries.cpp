#include <algorithm>
#include <array>
#include <cmath>

#include "core/collisions.h"
#include "core/combat/combat_hooks.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/game_numbers.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/util/collections.h"
#include "core/util/object_tools.h"
#include "core/world_hooks.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

class NodeMap;

namespace {

constexpr float searchLimit = 9999;
constexpr float standingRadius = 0.25f;

// The list that is searched besides the given one: in versus mode, summoned allies are targets too.
const ObjectList* ExtraTargets(const ObjectList& targetList) {
    const bool versus = CombatHooks::isVersus && CombatHooks::isVersus();
    const ObjectList* allies = versus && WorldHooks::allies ? WorldHooks::allies() : nullptr;
    return allies != &targetList ? allies : nullptr;
}

// Visits each living object that the filter does not rule out by who it is, until a visit says that it has found
// what it looked for; says whether one did.
template <class Visitor>
bool VisitCandidates(const ObjectList& targetList, const TargetFilter& filter, const Visitor& visit) {
    for (const ObjectList* list : {&targetList, ExtraTargets(targetList)}) {
        if (!list) continue;
        for (const Ref<SceneObject>& object : *list) {
            if (!object || object == filter.excludeTarget) continue;
            if (filter.excludeList && Contains(*filter.excludeList, object)) continue;
            if ((!filter.playerTagOnly || object->Tag() == "Player") && visit(*object)) return true;
        }
    }
    return false;
}

// The entity on an object or its parent. The search for the nearest target asks it of the target found, in every frame
// of every enemy, and that is most often one of the few players: the answer is kept for the objects asked last, while
// neither their components nor their parent's have changed, nor their parent.
Ref<Entity> EntityOf(const SceneObject& object) {
    struct Seen {
        int id = 0;
        uint64_t stamp = 0;
        int parent = 0;
        uint64_t parentStamp = 0;
        Ref<Entity> entity;
    };
    static constinit std::array<Seen, 4> seen{};
    static constinit size_t next = 0;

    const SceneObject* parent = object.Parent();
    const Seen now{object.InstanceId(), object.ComponentsStamp(), parent ? parent->InstanceId() : 0,
                   parent ? parent->ComponentsStamp() : 0};
    for (const Seen& kept : seen) {
        if (kept.id == now.id && kept.stamp == now.stamp && kept.parent == now.parent &&
            kept.parentStamp == now.parentStamp)
            return kept.entity;
    }
    Seen& kept = seen[next++ % seen.size()];
    kept = now;
    kept.entity = GetOnSelfOrParent<Entity>(object);
    return kept.entity;
}

std::vector<Vec2> PlanPath(NodeMap& map, Vec2 start, Vec2 end, LayerMask layerMask) {
    return WorldHooks::planPath ? WorldHooks::planPath(map, start, end, layerMask) : std::vector<Vec2>{};
}

}  // namespace

bool Entity::HasLineOfSight(Vec2 position, Vec2 targetPosition, float maxRange, LayerMask layerMask,
                            bool adjustToRange) {
    if (Distance(position, targetPosition) > maxRange) {
        if (!adjustToRange) return false;
        targetPosition = MoveTowards(position, targetPosition, maxRange);
    }
    return SpaceQueries::CheckLine(position, targetPosition, layerMask);
}

bool Entity::TargetInRange(Vec2 position, Vec2 targetPosition, float range, bool requireLOS, LayerMask LOSLayerMask) {
    return Distance(position, targetPosition) <= range &&
           (!requireLOS || SpaceQueries::CheckLine(position, targetPosition, LOSLayerMask));
}

ObjectList Entity::GetAllTargetsInRange(const ObjectList& targetList, Vec2 originatorPosition, float range,
                                        const TargetFilter& filter) {
    ObjectList found;
    VisitCandidates(targetList, filter, [&](SceneObject& object) {
        if (TargetInRange(originatorPosition, object.Position(), range, filter.requireLOS, filter.LOSLayerMask))
            found.emplace_back(object);
        return false;
    });
    return found;
}

bool Entity::AnyTargetInRange(const ObjectList& targetList, Vec2 originatorPosition, float range,
                              const TargetFilter& filter) {
    // The stores' stands and the town's folk ask this plain question in every frame: whom the filter would rule out
    // need not be asked of each target. Most targets are far off along one axis, and a distance is never shorter than
    // its longer side, rounding included, so those are passed by without the root. Below `reach` the squares could
    // fall short of the smallest normal float and that would no longer hold.
    if (!filter.playerTagOnly && !filter.excludeList && !filter.excludeTarget && !filter.requireLOS) {
        constexpr float smallestSafeReach = 1e-18f;
        const float reach = std::max(range, smallestSafeReach);
        for (const ObjectList* list : {&targetList, ExtraTargets(targetList)}) {
            if (!list) continue;
            for (const Ref<SceneObject>& target : *list) {
                const SceneObject* object = target.Get();
                if (!object) continue;
                const Vec2 offset = originatorPosition - object->Position();
                if (std::abs(offset.x) > reach || std::abs(offset.y) > reach) continue;
                if (offset.Length() <= range) return true;
            }
        }
        return false;
    }
    return VisitCandidates(targetList, filter, [&](SceneObject& object) {
        return TargetInRange(originatorPosition, object.Position(), range, filter.requireLOS, filter.LOSLayerMask);
    });
}

TargetInfo Entity::GetClosestTarget(const ObjectList& targetList, Vec2 originatorPosition, float range,
                                    const TargetFilter& filter) {
    SceneObject* best = nullptr;
    float bestDistance = searchLimit;
    VisitCandidates(targetList, filter, [&](SceneObject& object) {
        const float distance = Distance(originatorPosition, object.Position());
        if (distance >= bestDistance) return false;
        if (!TargetInRange(originatorPosition, object.Position(), range, filter.requireLOS, filter.LOSLayerMask))
            return false;
        best = &object;
        bestDistance = distance;
        return false;
    });
    return GetTargetInfoFromObject(best, bestDistance);
}

TargetInfo Entity::GetTargetInfoFromObject(SceneObject* givenObj, float givenDist) {
    if (!givenObj) return {};
    const Ref<Entity> entity = EntityOf(*givenObj);
    SceneObject* hurtBox = entity && entity->hurtBoxTransform ? entity->hurtBoxTransform.Get() : givenObj;
    return {givenDist, givenObj->Position(), hurtBox->Position(), entity, hurtBox, givenObj};
}

Ref<Entity> Entity::GetEntityFromObject(const SceneObject* givenObj) {
    return givenObj ? GetOnSelfOrParent<Entity>(*givenObj) : nullptr;
}

bool Entity::IsPathObstructed(Vec2 origin, Vec2 dir, float dist, std::optional<LayerMask> layerMask) {
    return Physics::RayCast(origin, dir, dist, layerMask.value_or(ChaosCollisions::layerAll)).has_value();
}

std::vector<Vec2> Entity::GetAvailableNearbyLocations(Vec2 origin, bool excludeOrigin) {
    std::vector<Vec2> spots;
    if (!excludeOrigin) spots.push_back(origin);
    for (const Vec2 offset : GameNumbers::Vector2DirectionalArray) spots.push_back(origin + offset);
    std::erase_if(
        spots, [](Vec2 spot) { return !SpaceQueries::CheckCircle(spot, standingRadius, ChaosCollisions::layerAll); });
    return spots;
}

Vec2 Entity::GetAvailableNearbyLocation(Vec2 origin, Rng* draws, bool excludeOrigin) {
    const std::vector<Vec2> spots = GetAvailableNearbyLocations(origin, excludeOrigin);
    if (spots.empty()) return {};
    return draws ? draws->Pick(spots) : spots.front();
}

Entity::PathProgress Entity::FindAndTraversePath(NodeMap& map, Vec2 start, Vec2 end, float boundRadius,
                                                 std::string_view animationName, bool appendFacingDirection,
                                                 int validAxisCount, bool startNew) {
    if (!movement) return PathProgress::NoPath;
    if (startNew || pathIndex >= std::ssize(foundPath)) {
        foundPath = PlanPath(map, start, end, lineOfSightLayerMask);
        pathIndex = 0;
        if (foundPath.empty()) return PathProgress::NoPath;
    }
    const Vec2 waypoint = foundPath[static_cast<size_t>(pathIndex)];
    if (!animationName.empty()) PlayAnimOnFaceDirChange(animationName, waypoint, validAxisCount, appendFacingDirection);
    if (!movement->MoveToTarget(waypoint, boundRadius) || ++pathIndex < std::ssize(foundPath))
        return PathProgress::OnTheWay;
    foundPath.clear();
    return PathProgress::Arrived;
}
