#include "bake/driver/atlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>

#include "bake/driver/files.h"
#include "bake/driver/products.h"
#include "bake/kit/error.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

constexpr int pageSize = 2048;
// Each picture's edge is repeated once all round, so that sampling at its very border never meets a neighbour.
constexpr int margin = 1;

struct Slot {
    const Image* image = nullptr;
    size_t page = 0;
    int x = 0, y = 0;
};

// Fills shelves with the tallest pictures first, and returns the height of each page.
std::vector<int> PlaceOnShelves(std::vector<Slot*> slots) {
    std::stable_sort(slots.begin(), slots.end(),
                     [](Slot* a, Slot* b) { return a->image->Height() > b->image->Height(); });
    std::vector<int> heights;
    int x = 0, shelfTop = 0;
    for (Slot* slot : slots) {
        int width = slot->image->Width() + 2 * margin, height = slot->image->Height() + 2 * margin;
        if (x + width > pageSize) {
            x = 0;
            shelfTop = heights.back();
        }
        if (heights.empty() || shelfTop + height > pageSize) {
            heights.push_back(0);
            x = shelfTop = 0;
        }
        *slot = {slot->image, heights.size() - 1, x + margin, shelfTop + margin};
        x += width;
        heights.back() = std::max(heights.back(), shelfTop + height);
    }
    return heights;
}

void CopyWithMargin(const Slot& slot, Image& page) {
    const Image& image = *slot.image;
    for (int y = -margin; y < image.Height() + margin; ++y) {
        for (int x = -margin; x < image.Width() + margin; ++x) {
            page.Set(slot.x + x, slot.y + y,
                     image.Get(std::clamp(x, 0, image.Width() - 1), std::clamp(y, 0, image.Height() - 1)));
        }
    }
}

// Of the left, top, right and bottom pieces between a sliced sprite's corners, how many runs of one colour cross each
// one whose every line along its length is one colour, as a fading frame's are; 0 for one that is not so, or empty.
// The game draws such a piece as one quad whose stripes need not be read from the picture pixel by pixel.
std::array<int, 4> EdgeStripes(const Image& image, const std::array<int, 4>& border) {
    const int left = border[0], top = border[1], right = image.Width() - border[2], bottom = image.Height() - border[3];
    // The piece from (x0, y0) to (x1, y1); its lines run along y where `upright`, else along x.
    const auto count = [&](int x0, int y0, int x1, int y1, bool upright) {
        const int lines = upright ? x1 - x0 : y1 - y0, length = upright ? y1 - y0 : x1 - x0;
        if (lines <= 0 || length <= 0) return 0;
        const auto at = [&](int line, int step) {
            return upright ? image.Get(x0 + line, y0 + step) : image.Get(x0 + step, y0 + line);
        };
        int runs = 0;
        for (int line = 0; line < lines; ++line) {
            for (int step = 1; step < length; ++step)
                if (at(line, step) != at(line, 0)) return 0;
            if (line == 0 || at(line, 0) != at(line - 1, 0)) ++runs;
        }
        return runs;
    };
    return {count(0, top, left, bottom, true), count(left, 0, right, top, false),
            count(right, top, image.Width(), bottom, true), count(left, bottom, right, image.Height(), false)};
}

// How many whole columns and rows of clear pixels lie at the left, top, right and bottom of a picture, each at most
// 255; none for a picture that is clear throughout.
std::array<int, 4> OpaqueInset(const Image& image) {
    int left = image.Width(), top = image.Height(), right = -1, bottom = -1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.Get(x, y).IsClear()) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    constexpr int most = 255;
    return {std::min(left, most), std::min(top, most), std::min(image.Width() - 1 - right, most),
            std::min(image.Height() - 1 - bottom, most)};
}

std::string IndexEntry(const Sprite& sprite, const Slot& slot) {
    Node entry = Node::Map({{"page", int(slot.page)},
                            {"rect", Node::List({slot.x, slot.y, sprite.image.Width(), sprite.image.Height()})},
                            {"pivot", Node::List({sprite.pivot.x, sprite.pivot.y})}});
    if (sprite.pixelsPerUnit != Sprite().pixelsPerUnit) entry.Set("ppu", sprite.pixelsPerUnit);
    // The game learns from this whether a sprite is recoloured, without decoding its page when it first draws it.
    if (std::ranges::any_of(sprite.image.Pixels(), &Rgba::IsRole)) entry.Set("palette", true);
    // Quads of it need not cover the clear rows and columns round its pixels, which they would shade for nothing.
    if (const std::array<int, 4> inset = OpaqueInset(sprite.image); inset != std::array<int, 4>{})
        entry.Set("opaque", Node::List({inset[0], inset[1], inset[2], inset[3]}));
    if (const auto& border = sprite.border; border != Sprite().border) {
        entry.Set("border", Node::List({border[0], border[1], border[2], border[3]}));
        // A frame round nothing: a sliced image of it need not cover its middle, however large.
        const Image& image = sprite.image;
        bool hollow = true;
        for (int y = int(border[1]); hollow && y < image.Height() - int(border[3]); ++y) {
            for (int x = int(border[0]); hollow && x < image.Width() - int(border[2]); ++x)
                hollow = image.Get(x, y).IsClear();
        }
        if (hollow) {
            entry.Set("hollow", true);
            // The clear middle reaches on into the border as far as whole rows and columns of it stay clear, and the
            // border's pieces need not cover that either.
            int left = int(border[0]), top = int(border[1]), right = image.Width() - int(border[2]),
                bottom = image.Height() - int(border[3]);
            const auto clear = [&](int x0, int y0, int x1, int y1) {
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x)
                        if (!image.Get(x, y).IsClear()) return false;
                }
                return true;
            };
            while (left > 0 && clear(left - 1, top, left, bottom)) --left;
            while (right < image.Width() && clear(right, top, right + 1, bottom)) ++right;
            while (top > 0 && clear(left, top - 1, right, top)) --top;
            while (bottom < image.Height() && clear(left, bottom, right, bottom + 1)) ++bottom;
            const int reach[]{left, top, image.Width() - right, image.Height() - bottom};
            if (!std::ranges::equal(reach, border))
                entry.Set("clear", Node::List({reach[0], reach[1], reach[2], reach[3]}));
        }
        const std::array<int, 4> stripes = EdgeStripes(image, border);
        if (stripes != std::array<int, 4>{})
            entry.Set("stripes", Node::List({stripes[0], stripes[1], stripes[2], stripes[3]}));
    }
    return Node(sprite.id).Json() + ":" + entry.Json();
}

}  // namespace

std::vector<BakedFile> PackAtlas(const std::vector<const Sprite*>& sprites) {
    std::map<std::pair<int, std::string_view>, Slot> slotsByPicture;
    std::vector<Slot*> slots, slotOfSprite;
    for (const Sprite* sprite : sprites) {
        const Image& image = sprite->image;
        if (image.Pixels().empty() || std::max(image.Width(), image.Height()) > pageSize - 2 * margin) {
            throw Error({"Sprites/" + sprite->id}, "the sprite is empty, or too large for the atlas");
        }
        std::string_view bytes(reinterpret_cast<const char*>(image.Pixels().data()),
                               image.Pixels().size() * sizeof(Rgba));
        auto [entry, isNew] = slotsByPicture.try_emplace({image.Width(), bytes}, Slot{&image});
        if (isNew) slots.push_back(&entry->second);
        slotOfSprite.push_back(&entry->second);
    }

    std::vector<int> heights = PlaceOnShelves(slots);
    std::vector<BakedFile> files(heights.size());
    ParallelFor(heights.size(), [&](size_t number) {
        Image page(pageSize, heights[number]);
        for (const Slot* slot : slots) {
            if (slot->page == number) CopyWithMargin(*slot, page);
        }
        files[number] = {fmt::format("Sprites/page{}.png", number), page.Png()};
    });

    Node pages = Node::List();
    for (const BakedFile& file : files) pages.Add(file.path);
    std::vector<std::string> entries;
    for (size_t i = 0; i < sprites.size(); ++i) entries.push_back(IndexEntry(*sprites[i], *slotOfSprite[i]));
    files.push_back({"Sprites/index.json",
                     fmt::format("{{\"pages\":{},\"sprites\":{{\n{}}}}}", pages.Json(), fmt::join(entries, ",\n"))});
    return files;
}

}  // namespace bake
