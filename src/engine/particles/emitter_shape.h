#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/vector.h"

class Rng;

// Where particles are born and which way they set off, in the emitter's own space.
struct EmitterShape {
    NESTED_ENUM(Kind,
                Circle,  // A flat disc; outward from its middle.
                Sphere,  // Outward from its middle.
                Cone,    // A disc across `aim`; along `aim`, fanning out by up to `angle`.
                Box);    // One unit a side, so `scale` is its size; along `aim`.
    // How births are spread around a circle or cone.
    NESTED_ENUM(ArcMode, Random,
                Loop,   // The place of birth travels round, `arcSpeed` times a second.
                Even);  // The particles of one burst are evenly spaced.

    struct Birth {
        Vec3 position;
        Vec3 direction;
    };

    // `time` is the emitter's; `placeInBurst` runs from 0 up to 1 over particles born together.
    Birth Draw(Rng& rng, float time, float placeInBurst) const;

    Kind kind = Kind::Circle;
    float radius = 0.1f;
    float thickness = 1.0f;  // The share of the radius that is filled, from the rim inward: 0 is a ring.
    float angle = 25.0f;
    float arc = 360.0f;  // Counter-clockwise from +x.
    ArcMode arcMode = ArcMode::Random;
    float arcSpeed = 1.0f;
    Vec3 scale = Vec3::One;
    Vec3 offset;
    Vec3 aim;  // Zero stands for +z.
};
