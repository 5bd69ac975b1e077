/*
 * Makes the raw sound of one layer from its wave, before any other treatment. Generate first works
 * out a pitch for every sample, except for the noise colours, and hands it to the oscillator, the
 * struck body, the voice or the crackle. Phases are counted in cycles, not radians, and swept
 * values change only at control steps. The random draws come from the caller's dice in a fixed
 * order, so an added or moved draw changes the sounds that follow.
 */
#include "bake/audio/sounds/sound_generator.h"
#include "bake/audio/common/dsp.h"
#include "bake/audio/sounds/sound_recipe.h"

#include <algorithm>
#include <array>

namespace bake {
namespace {

// The pitch of every sample, in cycles a sample.
Samples PitchTrack(const Generator& generator, size_t length, const Variation& variation, Dice& dice) {
    constexpr float tick = controlPeriod * samplePeriod;
    Samples track(length);
    // The jitter phase starts full, so that the first step already draws a value.
    float vibratoPhase = 0, jitterPhase = 1, jitter = 0;
    for (size_t start = 0; start < length; start += controlPeriod) {
        const float progress = static_cast<float>(start) / static_cast<float>(length);
        if (generator.vibrato.rate) vibratoPhase += generator.vibrato.rate.At(progress) * tick;
        if (generator.jitter.rate && (jitterPhase += generator.jitter.rate.At(progress) * tick) >= 1) {
            // Starting again from a random point makes the jumps come at uneven times.
            jitterPhase = 0.4f * dice.Next();
            jitter = dice.Next() * generator.jitter.depth;
        }
        const float wobble = FromSemitones(std::sin(vibratoPhase * fullTurn) * generator.vibrato.depth + jitter);
        const float hertz = generator.hertz.At(progress) * variation.Ratio(progress) * wobble;
        // The last step may be shorter: 40 samples are filled as 16, 16 and 8. The cap stays below
        // half a cycle a sample, above which a pitch would fold back down.
        std::fill_n(&track[start], std::min(controlPeriod, length - start), std::min(hertz * samplePeriod, 0.45f));
    }
    return track;
}

// Brings negative phases round as well, so -0.25 becomes 0.75; modulation can push a phase below
// zero.
float Wrap(float phase) { return phase - std::floor(phase); }

// A saw with its edge rounded over two samples, which keeps most aliasing out.
float Saw(float phase, float step) {
    const float naive = 2 * phase - 1;
    // The bare saw jumps from 1 to -1 where the cycle ends. These two curves bend both sides to
    // meet at 0: with a step of 0.1, phase 0.05 gives -0.9 + 0.25 = -0.65.
    if (phase < step) return naive + (1 - phase / step) * (1 - phase / step);
    if (phase > 1 - step) return naive - (1 + (phase - 1) / step) * (1 + (phase - 1) / step);
    return naive;
}

float Shape(Wave wave, float phase, float step) {
    switch (wave) {
        case Wave::Sine: return std::sin(phase * fullTurn);
        // The shift makes it start at 0 and rise like the sine, to 1 at phase 0.25 and down to -1
        // at 0.75.
        case Wave::Triangle: return 4 * std::abs(Wrap(phase + 0.75f) - 0.5f) - 1;
        // Two saws half a cycle apart cancel their slopes and leave a square between -0.5 and 0.5,
        // with both edges already rounded.
        case Wave::Square: return (Saw(phase, step) - Saw(Wrap(phase + 0.5f), step)) * 0.5f;
        default: return Saw(phase, step);
    }
}

Samples Oscillate(const Generator& generator, const Samples& pitch) {
    Samples out(pitch.size());
    float phase = 0, modulatorPhase = 0, index = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (generator.modulatorIndex && i % controlPeriod == 0) {
            // The index is given in radians, so it is divided by a full turn to be added to a
            // phase.
            index = generator.modulatorIndex.At(static_cast<float>(i) / static_cast<float>(out.size())) / fullTurn;
        }
        const float modulation = index > 0 ? std::sin(modulatorPhase * fullTurn) * index : 0;
        out[i] = Shape(generator.wave, Wrap(phase + modulation), pitch[i]);
        phase = Wrap(phase + pitch[i]);
        modulatorPhase = Wrap(modulatorPhase + pitch[i] * generator.modulatorRatio);
    }
    return out;
}

// A struck body: each higher partial is weaker and dies sooner.
Samples Strike(const Generator& generator, const Samples& pitch) {
    Samples out(pitch.size());
    float rank = 0;
    for (const float ratio : generator.modes) {
        // Over the whole length a partial falls by e to the power 1.2 times its rank. The first
        // does not fall at all; the third starts at 0.53 and ends at about 9% of that. Rank
        // follows the order in the list, and goes up only on the next line, after both have used
        // it.
        const float damping = std::exp(-1.2f * rank / static_cast<float>(out.size()));
        float level = 1 / (1 + 0.45f * rank++);
        float phase = 0;
        // A partial that climbs too near half a cycle a sample stops for good, even if the pitch
        // falls again.
        for (size_t i = 0; i < out.size() && pitch[i] * ratio < 0.47f; ++i) {
            out[i] += std::sin(phase * fullTurn) * level;
            phase = Wrap(phase + pitch[i] * ratio);
            level *= damping;
        }
    }
    return out;
}

struct Vowel {
    char letter;
    std::array<float, 3> formants;
    float openness;  // how much of the upper formants gets out
};

const Vowel& FindVowel(char letter) {
    static constexpr std::array<Vowel, 6> vowels = {{
        {'a', {760, 1200, 2600}, 1.0f},
        {'e', {520, 1850, 2550}, 0.9f},
        {'i', {310, 2250, 3000}, 0.8f},
        {'o', {500, 850, 2600}, 0.6f},
        {'u', {340, 760, 2400}, 0.35f},
        {'m', {250, 1100, 2300}, 0.08f},
    }};
    // There is no fallback: the letter must be in the table, which the recipe parser ensures for
    // 'say'.
    return *std::ranges::find(vowels, letter, &Vowel::letter);
}

// A buzz and some breath through three formants that glide from vowel to vowel. Higher voices have smaller throats.
Samples Speak(const Generator& generator, const Samples& pitch, const Variation& variation, Dice& dice) {
    // A voice 12 semitones higher moves its formants up by only 3.6, a factor of about 1.23.
    const float throat = FromSemitones(variation.pitch * 0.3f);
    const std::string_view vowels = variation.vowels;
    Samples out = Oscillate(generator, pitch);
    std::array<Filter, 3> formants;
    float openness = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % controlPeriod == 0) {
            // With "aio", three quarters of the way is position 1.5, half way from i to o. A
            // single vowel stays at position 0 and glides to itself. There must be at least one.
            const float position = static_cast<float>(i * (vowels.size() - 1)) / static_cast<float>(out.size());
            const auto index = static_cast<size_t>(position);
            const Vowel& from = FindVowel(vowels[index]);
            const Vowel& to = FindVowel(vowels[std::min(index + 1, vowels.size() - 1)]);
            for (size_t f = 0; f < formants.size(); ++f) {
                formants[f].Tune(std::lerp(from.formants[f], to.formants[f], Wrap(position)) * throat,
                                 5 + 3 * static_cast<float>(f));
            }
            openness = std::lerp(from.openness, to.openness, Wrap(position));
        }
        const float source = std::lerp(out[i], dice.Next() * 2, generator.breath);
        out[i] = formants[0].Step(source).band +
                 openness * (formants[1].Step(source).band + 0.6f * formants[2].Step(source).band);
    }
    return out;
}

Samples Hiss(Wave colour, size_t length, Dice& dice) {
    Samples out(length);
    float slow = 0, medium = 0, fast = 0;
    for (float& sample : out) {
        const float white = dice.Next();
        // Each line is a low-pass on the same noise, and the more it keeps of its past the deeper
        // it sounds. Brown is the deepest alone; pink adds the three together.
        slow = 0.99f * slow + 0.12f * white;
        medium = 0.95f * medium + 0.3f * white;
        fast = 0.55f * fast + 1.0f * white;
        sample = colour == Wave::White ? white : colour == Wave::Pink ? slow + medium + fast : slow;
    }
    return out;
}

// Tiny bursts of noise at random moments, a few of them much stronger than the rest.
Samples Crackle(const Samples& density, Dice& dice) {
    Samples out(density.size());
    float level = 0.6f;
    for (size_t i = 0; i < out.size(); ++i) {
        // The pitch track serves as a chance for each sample, so 50 Hz gives about 50 bursts a
        // second.
        if (dice.Chance(density[i])) level = 0.25f + std::pow(dice.Next(), 2.0f);
        out[i] = level * dice.Next();
        // A burst is down to about 8% after 100 samples. Below a millionth it is set to zero, as
        // extremely small numbers can slow the arithmetic.
        level = level > 1e-6f ? level * 0.975f : 0;
    }
    return out;
}

}  // namespace

Samples Generate(const Generator& generator, size_t length, const Variation& variation, Dice& dice) {
    // Worked out only when called, because the noise colours need no 'hz' and have no curve to
    // read.
    const auto pitch = [&] { return PitchTrack(generator, length, variation, dice); };
    switch (generator.wave) {
        case Wave::White:
        case Wave::Pink:
        case Wave::Brown: return Hiss(generator.wave, length, dice);
        case Wave::Crackle: return Crackle(pitch(), dice);
        case Wave::Modes: return Strike(generator, pitch());
        case Wave::Voice: return Speak(generator, pitch(), variation, dice);
        default: return Oscillate(generator, pitch());
    }
}

}  // namespace bake
