/*
 * Saves, restores and overrides the settings of a particle system and of the object that carries
 * it. A snapshot is taken while the system is unchanged, and each later play loads it and then
 * applies its overrides. That order matters: an override writes only the settings it is given, so
 * without the load the others would keep what the last play left.
 */
#include "core/util/particle_settings.h"

#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace {

// The setting may be of another type than the value: one float put into a FloatRange replaces both
// of its ends.
template <class Setting, class Value>
void SetIfGiven(Setting& setting, const std::optional<Value>& value) {
    if (value) setting = *value;
}

// The ratio is the smaller of the old and new longest over the larger, so it shrinks the minimum
// even when the maximum grows. From 2 to 4, a longest of 2 gives 1 to 2, and a longest of 8 gives
// 1 to 8.
FloatRange WithLongest(FloatRange range, float longest) {
    if (range.IsConstant()) return longest;
    const auto [shorter, longer] = std::minmax(range.max, longest);
    return {range.min * (shorter / longer), longest};
}

}  // namespace

// Position, Euler angles, 3D rotation, emission rate, loop, sorting and simulation space are not
// bound here.
void ParticleSystemOverride::Bind(Fields& f) {
    f("startRotation", startRotation)("startColor", startColor)("startSize", startSize)("startSpeed", startSpeed);
    f("localScale", localScale)("radius", radius)("boxThickness", boxThickness)("angle", angle);
    f("startLifetime", startLifetime);
}

// Call it before any override is applied, or that override becomes part of what every load
// restores.
ParticleSystemSnapshot GetSnapshot(const ParticleSystem& pSys) {
    const SceneObject& object = pSys.Object();
    return {.position = object.Position(),
            .localPosition = object.LocalPosition(),
            .localRotation = object.LocalRotation(),
            .localScale = object.LocalScale3(),
            .startRotation = pSys.rotation,
            .startColor = pSys.color,
            .startLifetime = pSys.lifetime,
            .startSize = pSys.size,
            .startSpeed = pSys.speed,
            .shape = pSys.shape,
            .emissionRate = pSys.rate,
            .loop = pSys.loop,
            .sortingLayer = pSys.SortingLayerKey(),
            .sortingOrder = pSys.SortingOrder(),
            .simulationSpace = pSys.space};
}

void LoadSnapshot(ParticleSystem& pSys, const ParticleSystemSnapshot& snapshot) {
    SceneObject& object = pSys.Object();
    object.SetPosition(snapshot.position);
    object.SetLocalRotation(snapshot.localRotation);
    object.SetLocalScale(snapshot.localScale);
    pSys.rotation = snapshot.startRotation;
    pSys.color = snapshot.startColor;
    pSys.lifetime = snapshot.startLifetime;
    pSys.size = snapshot.startSize;
    pSys.speed = snapshot.startSpeed;
    // The whole shape goes back, which undoes radius, boxThickness and angle together.
    pSys.shape = snapshot.shape;
    pSys.rate = snapshot.emissionRate;
    pSys.loop = snapshot.loop;
    pSys.space = snapshot.simulationSpace;
    pSys.SetSortingLayer(snapshot.sortingLayer);
    pSys.SetSortingOrder(snapshot.sortingOrder);
}

void ApplyOverrides(ParticleSystem& pSys, const ParticleSystemOverride& overrides) {
    SceneObject& object = pSys.Object();
    if (overrides.position) object.SetPosition(*overrides.position);
    if (overrides.localEulerAngles) object.SetLocalRotation(Quat::Euler(*overrides.localEulerAngles));
    if (overrides.localScale) object.SetLocalScale(*overrides.localScale);
    SetIfGiven(pSys.rotation, overrides.startRotation);
    // Comes after startRotation, so it wins when both are given.
    if (overrides.startRotation3D) pSys.rotation = overrides.startRotation3D->z;
    SetIfGiven(pSys.color, overrides.startColor);
    SetIfGiven(pSys.size, overrides.startSize);
    SetIfGiven(pSys.speed, overrides.startSpeed);
    SetIfGiven(pSys.rate, overrides.emissionRate);
    SetIfGiven(pSys.loop, overrides.loop);
    SetIfGiven(pSys.shape.radius, overrides.radius);
    SetIfGiven(pSys.shape.scale, overrides.boxThickness);
    SetIfGiven(pSys.shape.angle, overrides.angle);
    SetIfGiven(pSys.space, overrides.simulationSpace);
    SetSortingLayer(pSys, overrides.sortingLayer, overrides.sortingOrder);
    // Scales the lifetime the system has now, so repeated calls with different values add up
    // unless a snapshot is loaded between them: 2 to 4 becomes 1 to 8 with 8, then 0.5 to 4 with
    // 4.
    if (overrides.startLifetime) pSys.lifetime = WithLongest(pSys.lifetime, *overrides.startLifetime);
}

void SetSortingLayer(Renderer& renderer, const std::optional<std::string_view>& sortingLayer,
                     std::optional<int> sortingOrder) {
    if (sortingLayer) renderer.SetSortingLayer(*sortingLayer);
    if (sortingOrder) renderer.SetSortingOrder(*sortingOrder);
}
