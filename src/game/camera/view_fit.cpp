#include "game/camera/view_fit.h"
#include "engine/base/vector.h"
#include "ui/hud/clear_of_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ViewFit {

namespace {

// Further than any camera goes, and finite, so that a rectangle's far side is its near side and its size.
constexpr float far = 1e6f;
// Two ways of coming nearest to a group this close are both kept.
constexpr float tie = 0.5f;
// Parts of a set of moves this close are taken to touch.
constexpr float touching = 1e-3f;

Rect Between(float lowX, float lowY, float highX, float highY) {
    return Rect::FromCorners({lowX, lowY}, {highX, highY});
}

// Along one axis, the part of `from` to `to` nearest to the part of `target` to `targetTo`, and how far it is.
std::pair<std::pair<float, float>, float> NearestAlong(float from, float to, float target, float targetTo) {
    if (to < target) return {{to, to}, target - to};
    if (from > targetTo) return {{from, from}, from - targetTo};
    return {{std::max(from, target), std::min(to, targetTo)}, 0};
}

// An empty list to build a narrowed set of moves in, which then trades places with the set's own: the camera narrows
// its sets some forty times a frame, and each cut would otherwise take a list from the heap and give one back.
std::vector<Rect>& Spare() {
    thread_local std::vector<Rect> spare;
    spare.clear();
    return spare;
}

}  // namespace

Vec2 NearestIn(const Rect& area, Vec2 point) {
    return {std::clamp(point.x, area.x, area.Max().x), std::clamp(point.y, area.y, area.Max().y)};
}

Moves Moves::Any() { return {{Between(-far, -far, far, far)}}; }

bool AnyHolds(std::span<const Rect> parts, Vec2 move) {
    return std::ranges::any_of(parts, [&](const Rect& part) { return NearestIn(part, move) == move; });
}

bool Moves::Contains(Vec2 move) const { return AnyHolds(parts, move); }

void Moves::Within(const Rect& bounds) {
    std::vector<Rect>& kept = Spare();
    for (const Rect& part : parts) {
        const Vec2 low(std::max(part.x, bounds.x), std::max(part.y, bounds.y));
        const Vec2 high(std::min(part.Max().x, bounds.Max().x), std::min(part.Max().y, bounds.Max().y));
        if (low.x <= high.x && low.y <= high.y) kept.push_back(Rect::FromCorners(low, high));
    }
    parts.swap(kept);
}

void Moves::Without(Vec2 low, Vec2 high) {
    std::vector<Rect>& kept = Spare();
    for (const Rect& part : parts) {
        const Vec2 min = part.Min(), max = part.Max();
        if (!(low.x < max.x && min.x < high.x && low.y < max.y && min.y < high.y)) {
            kept.push_back(part);
            continue;
        }
        // What is left beside the cut, whole height, and below and above it, between those.
        if (min.x < low.x) kept.push_back(Between(min.x, min.y, low.x, max.y));
        if (high.x < max.x) kept.push_back(Between(high.x, min.y, max.x, max.y));
        const float from = std::max(min.x, low.x), to = std::min(max.x, high.x);
        if (min.y < low.y) kept.push_back(Between(from, min.y, to, low.y));
        if (high.y < max.y) kept.push_back(Between(from, high.y, to, max.y));
    }
    parts.swap(kept);
}

Vec2 Moves::Nearest(Vec2 to, const Rect** part) const { return NearestOf(parts, to, part); }

Vec2 NearestOf(std::span<const Rect> parts, Vec2 to, const Rect** part) {
    Vec2 best = to;
    float bestDistance = std::numeric_limits<float>::infinity();
    if (part) *part = nullptr;
    for (const Rect& each : parts) {
        const Vec2 at = NearestIn(each, to);
        if (const float distance = Distance(at, to); distance < bestDistance) {
            best = at, bestDistance = distance;
            if (part) *part = &each;
        }
    }
    return best;
}

std::vector<Vec2> Moves::Route(Vec2 from, Vec2 to) const {
    const auto holds = [](const Rect& part, Vec2 point) { return NearestIn(part, point) == point; };
    if (std::ranges::any_of(parts, [&](const Rect& part) { return holds(part, from) && holds(part, to); })) return {to};
    // A walk from part to part, each entered where it meets the one before nearest to where that one was entered, from
    // those that hold `from`; the shortest, by how far it goes, to one that holds `to`.
    constexpr float never = std::numeric_limits<float>::infinity();
    const size_t count = parts.size();
    std::vector<float> walked(count, never);
    std::vector<Vec2> entered(count);
    std::vector<size_t> before(count, count);  // the part that the walk there came from, none for those at its start
    std::vector<bool> done(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (holds(parts[i], from)) walked[i] = 0, entered[i] = from;
    }
    float best = never;
    size_t end = count;
    for (;;) {
        size_t at = count;
        for (size_t i = 0; i < count; ++i) {
            if (!done[i] && walked[i] < never && (at == count || walked[i] < walked[at])) at = i;
        }
        if (at == count || walked[at] >= best) break;
        done[at] = true;
        const Rect& here = parts[at];
        if (holds(here, to)) {
            if (const float whole = walked[at] + Distance(entered[at], to); whole < best) best = whole, end = at;
            continue;
        }
        for (size_t next = 0; next < count; ++next) {
            if (done[next]) continue;
            const Rect& there = parts[next];
            // Two that touch share an edge, as far as the rounding of their sides allows.
            const Vec2 low(std::max(here.x, there.x), std::max(here.y, there.y));
            const Vec2 high(std::min(here.Max().x, there.Max().x), std::min(here.Max().y, there.Max().y));
            if (low.x > high.x + touching || low.y > high.y + touching) continue;
            const Vec2 door =
                NearestIn(Rect::FromCorners(low, {std::max(low.x, high.x), std::max(low.y, high.y)}), entered[at]);
            if (const float far = walked[at] + Distance(entered[at], door); far < walked[next])
                walked[next] = far, entered[next] = door, before[next] = at;
        }
    }
    if (end == count) return {};
    std::vector<Vec2> route{to};
    for (size_t at = end; before[at] != count; at = before[at]) route.push_back(entered[at]);
    std::ranges::reverse(route);
    return route;
}

Vec2 Moves::Toward(Vec2 from, Vec2 to) const {
    const std::vector<Vec2> route = Route(from, to);
    return route.empty() ? to : route.front();
}

Vec2 Along(Vec2 from, std::span<const Vec2> route, float length) {
    for (const Vec2 point : route) {
        const float leg = Distance(from, point);
        if (leg >= length) return leg > 0 ? from + (point - from) * (length / leg) : from;
        length -= leg;
        from = point;
    }
    return from;
}

void Clear(Moves& moves, const Rect& body, const Interface& hud, Keep keep) {
    const Rect& screen = hud.screen;
    const Vec2 onLow = screen.Min() - body.Min(), onHigh = screen.Max() - body.Max();
    if (keep == Keep::inSight || keep == Keep::inColumn) moves.Within(Between(onLow.x, onLow.y, onHigh.x, onHigh.y));
    if (keep == Keep::upAndDown) moves.Within(Between(-far, onLow.y, far, onHigh.y));
    // Off a box from `low` to `high`: the moves that would bring the body onto it are ruled out. A body kept in its
    // column meets what stands there wherever it goes across; what stands beside it, it is not carried under, as a
    // player between the panels at the top is not carried under one by a move aside. An edge, which runs on across,
    // meets only what stands in its column.
    const bool column = keep == Keep::upAndDown || keep == Keep::inColumn;
    const auto inItsColumn = [&](float low, float high) { return low < body.Max().x && body.x < high; };
    const auto off = [&](Vec2 low, Vec2 high) {
        const bool whole = column && inItsColumn(low.x, high.x);
        if (keep == Keep::upAndDown && !whole) return;
        moves.Without({whole ? -far : low.x - body.Max().x, low.y - body.Max().y},
                      {whole ? far : high.x - body.x, high.y - body.y});
    };
    for (const Rect& box : hud.boxes) off(box.Min(), box.Max());
    for (const ClearOfHud::Disc& disc : hud.discs) {
        // In its column, the disc's chord there; else the square round it, a little more than it covers.
        const float dx = disc.center.x - std::clamp(disc.center.x, body.x, body.Max().x);
        const float half =
            column && std::abs(dx) < disc.radius ? std::sqrt(disc.radius * disc.radius - dx * dx) : disc.radius;
        if (keep == Keep::upAndDown && std::abs(dx) >= disc.radius) continue;
        off({disc.center.x - disc.radius, disc.center.y - half}, {disc.center.x + disc.radius, disc.center.y + half});
        // A move across that brings a body kept in its column nearer the disc's middle meets a longer chord of it:
        // reckoned at its own place alone, a player beside the middle of the touch stick was kept above the chord
        // there while the camera's move across carried it in over the stick. So, in steps nearer, the moves that
        // come within each step of the middle keep off the chord of the step beyond.
        if (keep != Keep::inColumn || dx == 0 || std::abs(dx) >= disc.radius) continue;
        constexpr int steps = 4;
        const float toward = dx < 0 ? -1 : 1, from = std::abs(dx);
        for (int step = 1; step <= steps; ++step) {
            const float within = from * (steps - step + 1) / steps, nearer = from * (steps - step) / steps;
            const float chord = std::sqrt(disc.radius * disc.radius - nearer * nearer);
            // The moves across in which the body's nearer edge comes within `within` of the middle, to as far past it.
            const float least = toward * (from - within), most = toward * (from + within + body.width);
            moves.Without({std::min(least, most), disc.center.y - chord - body.Max().y},
                          {std::max(least, most), disc.center.y + chord - body.y});
        }
    }
}

namespace {

// Of `moves`, those that keep the group's bodies clear of `against` as `keep` says, and what goes along with them out
// from under it.
Moves ClearOf(Moves moves, const Group& group, const Interface& against, Keep keep) {
    for (const Rect& body : group.bodies) Clear(moves, body, against, keep);
    for (const Rect& body : group.alongside) Clear(moves, body, against, Keep::offTheInterface);
    return moves;
}

// The parts of `kept` that come nearest to those of `alone`, as near as the nearest or within a tie of it, and how far
// that nearest leaves them apart.
struct Nearest {
    std::vector<Rect> parts;
    float gap = std::numeric_limits<float>::infinity();
};

Nearest NearestOf(const Moves& kept, const Moves& alone) {
    std::vector<std::pair<Rect, float>> each;
    Nearest nearest;
    for (const Rect& part : kept.parts) {
        for (const Rect& clear : alone.parts) {
            const auto [across, gapAcross] = NearestAlong(part.x, part.Max().x, clear.x, clear.Max().x);
            const auto [up, gapUp] = NearestAlong(part.y, part.Max().y, clear.y, clear.Max().y);
            const float gap = std::hypot(gapAcross, gapUp);
            each.emplace_back(Between(across.first, up.first, across.second, up.second), gap);
            nearest.gap = std::min(nearest.gap, gap);
        }
    }
    for (const auto& [part, gap] : each) {
        if (gap <= nearest.gap + tie) nearest.parts.push_back(part);
    }
    return nearest;
}

}  // namespace

Fit Fitting(std::span<const Group> groups, const Interface& hud, Vec2 wanted) {
    Fit fit{Moves::Any()};
    for (const Group& group : groups) {
        const auto keptOne = [&] {
            if (const size_t index = &group - groups.data(); index < 64) fit.keptGroups |= uint64_t{1} << index;
            return fit.kept++;
        };
        if (group.bodies.empty()) {
            keptOne();
            continue;
        }
        // Only so far from where the camera would stand for those before.
        const Vec2 anchor = fit.keep.Nearest(wanted);
        const Vec2 most(std::min(group.most.x, far), std::min(group.most.y, far));
        const Rect within = Rect::FromCorners(anchor - most, anchor + most);
        Moves kept = fit.keep;
        kept.Within(within);
        const Interface& against = group.against ? *group.against : hud;
        Moves narrowed = ClearOf(kept, group, against, group.keep);
        if (!narrowed.Empty()) {
            fit.keep = std::move(narrowed);
            if (keptOne() == 0) fit.first = fit.keep;
            continue;
        }
        if (&group == &groups.front()) return {};
        Moves offIt;
        if (group.held) {
            offIt = ClearOf(kept, group, against, *group.held);
            if (!offIt.Empty()) kept = offIt;
        }
        // Where the group alone would be clear as near, and the moves of those kept so far that come nearest to it.
        Moves anywhere = Moves::Any();
        anywhere.Within(within);
        Nearest nearest = NearestOf(kept, ClearOf(std::move(anywhere), group, against, group.keep));
        // Too far short to hold the camera for, it is still kept as it is held, where it can be.
        if (nearest.gap > group.reach) {
            if (!offIt.Empty()) fit.keep = std::move(offIt);
            continue;
        }
        fit.keep.parts = std::move(nearest.parts);
        break;
    }
    return fit;
}

}  // namespace ViewFit
