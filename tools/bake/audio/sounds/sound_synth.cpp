/*
 * Renders a recipe to samples by a recursion: RenderLayers mixes layers, RenderLayer places the
 * repeats or grains of one, and RenderOnce makes a single instance from a generator or from a
 * family, which leads back to RenderLayers. Each repeat works on its own copy of the Variation, so
 * its changes do not leak into the next, while one Dice is shared by reference, so the order of
 * draws shapes the result. RenderSound then filters the finished mix, adds the room, closes the
 * loop or trims the tail, and sets the final level.
 */
#include "bake/audio/sounds/sound_synth.h"

#include <algorithm>

#include "bake/audio/common/dsp.h"
#include "bake/audio/sounds/sound_generator.h"
#include "bake/audio/sounds/sound_recipe.h"

namespace bake {
namespace {

float Progress(size_t index, const Samples& samples) {
    return static_cast<float>(index) / static_cast<float>(samples.size());
}

// Silence has no loudness to scale from, so it stays as it is instead of being divided by zero.
void SetLoudness(Samples& samples, float loudness) {
    if (const float now = Loudness(samples); now > 0) Amplify(samples, loudness / now);
}

void Sweep(Samples& samples, const Curve& cutoff, float Filter::Output::*tap, float resonance,
           const Variation& variation) {
    if (!cutoff) return;
    Filter filter;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i % controlPeriod == 0) {
            const float progress = Progress(i, samples);
            filter.Tune(cutoff.At(progress) * variation.Ratio(progress), resonance);
        }
        samples[i] = filter.Step(samples[i]).*tap;
    }
}

// A short feedback delay, which gives noise the pitch of a tube.
void Comb(Samples& samples, const Curve& hertz, const Variation& variation) {
    constexpr float feedback = 0.8f;
    if (!hertz) return;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float progress = Progress(i, samples);
        // The delay is one period of the pitch: at 48000 samples a second, 480 Hz would give 100.
        // The minimum of 2 keeps `index + 1` at or before `i - 1`, so the interpolation reads only
        // samples that already carry their feedback.
        const float delay = std::max(2.0f, sampleRate / (hertz.At(progress) * variation.Ratio(progress)));
        const float position = static_cast<float>(i) - delay;
        if (position < 0) continue;
        const auto index = static_cast<size_t>(position);
        samples[i] += feedback * std::lerp(samples[index], samples[index + 1], position - std::floor(position));
    }
}

// Dividing by the peak makes `drive` independent of the incoming level: with a drive of 2 the
// loudest sample becomes tanh(2), about 0.96.
void Overdrive(Samples& samples, float drive) {
    const float peak = Peak(samples);
    if (drive <= 0 || peak <= 0) return;
    for (float& sample : samples) sample = std::tanh(sample / peak * drive);
}

// Moves the level between one dip and the next, as `nextDip` (0 to 1) gives them each half cycle.
template <class NextDip>
void Pulse(Samples& samples, const Wobble& wobble, NextDip nextDip) {
    if (!wobble.rate) return;
    float phase = 0, step = 0, from = 0, to = nextDip(from);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Phase counts half cycles, hence the 2: a rate of 5 takes ten dips a second, which for
        // the tremolo is five full swings between 1 and `1 - depth`.
        if (i % controlPeriod == 0) step = 2 * wobble.rate.At(Progress(i, samples)) * samplePeriod;
        if ((phase += step) >= 1) {
            phase -= 1;
            from = to;
            to = nextDip(from);
        }
        samples[i] *= 1 - wobble.depth * std::lerp(from, to, phase * phase * (3 - 2 * phase));
    }
}

// Both ends always get a moment's ramp, so that no layer clicks.
void Envelope(Samples& samples, float attack, float decay) {
    constexpr float rampIn = 0.001f * sampleRate;
    const float rampOut = std::min(0.015f * sampleRate, static_cast<float>(samples.size()) / 4);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float progress = Progress(i, samples);
        float level =
            std::min({1.0f, static_cast<float>(i) / rampIn, static_cast<float>(samples.size() - i) / rampOut});
        if (progress < attack) {
            // Halfway through the attack this factor is 0.5 * 0.65 = 0.325, a slow start that
            // reaches 1 where the decay takes over. An attack of 0 never enters this branch, so
            // nothing is divided by zero.
            level *= progress / attack * (0.3f + 0.7f * progress / attack);
        } else if (decay > 0) {
            // Falls from 1 at the end of the attack: with attack 0.2 and decay 2, progress 0.6
            // gives (0.4 / 0.8)^2 = 0.25.
            level *= std::pow((1 - progress) / (1 - attack), decay);
        }
        samples[i] *= level;
    }
}

// The envelope follows the drive so that tanh does not flatten its fall. The reversal comes last
// so that it turns the envelope too: a sharp attack with a decay becomes a swell.
void Treat(Samples& samples, const Treatment& treatment, const Variation& variation, Dice& dice) {
    Comb(samples, treatment.comb, variation);
    Sweep(samples, treatment.lowPass, &Filter::Output::low, treatment.resonance, variation);
    Sweep(samples, treatment.highPass, &Filter::Output::high, 0.7f, variation);
    Sweep(samples, treatment.bandPass, &Filter::Output::band, treatment.resonance, variation);
    Overdrive(samples, treatment.drive);
    Pulse(samples, treatment.tremolo, [](float last) { return 1 - last; });
    Pulse(samples, treatment.flutter, [&](float) { return 0.5f + 0.5f * dice.Next(); });
    Envelope(samples, treatment.attack, treatment.decay);
    if (treatment.reverse) std::ranges::reverse(samples);
}

Samples RenderLayers(const Layers& layers, const Variation& variation, Dice& dice);

Samples RenderOnce(const Layer& layer, const Variation& variation, Dice& dice) {
    Samples samples;
    if (layer.family) {
        Variation inner = variation;
        // Fits the family into the layer's length: one that naturally takes 2 seconds, in a layer
        // of 1, gets half the outer stretch.
        inner.stretch *= layer.length / NaturalLength(*layer.family);
        samples = RenderLayers(*layer.family, inner, dice);
    } else {
        samples = Generate(layer.generator, ToSamples(layer.length * variation.stretch), variation, dice);
    }
    Treat(samples, layer.treatment, variation, dice);
    SetLoudness(samples, 1);
    return samples;
}

// Stretching a cloud adds grains; stretching anything else slows it down.
Samples RenderLayer(const Layer& layer, const Variation& outer, Dice& dice) {
    const Placement& placement = layer.placement;
    const bool cloud = placement.span > 0;
    const float span = placement.span * outer.stretch;
    const int count = cloud ? std::max(1, static_cast<int>(span * placement.rate)) : placement.repeats;
    Samples mix;
    float time = 0;
    for (int i = 0; i < count; ++i) {
        // A lone repeat has progress 0, so `rise` and `fade` do nothing to it; three repeats get
        // 0, 0.5 and 1.
        const float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        Variation variation = outer;
        variation.pitch += placement.pitch + placement.rise * progress + placement.spread * dice.Next();
        variation.bend += placement.bend;
        if (!placement.notes.empty())
            variation.pitch += placement.notes[static_cast<size_t>(i) % placement.notes.size()];
        if (!layer.vowels.empty()) variation.vowels = layer.vowels;
        float decibels = -placement.fade * progress;
        if (cloud) {
            // An outer bend spans the whole cloud, so each grain takes its share as a fixed pitch
            // and glides only by the layer's own bend. The stretch is replaced, not multiplied,
            // because `count` has already absorbed the outer one.
            variation.pitch += outer.bend * progress;
            variation.bend = placement.bend;
            variation.stretch = 1 + 0.3f * dice.Next();
            decibels += 4 * dice.Next();
            // Index 5 of 10 in a span of 2 seconds, with a draw of 0.5, starts at 2 * 5.3 / 10 =
            // 1.06. The first grain stays at 0, so a negative draw cannot put it before the start.
            if (i > 0) time = span * (static_cast<float>(i) + 0.6f * dice.Next()) / static_cast<float>(count);
        }
        MixInto(mix, RenderOnce(layer, variation, dice), ToSamples(time), FromDecibels(decibels));
        if (placement.interval) time += placement.interval.At(progress) * outer.stretch;
    }
    if (count > 1) SetLoudness(mix, 1);
    return mix;
}

// All layers arrive equally loud, so `db` means the same whatever a layer is made of.
Samples RenderLayers(const Layers& layers, const Variation& variation, Dice& dice) {
    Samples mix;
    for (const Layer& layer : layers) {
        MixInto(mix, RenderLayer(layer, variation, dice), ToSamples(layer.placement.start * variation.stretch),
                FromDecibels(layer.placement.decibels));
    }
    return mix;
}

// Rumble below hearing only eats headroom, and the very top is tiring in a busy fight.
void KeepAudibleBand(Samples& samples) {
    Sweep(samples, {{45}}, &Filter::Output::high, 0.7f, {});
    Sweep(samples, {{11000}}, &Filter::Output::low, 0.6f, {});
}

// Blends the end into the start, then begins at a zero crossing so that a single play does not click either.
void CloseLoop(Samples& samples, size_t writtenLength) {
    samples.resize(std::min(samples.size(), writtenLength));
    const size_t blend = std::min(ToSamples(0.2f), samples.size() / 3);
    const size_t length = samples.size() - blend;
    for (size_t i = 0; i < blend; ++i) {
        const float angle = fullTurn / 4 * static_cast<float>(i) / static_cast<float>(blend);
        // Sine and cosine keep the summed power steady, as their squares add up to 1. At index 0
        // only `samples[length]` is left, the natural successor of the last sample kept, so the
        // wrap is seamless.
        samples[i] = samples[i] * std::sin(angle) + samples[length + i] * std::cos(angle);
    }
    samples.resize(length);
    const auto edge = [&](size_t i) { return std::abs(samples[i - 1]) + std::abs(samples[i]); };
    size_t quietest = 1;
    for (size_t i = 2; i < blend; ++i) {
        if (edge(i) < edge(quietest)) quietest = i;
    }
    // The loop's ends already meet, so it can begin anywhere; the seam just moves inside.
    std::rotate(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(quietest), samples.end());
}

void TrimTail(Samples& samples) {
    const float floor = Peak(samples) * FromDecibels(-50);
    while (samples.size() > 1 && std::abs(samples.back()) < floor) samples.pop_back();
    // The last sample kept may lie well above zero, so it needs a new ramp; attack 0 and decay 0
    // apply nothing but the end ramps.
    Envelope(samples, 0, 0);
}

}  // namespace

Samples RenderSound(const SoundRecipe& recipe) {
    Dice dice(recipe.id);
    Samples samples = RenderLayers(recipe.layers, {}, dice);
    KeepAudibleBand(samples);
    if (recipe.room > 0) AddRoom(samples, recipe.room);
    if (recipe.loop) {
        CloseLoop(samples, ToSamples(NaturalLength(recipe.layers)));
    } else {
        TrimTail(samples);
    }
    // A sharp click would be crushed on its way to the common level, so it stays a little quieter instead.
    constexpr float highestPeak = 1.6f;
    SetLoudness(samples, FromDecibels(commonSoundLevel + recipe.decibels));
    // A peak of 3.2 halves the whole sound; anything up to 1.6 is left to Limit.
    if (const float peak = Peak(samples); peak > highestPeak) Amplify(samples, highestPeak / peak);
    Limit(samples);
    return samples;
}

}  // namespace bake
