/*
 * Measures, scales, mixes, limits and reverberates buffers of samples. The effects work in place
 * on the caller's buffer, which MixInto and AddRoom may lengthen. Loudness runs its input through
 * a Filter of its own, so deep bass counts for less in the result.
 */
#include "bake/audio/common/dsp.h"

#include <algorithm>
#include <array>

namespace bake {

Dice::Dice(std::string_view name) : state(2166136261u) {
    for (const char c : name) state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
    // Next only shifts and xors, so a state of zero would yield zeros for good; the set bit rules
    // that out.
    state |= 1;
}

void Filter::Tune(float hertz, float resonance) {
    // The limits keep the tangent well away from its pole at half the sample rate: hertz is held
    // between 16 and 14720.
    slope = std::tan(fullTurn / 2 * std::clamp(hertz * samplePeriod, 0.0005f, 0.46f));
    damping = 1 / resonance;
    scale = 1 / (1 + slope * (slope + damping));
}

float Peak(std::span<const float> samples) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

float RootMeanSquare(std::span<const float> samples) {
    double energy = 0;
    for (const float sample : samples) energy += static_cast<double>(sample * sample);
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
}

float Loudness(const Samples& samples) {
    constexpr size_t blocksInWindow = 10;
    constexpr size_t blockSize = sampleRate / 100;
    Filter ear;
    ear.Tune(110, 0.5f);
    std::array<float, blocksInWindow> window{};
    float loudest = 0;
    for (size_t start = 0; start < samples.size(); start += blockSize) {
        float energy = 0;
        for (size_t i = start; i < std::min(start + blockSize, samples.size()); ++i) {
            const float heard = ear.Step(samples[i]).high;
            energy += heard * heard;
        }
        // A ring of ten 10 ms blocks: each new block overwrites the one from ten blocks ago, so
        // the sum covers the last 3200 samples. Blocks not yet filled count as silence, so a
        // shorter sound reads lower.
        window[start / blockSize % blocksInWindow] = energy;
        float sum = 0;
        for (const float block : window) sum += block;
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / (blocksInWindow * blockSize));
}

void Amplify(Samples& samples, float gain) {
    for (float& sample : samples) sample *= gain;
}

void MixInto(Samples& mix, const Samples& part, size_t offset, float gain) {
    mix.resize(std::max(mix.size(), offset + part.size()));
    for (size_t i = 0; i < part.size(); ++i) mix[offset + i] += part[i] * gain;
}

void Limit(Samples& samples) {
    constexpr float knee = 0.55f;
    constexpr float headroom = 0.35f;
    for (float& sample : samples) {
        const float excess = std::abs(sample) - knee;
        // The curve leaves the knee with slope one and flattens towards 0.9: an input of 1.0 has
        // an excess of 0.45 and comes out at about 0.747.
        if (excess > 0) sample = std::copysign(knee + headroom * excess / (headroom + excess), sample);
    }
}

// Parallel damped echoes, smeared by two all-pass stages: a stone hall.
void AddRoom(Samples& samples, float amount) {
    constexpr float tailSeconds = 1.2f;
    constexpr float feedback = 0.78f;
    samples.resize(samples.size() + ToSamples(tailSeconds));
    Samples wet(samples.size());
    for (const size_t delay : {809u, 937u, 1061u, 1187u, 1303u, 1439u}) {
        Samples line(delay);
        float damped = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            float& cell = line[i % delay];
            // The cell still holds what was written one delay ago, so it has to be heard before it
            // is overwritten.
            wet[i] += cell;
            damped += (cell - damped) * 0.6f;
            cell = samples[i] + damped * feedback;
        }
    }
    for (const size_t delay : {401u, 163u}) {
        Samples line(delay);
        for (size_t i = 0; i < wet.size(); ++i) {
            float& cell = line[i % delay];
            const float delayed = cell;
            cell = wet[i] + delayed * 0.6f;
            wet[i] = delayed - cell * 0.6f;
        }
    }
    MixInto(samples, wet, 0, amount * 0.3f);
}

}  // namespace bake
