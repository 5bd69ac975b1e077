#pragma once

#include <optional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sorting_layers.h"

class Fields;
class ParticleSystem;
class Renderer;

// The settings that one play of a particle effect changes: {.startColor = red, .startSize = 2}. The fields are in the
// order in which they apply. Rotations are in degrees, clockwise for a particle's.
struct ParticleSystemOverride {
    void Bind(Fields& f);

    std::optional<Vec2> position;
    std::optional<Vec3> localEulerAngles;
    std::optional<float> startRotation;
    std::optional<Vec3> startRotation3D;  // Particles are flat, so only z counts.
    std::optional<Color> startColor;
    std::optional<float> startSize;
    std::optional<float> startSpeed;
    std::optional<Vec3> localScale;
    std::optional<float> emissionRate;
    std::optional<bool> loop;
    std::optional<float> radius;
    std::optional<Vec3> boxThickness;  // The shape's scale.
    std::optional<float> angle;
    std::optional<std::string_view> sortingLayer;  // A literal, as the record may be kept.
    std::optional<int> sortingOrder;
    std::optional<SimulationSpace> simulationSpace;
    // For a system with a range of lifetimes this is the new longest, and the shortest shrinks by the ratio of the two.
    std::optional<float> startLifetime;
};

// All that an override can change, as it once was. A pooled effect loads its snapshot before each play, so that no
// override carries over to the next.
struct ParticleSystemSnapshot {
    Vec2 position;
    Vec2 localPosition;  // Kept for effects that follow something; LoadSnapshot leaves it alone.
    Quat localRotation;
    Vec3 localScale = Vec3::One;
    FloatRange startRotation;
    Gradient startColor;
    FloatRange startLifetime;
    FloatRange startSize;
    FloatRange startSpeed;
    EmitterShape shape;
    float emissionRate = 0;
    bool loop = false;
    SortingLayerId sortingLayer;  // Kept as found, as a pooled effect loads it before each play.
    int sortingOrder = 0;
    SimulationSpace simulationSpace = SimulationSpace::World;
};

ParticleSystemSnapshot GetSnapshot(const ParticleSystem& pSys);
void LoadSnapshot(ParticleSystem& pSys, const ParticleSystemSnapshot& snapshot);
void ApplyOverrides(ParticleSystem& pSys, const ParticleSystemOverride& overrides);
// Sets whichever of the two is given.
void SetSortingLayer(Renderer& renderer, const std::optional<std::string_view>& sortingLayer,
                     std::optional<int> sortingOrder = {});
