/*
 * Turns a grid of characters into an image. PaintGrid builds a legend from the house's marks and
 * then the caller's, so the caller's win, and reads the rows. A mark with one colour is painted
 * flat; a mark with a material is shaded by its place in the patch its letter forms.
 */
#include "bake/sprites/grids.h"

#include <fmt/format.h>

#include <cctype>
#include <map>
#include <sstream>

#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/sprites/inks.h"
#include "bake/sprites/shading.h"

namespace bake {
namespace {

using Legend = std::map<char, Ink>;

const Node& HouseLegend() {
    // `ramp` here is resolved by the Inks handed to AddToLegend, so one parsed legend serves every
    // sprite.
    static const Node legend = Node::Parse(
        "{'.': clear, '#': ink, '*': white, '_': ink/35, '01234': ramp, X: ramp, S: stone, M: steel, W: wood, G: gold,"
        " R: ruby, O: bone, K: rock, F: fire, B: water, I: ice, E: earth, A: air, L: lightning, C: chaos, P: poison}",
        "the house legend");
    return legend;
}

// `abc: fire` spreads a ramp's lightest tones over the characters, dark to light. One capital that names a material
// brings its small letter along, a tone darker.
void AddToLegend(Legend& legend, const Node& colors, const Inks& inks) {
    for (const Node& entry : colors) {
        const std::string& marks = entry.Key();
        Ink paint = inks.Read(entry);
        if (marks.size() == 1) {
            legend[marks[0]] = paint;
            char small = char(std::tolower(marks[0]));
            --paint.step;
            // The small letter is left alone when `colors` names it itself. That also covers a
            // mark that is its own small letter, such as 'x', which the darker paint would
            // otherwise overwrite.
            if (paint.material && !colors.Has({&small, 1})) legend[small] = paint;
            continue;
        }
        if (!paint.material) entry.Fail("several characters need a ramp or a list of colours");
        // Three marks on a ramp of eight tones take 5, 6 and 7; with "-1" they take 4, 5 and 6.
        int first = paint.material->Size() - int(marks.size()) + paint.step;
        for (size_t i = 0; i < marks.size(); ++i) legend[marks[i]] = {(*paint.material)[first + int(i)], std::nullopt};
    }
}

std::vector<std::string> ReadRows(const Node& grid, const Node& mirror) {
    std::istringstream text(grid.String());
    std::vector<std::string> rows;
    size_t width = 0;
    // Rows end at white space, so an empty pixel needs a mark such as '.'.
    for (std::string row; text >> row;) width = std::max(width, rows.emplace_back(row).size());
    if (rows.empty()) grid.Fail("the grid is empty");
    bool sharesMiddle = mirror.String("") == "odd";
    for (std::string& row : rows) {
        // Rows are padded before they are mirrored, so that all share one axis: "ab" becomes
        // "abba", or "aba" with "odd".
        row.resize(width, '.');
        if (sharesMiddle || mirror.Bool(false)) row += std::string(row.rbegin() + sharesMiddle, row.rend());
    }
    return rows;
}

// A letter and its capital form one patch.
Image PatchOf(const std::vector<std::string>& rows, int letter) {
    Image mask(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (std::toupper(rows[size_t(y)][size_t(x)]) == letter) mask.Set(x, y, white);
        }
    }
    return mask;
}

}  // namespace

Image PaintGrid(const Node& grid, const Node& colors, const Node& options, const Inks& inks) {
    Legend legend;
    AddToLegend(legend, HouseLegend(), inks);
    AddToLegend(legend, colors, inks);
    const std::vector<std::string> rows = ReadRows(grid, options["mirror"]);
    const Shading shading = ReadShading(options["shade"], Shading::Round);

    Image image(int(rows[0].size()), int(rows.size()));
    std::map<int, Image> patches;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            char mark = rows[size_t(y)][size_t(x)];
            auto found = legend.find(mark);
            if (found == legend.end()) grid.Fail(fmt::format("'{}' in row {} of the grid has no colour", mark, y + 1));
            const Ink& paint = found->second;
            if (!paint.material) {
                image.Set(x, y, paint.color);
                continue;
            }
            // Keyed by the capital, so 'S' and 's' share one mask, made once, and light falls
            // across both as one patch.
            auto [patch, isNew] = patches.try_emplace(std::toupper(mark));
            if (isNew) patch->second = PatchOf(rows, patch->first);
            image.Set(x, y, paint.material->Shade(paint.step + ShadeStep(patch->second, x, y, shading)));
        }
    }
    return image;
}

}  // namespace bake
