/*
 * Wraps, eases and steps plain numbers and angles, the angle functions resting on Repeat through
 * DeltaAngle, and makes a noise that depends on its coordinates alone.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <cstdint>

namespace Math {

float Repeat(float value, float length) {
    // Rounding down wraps negatives upwards: -30 over 360 gives 330. The clamp holds results that
    // rounding would push outside the range.
    return length == 0.0f ? 0.0f : Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2.0f) - length); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}

float MoveTowards(float from, float to, float maxStep) {
    // Landing on the target itself keeps a last step from overshooting.
    return std::abs(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}

float DeltaAngle(float from, float to) {
    // From 10 to 350 the wrapped turn is 340, so the result is -20.
    const float turn = Repeat(to - from, 360.0f);
    return turn > 180.0f ? turn - 360.0f : turn;
}

float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

float MoveTowardsAngle(float from, float to, float maxStep) {
    const float turn = DeltaAngle(from, to);
    return std::abs(turn) <= maxStep ? to : from + Sign(turn) * maxStep;
}

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime) {
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    // Exact decay rather than a step of integration, so long frames stay stable.
    const float decay = std::exp(-omega * deltaTime);
    const float offset = from - to;
    const float drift = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * drift) * decay;
    return to + (offset + drift) * decay;
}

float Noise(float x, float y) {
    const int cellX = FloorToInt(x), cellY = FloorToInt(y);
    const float u = x - std::floor(x), v = y - std::floor(y);
    const auto corner = [&](uint32_t dx, uint32_t dy) {
        // Unsigned, so the far corner's cell number wraps instead of overflowing.
        uint32_t hash =
            (static_cast<uint32_t>(cellX) + dx) * 0x9e3779b1u ^ (static_cast<uint32_t>(cellY) + dy) * 0x85ebca6bu;
        hash = (hash ^ hash >> 15) * 0xc2b2ae35u;
        const float angle = static_cast<float>(hash >> 16) * (2.0f * Pi / 65536.0f);
        return std::cos(angle) * (u - static_cast<float>(dx)) + std::sin(angle) * (v - static_cast<float>(dy));
    };
    const float low = SmoothStep(corner(0, 0), corner(1, 0), u), high = SmoothStep(corner(0, 1), corner(1, 1), u);
    // Unit gradients reach about 0.7071 either way at a cell's centre, and 0.7071 times that is
    // 0.5.
    return 0.5f + 0.7071f * SmoothStep(low, high, v);
}

}  // namespace Math
