/*
 * Rotates a vector about the axis perpendicular to both +z and the target.
 */
#include "engine/particles/emitter_shape.h"

#include <cmath>

#include "engine/base/math.h"
#include "engine/base/vector.h"

Vec3 AimedAlong(Vec3 vector, Vec3 target) {
    const Vec3 axis = Cross(Vec3::Forward, target);
    // Along z there is no axis to normalize; for -z only z flips.
    if (axis == Vec3::Zero) return {vector.XY(), vector.z * Math::Sign(target.z)};
    return Quat::AngleAxis(std::acos(Math::Clamp(target.z, -1.0f, 1.0f)) * Math::RadToDeg, axis.Normalized()) * vector;
}
