#include "engine/base/vector.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/math.h"

namespace {

constexpr float shortestDirection = 1e-5f;

float DotOf(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Blend(Quat a, float weightA, Quat b, float weightB) {
    const Quat sum{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                   a.w * weightA + b.w * weightB};
    const float length = std::sqrt(DotOf(sum, sum));
    return {sum.x / length, sum.y / length, sum.z / length, sum.w / length};
}

// Rounding noise just below zero must read as 0, not as 359.99999.
float WrappedDegrees(float radians) {
    const float degrees = radians * Math::RadToDeg;
    return degrees < -1e-3f ? degrees + 360.0f : degrees < 0.0f ? 0.0f : degrees;
}

}  // namespace

Vec2 Vec2::FromAngle(float degrees) {
    // The library writes the cosine and the sine onto the stack, a number at a time, and each is read back alone, as it
    // was written: a read of both at once waits for both writes to land, and was most of what a turn cost. Those are
    // the pop of the word that a function of 8 bytes of locals pushes for them, hence the room for three, and the
    // read of both as one number, hence the cosine held in its register before the sine is read.
    std::array<float, 3> turn;
    ::sincosf(degrees * Math::DegToRad, &turn[1], &turn[0]);
    float cosine = turn[0];
    asm("" : "+x"(cosine)::"memory");
    return {cosine, turn[1]};
}

Vec2 Vec2::Normalized() const {
    const float length = Length();
    return length > shortestDirection ? *this / length : Zero;
}

Vec2 Vec2::ClampedLength(float maxLength) const {
    return LengthSquared() > maxLength * maxLength ? Normalized() * maxLength : *this;
}

Vec2 Vec2::Rotated(float degrees) const {
    const Vec2 turn = FromAngle(degrees);
    return {x * turn.x - y * turn.y, x * turn.y + y * turn.x};
}

Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const float distance = Distance(from, to);
    return distance <= maxStep || distance == 0.0f ? to : from + (to - from) / distance * maxStep;
}

float AngleBetween(Vec2 a, Vec2 b) { return std::abs(SignedAngle(a, b)); }

float SignedAngle(Vec2 from, Vec2 to) {
    if (from.LengthSquared() * to.LengthSquared() < 1e-30f) return 0.0f;
    return std::atan2(Cross(from, to), Dot(from, to)) * Math::RadToDeg;
}

Vec3 Vec3::Normalized() const {
    const float length = Length();
    return length > shortestDirection ? *this / length : Zero;
}

Quat Quat::Euler(Vec3 degrees) {
    if (degrees.x == 0.0f && degrees.y == 0.0f) return FromAngle(degrees.z);
    return AngleAxis(degrees.y, Vec3::Up) * AngleAxis(degrees.x, Vec3::Right) * FromAngle(degrees.z);
}

Quat Quat::FromAngle(float degrees) {
    const Vec2 half = Vec2::FromAngle(degrees / 2);
    return {0.0f, 0.0f, half.y, half.x};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    if (axis == Vec3::Zero) return Identity;
    const Vec2 half = Vec2::FromAngle(degrees / 2);
    const Vec3 v = axis.Normalized() * half.y;
    return {v.x, v.y, v.z, half.x};
}

Quat Quat::LookAlong(Vec3 forward, Vec3 up) {
    forward = forward.Normalized();
    if (forward == Vec3::Zero) return Identity;
    const float pitch = -std::asin(Math::Clamp(forward.y, -1.0f, 1.0f)) * Math::RadToDeg;
    const Quat aim = Euler(pitch, std::atan2(forward.x, forward.z) * Math::RadToDeg, 0.0f);
    const Vec2 localUp = (aim.Inverse() * up).XY();
    return localUp == Vec2::Zero ? aim : aim * FromAngle(SignedAngle(Vec2::Up, localUp));
}

Vec3 Quat::EulerAngles() const {
    const Affine m = Affine::From({}, *this, Vec3::One);
    const float pitchSine = Math::Clamp(-m.zAxis.y, -1.0f, 1.0f);
    const float pitch = WrappedDegrees(std::asin(pitchSine));
    // Looking straight up or down, yaw and roll turn about the same axis; yaw takes it all.
    if (std::abs(pitchSine) > 0.99999f) return {pitch, WrappedDegrees(std::atan2(-m.xAxis.z, m.xAxis.x)), 0.0f};
    return {pitch, WrappedDegrees(std::atan2(m.zAxis.x, m.zAxis.z)), WrappedDegrees(std::atan2(m.xAxis.y, m.yAxis.y))};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat rotation, Vec3 v) {
    const Vec3 axis{rotation.x, rotation.y, rotation.z};
    const Vec3 twist = 2.0f * Cross(axis, v);
    return v + rotation.w * twist + Cross(axis, twist);
}

bool operator==(Quat a, Quat b) { return std::abs(DotOf(a, b)) > 1.0f - 1e-6f; }

Quat Slerp(Quat from, Quat to, float t) {
    t = Math::Clamp01(t);
    const float dot = DotOf(from, to);
    const float side = Math::Sign(dot);
    if (std::abs(dot) > 0.9995f) return Blend(from, 1.0f - t, to, side * t);
    const float arc = std::acos(std::abs(dot));
    return Blend(from, std::sin((1.0f - t) * arc), to, side * std::sin(t * arc));
}

Affine Affine::From(Vec3 position, Quat rotation, Vec3 scale) {
    const auto [x, y, z, w] = rotation;
    return {Vec3{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)} * scale.x,
            Vec3{2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)} * scale.y,
            Vec3{2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)} * scale.z, position};
}

Rect Rect::Joined(const Rect& other) const {
    return FromCorners({std::min(x, other.x), std::min(y, other.y)},
                       {std::max(Max().x, other.Max().x), std::max(Max().y, other.Max().y)});
}
