#include "engine/particles/flip_book.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"

namespace {

constexpr float pixelsPerUnit = Sprite::defaultPixelsPerUnit;
// Pages no wider than this, each frame of a row after the last on a shelf as high as the tallest on it.
constexpr int pageWidth = 1024;

// Whether a system's particles can be drawn ahead: what placing and drawing make of them follows from their frame,
// place and mirroring alone, and they are shaded as the picture is painted.
bool DrawnAsTheyAre(const ParticleSystem& s) {
    const bool white = s.tint.IsConstant() && s.tint.At(0.0f) == Color::White && s.color.IsConstant() &&
                       s.color.At(0.0f) == Color::White;
    const Material& material = s.GetMaterial();
    const bool plain = !material.lit && !material.additive && !material.masked && material.flashAmount == 0.0f;
    return !s.sprite.rows.empty() && s.rowBySize && s.grow.IsConstant() && s.grow.At(0.0f) == 1.0f &&
           s.fade.IsConstant() && s.fade.At(0.0f) >= 1.0f && white && plain && !s.align && s.stretch == 0.0f &&
           s.rotation.IsConstant() && s.rotation.max == 0.0f && s.spin.IsConstant() && s.spin.max == 0.0f &&
           s.hop.IsConstant() && s.hop.max == 0.0f && s.space == SimulationSpace::World && !s.pooled && !s.onDeath &&
           s.ParticleCount() == 0 && !s.IsEmitting();
}

}  // namespace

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

    void Lay(const Sprite* sprite, Vec2 pivot, bool mirrored) {
        auto found = std::ranges::find(sprites, sprite);
        if (found == sprites.end()) found = sprites.insert(found, sprite);
        laid.push_back({pivot, static_cast<uint16_t>(found - sprites.begin()), mirrored});
    }

    static void Paint(const void* source, DrawList& list) {
        const auto& page = *static_cast<const Page*>(source);
        const Material& unlit = Material::Unlit();
        for (const Laid& each : page.laid) {
            const float across = each.mirrored ? -pixelsPerUnit : pixelsPerUnit;
            list.AddSprite(*page.sprites[each.sprite], {each.pivot, {across, 0.0f}, {0.0f, pixelsPerUnit}},
                           Color::White, unlit);
        }
    }
};

FlipBook::FlipBook() = default;
FlipBook::~FlipBook() = default;

void FlipBook::Paint(size_t row, DrawList& list) const { Page::Paint(pageQuads[row].get(), list); }

size_t FlipBook::PixelCount() const {
    size_t count = 0;
    for (const auto& page : pages) count += static_cast<size_t>(page->Width()) * static_cast<size_t>(page->Height());
    return count;
}

void FlipBook::ExpectDrawing() const {
    for (const auto& page : pages) page->ExpectDrawing();
}

std::unique_ptr<FlipBook> FlipBook::Make(std::span<const Burst> bursts, int rows, std::optional<uint64_t> seed) {
    for (const Burst& burst : bursts) {
        if (!burst.system || !DrawnAsTheyAre(*burst.system)) return nullptr;
        for (const auto& row : burst.system->sprite.rows) {
            for (const Sprite* frame : row) {
                if (!frame || frame->HasPalettePixels()) return nullptr;
            }
        }
    }
    std::vector<Rng> own;
    if (seed) {
        for (size_t b = 0; b < bursts.size(); ++b) {
            own.push_back(bursts[b].system->rng);
            bursts[b].system->rng = Rng(*seed * 0x9e3779b97f4a7c15u + b + 1);
        }
    }
    std::unique_ptr<FlipBook> book(new FlipBook);
    static int made = 0;
    const int name = made++;
    std::vector<uint8_t> living;

    // One particle as a frame shows it: its sprite, the pixel of its quad's first corner from where the burst began
    // (its right edge where it is mirrored), and whether it is mirrored.
    struct Shown {
        const Sprite* sprite;
        int x, y;
        bool mirrored;
    };
    struct Frame {
        std::vector<Shown> shown;
        int left = 0, bottom = 0, right = 0, top = 0;  // The pixels that they cover, from where the burst began.
    };
    for (int r = 0; r < rows; ++r) {
        std::vector<Frame> frames;
        std::vector<Vec2> origins;
        for (const Burst& burst : bursts) {
            origins.push_back(burst.system->Position());
            burst.system->EmitTogether(burst.count, {});
        }
        // Each step's particles as placing puts them, in the order in which they are drawn, until none lives.
        while (true) {
            Frame frame;
            for (size_t b = 0; b < bursts.size(); ++b) {
                ParticleSystem& system = *bursts[b].system;
                const size_t count = system.particles.Size();
                if (count == 0) continue;
                system.placed.inFrame = 0;
                system.Place();
                const ParticleSystem::Placed places = system.placed.Values();
                const uint8_t* const mirrored = system.particles.Values().mirrored;
                for (size_t i = 0; i < count; ++i) {
                    const Sprite* sprite = places.frame[i];
                    if (!sprite || !(places.scale[i] > 0.0f)) continue;
                    const Rect& area = sprite->Bounds();
                    const Vec2 at = (places.position[i] - origins[b]) * pixelsPerUnit;
                    const bool flip = mirrored[i] != 0;
                    const int x = Math::FloorToInt(at.x + (flip ? -area.x : area.x) * pixelsPerUnit + 0.5f);
                    const int y = Math::FloorToInt(at.y + area.y * pixelsPerUnit + 0.5f);
                    const int width = Math::ToInt(sprite->PixelSize().x), height = Math::ToInt(sprite->PixelSize().y);
                    const int left = flip ? x - width : x;
                    if (frame.shown.empty()) frame.left = left, frame.bottom = y, frame.right = left, frame.top = y;
                    frame.left = std::min(frame.left, left), frame.bottom = std::min(frame.bottom, y);
                    frame.right = std::max(frame.right, left + width), frame.top = std::max(frame.top, y + height);
                    frame.shown.push_back({sprite, x, y, flip});
                }
            }
            bool any = false;
            for (const Burst& burst : bursts) any |= !burst.system->particles.Empty();
            if (!any) break;
            frame.right = std::max(frame.right, frame.left + 1), frame.top = std::max(frame.top, frame.bottom + 1);
            frames.push_back(std::move(frame));
            for (const Burst& burst : bursts) {
                ParticleSystem& system = *burst.system;
                if (system.particles.Empty()) continue;
                if (living.size() < system.particles.Size() + 3) living.resize(system.particles.Size() + 3);
                system.Simulate(Time::FrameLength, living);
            }
        }
        for (const Burst& burst : bursts) burst.system->Clear(ParticleSystem::Children::Skip);
        // A frame a step: the last shows while the burst's last particle lives, and the half step spare keeps each
        // frame's share of the life clear of rounding.
        book->lifetimes.push_back((static_cast<float>(frames.size()) - 0.5f) * Time::FrameLength);

        // Shelves across the page, each as tall as its tallest frame; rows from the top down.
        std::vector<std::array<int, 2>> spots;
        int x = 0, y = 0, shelf = 0, width = 1, height = 1;
        for (const Frame& frame : frames) {
            const int frameWidth = frame.right - frame.left, frameHeight = frame.top - frame.bottom;
            if (x > 0 && x + frameWidth > pageWidth) x = 0, y += shelf, shelf = 0;
            spots.push_back({x, y});
            x += frameWidth;
            shelf = std::max(shelf, frameHeight);
            width = std::max(width, x), height = std::max(height, y + shelf);
        }
        auto page = std::make_unique<Page>();
        auto& picture = book->pages.emplace_back(
            std::make_unique<Texture>(width, height, Texture::Painter{&Page::Paint, page.get(), true}));
        std::vector<const Sprite*>& row = book->sheet.rows.emplace_back();
        for (size_t f = 0; f < frames.size(); ++f) {
            const Frame& frame = frames[f];
            const auto [spotX, spotY] = spots[f];
            const int frameWidth = frame.right - frame.left, frameHeight = frame.top - frame.bottom;
            // Where the burst began, in the page's pixels from its bottom left.
            const Vec2 began{static_cast<float>(spotX - frame.left),
                             static_cast<float>(height - spotY - frameHeight - frame.bottom)};
            for (const Shown& each : frame.shown) {
                const Rect& area = each.sprite->Bounds();
                const Vec2 corner{static_cast<float>(each.x), static_cast<float>(each.y)};
                const Vec2 pivot = corner - Vec2(each.mirrored ? -area.x : area.x, area.y) * pixelsPerUnit;
                page->Lay(each.sprite, began + pivot, each.mirrored);
            }
            // Hung on where the burst began: from the region's top left, it lies left of it and below its top.
            const Rect region{static_cast<float>(spotX), static_cast<float>(spotY), static_cast<float>(frameWidth),
                              static_cast<float>(frameHeight)};
            const Vec2 pivot{static_cast<float>(-frame.left), static_cast<float>(frame.top)};
            auto& sprite = book->frames.emplace_back(
                std::make_unique<Sprite>(fmt::format("FlipBook/{}/{}/{}", name, r, f), *picture, region, pivot));
            sprite->SetHasPalettePixels(false);
            row.push_back(sprite.get());
        }
        page->laid.shrink_to_fit();
        book->pageQuads.push_back(std::move(page));
    }
    for (size_t b = 0; b < own.size(); ++b) bursts[b].system->rng = own[b];
    return book;
}
