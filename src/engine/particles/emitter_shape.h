#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/fast_turn.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"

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

    // `time` is the emitter's; `placeInBurst` runs from 0 up to 1 over particles born together. Here rather than out
    // of line, as every birth draws one, and its caller keeps its numbers in registers across it.
    [[gnu::always_inline]] Birth Draw(Rng& rng, float time, float placeInBurst) const;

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

// Turns +z onto the unit vector `target` by the shortest way.
Vec3 AimedAlong(Vec3 vector, Vec3 target);

inline EmitterShape::Birth EmitterShape::Draw(Rng& rng, float time, float placeInBurst) const {
    // Which way a box or cone points; a circle and a sphere point every way.
    const auto forward = [this] { return aim == Vec3::Zero ? Vec3::Forward : aim.Normalized(); };
    if (kind == Kind::Box) {
        // A box's place and way are its own, but the numbers of an arc and a depth are drawn all the same, so that
        // every draw after them is as it was.
        if (arcMode == ArcMode::Random) static_cast<void>(rng.Value());
        static_cast<void>(rng.Value());
        const Vec3 place{rng.Value() - 0.5f, rng.Value() - 0.5f, rng.Value() - 0.5f};
        return {place * scale + offset, forward()};
    }
    const float share = arcMode == ArcMode::Loop   ? Math::Repeat(time * arcSpeed, 1.0f)
                        : arcMode == ArcMode::Even ? placeInBurst
                                                   : rng.Value();
    // A distance from the middle, in radii, that covers the filled band evenly.
    const float inner = 1.0f - Math::Clamp01(thickness);
    const float depth = std::sqrt(Math::LerpUnclamped(inner * inner, 1.0f, rng.Value()));
    if (kind == Kind::Sphere) {
        // Its way is drawn anew, whatever the arc's: only the arc's number is drawn, and not turned into a way.
        const float z = Math::LerpUnclamped(-1.0f, 1.0f, rng.Value());
        const Vec2 way = FastTurn(Math::LerpUnclamped(0.0f, 360.0f, rng.Value()));
        const Vec3 direction{way * std::sqrt(1.0f - z * z), z};
        return {direction * (depth * radius) * scale + offset, direction};
    }
    const Vec2 outward = FastTurn(arc * share);
    Birth birth{outward * (depth * radius), outward};
    if (kind == Kind::Cone) {
        const Vec2 lean = FastTurn(angle * depth);
        const Vec3 along = forward();
        birth = {AimedAlong(birth.position, along), AimedAlong({outward * lean.y, lean.x}, along)};
    } else if (scale.x != 0.0f) {
        // A squashed circle lies on the floor, and its particles spread along the floor too.
        birth.direction.y *= std::min(std::abs(scale.y / scale.x), 1.0f);
    }
    birth.position = birth.position * scale + offset;
    return birth;
}
