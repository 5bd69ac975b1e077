#include "engine/particles/flip_book.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/base/color.h"
#include "engine/base/fast_turn.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"

namespace {

constexpr float pixelsPerUnit = Sprite::defaultPixelsPerUnit;
// Pages no wider than this, each frame of a row after the last on a shelf as high as the tallest on it. A book's rows
// share a page while they stand no taller than `sharedHeight` on it, which the device paints in one quiet frame as it
// paints the largest row alone; a row that would stand taller than `largestSide` alone takes a page that wide, and
// none is larger than that either way, the largest picture that every device takes.
constexpr int pageWidth = 1024, sharedHeight = 1280, largestSide = 2048;

// Whether what placing and drawing make of a system's particles follows from their frame, place, mirroring and shade
// alone: upright, unscaled and unlit, blended as any picture is.
bool PlacedAsTheyAre(const ParticleSystem& s) {
    const Material& material = s.GetMaterial();
    const bool plain = !material.lit && !material.additive && !material.masked && material.flashAmount == 0.0f;
    return !s.sprite.rows.empty() && s.grow.IsConstant() && s.grow.At(0.0f) == 1.0f && plain && !s.align &&
           s.stretch == 0.0f && s.rotation.IsConstant() && s.rotation.max == 0.0f && s.spin.IsConstant() &&
           s.spin.max == 0.0f && s.hop.IsConstant() && s.hop.max == 0.0f && s.space == SimulationSpace::World &&
           !s.onDeath;
}

// Whether what placing makes of a system's particles follows from their frame, place, size, turn and mirroring alone,
// lit or not: each keeps the turn that it was born with, as any picture keeps its own. Its shades are painted on the
// page as drawing shades them, and the lit light the page as they would have lit each of them.
bool PlacedAsBorn(const ParticleSystem& s) {
    const Material& material = s.GetMaterial();
    const bool plain = !material.additive && !material.masked && material.flashAmount == 0.0f;
    return !s.sprite.rows.empty() && s.grow.IsConstant() && s.grow.At(0.0f) == 1.0f && plain && !s.align &&
           s.stretch == 0.0f && !s.sizeInUnits && !s.rowBySize && !s.turnWithEmitter && s.spin.IsConstant() &&
           s.spin.max == 0.0f && s.hop.IsConstant() && s.hop.max == 0.0f && s.space == SimulationSpace::World &&
           !s.onDeath;
}

// Whether a system's bursts can be drawn ahead: of one white shade that never fades, and holding no particle.
bool DrawnAsTheyAre(const ParticleSystem& s) {
    const bool white = s.tint.IsConstant() && s.tint.At(0.0f) == Color::White && s.color.IsConstant() &&
                       s.color.At(0.0f) == Color::White;
    return PlacedAsTheyAre(s) && s.rowBySize && s.fade.IsConstant() && s.fade.At(0.0f) >= 1.0f && white && !s.pooled &&
           s.ParticleCount() == 0 && !s.IsEmitting();
}

// Whether none of the sprites that a system shows takes palette colours.
bool NoPaletteColours(const ParticleSystem& s) {
    for (const auto& row : s.sprite.rows) {
        for (const Sprite* frame : row) {
            if (!frame || frame->HasPalettePixels()) return false;
        }
    }
    return true;
}

int madeBooks = 0;

// One particle as a frame shows it: its sprite, the pixel of its quad's first corner from where the burst began (its
// right edge where it is mirrored), whether it is mirrored, its shade, as drawing works it out, and its size. One
// turned is laid where it stands, between pixels, by its turn's axis (Vec2::Right for none), and covers the pixels
// that its turned quad reaches into.
struct Shown {
    const Sprite* sprite;
    int x, y;
    bool mirrored;
    Color shade;
    float scale;
    Vec2 axis = Vec2::Right;
    Vec2 at;  // Where a turned one stands, in pixels from where the burst began.
};

}  // namespace

struct FlipBook::Frame {
    std::vector<Shown> shown;
    int left = 0, bottom = 0, right = 0, top = 0;  // The pixels that they cover, from where the burst began.
};

// What the device paints on a row's page: each particle of each frame, where it stands on the frame's spot.
struct FlipBook::Page {
    // Kept for as long as the page, some fifty thousand of them for a Fire floor's blasts: their sprites by number.
    struct Laid {
        Vec2 pivot;  // In the page's pixels, from its bottom left.
        uint16_t sprite;
        bool mirrored;
    };
    std::vector<const Sprite*> sprites;
    std::vector<Laid> laid;
    // The shade of each laid, where they are not all white, as a warm-up's are.
    std::vector<Color> shades;
    // The size of each laid, where they are not all of their sprites' own, as a burst of dust's are.
    std::vector<float> scales;
    // The axis of each laid's turn, where some are turned, as the curls round a twister are.
    std::vector<Vec2> axes;
    // Where each row's laid end: the page is painted a row at a time.
    std::vector<size_t> rowEnds;

    void Lay(const Sprite* sprite, Vec2 pivot, bool mirrored, Color shade, float scale, Vec2 axis) {
        auto found = std::ranges::find(sprites, sprite);
        if (found == sprites.end()) found = sprites.insert(found, sprite);
        if (!shades.empty() || shade != Color::White) {
            shades.resize(laid.size(), Color::White);
            shades.push_back(shade);
        }
        if (!scales.empty() || scale != 1.0f) {
            scales.resize(laid.size(), 1.0f);
            scales.push_back(scale);
        }
        if (!axes.empty() || axis != Vec2::Right) {
            axes.resize(laid.size(), Vec2::Right);
            axes.push_back(axis);
        }
        laid.push_back({pivot, static_cast<uint16_t>(found - sprites.begin()), mirrored});
    }

    static void Paint(const void* source, int row, DrawList& list) {
        const auto& page = *static_cast<const Page*>(source);
        const Material& unlit = Material::Unlit();
        const auto r = static_cast<size_t>(row);
        for (size_t i = r == 0 ? 0 : page.rowEnds[r - 1]; i < page.rowEnds[r]; ++i) {
            const Laid& each = page.laid[i];
            const float size = page.scales.empty() ? pixelsPerUnit : pixelsPerUnit * page.scales[i];
            const float across = each.mirrored ? -size : size;
            // Turned as drawing turns a particle: its right along the axis, its up across it.
            const Vec2 axis = page.axes.empty() ? Vec2::Right : page.axes[i];
            list.AddSprite(*page.sprites[each.sprite], {each.pivot, axis * across, axis.Perpendicular() * size},
                           page.shades.empty() ? Color::White : page.shades[i], unlit);
        }
    }
};

FlipBook::FlipBook() = default;
FlipBook::~FlipBook() = default;

void FlipBook::Paint(size_t row, DrawList& list) const {
    // Its place among the rows on its page, which follow one another.
    const auto first = static_cast<size_t>(std::ranges::find(pageOfRow, pageOfRow[row]) - pageOfRow.begin());
    Page::Paint(pageQuads[pageOfRow[row]].get(), static_cast<int>(row - first), list);
}

size_t FlipBook::PixelCount() const {
    size_t count = 0;
    for (const auto& page : pages) count += static_cast<size_t>(page->Width()) * static_cast<size_t>(page->Height());
    return count;
}

void FlipBook::ExpectDrawing() const {
    for (const auto& page : pages) page->ExpectDrawing();
}

// Each step's particles of the systems as placing puts them and drawing shades them, in the order in which they are
// drawn, until none lives, each stepped a frame's length at a time by `step`. Where `unscaled`, empty if one would be
// shown scaled.
std::vector<FlipBook::Frame> FlipBook::Record(std::span<ParticleSystem* const> systems, std::span<const Vec2> origins,
                                              bool unscaled, const std::function<void()>& step) {
    std::vector<Frame> frames;
    std::vector<float> fades;
    while (true) {
        Frame frame;
        for (size_t b = 0; b < systems.size(); ++b) {
            ParticleSystem& system = *systems[b];
            const size_t count = system.particles.Size();
            if (count == 0) continue;
            system.placed.inFrame = 0;
            system.Place();
            const ParticleSystem::Placed places = system.placed.Values();
            const ParticleValues values = system.particles.Values();
            fades.resize(count);
            system.fade.AtEach({places.progress, count}, {fades.data(), count});
            for (size_t i = 0; i < count; ++i) {
                const Sprite* sprite = places.frame[i];
                // Shaded as drawing shades it: its colour times the tint, and the opacity times the fade too.
                Color shade = values.color[i] * system.tint.At(places.progress[i]);
                shade.a = std::min(shade.a * fades[i], 1.0f);
                if (!sprite || !(places.scale[i] > 0.0f) || !(shade.a > 0.0f)) continue;
                const float scale = places.scale[i];
                if (unscaled && scale != 1.0f) return {};
                const Rect& area = sprite->Bounds();
                const Vec2 at = (places.position[i] - origins[b]) * pixelsPerUnit;
                const bool flip = values.mirrored[i] != 0;
                if (const float turn = values.rotation[i]; turn != 0.0f) {
                    // Its quad as drawing turns it, in the page's pixels, and the pixels around it.
                    const Vec2 axis = FastTurn(-turn);
                    const float units = pixelsPerUnit * scale;
                    const Rect box =
                        FlatPose{at, axis * (flip ? -units : units), axis.Perpendicular() * units}.Apply(area);
                    const int left = Math::FloorToInt(box.x), bottom = Math::FloorToInt(box.y);
                    const int right = Math::CeilToInt(box.x + box.width), top = Math::CeilToInt(box.y + box.height);
                    if (frame.shown.empty())
                        frame.left = left, frame.bottom = bottom, frame.right = left, frame.top = bottom;
                    frame.left = std::min(frame.left, left), frame.bottom = std::min(frame.bottom, bottom);
                    frame.right = std::max(frame.right, right), frame.top = std::max(frame.top, top);
                    frame.shown.push_back({sprite, left, bottom, flip, shade, scale, axis, at});
                    continue;
                }
                // A sprite of its own size, as most are, is laid on whole pixels as it stands; one scaled covers the
                // pixels that its scaled quad reaches into.
                const float units = scale == 1.0f ? pixelsPerUnit : pixelsPerUnit * scale;
                const int x = Math::FloorToInt(at.x + (flip ? -area.x : area.x) * units + 0.5f);
                const int y = Math::FloorToInt(at.y + area.y * units + 0.5f);
                const Vec2 pixels = sprite->PixelSize();
                const int width = scale == 1.0f ? Math::ToInt(pixels.x) : Math::ToInt(std::ceil(pixels.x * scale));
                const int height = scale == 1.0f ? Math::ToInt(pixels.y) : Math::ToInt(std::ceil(pixels.y * scale));
                const int left = flip ? x - width : x;
                if (frame.shown.empty()) frame.left = left, frame.bottom = y, frame.right = left, frame.top = y;
                frame.left = std::min(frame.left, left), frame.bottom = std::min(frame.bottom, y);
                frame.right = std::max(frame.right, left + width), frame.top = std::max(frame.top, y + height);
                frame.shown.push_back({sprite, x, y, flip, shade, scale});
            }
        }
        bool any = false;
        for (const ParticleSystem* system : systems) any |= !system->particles.Empty();
        if (!any) break;
        frame.right = std::max(frame.right, frame.left + 1), frame.top = std::max(frame.top, frame.bottom + 1);
        frames.push_back(std::move(frame));
        step();
    }
    return frames;
}

void FlipBook::ReserveFrames(std::span<const std::vector<Frame>> rows) {
    size_t count = 0;
    for (const std::vector<Frame>& frames : rows) count += frames.size();
    frames.reserve(count);
}

FlipBook::Shelves FlipBook::Shelve(std::span<const std::vector<Frame>> rows, int width) {
    Shelves shelves;
    int x = 0, y = 0, shelf = 0;
    for (const std::vector<Frame>& frames : rows) {
        for (const Frame& frame : frames) {
            const int frameWidth = frame.right - frame.left, frameHeight = frame.top - frame.bottom;
            if (x > 0 && x + frameWidth > width) x = 0, y += shelf, shelf = 0;
            shelves.spots.push_back({x, y});
            x += frameWidth;
            shelf = std::max(shelf, frameHeight);
            shelves.width = std::max(shelves.width, x), shelves.height = std::max(shelves.height, y + shelf);
        }
    }
    return shelves;
}

bool FlipBook::AddPage(std::span<const std::vector<Frame>> rows, int name, bool fewColours) {
    Shelves shelves = Shelve(rows, pageWidth);
    if (shelves.height > largestSide) shelves = Shelve(rows, largestSide);
    if (shelves.height > largestSide) return false;
    const auto& [spots, width, height] = shelves;
    auto page = std::make_unique<Page>();
    auto& picture = pages.emplace_back(std::make_unique<Texture>(
        width, height, Texture::Painter{&Page::Paint, page.get(), fewColours, static_cast<int>(rows.size())}));
    size_t spot = 0;
    // The sheet's rows so far and these after them, made into a sheet again as they are laid.
    std::vector<std::vector<const Sprite*>> sheetRows;
    for (const SheetRow& row : sheet.rows) sheetRows.emplace_back(row.begin(), row.end());
    for (const std::vector<Frame>& frames : rows) {
        const auto r = static_cast<int>(sheetRows.size());
        // A frame a step: the last shows while the burst's last particle lives, and the half step spare keeps each
        // frame's share of the life clear of rounding.
        lifetimes.push_back((static_cast<float>(frames.size()) - 0.5f) * Time::FrameLength);
        pageOfRow.push_back(pageQuads.size());
        std::vector<const Sprite*>& row = sheetRows.emplace_back();
        for (size_t f = 0; f < frames.size(); ++f) {
            const Frame& frame = frames[f];
            const auto [spotX, spotY] = spots[spot++];
            const int frameWidth = frame.right - frame.left, frameHeight = frame.top - frame.bottom;
            // Where the burst began, in the page's pixels from its bottom left.
            const Vec2 began{static_cast<float>(spotX - frame.left),
                             static_cast<float>(height - spotY - frameHeight - frame.bottom)};
            for (const Shown& each : frame.shown) {
                if (each.axis != Vec2::Right) {
                    page->Lay(each.sprite, began + each.at, each.mirrored, each.shade, each.scale, each.axis);
                    continue;
                }
                const Rect& area = each.sprite->Bounds();
                const Vec2 corner{static_cast<float>(each.x), static_cast<float>(each.y)};
                const float units = each.scale == 1.0f ? pixelsPerUnit : pixelsPerUnit * each.scale;
                const Vec2 pivot = corner - Vec2(each.mirrored ? -area.x : area.x, area.y) * units;
                page->Lay(each.sprite, began + pivot, each.mirrored, each.shade, each.scale, Vec2::Right);
            }
            // Hung on where the burst began: from the region's top left, it lies left of it and below its top.
            const Rect region{static_cast<float>(spotX), static_cast<float>(spotY), static_cast<float>(frameWidth),
                              static_cast<float>(frameHeight)};
            const Vec2 pivot{static_cast<float>(-frame.left), static_cast<float>(frame.top)};
            // A block that grew would move the frames that the sheet's rows so far point to.
            if (this->frames.size() == this->frames.capacity())
                throw std::logic_error("a flip-book's frames are reserved before its pages are added");
            Sprite& sprite =
                this->frames.emplace_back(fmt::format("FlipBook/{}/{}/{}", name, r, f), *picture, region, pivot);
            sprite.SetHasPalettePixels(false);
            row.push_back(&sprite);
        }
        page->rowEnds.push_back(page->laid.size());
    }
    sheet = ParticleSheet(sheetRows);
    page->laid.shrink_to_fit();
    page->shades.shrink_to_fit();
    page->scales.shrink_to_fit();
    page->axes.shrink_to_fit();
    pageQuads.push_back(std::move(page));
    return true;
}

FlipBook::Maker::Maker() = default;
FlipBook::Maker::~Maker() = default;

std::unique_ptr<FlipBook> FlipBook::Make(std::span<const Burst> bursts, int rows, std::optional<uint64_t> seed) {
    Maker maker;
    if (!maker.Add(bursts, rows, seed)) return nullptr;
    return maker.Finish();
}

bool FlipBook::Maker::Add(std::span<const Burst> bursts, int rows, std::optional<uint64_t> seed) {
    for (const Burst& burst : bursts) {
        if (!burst.system || !DrawnAsTheyAre(*burst.system) || !NoPaletteColours(*burst.system)) return false;
    }
    std::vector<Rng> own;
    if (seed) {
        for (size_t b = 0; b < bursts.size(); ++b) {
            own.push_back(bursts[b].system->rng);
            bursts[b].system->rng = Rng(*seed * 0x9e3779b97f4a7c15u + b + 1);
        }
    }
    std::vector<uint8_t> living;
    std::vector<ParticleSystem*> systems;
    for (const Burst& burst : bursts) systems.push_back(burst.system);
    for (int r = 0; r < rows; ++r) {
        std::vector<Vec2> origins;
        for (const Burst& burst : bursts) {
            origins.push_back(burst.system->Position());
            burst.system->EmitTogether(burst.count, {});
        }
        made.push_back(Record(systems, origins, false, [&] {
            for (ParticleSystem* system : systems) {
                if (system->particles.Empty()) continue;
                if (living.size() < system->particles.Size() + 3) living.resize(system->particles.Size() + 3);
                system->Simulate(Time::FrameLength, living);
            }
        }));
        for (const Burst& burst : bursts) burst.system->Clear(ParticleSystem::Children::Skip);
    }
    for (size_t b = 0; b < own.size(); ++b) bursts[b].system->rng = own[b];
    return true;
}

std::unique_ptr<FlipBook> FlipBook::Maker::Finish() {
    std::unique_ptr<FlipBook> book(new FlipBook);
    const int name = madeBooks++;
    // As many rows on a page as fit, so that bursts of one book draw one after another with no change of picture.
    const std::span<const std::vector<Frame>> recorded = made;
    book->ReserveFrames(recorded);
    for (size_t first = 0; first < made.size();) {
        size_t end = first + 1;
        while (end < made.size() && Shelve(recorded.subspan(first, end + 1 - first), pageWidth).height <= sharedHeight)
            ++end;
        if (!book->AddPage(recorded.subspan(first, end - first), name, true)) return nullptr;
        first = end;
    }
    return book;
}

std::unique_ptr<FlipBook> FlipBook::MakeOf(ParticleSystem& system, std::span<const Start> starts) {
    if (!PlacedAsTheyAre(system) || !NoPaletteColours(system) || !system.particles.Empty() || starts.empty())
        return nullptr;
    std::unique_ptr<FlipBook> book(new FlipBook);
    const int name = madeBooks++;
    std::vector<uint8_t> living;
    ParticleSystem* const systems[] = {&system};
    std::vector<std::vector<Frame>> rows;
    for (const Start& start : starts) {
        system.particles.Append(*start.particles);
        const Vec2 origins[] = {start.origin};
        // Only their own motion: the system's emitter is left as it stands.
        std::vector<Frame> frames = Record(systems, origins, true, [&] {
            if (living.size() < system.particles.Size() + 3) living.resize(system.particles.Size() + 3);
            if (system.Move(0, Time::FrameLength, living.data())) system.BuryTheDead(living);
        });
        system.particles.Clear();
        if (frames.empty()) return nullptr;
        rows.push_back(std::move(frames));
    }
    // All on one page, so that a crowd's many draw without a change of picture between them.
    book->ReserveFrames(rows);
    if (!book->AddPage(rows, name, false)) return nullptr;
    return book;
}

std::unique_ptr<FlipBook> FlipBook::MakeOfBurst(ParticleSystem& system, int count, int rows, uint64_t seed,
                                                size_t mostPixels) {
    if (count <= 0 || rows <= 0 || !PlacedAsBorn(system) || !NoPaletteColours(system) || system.ParticleCount() != 0 ||
        system.IsEmitting())
        return nullptr;
    // Born into its own list and stepped there, round where it stands, from numbers of the seed's own; its own are
    // left as they were.
    const Rng own = system.rng;
    const bool pooled = std::exchange(system.pooled, false);
    std::vector<uint8_t> living;
    ParticleSystem* const systems[] = {&system};
    std::vector<std::vector<Frame>> made;
    for (int r = 0; r < rows; ++r) {
        system.rng = Rng(seed * 0x9e3779b97f4a7c15u + static_cast<uint64_t>(r) + 1);
        const Vec2 origins[] = {system.Position()};
        system.EmitTogether(count, {});
        made.push_back(Record(systems, origins, false, [&] {
            if (living.size() < system.particles.Size() + 3) living.resize(system.particles.Size() + 3);
            if (system.Move(0, Time::FrameLength, living.data())) system.BuryTheDead(living);
        }));
        system.particles.Clear();
    }
    system.pooled = pooled;
    system.rng = own;
    size_t pixels = 0;
    for (const std::vector<Frame>& frames : made) {
        if (frames.empty()) return nullptr;
        for (const Frame& frame : frames)
            pixels += static_cast<size_t>(frame.right - frame.left) * static_cast<size_t>(frame.top - frame.bottom);
    }
    if (pixels > mostPixels) return nullptr;
    std::unique_ptr<FlipBook> book(new FlipBook);
    book->ReserveFrames(made);
    if (!book->AddPage(made, madeBooks++, false)) return nullptr;
    return book;
}
