#pragma once

#include "engine/base/math.h"

// A point or direction in the plane of play: x to the right, y up.
struct Vec2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}

    static const Vec2 Zero, One, Up, Down, Left, Right;
    // The unit vector at an angle counter-clockwise from +x.
    static Vec2 FromAngle(float degrees);

    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // Zero for a vector shorter than 1e-5.
    Vec2 Normalized() const;
    Vec2 ClampedLength(float maxLength) const;
    // Counter-clockwise from +x, in -180..180.
    float Angle() const { return std::atan2(y, x) * Math::RadToDeg; }
    // Turned counter-clockwise.
    Vec2 Rotated(float degrees) const;
    constexpr Vec2 Perpendicular() const { return {-y, x}; }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 v) { return *this = {x + v.x, y + v.y}; }
    constexpr Vec2& operator-=(Vec2 v) { return *this = {x - v.x, y - v.y}; }
    constexpr Vec2& operator*=(float s) { return *this = {x * s, y * s}; }
    constexpr Vec2& operator/=(float s) { return *this = {x / s, y / s}; }
};

inline constexpr Vec2 Vec2::Zero{0, 0}, Vec2::One{1, 1}, Vec2::Up{0, 1}, Vec2::Down{0, -1}, Vec2::Left{-1, 0},
    Vec2::Right{1, 0};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }
// Vectors closer than 1e-5 are equal.
constexpr bool operator==(Vec2 a, Vec2 b) { return (a - b).LengthSquared() < 1e-10f; }

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
constexpr Vec2 LerpUnclamped(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }
constexpr Vec2 Lerp(Vec2 from, Vec2 to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
constexpr Vec2 Reflect(Vec2 direction, Vec2 normal) { return direction - 2.0f * Dot(direction, normal) * normal; }
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep);
// 0..180; 0 when either vector is zero.
float AngleBetween(Vec2 a, Vec2 b);
// -180..180, positive when `to` lies counter-clockwise of `from`.
float SignedAngle(Vec2 from, Vec2 to);

// For the few things that leave the plane: Euler angles, scales, emitters, depth. A Vec2 widens by itself with z = 0;
// the way back is XY().
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vec3(Vec2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

    static const Vec3 Zero, One, Up, Right, Forward;

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    Vec3 Normalized() const;

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 v) { return *this = {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3& operator-=(Vec3 v) { return *this = {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3& operator*=(float s) { return *this = {x * s, y * s, z * s}; }
};

inline constexpr Vec3 Vec3::Zero{0, 0, 0}, Vec3::One{1, 1, 1}, Vec3::Up{0, 1, 0}, Vec3::Right{1, 0, 0},
    Vec3::Forward{0, 0, 1};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return (a - b).LengthSquared() < 1e-10f; }

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr Vec3 Lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * Math::Clamp01(t); }

// A rotation.
struct Quat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    static const Quat Identity;
    // Turns about z, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
    // A counter-clockwise turn in the plane of play.
    static Quat FromAngle(float degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Points +z along `forward`, with +y as near to `up` as it can be.
    static Quat LookAlong(Vec3 forward, Vec3 up = Vec3::Up);

    // Each in 0..360.
    Vec3 EulerAngles() const;
    float Angle() const { return EulerAngles().z; }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
};

inline constexpr Quat Quat::Identity{};

Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat rotation, Vec3 v);
inline Vec2 operator*(Quat rotation, Vec2 v) { return (rotation * Vec3(v)).XY(); }
bool operator==(Quat a, Quat b);
Quat Slerp(Quat from, Quat to, float t);

// Scale, rotation and translation in one: the images of the three axes, and of the origin.
struct Affine {
    Vec3 xAxis = Vec3::Right, yAxis = Vec3::Up, zAxis = Vec3::Forward, origin;

    static Affine From(Vec3 position, Quat rotation, Vec3 scale);

    constexpr Vec3 Vector(Vec3 v) const { return xAxis * v.x + yAxis * v.y + zAxis * v.z; }
    constexpr Vec3 Point(Vec3 p) const { return Vector(p) + origin; }
    constexpr Vec2 Vector(Vec2 v) const { return {xAxis.x * v.x + yAxis.x * v.y, xAxis.y * v.x + yAxis.y * v.y}; }
    constexpr Vec2 Point(Vec2 p) const { return Vector(p) + origin.XY(); }
    constexpr Affine operator*(const Affine& inner) const {
        return {Vector(inner.xAxis), Vector(inner.yAxis), Vector(inner.zAxis), Point(inner.origin)};
    }
};

// An axis-aligned rectangle from its lowest corner and its size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    static constexpr Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static constexpr Rect FromCenter(Vec2 center, Vec2 size) {
        return FromCorners(center - size / 2, center + size / 2);
    }

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& r) const {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
    // The smallest rectangle that holds this one and the other.
    Rect Joined(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};
