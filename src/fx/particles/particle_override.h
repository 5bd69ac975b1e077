/*
 * Names the single-setting overrides that callers can hand to Emit or Play, so that common values
 * need not be written out each time. A field left out keeps what the template has. An effect takes
 * one override per use, so two settings together need a copy of one constant with the second field
 * filled in.
 */
#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

// Ready-made overrides of one setting each. They are plain values: to vary one, copy it.
struct ParticleEffectOverrides {
    using Preset = ParticleSystemOverride;

    // Local particles move along with their emitter, while world ones stay where they were born.
    static constexpr Preset LocalSpaceOverride{.simulationSpace = SimulationSpace::Local},
        WorldSpaceOverride{.simulationSpace = SimulationSpace::World};

    // Each alpha is a share of 255, rounded: 0.25 * 255 = 63.75 gives 64. The override fills the
    // whole colour, so a leaf or wood effect that gets one leaves out its own tint.
    static constexpr Preset StartColorBlackAlpha0p25{.startColor = Color::FromBytes(0, 0, 0, 64)},
        StartColorAlpha0p1{.startColor = Color::FromBytes(255, 255, 255, 26)},
        StartColorAlpha0p15{.startColor = Color::FromBytes(255, 255, 255, 38)},
        StartColorAlpha0p25{.startColor = Color::FromBytes(255, 255, 255, 64)},
        StartColorAlpha0p33{.startColor = Color::FromBytes(255, 255, 255, 84)},
        StartColorAlpha0p5{.startColor = Color::FromBytes(255, 255, 255, 128)},
        StartColorAlpha0p66{.startColor = Color::FromBytes(255, 255, 255, 168)},
        StartColorAlpha0p75{.startColor = Color::FromBytes(255, 255, 255, 191)};

    // The effects that ask for 0p4 are tuned to its 0.33.
    static constexpr Preset StartLifeTime0p1{.startLifetime = 0.1f}, StartLifeTime0p12{.startLifetime = 0.12f},
        StartLifeTime0p15{.startLifetime = 0.15f}, StartLifeTime0p2{.startLifetime = 0.2f},
        StartLifeTime0p25{.startLifetime = 0.25f}, StartLifeTime0p33{.startLifetime = 0.33f},
        StartLifeTime0p4{.startLifetime = 0.33f}, StartLifeTime0p5{.startLifetime = 0.5f},
        StartLifeTime0p75{.startLifetime = 0.75f}, StartLifeTimeOne{.startLifetime = 1},
        StartLifeTimeTwo{.startLifetime = 2};

    // Zero is a value that is set, not one left out, so it replaces the template's thickness.
    static constexpr Preset BoxThicknessZero{.boxThickness = Vec3::Zero};
    static constexpr Preset StartRotation180{.startRotation = 180};
    // Mirrors left and right; y and z keep a scale of 1.
    static constexpr Preset FlipX{.localScale = Vec3(-1, 1, 1)};

    static constexpr Preset LayerTargetLineAir{.sortingLayer = "TargetLineAir"}, LayerShadow{.sortingLayer = "Shadow"},
        LayerTrail{.sortingLayer = "Trail"}, LayerEffect{.sortingLayer = "Effect"},
        LayerOverlayDoodad{.sortingLayer = "OverlayDoodad"};

    static constexpr Preset StartSpeed0p75{.startSpeed = 0.75f}, StartSpeed1{.startSpeed = 1},
        StartSpeed1p5{.startSpeed = 1.5f}, StartSpeed5{.startSpeed = 5}, StartSpeed10{.startSpeed = 10};

    // RadiusZero is 0.001 and not 0, so a comparison with zero does not find it.
    static constexpr Preset RadiusZero{.radius = 0.001f}, Radius0p1{.radius = 0.1f}, Radius0p25{.radius = 0.25f},
        Radius0p5{.radius = 0.5f}, Radius0p75{.radius = 0.75f}, RadiusOne{.radius = 1}, Radius1p5{.radius = 1.5f},
        RadiusTwo{.radius = 2}, Radius2p5{.radius = 2.5f};

    static constexpr Preset StartSize1{.startSize = 1}, StartSize1p5{.startSize = 1.5f}, StartSize2{.startSize = 2},
        StartSize2p5{.startSize = 2.5f}, StartSize3{.startSize = 3}, StartSize6{.startSize = 6},
        StartSize8{.startSize = 8}, StartSize10{.startSize = 10};
};
