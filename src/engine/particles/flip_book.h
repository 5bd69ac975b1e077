#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/particles/particle_values.h"

class DrawList;
class ParticleSystem;
class Sprite;
class Texture;

// A burst drawn ahead, frame by frame, from the settings of the systems that throw it: what a burst of so many from
// each would show after each step of a frame, their particles laid over one another in the order in which they are
// drawn, in pictures at the art's own pixel size. One particle that plays the frames over its life then shows the
// whole burst where dozens did, each row of the sheet another burst from the systems' own numbers. The graphics
// device paints each row's page itself, from the particles' own sprites blended as it blends them in the world, so the
// pages hold no pixels of their own here.
//
// Only a burst of unlit sprites that are drawn as they are, unscaled, upright, of one white shade that never fades and
// taking no palette colours, can be drawn so; Make gives null for any other.
class FlipBook {
public:
    struct Burst {
        ParticleSystem* system;
        int count;
    };

    // `rows` bursts of each system in turn, from where each stands and its own numbers, stepped a frame's length at
    // a time until the last has died. Each system must hold no particle, and holds none after. With a seed, the
    // systems draw from numbers of their own that it gives, the same wherever and whenever the book is made, and their
    // own numbers are left as they were.
    static std::unique_ptr<FlipBook> Make(std::span<const Burst> bursts, int rows, std::optional<uint64_t> seed = {});
    ~FlipBook();

    // A row for each burst, a frame for each step from its birth, which hang on where the systems stood.
    const ParticleSheet& Sheet() const { return sheet; }
    // The life that plays a row's frames one a step, the last while the burst's last particle lives.
    float Lifetime(size_t row) const { return lifetimes[row]; }
    // The pixels of its pages.
    size_t PixelCount() const;
    // Tells the graphics device that its pages are to be drawn, so that it paints them in quiet frames ahead.
    void ExpectDrawing() const;
    // Adds the quads that a row's page is painted with to a list whose units are the page's pixels, from its bottom
    // left, as the device paints it.
    void Paint(size_t row, DrawList& list) const;

private:
    struct Page;
    FlipBook();

    std::vector<std::unique_ptr<Page>> pageQuads;
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<std::unique_ptr<Sprite>> frames;
    ParticleSheet sheet;
    std::vector<float> lifetimes;
};
