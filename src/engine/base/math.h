#pragma once

#include <cmath>
#include <limits>

// Scalar helpers. Angles are in degrees unless a name says otherwise, and everything stays in float.
namespace Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegToRad = Pi / 180.0f;
inline constexpr float RadToDeg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}
// Zero counts as positive.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Truncates. NaN gives 0, and values beyond the range of int give its ends.
constexpr int ToInt(float value) {
    constexpr float limit = 2147483648.0f;
    if (value != value) return 0;
    if (value >= limit) return std::numeric_limits<int>::max();
    if (value <= -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
// Halves go to the even neighbour.
inline float Round(float value) { return std::nearbyint(value); }
inline int RoundToInt(float value) { return ToInt(Round(value)); }
inline int FloorToInt(float value) { return ToInt(std::floor(value)); }
inline int CeilToInt(float value) { return ToInt(std::ceil(value)); }

// Wraps into 0..length.
float Repeat(float value, float length);
float PingPong(float value, float length);
float SmoothStep(float from, float to, float t);
float MoveTowards(float from, float to, float maxStep);
// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float from, float to, float maxStep);
// A critically damped spring that reaches its target in about smoothTime.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime);
// Smooth gradient noise, roughly in 0..1.
float Noise(float x, float y);

}  // namespace Math
