/*
 * Works out where each copy of a layer sits at one moment. PlaceCopies gives every copy a time,
 * LayerTime fits it to `during` and eases it, and PlaceCopy reads the layer's numbers at that time
 * through Timeline. The Placement keeps that Timeline, so the shape's own numbers can move with
 * it, and ToLocal undoes the placement for one pixel.
 */
#include "bake/sprites/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "bake/kit/node.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"

namespace bake {
namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

// Every curve keeps 0 at 0 and 1 at 1, and stays between, as Timeline::Number needs. At 0.5, "out"
// gives about 0.81, "in" 0.25 and "smooth" 0.5.
float Ease(const Node& ease, float t) {
    const std::string name = ease.String("linear");
    if (name == "out") return 1 - std::pow(1 - t, 2.4f);
    if (name == "in") return t * t;
    if (name == "smooth") return t * t * (3 - 2 * t);
    if (name != "linear") ease.Fail("'ease' is linear, in, out or smooth");
    return t;
}

// The layer's own time, or none outside the span that `during` gives it.
std::optional<float> LayerTime(const Node& layer, float time) {
    constexpr float slack = 1e-3f;
    if (const Node& during = layer["during"]) {
        float start = during.At(0).Float(), end = during.At(1).Float();
        if (time < start - slack || time > end + slack) return std::nullopt;
        // With `during` 0.5 to 1, a time of 0.75 becomes 0.5. The least length keeps a span of no
        // length from dividing by zero.
        time = std::clamp((time - start) / std::max(end - start, slack), 0.0f, 1.0f);
    }
    return Ease(layer["ease"], time);
}

Placement PlaceCopy(const Node& layer, Timeline now, int copy, int copies, Point home) {
    // The seed depends on the copy but not on the frame, so a copy's random draws hold still
    // through the animation.
    const int seed = layer["seed"].Int(0) * 101 + copy;
    auto chance = [&](int salt) { return Hash01(seed, salt, 7) * 2 - 1; };
    float vary = layer["vary"].Float(0);

    float fan = now.Number(layer["fan"], layer["out"] ? 360 : 0);
    // A full circle is split by the number of copies, or the last would cover the first: 4 copies
    // stand at 0, 90, 180 and 270. A fan of 90 reaches both ends: -45, -15, 15 and 45.
    float gap = std::abs(fan) >= 360 ? fan / float(copies) : fan / float(std::max(copies - 1, 1));
    float first = std::abs(fan) >= 360 || copies == 1 ? 0 : -fan / 2;
    float bearing = Radians(now.Number(layer["angle"], 0) + first + gap * (float(copy) + vary * chance(1) * 0.7f));
    float turn = (layer["upright"].Bool(false) ? 0 : bearing) + Radians(now.Number(layer["spin"], 0));

    float out = now.Number(layer["out"], 0) * (1 - vary * std::abs(chance(2)));
    float squash = now.Number(layer["squash"], 1), size = 1 + vary * chance(3) * 0.7f;
    Point at = now.Pair(layer["at"], home), step = now.Pair(layer["step"], {}),
          scatter = now.Pair(layer["scatter"], {});
    Point scale = now.Pair(layer["scale"], {1, 1});
    std::string flip = layer["flip"].String("");
    return {now,
            seed,
            {at.x + step.x * float(copy) + scatter.x * chance(4) + std::sin(bearing) * out,
             at.y + step.y * float(copy) + scatter.y * chance(5) - std::cos(bearing) * out * squash},
            std::cos(turn),
            std::sin(turn),
            {scale.x * (flip.find('x') != std::string::npos ? -size : size),
             scale.y * (flip.find('y') != std::string::npos ? -size : size)},
            layer["upright"].Bool(false) ? 1 : squash};
}

}  // namespace

float Timeline::Number(const Node& node, float fallback) const {
    if (!node) return fallback;
    std::vector<float> stops;
    const std::string& text = node.String();
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find("..", start), text.size());
        stops.push_back(Node::Plain(text.substr(start, end - start)).PlaceAt(node).Float());
        start = end + 2;
    }
    // "0..9..0" at 0.25 lies halfway from the first stop to the second, at 4.5. At time 1 the
    // index is the last stop, and the min below keeps its neighbour from running over.
    float place = time * float(stops.size() - 1);
    size_t index = size_t(place);
    return std::lerp(stops[index], stops[std::min(index + 1, stops.size() - 1)], place - float(index));
}

std::vector<float> Timeline::Numbers(const Node& node) const {
    std::vector<float> numbers;
    for (const Node& item : node.Items()) numbers.push_back(Number(item, 0));
    return numbers;
}

Point Timeline::Pair(const Node& node, Point fallback) const {
    std::vector<float> numbers = Numbers(node);
    return numbers.empty() ? fallback : Point{numbers.front(), numbers.back()};
}

Point Placement::ToLocal(Point pixel) const {
    // A scale of 0 divides by 0.001 instead, which throws pixels far out and makes the shape
    // vanish.
    auto divide = [](float value, float by) { return value / (std::abs(by) < 1e-3f ? 1e-3f : by); };
    // The steps undo PlaceCopy's in reverse: move, squash, turn, then scale.
    float x = pixel.x - origin.x, y = divide(pixel.y - origin.y, squash);
    return {divide(x * cosine + y * sine, scale.x), divide(y * cosine - x * sine, scale.y)};
}

const std::vector<std::string_view>& PlacementKeys() {
    static const std::vector<std::string_view> keys = {"at",     "angle",   "spin", "scale",   "squash", "flip",
                                                       "copies", "out",     "fan",  "upright", "step",   "scatter",
                                                       "vary",   "stagger", "seed", "during",  "ease"};
    return keys;
}

std::vector<Placement> PlaceCopies(const Node& layer, Moment moment, Point home) {
    std::vector<Placement> placements;
    int copies = layer["copies"].Int(1);
    for (int copy = 0; copy < copies; ++copy) {
        float time = moment.Time();
        // With 4 copies at phase 0.5, the times are 0.5, 0.75, 0 and 0.25.
        if (layer["stagger"].Bool(false)) time = std::fmod(moment.Phase() + float(copy) / float(copies), 1.0f);
        if (std::optional<float> own = LayerTime(layer, time)) {
            placements.push_back(PlaceCopy(layer, {*own}, copy, copies, home));
        }
    }
    return placements;
}

}  // namespace bake
