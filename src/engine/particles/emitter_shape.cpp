#include "engine/particles/emitter_shape.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"

namespace {

float ShareOfArc(const EmitterShape& shape, Rng& rng, float time, float placeInBurst) {
    switch (shape.arcMode) {
        case EmitterShape::ArcMode::Loop: return Math::Repeat(time * shape.arcSpeed, 1.0f);
        case EmitterShape::ArcMode::Even: return placeInBurst;
        case EmitterShape::ArcMode::Random: break;
    }
    return rng.Value();
}

// A distance from the middle, in radii, that covers the filled band evenly.
float DrawDepth(float thickness, Rng& rng) {
    const float inner = 1.0f - Math::Clamp01(thickness);
    return std::sqrt(rng.Range(inner * inner, 1.0f));
}

Vec3 DrawOnSphere(Rng& rng) {
    const float z = rng.Range(-1.0f, 1.0f);
    return {rng.Direction() * std::sqrt(1.0f - z * z), z};
}

// Turns +z onto the unit vector `target` by the shortest way.
Vec3 Aimed(Vec3 vector, Vec3 target) {
    const Vec3 axis = Cross(Vec3::Forward, target);
    if (axis == Vec3::Zero) return {vector.XY(), vector.z * Math::Sign(target.z)};
    return Quat::AngleAxis(std::acos(Math::Clamp(target.z, -1.0f, 1.0f)) * Math::RadToDeg, axis.Normalized()) * vector;
}

}  // namespace

EmitterShape::Birth EmitterShape::Draw(Rng& rng, float time, float placeInBurst) const {
    const Vec3 forward = aim == Vec3::Zero ? Vec3::Forward : aim.Normalized();
    if (kind == Kind::Box) {
        // A box's place and way are its own, but the numbers of an arc and a depth are drawn all the same, so that
        // every draw after them is as it was.
        if (arcMode == ArcMode::Random) static_cast<void>(rng.Value());
        static_cast<void>(rng.Value());
        const Vec3 place{rng.Value() - 0.5f, rng.Value() - 0.5f, rng.Value() - 0.5f};
        return {place * scale + offset, forward};
    }
    const float share = ShareOfArc(*this, rng, time, placeInBurst);
    const float depth = DrawDepth(thickness, rng);
    if (kind == Kind::Sphere) {
        // Its way is drawn anew, whatever the arc's: only the arc's number is drawn, and not turned into a way.
        const Vec3 direction = DrawOnSphere(rng);
        return {direction * (depth * radius) * scale + offset, direction};
    }
    const Vec2 outward = Vec2::FromAngle(arc * share);
    Birth birth{outward * (depth * radius), outward};
    switch (kind) {
        case Kind::Circle:
            // A squashed circle lies on the floor, and its particles spread along the floor too.
            if (scale.x != 0.0f) birth.direction.y *= std::min(std::abs(scale.y / scale.x), 1.0f);
            break;
        case Kind::Sphere: break;
        case Kind::Cone: {
            const Vec2 lean = Vec2::FromAngle(angle * depth);
            birth = {Aimed(birth.position, forward), Aimed({outward * lean.y, lean.x}, forward)};
            break;
        }
        case Kind::Box: break;
    }
    birth.position = birth.position * scale + offset;
    return birth;
}
