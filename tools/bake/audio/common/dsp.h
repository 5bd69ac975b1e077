#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

// The small signal-processing kit that sounds and music share.
namespace bake {

using Samples = std::vector<float>;

constexpr int sampleRate = 32000;
constexpr float samplePeriod = 1.0f / sampleRate;
constexpr float fullTurn = 2 * std::numbers::pi_v<float>;

inline size_t ToSamples(float seconds) { return static_cast<size_t>(seconds * sampleRate); }
inline float FromDecibels(float decibels) { return std::pow(10.0f, decibels / 20); }
inline float FromSemitones(float semitones) { return std::exp2(semitones / 12); }

// Random numbers seeded by a name, so that an asset bakes the same every time.
class Dice {
public:
    explicit Dice(std::string_view name);

    // Uniform in [-1, 1).
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) * 0x1p-31f;
    }
    bool Chance(float probability) { return Next() < probability * 2 - 1; }

private:
    uint32_t state;
};

// A state-variable filter, which stays stable while it is swept.
class Filter {
public:
    struct Output {
        float low, band, high;
    };

    void Tune(float hertz, float resonance);
    Output Step(float input) {
        const float high = (input - (damping + slope) * bandState - lowState) * scale;
        const float band = slope * high + bandState;
        const float low = slope * band + lowState;
        bandState = slope * high + band;
        lowState = slope * band + low;
        return {low, band * damping, high};
    }

private:
    float slope = 0, damping = 1, scale = 1;
    float bandState = 0, lowState = 0;
};

float Peak(std::span<const float> samples);
float RootMeanSquare(std::span<const float> samples);
// The level of the loudest tenth of a second, with the deep bass discounted as the ear does.
float Loudness(const Samples& samples);

void Amplify(Samples& samples, float gain);
// Adds `part` into `mix` from `offset` on, lengthening the mix as needed.
void MixInto(Samples& mix, const Samples& part, size_t offset, float gain);
// Rounds off the peaks, so that nothing reaches full scale even after lossy coding.
void Limit(Samples& samples);
void AddRoom(Samples& samples, float amount);

}  // namespace bake
