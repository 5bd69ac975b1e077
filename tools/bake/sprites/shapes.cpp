/*
 * Makes the shapes a layer can name. ShapeKinds ties each name to a maker, which works out the
 * shape's points and sizes once and returns a function that takes a point in the shape's own
 * pixels and gives a Sample. Its depth is above 0 inside, its heat picks the tone when it glows,
 * and its grain is where noise is read. The functions copy what they need, so they outlive the
 * maker's arguments. Lines are built on Stroke, straight-sided figures on Polygon and boxes on
 * RoundedBox.
 */
#include "bake/sprites/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bake/paint/image.h"
#include "bake/paint/noise.h"

namespace bake {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float tiny = 1e-3f;

float Length(Point p) { return std::hypot(p.x, p.y); }
// Clockwise from up, from 0 to 2 pi.
float Bearing(Point p) { return std::atan2(-p.x, p.y) + pi; }
// The reverse of Bearing: 0 points up, which is towards smaller y.
Point Towards(float bearing, float distance) { return {std::sin(bearing) * distance, -std::cos(bearing) * distance}; }

Sample Solid(float depth, float deepest, Point p) { return {depth, depth / std::max(deepest, tiny), p}; }

// A band too thin to show several tones takes one, or it would flicker between them along its length.
float BandHeat(float in, float width) {
    // Up to a width of 1.6 heat is a flat 0.7; from 2.6 it falls across the band from 1.1 at the
    // outer edge to 0.1.
    return std::lerp(0.7f, 1.1f - in / width, std::clamp(width - 1.6f, 0.0f, 1.0f));
}

// Noise drawn out along a circle, which reads as speed.
Point StreakGrain(float bearing, float radius, float distance) { return {bearing * radius * 0.25f, distance * 2.2f}; }

std::vector<Point> Pairs(const std::vector<float>& numbers) {
    std::vector<Point> points;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

struct Nearest {
    float distance;
    float along;
};

Nearest NearestOnSegment(Point p, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    // Clamping keeps the nearest point on the segment: past an end it is the end itself. Two equal
    // ends leave `along` at 0, as the divisor is never 0.
    float along = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / std::max(dx * dx + dy * dy, tiny), 0.0f, 1.0f);
    return {Length({p.x - a.x - dx * along, p.y - a.y - dy * along}), along};
}

float WidthAt(const std::vector<float>& widths, float along) {
    float place = along * float(widths.size() - 1);
    size_t index = size_t(place);
    return std::lerp(widths[index], widths[std::min(index + 1, widths.size() - 1)], place - float(index));
}

// The stretch of a path between two shares of its points.
std::vector<Point> Trimmed(const std::vector<Point>& path, const std::vector<float>& trim) {
    if (trim.size() < 2) return path;
    std::vector<Point> points;
    const size_t steps = std::max<size_t>(path.size(), 16);
    // A trim that ends at or before its start leaves no points, and Stroke then draws nothing.
    for (size_t i = 0; i <= steps && trim[0] < trim[1]; ++i) {
        float along = std::clamp(std::lerp(trim[0], trim[1], float(i) / float(steps)), 0.0f, 1.0f);
        float place = along * float(path.size() - 1), share = place - std::floor(place);
        Point a = path[size_t(place)], b = path[std::min(size_t(place) + 1, path.size() - 1)];
        points.push_back({std::lerp(a.x, b.x, share), std::lerp(a.y, b.y, share)});
    }
    return points;
}

Shape Stroke(const std::vector<Point>& path, const ShapeArguments& a, const std::vector<float>& usualWidths = {1}) {
    const std::vector<Point> points = Trimmed(path, a.trim);
    const std::vector<float> widths = a.widths.empty() ? usualWidths : a.widths;
    float widest = *std::max_element(widths.begin(), widths.end());
    return [=](Point p) {
        float depth = -1e6f;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Nearest nearest = NearestOnSegment(p, points[i], points[i + 1]);
            // The share runs over the whole path, counted in segments, so the widths are spread
            // from its first point to its last.
            float width = WidthAt(widths, (float(i) + nearest.along) / float(points.size() - 1));
            depth = std::max(depth, width / 2 - nearest.distance);
        }
        return Solid(depth, widest * 0.42f, p);
    };
}

Shape Polygon(std::vector<Point> corners, float deepest) {
    return [=](Point p) {
        float distance = 1e6f;
        bool inside = false;
        Point a = corners.back();
        for (Point b : corners) {
            distance = std::min(distance, NearestOnSegment(p, a, b).distance);
            // Each edge crossed to the right of the pixel flips `inside`. An edge counts only when
            // its ends lie on different sides of the row, so b.y - a.y is never 0 in the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
            a = b;
        }
        // A pixel centre on the very edge counts as inside on every side alike.
        return Solid((inside ? distance : -distance) + tiny, deepest, p);
    };
}

Shape RoundedBox(Point middle, float width, float height, float rounding) {
    return [=](Point p) {
        float x = std::abs(p.x - middle.x) - width / 2 + rounding, y = std::abs(p.y - middle.y) - height / 2 + rounding;
        // The distance to a box shrunk by `rounding`, negative inside it. In the middle of a 10 by
        // 6 box without rounding, x is -5 and y is -3, so the depth is 3 and the heat 1.
        float outside = Length({std::max(x, 0.0f), std::max(y, 0.0f)}) + std::min(std::max(x, y), 0.0f);
        return Solid(rounding - outside, std::min(width, height) / 2, p);
    };
}

Shape Disc(const ShapeArguments& a) {
    float radiusX = std::max(a.Get(0, 0), tiny), radiusY = std::max(a.Get(1, radiusX), tiny);
    float least = std::min(radiusX, radiusY);
    return [=](Point p) { return Solid((1 - Length({p.x / radiusX, p.y / radiusY})) * least, least * 0.7f, p); };
}

Shape BoxShape(const ShapeArguments& a) { return RoundedBox({}, a.Get(0, 0), a.Get(1, a.Get(0, 0)), a.Get(2, 0)); }

Shape Rect(const ShapeArguments& a) {
    const std::vector<float>& n = a.numbers;
    // Numbers 2, 3, 4, 6 give a box around 4, 6: the first two name its upper left corner.
    return RoundedBox({n[0] + n[2] / 2, n[1] + n[3] / 2}, n[2], n[3], a.Get(4, 0));
}

Shape Poly(const ShapeArguments& a) { return Polygon(Pairs(a.numbers), 3); }

// A line's numbers name pixels, so it runs through their centres.
std::vector<Point> PixelCentres(const std::vector<float>& numbers) {
    std::vector<Point> points = Pairs(numbers);
    for (Point& point : points) point = {point.x + 0.5f, point.y + 0.5f};
    return points;
}

Shape Line(const ShapeArguments& a) { return Stroke(PixelCentres(a.numbers), a); }

// A smooth spline through all the points.
Shape Curve(const ShapeArguments& a) {
    constexpr int stepsPerSpan = 6;
    const std::vector<Point> knots = PixelCentres(a.numbers);
    // A span needs a neighbour on both sides, so the end knots are repeated.
    auto knot = [&](int index) { return knots[size_t(std::clamp(index, 0, int(knots.size()) - 1))]; };
    std::vector<Point> points;
    // The last step starts a span at the last knot with t 0, which ends the curve exactly on it.
    for (int step = 0; step <= stepsPerSpan * (int(knots.size()) - 1); ++step) {
        int span = step / stepsPerSpan;
        float t = float(step % stepsPerSpan) / stepsPerSpan;
        auto spline = [&](float Point::*axis) {
            float p0 = knot(span - 1).*axis, p1 = knot(span).*axis, p2 = knot(span + 1).*axis,
                  p3 = knot(span + 2).*axis;
            return p1 + t / 2 * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
        };
        points.push_back({spline(&Point::x), spline(&Point::y)});
    }
    return Stroke(points, a);
}

// Hottest along its outer edge, like a shock front.
Shape Ring(const ShapeArguments& a) {
    float radius = a.Get(0, 0), thickness = std::max(a.Get(1, 1), tiny);
    return [=](Point p) {
        // `in` counts inwards from the outer edge: with radius 8 and thickness 2, a point 7 out
        // has 1 and sits in the middle of the band.
        float in = radius - Length(p);
        return Sample{std::min(in, thickness - in), BandHeat(in, thickness), StreakGrain(Bearing(p), radius, in)};
    };
}

// A crescent from one bearing to another. `lead` above 1 moves its bulk towards the end, as in a swing.
Shape Arc(const ShapeArguments& a) {
    float radius = a.Get(0, 0), thickness = a.Get(1, 1), lead = a.Get(4, 1);
    float from = a.Get(2, -70) * pi / 180, sweep = a.Get(3, 70) * pi / 180 - from;
    return [=](Point p) {
        // Measures the angle in the direction of the sweep. The 8 pi lifts fmod's input above 0
        // for ordinary bearings, as a negative one would give a negative remainder.
        float turned = std::fmod((Bearing(p) - from) * std::copysign(1.0f, sweep) + 8 * pi, 2 * pi);
        float along = turned / std::max(std::abs(sweep), tiny);
        if (along >= 1) return Sample{-1e3f, 0, p};
        // The extra 0.35 keeps the tips from thinning to nothing. With `lead` 2 the arc is
        // thickest at 0.71 of its sweep.
        float bulk = std::sin(pi * std::pow(along, lead)), width = thickness * bulk + 0.35f, in = radius - Length(p);
        return Sample{std::min(in, width - in), BandHeat(in, width) * (0.5f + 0.6f * bulk),
                      StreakGrain(turned, radius, in)};
    };
}

Shape Spiral(const ShapeArguments& a) {
    constexpr int steps = 48;
    float radius = a.Get(0, 0), width = a.Get(1, 2), turns = a.Get(2, 1.5f), inner = a.Get(3, 0.1f * radius);
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        float along = float(i) / steps;
        // Whatever the turns, the outer end points straight up.
        points.push_back(Towards(2 * pi * turns * (along - 1), std::lerp(inner, radius, along)));
    }
    return Stroke(points, a, {width * 0.5f, width, width, 0.4f});
}

// From its foot upwards, with new kinks in every frame.
Shape Bolt(const ShapeArguments& a) {
    float length = a.Get(0, 0), width = a.Get(1, 2), jag = a.Get(2, 3);
    int kinks = std::max(2, int(length / (2 * jag + 1)));
    float side = Hash01(0, a.frame, a.seed) < 0.5f ? -1 : 1;
    std::vector<Point> points = {{0, 0}};
    for (int i = 1; i < kinks; ++i, side = -side) {
        // Each kink strays by at most 0.4 of a space, so with hashes from 0 to 1 they stay in
        // order up the bolt.
        float along = (float(i) + (Hash01(i, a.frame, a.seed) - 0.5f) * 0.8f) / float(kinks);
        points.push_back({side * jag * (0.25f + 0.75f * Hash01(-i, a.frame, a.seed)), -length * along});
    }
    points.push_back({0, -length});
    return Stroke(points, a, {width, width, width * 0.8f, 1.0f});
}

// A round head at the origin and a tail of `height` above it.
float DropDepth(Point p, float radius, float height) {
    float rise = -p.y / std::max(height, tiny);
    if (rise <= 0) return radius - Length(p);
    // The half width shrinks from the radius to 0 at the tip. The curve would rise again further
    // up, to the full radius at `rise` 2, so a straight line takes over.
    return radius * (rise < 1 ? 1 - rise * rise * (2 - rise) : 1 - rise) - std::abs(p.x);
}

Shape Drop(const ShapeArguments& a) {
    float radius = a.Get(0, 0) / 2, height = a.Get(1, radius * 2);
    return [=](Point p) { return Solid(DropDepth(p, radius, height), radius * 0.8f, p); };
}

// A drop whose tail is bent and torn into tongues by noise that rises through it.
Shape Flame(const ShapeArguments& a) {
    constexpr int period = 3;
    float radius = std::max(a.Get(0, 0) / 2, tiny), height = std::max(a.Get(1, radius * 3), tiny), wild = a.Get(2, 1);
    return [=](Point p) {
        float rise = std::clamp(-p.y / height + 0.12f, 0.0f, 1.2f);
        // One whole phase shifts the noise by its period of 3, and the sway has the same period,
        // so the flame ends a loop where it began.
        float flow = p.y / height * 2.4f + a.phase * period;
        p.x += std::sin(flow * 2 * pi / period + float(a.seed)) * rise * radius * 0.3f * wild;
        float tongues = Noise(p.x / std::max(radius * 0.42f, 1.7f) + 0.5f, flow, a.seed, 0, period) - 0.5f;
        float depth = DropDepth(p, radius, height) + tongues * radius * wild * std::min(rise * 2.4f, 1.1f);
        return Sample{depth - rise * rise * radius * 0.15f, depth / radius * (1.2f - 0.55f * rise), p};
    };
}

// A kite with its long point up; the left face is the bright one.
Shape Shard(const ShapeArguments& a) {
    float half = a.Get(0, 0) / 2, height = a.Get(1, half * 4), waist = height * (a.Get(2, 0.7f) - 0.5f);
    Shape kite = Polygon({{0, -height / 2}, {half, waist}, {0, height / 2}, {-half, waist}}, half);
    return [=](Point p) {
        Sample sample = kite(p);
        // The left and right faces have 0.6 and 0.35; below the waist both lose 0.25, and above it
        // a ridge about a pixel wide, left of the middle, gains 0.25.
        sample.heat = (p.x < tiny ? 0.6f : 0.35f) + (p.y > waist ? -0.25f : p.x < tiny && p.x > -1.1f ? 0.25f : 0);
        return sample;
    };
}

// Puffs that overlap, each lit from the upper left.
Shape Smoke(const ShapeArguments& a) {
    struct Puff {
        Point centre;
        float radius;
    };
    float radius = std::max(a.Get(0, 0), tiny);
    int count = int(a.Get(1, 6));
    std::vector<Puff> puffs;
    for (int i = 0; i < count; ++i) {
        float size = radius * (0.36f + 0.2f * Hash01(i, 1, a.seed));
        float bearing = 2 * pi * (float(i) + 0.6f * Hash01(i, 2, a.seed)) / float(count);
        // With hashes from 0 to 1, each centre keeps its puff's size away from the rim, so the
        // cloud stays within `radius`.
        puffs.push_back({Towards(bearing, (radius - size) * (0.85f + 0.15f * Hash01(i, 3, a.seed))), size});
    }
    puffs.push_back({{-0.05f * radius, -0.05f * radius}, radius * 0.55f});
    // Puffs are sorted from top to bottom because the last one that covers a pixel sets its heat,
    // which puts the lower ones in front.
    std::stable_sort(puffs.begin(), puffs.end(), [](Puff l, Puff r) { return l.centre.y < r.centre.y; });
    return [=](Point p) {
        Sample sample{-1e6f, 0, p};
        for (const Puff& puff : puffs) {
            Point local{(p.x - puff.centre.x) / puff.radius, (p.y - puff.centre.y) / puff.radius};
            float depth = (1 - Length(local)) * puff.radius;
            if (depth > 0) sample.heat = 1.25f - 0.78f * Length({local.x + 0.25f, local.y + 0.45f});
            sample.depth = std::max(sample.depth, depth);
        }
        return sample;
    };
}

Shape StarOf(float radius, float inner, int points) {
    std::vector<Point> corners;
    // Tips and notches take turns, the first tip straight up; 5 points make 10 corners, 36 degrees
    // apart.
    for (int i = 0; i < 2 * points; ++i)
        corners.push_back(Towards(pi * float(i) / float(points), i % 2 ? inner : radius));
    Shape star = Polygon(corners, inner);
    return [=](Point p) {
        Sample sample = star(p);
        sample.heat = 0.8f * sample.heat + 0.85f * (1 - Length(p) / std::max(radius, tiny));
        return sample;
    };
}

Shape Star(const ShapeArguments& a) {
    return StarOf(a.Get(0, 0), a.Get(1, a.Get(0, 0) * 0.45f), std::max(2, int(a.Get(2, 5))));
}

Shape Spark(const ShapeArguments& a) { return StarOf(a.Get(0, 0), a.Get(1, a.Get(0, 0) * 0.25f), 4); }

// A ragged patch that churns, and comes back to its first form with the last frame.
Shape NoisePatch(const ShapeArguments& a) {
    Shape disc = Disc(a);
    float cell = std::max(a.Get(2, 4), tiny);
    Point drift = Towards(2 * pi * a.phase, 0.6f);
    return [=](Point p) {
        float x = p.x / cell, y = p.y / cell;
        // Two noises drift opposite ways, so the patch churns without sliding; the drift goes once
        // round a circle per loop.
        float churn = Noise(x + drift.x, y + drift.y, a.seed) + Noise(x - drift.x, y - drift.y, a.seed + 1);
        float heat = std::min(disc(p).heat, 0.6f) + (churn - 1.15f) * 0.9f;
        // The edge lies where heat reaches 0: deep in the disc, where its heat is held to 0.6, a
        // hole opens once `churn` falls below about 0.48.
        return Sample{heat * cell, heat, p};
    };
}

}  // namespace

const std::vector<ShapeKind>& ShapeKinds() {
    // The columns are the name, the fewest numbers, whether they name the canvas's own pixels, and
    // the maker. Rect reads four numbers by index, so its 4 must not drop.
    static const std::vector<ShapeKind> kinds = {
        {"disc", 1, false, Disc},        {"box", 1, false, BoxShape},  {"ring", 1, false, Ring},
        {"arc", 2, false, Arc},          {"spiral", 1, false, Spiral}, {"bolt", 1, false, Bolt},
        {"drop", 1, false, Drop},        {"flame", 1, false, Flame},   {"shard", 1, false, Shard},
        {"smoke", 1, false, Smoke},      {"star", 1, false, Star},     {"spark", 1, false, Spark},
        {"noise", 1, false, NoisePatch}, {"rect", 4, true, Rect},      {"poly", 6, true, Poly},
        {"line", 4, true, Line},         {"curve", 6, true, Curve},
    };
    return kinds;
}

}  // namespace bake
