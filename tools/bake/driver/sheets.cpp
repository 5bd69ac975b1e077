/*
 * Draws contact sheets of baked sprites and textures for people to look at. WriteSheets gathers
 * strips of frames from the products of the tasks and groups them by source folder. Each folder is
 * then laid out and written in parallel: DrawCell turns a strip into a labelled picture, and
 * LayOut places those pictures in rows on as many sheets as they need.
 */
#include "bake/driver/sheets.h"
#include "bake/driver/content.h"
#include "bake/driver/files.h"
#include "bake/driver/products.h"
#include "bake/driver/tasks.h"
#include "bake/kit/error.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>

namespace bake {
namespace {

constexpr int sheetWidth = 1600, sheetHeight = 1200;
constexpr int gap = 10, frameGap = 2, labelHeight = 13;
// The colour of a dim floor, which most art is seen against.
constexpr Rgba cellColor = Rgba::Hex(0x3a3346), paperColor = Rgba::Hex(0x1b1826), labelColor = Rgba::Hex(0xe9e6ee);

// A sprite, or all the frames of an animation.
struct Strip {
    std::string label;
    std::vector<Image> frames;
};

// "Hero/Walk/12" gives "Hero/Walk". "Barrel2" stays whole, since no slash stands before its
// digits, and so does an id made of digits alone.
std::string WithoutFrameNumber(const std::string& id) {
    size_t slash = id.find_last_not_of("0123456789");
    return slash != std::string::npos && id[slash] == '/' ? id.substr(0, slash) : id;
}

// Shows role pixels as the game would with the first look of the actors' palette.
Image WithPalette(Image image, const Image& palette) {
    for (Rgba& pixel : image.Pixels()) {
        // The red channel of a role pixel is its column in the top row of the palette. A role that
        // the palette lacks shows as magenta.
        if (pixel.IsRole()) pixel = palette.Contains(pixel.r, 0) ? palette.Get(pixel.r, 0) : Rgba::Hex(0xff00ff);
    }
    return image;
}

Image DrawCell(const Strip& strip, int zoom) {
    // Starting from 1 keeps the divisions below from dividing by zero when the frames are empty.
    int width = 1, height = 1;
    for (const Image& frame : strip.frames) {
        width = std::max(width, frame.Width());
        height = std::max(height, frame.Height());
    }
    // Lowers the zoom until the largest frame fits a sheet: at zoom 8 a frame of 400 by 300 gets
    // min(1580 / 400, 1200 / 300) = 3. It never falls below 1, so a huge frame can still exceed
    // the sheet. The zoom asked for must be at least 1, or the clamp has no valid range.
    zoom = std::clamp(std::min((sheetWidth - 2 * gap) / width, sheetHeight / height), 1, zoom);
    int stepX = width * zoom + frameGap, stepY = height * zoom + frameGap, count = int(strip.frames.size());
    // Frames 32 wide at zoom 4 step by 130, so 1580 / 130 = 12 fit in a row, and 30 of them take
    // (30 + 11) / 12 = 3 rows. The clamp needs at least one frame, which StripsOf gives to all its
    // strips.
    int columns = std::clamp((sheetWidth - 2 * gap) / stepX, 1, count);
    Image cell(std::max(columns * stepX, Image::LabelWidth(strip.label)),
               labelHeight + (count + columns - 1) / columns * stepY);
    cell.DrawLabel(strip.label, 0, 2, labelColor);
    for (int i = 0; i < count; ++i) {
        Image frame = strip.frames[size_t(i)].Enlarged(zoom);
        int x = i % columns * stepX, y = labelHeight + i / columns * stepY;
        cell.FillBox({x, y, frame.Width(), frame.Height()}, cellColor);
        cell.Draw(frame, x, y);
    }
    return cell;
}

// Fills rows from left to right in the order of the strips, without looking for a better fit, so
// related strips stay together.
std::vector<Image> LayOut(const std::vector<Strip>& strips, int zoom) {
    std::vector<Image> sheets;
    std::vector<std::pair<Image, Box>> placed;
    int x = gap, y = gap, right = 0, bottom = 0;
    auto finishSheet = [&] {
        // The sheet is made only now, when the extent of its cells is known, and is cut to that
        // extent plus a margin.
        Image& sheet = sheets.emplace_back(right + gap, bottom + gap, paperColor);
        for (const auto& [cell, box] : placed) sheet.Draw(cell, box.x, box.y);
        placed.clear();
        x = y = gap;
        right = bottom = 0;
    };
    for (const Strip& strip : strips) {
        Image cell = DrawCell(strip, zoom);
        // The test of x lets a cell that is wider than a sheet stand alone in a row instead of
        // leaving an empty row before it. The new row starts below the tallest cell so far.
        if (x > gap && x + cell.Width() > sheetWidth) {
            x = gap;
            y = bottom + gap;
        }
        if (y > gap && y + cell.Height() > sheetHeight) finishSheet();
        // Taken after finishSheet, which moves x and y back to the corner, and before the cell is
        // moved from.
        Box box{x, y, cell.Width(), cell.Height()};
        placed.emplace_back(std::move(cell), box);
        x += box.width + gap;
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }
    if (!placed.empty()) finishSheet();
    return sheets;
}

std::vector<Strip> StripsOf(const Task& task, const std::regex& filter, const Image& palette) {
    auto wanted = [&](const std::string& id) {
        return std::regex_search(id, filter) || std::regex_search(task.path, filter);
    };
    std::vector<Strip> strips;
    for (const Sprite& sprite : task.products.sprites) {
        if (!wanted(sprite.id)) continue;
        std::string label = WithoutFrameNumber(sprite.id);
        // Only neighbours are joined, so the frames of an animation must follow one another in the
        // products, in playing order.
        if (strips.empty() || strips.back().label != label) strips.push_back({label, {}});
        strips.back().frames.push_back(WithPalette(sprite.image, palette));
    }
    for (const BakedFile& file : task.products.files) {
        if (!file.path.ends_with(".png") || !wanted(file.path)) continue;
        // Bytes that do not decode as a picture are passed over.
        if (std::optional<Image> texture = Image::FromPng(file.bytes)) strips.push_back({file.path, {*texture}});
    }
    return strips;
}

}  // namespace

std::vector<fs::path> WriteSheets(const Content& content, const fs::path& folder, const std::string& filter, int zoom) {
    Image palette;
    if (auto file = content.files.find("Textures/Palettes/Actors.png"); file != content.files.end()) {
        palette = Image::FromPng(*file->second.bytes).value_or(Image());
    }
    const std::regex pattern(filter, std::regex::icase);
    std::map<std::string, std::vector<Strip>> byFolder;
    for (const Task& task : content.tasks) {
        for (Strip& strip : StripsOf(task, pattern, palette)) {
            byFolder[fs::path(task.path).parent_path().generic_string()].push_back(std::move(strip));
        }
    }
    // One slot for each folder: a worker touches only its own, so no lock is needed, and the
    // result keeps the order of the folders however the workers finish.
    std::vector<std::vector<fs::path>> written(byFolder.size());
    ParallelFor(byFolder.size(), [&](size_t index) {
        const auto& [sourceFolder, strips] = *std::next(byFolder.begin(), std::ptrdiff_t(index));
        std::string name = sourceFolder;
        std::replace(name.begin(), name.end(), '/', '-');
        for (const Image& sheet : LayOut(strips, zoom)) {
            // The second sheet of "Sprites/Props" becomes "Sprites-Props-2.png"; the first has no
            // number.
            size_t number = written[index].size() + 1;
            fs::path path = folder / (number > 1 ? fmt::format("{}-{}.png", name, number) : name + ".png");
            if (!WriteFileAtomically(path, sheet.Png())) throw Error({path.string()}, "the sheet cannot be written");
            written[index].push_back(path);
        }
    });
    std::vector<fs::path> paths;
    for (const std::vector<fs::path>& some : written) paths.insert(paths.end(), some.begin(), some.end());
    return paths;
}

}  // namespace bake
