/*
 * Reads recipe files into sounds, each a list of layers that generate a wave or play an earlier
 * family. ParseFile gathers the indented lines under a head line into layers, and Define then
 * stores them under the head's name or follows an include. Names are known only from their
 * definition on, so a family or sound must stand above the layers that use it. Included files go
 * through the same parser and share its names and its list of sounds.
 */
#include "bake/audio/sounds/sound_recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "bake/audio/common/statement.h"

namespace bake {
namespace {

constexpr float longestLayer = 20;
constexpr float highestHertz = 16000;
constexpr float widestInterval = 60;

const std::map<std::string, Wave> waves = {
    {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"saw", Wave::Saw},     {"square", Wave::Square},
    {"modes", Wave::Modes}, {"voice", Wave::Voice},       {"white", Wave::White}, {"pink", Wave::Pink},
    {"brown", Wave::Brown}, {"crackle", Wave::Crackle},
};

// The smallest value is above zero because Curve::At divides one point by another and raises the
// result to a power.
Curve ReadCurve(Statement& line, const std::string& key) { return {line.Numbers(key, '>', 0.001f, highestHertz)}; }

float ReadSemitones(Statement& line, const std::string& key) {
    return line.Number(key, 0, -widestInterval, widestInterval);
}

// `tremolo=8>20 tremolo.depth=0.5`
Wobble ReadWobble(Statement& line, const std::string& key, float usualDepth) {
    return {ReadCurve(line, key), line.Number(key + ".depth", usualDepth, 0, widestInterval)};
}

Generator ReadGenerator(Statement& line, Wave wave) {
    Generator generator;
    generator.wave = wave;
    generator.hertz = ReadCurve(line, "hz");
    generator.modes = line.Numbers("ratios", ',', 0.1f, 100);
    generator.modulatorRatio = line.Number("fm", 0, 0, 100);
    generator.modulatorIndex = ReadCurve(line, "index");
    generator.vibrato = ReadWobble(line, "vibrato", 0.5f);
    generator.jitter = ReadWobble(line, "jitter", 5);
    generator.breath = line.Number("breath", 0.1f, 0, 1);
    // Crackle counts as pitched, since its 'hz' sets how often it bursts.
    const bool pitched = wave != Wave::White && wave != Wave::Pink && wave != Wave::Brown;
    if (pitched && !generator.hertz) line.Fail("this layer needs 'hz'");
    if (wave == Wave::Modes && generator.modes.empty()) line.Fail("this layer needs 'ratios'");
    return generator;
}

Treatment ReadTreatment(Statement& line, float usualDecay) {
    Treatment treatment;
    treatment.comb = ReadCurve(line, "comb");
    treatment.lowPass = ReadCurve(line, "lp");
    treatment.highPass = ReadCurve(line, "hp");
    treatment.bandPass = ReadCurve(line, "bp");
    treatment.resonance = line.Number("q", treatment.resonance, 0.3f, 60);
    treatment.drive = line.Number("drive", 0, 0, 50);
    treatment.tremolo = ReadWobble(line, "tremolo", 0.8f);
    treatment.flutter = ReadWobble(line, "flutter", 0.8f);
    treatment.attack = line.Number("attack", 0, 0, 0.99f);
    treatment.decay = line.Number("decay", usualDecay, 0, 20);
    treatment.reverse = line.Flag("reverse");
    return treatment;
}

Placement ReadPlacement(Statement& line) {
    Placement placement;
    placement.start = line.Number("at", 0, 0, longestLayer);
    placement.decibels = line.Number("db", 0, -60, 20);
    placement.pitch = ReadSemitones(line, "pitch");
    placement.bend = ReadSemitones(line, "bend");
    placement.notes = line.Numbers("notes", ',', -widestInterval, widestInterval);
    // The notes decide the repeats unless told otherwise: "notes=0,4,7" plays three times, and a
    // layer without notes once.
    const auto usualRepeats = static_cast<float>(std::max<size_t>(placement.notes.size(), 1));
    placement.repeats = static_cast<int>(line.Number("repeat", usualRepeats, 1, 200));
    placement.interval = ReadCurve(line, "every");
    placement.span = line.Number("over", 0, 0, longestLayer);
    placement.rate = line.Number("rate", 20, 0.1f, 500);
    placement.spread = ReadSemitones(line, "spread");
    placement.rise = ReadSemitones(line, "rise");
    placement.fade = line.Number("fade", 0, -60, 60);
    return placement;
}

// Works in one pass from top to bottom, keeping the names defined so far. A layer can therefore
// never refer to itself or to something later.
class RecipeParser {
public:
    explicit RecipeParser(const IncludeReader& read) : read(read) {}

    void ParseFile(const std::string& file, std::string_view text) {
        auto lines = Statement::ParseAll(file, text);
        for (auto line = lines.begin(); line != lines.end();) {
            // The head is stepped over first, so the loop moves on even when no layers follow.
            Statement& head = *line++;
            Layers layers;
            while (line != lines.end() && line->Indented()) layers.push_back(ReadLayer(*line++));
            Define(head, std::move(layers));
        }
    }

    std::vector<SoundRecipe> sounds;

private:
    void Define(Statement& head, Layers layers) {
        const std::string& keyword = head.Word(0);
        const std::string& name = head.Word(1);
        if (keyword == "include") {
            // The name is noted before the file is read, so a file included from several places is
            // parsed once, and two included files that name each other do not go round for ever.
            if (included.insert(name).second) ParseFile(name, read(name));
        } else if (keyword != "family" && keyword != "sound") {
            head.Fail(fmt::format("expected 'sound', 'family' or 'include', not '{}'", keyword));
        } else if (layers.empty()) {
            // The last part of this test also does the storing, so a name is taken as soon as it
            // passes. Wave names are refused because ReadLayer looks among the waves first and
            // would never find such a family. The family gets a copy, as a sound moves the layers
            // into its own recipe below.
            head.Fail(fmt::format("'{}' has no layers", name));
        } else if (waves.contains(name) || !families.emplace(name, std::make_shared<Layers>(layers)).second) {
            head.Fail(fmt::format("the name '{}' is taken", name));
        } else if (keyword == "sound") {
            sounds.push_back({name, std::move(layers), head.Number("db", 0, -20, 6), head.Number("room", 0, 0, 1),
                              head.Flag("loop"), head.Number("volume", SoundRecipe::usualVolume, 0, 1)});
        }
        head.RequireNoOtherOptions();
    }

    Layer ReadLayer(Statement& line) const {
        constexpr float usualLength = 0.2f;
        constexpr float usualDecay = 3;
        const std::string& source = line.Word(0);
        if (line.Words().size() > 1) line.Fail(fmt::format("stray word '{}'", line.Word(1)));
        Layer layer;
        if (const auto wave = waves.find(source); wave != waves.end()) {
            layer.generator = ReadGenerator(line, wave->second);
        } else if (const auto family = families.find(source); family != families.end()) {
            // Layers that use the same family share one unchanging list.
            layer.family = family->second;
        } else {
            line.Fail(fmt::format("unknown wave or family '{}'", source));
        }
        // A family lasts by default as long as its own layers need, and a plain wave 0.2 s.
        layer.length =
            line.Number("len", layer.family ? NaturalLength(*layer.family) : usualLength, 0.002f, longestLayer);
        layer.vowels = line.Text("say").value_or("");
        if (layer.vowels.find_first_not_of("aeioum") != std::string::npos) line.Fail("'say' takes the letters aeioum");
        // A family's layers have their own decay already, so none is added unless the line asks
        // for it.
        layer.treatment = ReadTreatment(line, layer.family ? 0 : usualDecay);
        layer.placement = ReadPlacement(line);
        line.RequireNoOtherOptions();
        return layer;
    }

    // Only a reference, so the reader must outlive the parser; ParseSoundRecipes uses both within
    // one call.
    const IncludeReader& read;
    std::set<std::string> included;
    std::map<std::string, std::shared_ptr<const Layers>> families;  // earlier sounds serve as families too
};

}  // namespace

float Curve::At(float progress) const {
    // One point is a constant, and must be dealt with first, because the segment search below
    // needs two.
    if (points.size() == 1) return points[0];
    const float position = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    // At the very end the position equals the last point's index; the limit keeps to the last
    // segment, whose full power gives the last point.
    const size_t index = std::min(static_cast<size_t>(position), points.size() - 2);
    // Moves by equal ratios, which the ear hears as even steps: 100>400 is 200 half way, not 250.
    // With 100>400>100, progress 0.75 is position 1.5 and gives 200 again.
    return points[index] * std::pow(points[index + 1] / points[index], position - static_cast<float>(index));
}

float NaturalLength(const Layers& layers) {
    float longest = 0;
    for (const Layer& layer : layers) {
        const Placement& placement = layer.placement;
        // The middle value of the curve stands for every gap, so for a swept interval this is an
        // estimate: 0.1>0.4 counts as 0.2.
        const float gaps =
            placement.interval ? placement.interval.At(0.5f) * static_cast<float>(placement.repeats - 1) : 0;
        // Layers sound together, so the one that ends last decides. One that starts at 0.1 and
        // plays 0.2 s three times, 0.2 s apart, ends at 0.1 + 0.4 + 0.2 = 0.7. A given span
        // replaces both gaps and length.
        longest = std::max(longest, placement.start + (placement.span > 0 ? placement.span : gaps + layer.length));
    }
    return longest;
}

std::vector<SoundRecipe> ParseSoundRecipes(const std::string& file, std::string_view text, const IncludeReader& read) {
    RecipeParser parser(read);
    parser.ParseFile(file, text);
    // A member is not moved out by a plain return, so the move is spelled out to avoid a copy.
    return std::move(parser.sounds);
}

}  // namespace bake
