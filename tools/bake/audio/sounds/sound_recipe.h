#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bake {

// Values spaced evenly over a layer's length, written `800>200>100`. Empty when the option is not given.
struct Curve {
    std::vector<float> points;

    explicit operator bool() const { return !points.empty(); }
    // Glides by equal ratios, as pitch is heard.
    float At(float progress) const;
};

enum class Wave { Sine, Triangle, Saw, Square, Modes, Voice, White, Pink, Brown, Crackle };

// A periodic or random movement of pitch or level.
struct Wobble {
    Curve rate;
    float depth = 0;
};

// The raw signal of a layer.
struct Generator {
    Wave wave = Wave::Sine;
    Curve hertz;               // for Crackle, clicks a second
    std::vector<float> modes;  // partials, as ratios of the pitch
    float modulatorRatio = 0;  // frequency modulation
    Curve modulatorIndex;
    Wobble vibrato, jitter;  // depth in semitones
    float breath = 0;
};

// What is done to the raw signal, in this order.
struct Treatment {
    Curve comb, lowPass, highPass, bandPass;
    float resonance = 0.7f;
    float drive = 0;
    Wobble tremolo, flutter;
    float attack = 0;  // a fraction of the length
    float decay = 0;   // the power of the fall after the attack; 0 sustains
    bool reverse = false;
};

// When a layer sounds, how often, and how each repeat differs.
struct Placement {
    float start = 0;
    float decibels = 0;
    float pitch = 0, bend = 0;  // semitones; the bend is reached at the layer's end
    int repeats = 1;
    Curve interval;
    std::vector<float> notes;
    float span = 0, rate = 0;  // a cloud of `rate` grains a second, lasting `span`
    float spread = 0;          // random semitones
    float rise = 0, fade = 0;  // semitones and decibels, from the first repeat to the last
};

struct Layer;
using Layers = std::vector<Layer>;

// One line of a recipe: a generator or a whole family, treated and placed.
struct Layer {
    Generator generator;
    std::shared_ptr<const Layers> family;
    float length = 0;
    std::string vowels;
    Treatment treatment;
    Placement placement;
};

// Seconds that the layers take as written.
float NaturalLength(const Layers& layers);

// A sound, and with it its entry in the game's catalogue.
struct SoundRecipe {
    static constexpr float usualVolume = 0.25f;

    std::string id;
    Layers layers;
    float decibels = 0;  // against the common level
    float room = 0;
    bool loop = false;
    float volume = usualVolume;  // how loud the game plays it, 0-1
};

// Gives the text of an included file of families.
using IncludeReader = std::function<std::string(const std::string& path)>;

std::vector<SoundRecipe> ParseSoundRecipes(const std::string& file, std::string_view text, const IncludeReader& read);

}  // namespace bake
