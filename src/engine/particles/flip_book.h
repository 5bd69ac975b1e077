#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class DrawList;
struct ParticleList;
class ParticleSystem;
class Sprite;
class Texture;

// A burst drawn ahead, frame by frame, from the settings of the systems that throw it: what a burst of so many from
// each would show after each step of a frame, their particles laid over one another in the order in which they are
// drawn, in pictures at the art's own pixel size. One particle that plays the frames over its life then shows the
// whole burst where dozens did, each row of the sheet another burst from the systems' own numbers. The rows share a
// page 1024 pixels across as far as they stand no taller than 1280 on it, which the device paints in one quiet frame,
// so that the bursts of a book draw one after another with no change of picture; no page is larger than 2048 pixels a
// side, the largest picture that every device takes. The graphics device paints each page itself, from
// the particles' own sprites blended as it blends them in the world, so the pages hold no pixels of their own here.
//
// Only a burst of unlit sprites that are drawn as they are, unscaled, upright, of one white shade that never fades and
// taking no palette colours, can be drawn so; Make gives null for any other, and for a row too large for a page. A
// warm-up's particles may be of any colour and fade (MakeOf): each is painted in its shade of each frame, and the
// device blends the page as it would have blended them one over another.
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
    // Bursts of several kinds in one book, so that their rows share pages: each kind added as Make draws it, from the
    // systems as they stand when it is added, its rows after those of the kinds before it.
    class Maker;
    // Particles as a system's warm-up left them, and where its emitter stood.
    struct Start {
        const ParticleList* particles;
        Vec2 origin;
    };
    // A row for each start: its particles stepped by the system's own motion a frame's length at a time, its emitter
    // left as it stands, and drawn as the system draws them, their colours and fades as they are in each frame. The
    // system must hold no particle of its own, and holds none after. Null where they cannot be drawn ahead: a system
    // that shows them otherwise than upright, unscaled and unlit, or sprites that take palette colours.
    static std::unique_ptr<FlipBook> MakeOf(ParticleSystem& system, std::span<const Start> starts);
    // `rows` bursts of `count` from a system whose particles keep the turn that they are born with, lit or not, of any
    // colour, fade and size, each stepped by the system's own motion round where it stands, from numbers of the seed's
    // own, all on one page, each particle turned on it as drawing turns it.
    // A burst whose particles circle their emitter as it moves shows the same about a point of no speed that circles
    // it with them, as one particle that plays the row does, in a system that shows it as this one shows its own.
    // The system must hold no particle and emit none, and holds none after. Null where they cannot be drawn ahead, or
    // where their frames would take more than `mostPixels`.
    static std::unique_ptr<FlipBook> MakeOfBurst(ParticleSystem& system, int count, int rows, uint64_t seed,
                                                 size_t mostPixels);
    ~FlipBook();

    // A row for each burst, a frame for each step from its birth, which hang on where the systems stood.
    const ParticleSheet& Sheet() const { return sheet; }
    // The life that plays a row's frames one a step, the last while the burst's last particle lives.
    float Lifetime(size_t row) const { return lifetimes[row]; }
    // The pixels of its pages.
    size_t PixelCount() const;
    // Tells the graphics device that its pages are to be drawn, so that it paints them in quiet frames ahead.
    void ExpectDrawing() const;
    // Adds the quads that paint a row's frames on its page to a list whose units are the page's pixels, from its
    // bottom left, as the device paints them, a row at a time.
    void Paint(size_t row, DrawList& list) const;

private:
    struct Page;
    struct Frame;
    FlipBook();
    static std::vector<Frame> Record(std::span<ParticleSystem* const> systems, std::span<const Vec2> origins,
                                     bool unscaled, const std::function<void()>& step);
    // Room for the frames of all the rows that its pages will hold, made before the first page is added.
    void ReserveFrames(std::span<const std::vector<Frame>> rows);
    // Where each frame of these rows lies on a page of at most `width` pixels across, each after the last on a shelf
    // as high as the tallest on it, from the top down; and the page's size.
    struct Shelves {
        std::vector<std::array<int, 2>> spots;
        int width = 1, height = 1;
    };
    static Shelves Shelve(std::span<const std::vector<Frame>> rows, int width);
    // A page of the frames of these rows, the next rows of the sheet; of few colours where its sprites are painted
    // as they are, in white (Texture::Painter::fewColours). False, and none, where they would not fit on the largest.
    bool AddPage(std::span<const std::vector<Frame>> rows, int name, bool fewColours);

    std::vector<std::unique_ptr<Page>> pageQuads;
    std::vector<size_t> pageOfRow;
    std::vector<std::unique_ptr<Texture>> pages;
    // Every frame of every row in one block, a row's one after another: a blast's particles place and draw a frame
    // each, which lay apart on the heap. Reserved for them all, as the sheet holds where each lies.
    std::vector<Sprite> frames;
    ParticleSheet sheet;
    std::vector<float> lifetimes;
};

class FlipBook::Maker {
public:
    Maker();
    ~Maker();
    // False, and no row drawn, where Make would give null for these systems.
    bool Add(std::span<const Burst> bursts, int rows, std::optional<uint64_t> seed = {});
    // A book of every row added, in the order added; null where a row is too large for a page.
    std::unique_ptr<FlipBook> Finish();

private:
    std::vector<std::vector<Frame>> made;
};
