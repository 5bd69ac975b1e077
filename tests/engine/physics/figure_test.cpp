/*
 * Builds fields of convex pieces, joins each field into one Figure and checks that it answers
 * overlaps and casts as its pieces do when asked one by one. The makers lay out pieces in ways
 * that differ in spread and overlap, and Probes and Sweeps then supply the questions for each
 * field. The piece-by-piece loop is the reference, so no expected results are written down for
 * these two tests. The last test instead sets one Figure twice and checks that only the second set
 * of pieces answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"

namespace {

// The corners go round in order from min, so (0, 0) and (2, 1) give (0, 0), (2, 0), (2, 1), (0,
// 1). Callers must keep min at or below max on both axes.
Convex Box(Vec2 min, Vec2 max) { return Convex::Quadrangle({min, {max.x, min.y}, max, {min.x, max.y}}); }

// Only the lower corner is kept within the field; a box may stick out by up to 2. A height of 0
// sets every box on the line y = 0, which the case "in a line" uses.
std::vector<Convex> Scattered(Rng& rng, int count, float width, float height) {
    std::vector<Convex> pieces;
    for (int i = 0; i < count; ++i) {
        const Vec2 min(rng.Range(0.0f, width), rng.Range(0.0f, height));
        pieces.push_back(Box(min, min + Vec2(rng.Range(0.0f, 2.0f), rng.Range(0.0f, 2.0f))));
    }
    return pieces;
}

// Strips that run the whole width, as a floor's walls are cut into.
std::vector<Convex> Strips(Rng&, int count, float width, float) {
    std::vector<Convex> pieces;
    for (int i = 0; i < count; ++i) {
        // Strip i covers i to i + 0.5, leaving a gap of 0.5 before the next, so a probe can fall
        // between two strips.
        const auto y = static_cast<float>(i);
        pieces.push_back(Box({0, y}, {width, y + 0.5f}));
    }
    return pieces;
}

// Every piece spans nearly everything, so that no grid pays.
std::vector<Convex> Nested(Rng&, int count, float width, float height) {
    std::vector<Convex> pieces;
    for (int i = 0; i < count; ++i) {
        // The inset must stay below half the field or the box would turn inside out. With 40
        // pieces on a field of 20, the last spans 0.39 to 19.61.
        const float inset = 0.01f * static_cast<float>(i);
        pieces.push_back(Box({inset, inset}, {width - inset, height - inset}));
    }
    return pieces;
}

// Unit tiles side by side, as a floor's walls are laid: casts along their seams meet several at one distance.
std::vector<Convex> Tiles(Rng&, int count, float width, float) {
    std::vector<Convex> pieces;
    // Tiles fill row by row: with a width of 30, tile 31 starts at (1, 1), and 600 tiles make 20
    // full rows. A width below 1 would divide by zero.
    const int columns = static_cast<int>(width);
    for (int i = 0; i < count; ++i) {
        const Vec2 min(static_cast<float>(i % columns), static_cast<float>(i / columns));
        pieces.push_back(Box(min, min + Vec2(1, 1)));
    }
    return pieces;
}

// Probes of every size, and some that only graze a piece's edge or corner.
std::vector<Convex> Probes(Rng& rng, const std::vector<Convex>& pieces, float width, float height) {
    std::vector<Convex> probes;
    for (int i = 0; i < 300; ++i) {
        const Vec2 at(rng.Range(-3.0f, width + 3), rng.Range(-3.0f, height + 3));
        probes.push_back(i % 3 ? Convex::Circle(at, rng.Range(0.0f, 1.5f)) : Box(at, at + Vec2(0.5f, 0.25f)));
    }
    // For every seventh piece, a circle that just reaches the right edge, a bare point on the
    // lower corner and a box that shares only the upper corner. Whether touching counts as overlap
    // is left to the piece's own answer.
    for (size_t i = 0; i < pieces.size(); i += 7) {
        const Extent bounds = pieces[i].Bounds();
        probes.push_back(Convex::Circle({bounds.max.x + 0.25f, bounds.Center().y}, 0.25f));
        probes.push_back(Convex::Circle(bounds.min, 0.0f));
        probes.push_back(Box(bounds.max, bounds.max + Vec2(1, 1)));
    }
    return probes;
}

// A figure of pieces made one way, on a field of that size.
struct FigureCase {
    const char* name;
    std::function<std::vector<Convex>(Rng&, int, float, float)> make;
    int count;
    float width, height;
};

}  // namespace

TEST(Figures, ManyPiecesOverlapExactlyWhatTestingEachPieceFinds) {
    const FigureCase cases[] = {
        {"scattered", Scattered, 400, 60, 40}, {"a few", Scattered, 12, 10, 10},
        {"in a line", Scattered, 50, 80, 0},   {"strips", Strips, 40, 100, 40},
        {"nested", Nested, 40, 20, 20},        {"a long hall", Strips, 100, 2000, 100},
    };
    // One generator runs through all the cases, so adding or reordering cases changes the fields
    // and probes of those after it.
    Rng rng(7);
    for (const auto& [name, make, count, width, height] : cases) {
        const std::vector<Convex> pieces = make(rng, count, width, height);
        Figure figure;
        figure.Set(pieces, Affine{});
        for (const Convex& probe : Probes(rng, pieces, width, height)) {
            const bool expected =
                std::any_of(pieces.begin(), pieces.end(), [&](const Convex& piece) { return piece.Overlaps(probe); });
            // The same probe wrapped as a figure of one piece, so that asking with a figure must
            // agree with asking with a bare shape.
            Figure single;
            single.Set(probe);
            ASSERT_EQ(figure.Overlaps(probe), expected) << name << " at " << testing::PrintToString(probe.Bounds().min);
            ASSERT_EQ(figure.Overlaps(single), expected)
                << name << " at " << testing::PrintToString(probe.Bounds().min);
        }
    }
}

// Rays and circles, short and long, from all around, some along the tiles' seams and through their corners.
std::vector<Sweep> Sweeps(Rng& rng, float width, float height) {
    std::vector<Sweep> sweeps;
    for (int i = 0; i < 400; ++i) {
        const Vec2 from(rng.Range(-3.0f, width + 3), rng.Range(-3.0f, height + 3));
        // One sweep in five may be up to 400 long, the rest up to 12; odd ones are rays of no
        // radius.
        const float length = i % 5 ? rng.Range(0.0f, 12.0f) : rng.Range(0.0f, 400.0f);
        sweeps.push_back({from, rng.Direction(), length, i % 2 ? 0.0f : rng.Range(0.0f, 1.0f)});
    }
    for (int i = 0; i < 60; ++i) {
        const Vec2 corner(std::floor(rng.Range(0.0f, width)), std::floor(rng.Range(0.0f, height)));
        const Vec2 along = i % 3 == 0 ? Vec2(1, 0) : i % 3 == 1 ? Vec2(0, -1) : Vec2(1, 1).Normalized();
        // Starts 2.5 before a whole-numbered corner and runs 6, so it passes through the corner
        // and ends 3.5 beyond.
        sweeps.push_back({corner - along * 2.5f, along, 6.0f, i % 2 ? 0.0f : 0.5f});
    }
    return sweeps;
}

TEST(Figures, ManyPiecesAreCastAtAsCastingAtEachPieceFinds) {
    const FigureCase cases[] = {
        {"scattered", Scattered, 400, 60, 40}, {"a few", Scattered, 12, 10, 10},
        {"strips", Strips, 40, 100, 40},       {"nested", Nested, 40, 20, 20},
        {"tiles", Tiles, 600, 30, 20},         {"a long hall", Strips, 100, 2000, 100},
    };
    Rng rng(11);
    int ties = 0;
    for (const auto& [name, make, count, width, height] : cases) {
        const std::vector<Convex> pieces = make(rng, count, width, height);
        Figure figure;
        figure.Set(pieces, Affine{});
        // As a shot's overlaps would, before the casts, so that both ways of finding pieces are taken.
        figure.Overlaps(Convex::Circle({1, 1}, 0.5f));
        for (const Sweep& sweep : Sweeps(rng, width, height)) {
            std::vector<Impact> nearest;
            for (const Convex& piece : pieces) {
                const std::optional<Impact> impact = piece.Cast(sweep);
                // Keeps every impact at the smallest distance so far. Distances 5, 3, 3, 4 leave
                // the two 3s: the first 3 clears the 5, the second joins it and the 4 is skipped.
                if (!impact || (!nearest.empty() && impact->distance > nearest.front().distance)) continue;
                if (!nearest.empty() && impact->distance < nearest.front().distance) nearest.clear();
                nearest.push_back(*impact);
            }
            const std::optional<Impact> found = figure.Cast(sweep);
            const std::string where = std::string(name) + " from " + testing::PrintToString(sweep.origin) +
                                      " towards " + testing::PrintToString(sweep.direction);
            ASSERT_EQ(found.has_value(), !nearest.empty()) << where;
            // Checked before misses are skipped, so Meets must agree with the pieces on misses
            // too.
            ASSERT_EQ(figure.Meets(sweep), !nearest.empty()) << where;
            if (!found) continue;
            ties += nearest.size() > 1;
            // Of several at one distance any may come first; a single nearest is the answer to the bit.
            const bool isOne = std::any_of(nearest.begin(), nearest.end(), [&](const Impact& impact) {
                // All three must match the same piece's impact; a distance from one tied piece
                // with the normal of another fails.
                return impact.distance == found->distance && impact.point == found->point &&
                       impact.normal == found->normal;
            });
            ASSERT_TRUE(isOne) << where;
        }
    }
    // Without a tie in any case, the choice among equally near pieces would go untested.
    EXPECT_GT(ties, 0) << "no cast met two pieces at one distance";
}

TEST(Figures, SettingNewPiecesForgetsTheOldOnes) {
    std::vector<Convex> pieces;
    for (int i = 0; i < 20; ++i) pieces.push_back(Box({static_cast<float>(i), 0}, {static_cast<float>(i) + 0.5f, 1}));
    Figure figure;
    figure.Set(pieces, Affine{});
    // Asked before the second Set, so that anything kept from answering would show below if it
    // outlived the change.
    EXPECT_TRUE(figure.Overlaps(Convex::Circle({0.25f, 0.5f}, 0.1f)));

    Affine moved;
    // Moves the first box to 100 to 100.5, so the old spot must now be empty and the same spot 100
    // further on must be filled.
    moved.origin = {100, 0, 0};
    figure.Set(pieces, moved);
    EXPECT_FALSE(figure.Overlaps(Convex::Circle({0.25f, 0.5f}, 0.1f)));
    EXPECT_TRUE(figure.Overlaps(Convex::Circle({100.25f, 0.5f}, 0.1f)));
}
