/*
 * Turns the baked index into one list of sprites at the first lookup, and answers lookups by id,
 * by frame and by folder with pointers into that list. An entry's sprite is constructed from its
 * rectangle, pivot and scale first, because the opaque inset set afterwards is cut from the bounds
 * and edges that the constructor works out. Pixels come in counted from the top left, while bounds
 * and the kept pivot have y up, so top and bottom swap roles between the two.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

// The alignment rounds the size up to whole lines of 64 bytes, so one member too many shows here
// as 256.
static_assert(sizeof(Sprite) == 192,
              "a sprite of more than three cache lines, whose first may not hold what drawing reads");

namespace {

// The baker marks a pixel that takes its colour from a palette with this alpha; its red is then the column.
constexpr uint8_t paletteAlpha = 254;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// The sprites lie side by side in the order of the index, a clip's frames together, and are found by their ids, which
// the names of the map hold views of.
struct Catalogue {
    // Lookups hand out pointers to these elements, so the list must not grow or be reordered once
    // it is read.
    std::vector<Sprite> sprites;
    std::unordered_map<std::string_view, const Sprite*, TextHash, std::equal_to<>> byId;
};

Sprite ReadSprite(const std::string& id, const Data& entry, const Texture& page) {
    const Data& rect = entry["rect"];
    const Rect region{rect[0].Float(), rect[1].Float(), rect[2].Float(), rect[3].Float()};
    // Without a pivot of its own, a region of 32 by 48 hangs on its middle, 16, 24.
    const Vec2 pivot{entry["pivot"][0].Float(region.width / 2), entry["pivot"][1].Float(region.height / 2)};
    Sprite sprite(id, page, region, pivot, entry["ppu"].Float(Sprite::defaultPixelsPerUnit));
    const Data& border = entry["border"];
    sprite.SetBorder({border[0].Float(), border[1].Float(), border[2].Float(), border[3].Float()});
    sprite.SetHollow(entry["hollow"].Bool());
    // Otherwise the edges stay all zero, for which ClearMiddle gives the border.
    if (const Data& clear = entry["clear"]; clear.Size() == 4)
        sprite.SetClearMiddle(
            {uint16_t(clear[0].Int()), uint16_t(clear[1].Int()), uint16_t(clear[2].Int()), uint16_t(clear[3].Int())});
    if (const Data& stripes = entry["stripes"]; stripes.Size() == 4) {
        const auto count = [&](size_t edge) { return uint8_t(std::clamp(stripes[edge].Int(), 0, 255)); };
        sprite.SetEdgeStripes({count(0), count(1), count(2), count(3)});
    }
    if (const Data& opaque = entry["opaque"]; opaque.Size() == 4) {
        // Unclamped, -1 would wrap to 255 and cut away pixels that show.
        const auto inset = [&](size_t edge) { return uint8_t(std::clamp(opaque[edge].Int(), 0, 255)); };
        sprite.SetOpaqueInset({inset(0), inset(1), inset(2), inset(3)});
    }
    // Searching the pixels would decode the whole page at the sprite's first draw.
    sprite.SetHasPalettePixels(entry["palette"].Bool());
    return sprite;
}

void ReadCatalogue(Catalogue& catalogue) {
    const Data index = Assets::ReadData("Sprites/index.json");
    catalogue.sprites.reserve(index["sprites"].Members().size());
    for (const auto& [id, entry] : index["sprites"].Members()) {
        // A page once loaded is kept by FindFile, so its sprites share one texture; one that fails
        // is tried and logged again for each of its sprites.
        if (const Texture* page = Texture::FindFile(index["pages"][entry["page"].Int()].String())) {
            page->ExpectDrawing();
            catalogue.sprites.push_back(ReadSprite(id, entry, *page));
        } else {
            Log::Error("The atlas page of the sprite {} is missing", id);
        }
    }
    // Once the list is whole, so that nothing moves the ids that the map's names view.
    catalogue.byId.reserve(catalogue.sprites.size());
    // A short id may lie inside the sprite itself, so moving a sprite could spoil the name as well
    // as the pointer.
    for (const Sprite& sprite : catalogue.sprites) catalogue.byId.emplace(sprite.Id(), &sprite);
}

const Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    // An empty list counts as unread.
    if (catalogue.sprites.empty()) ReadCatalogue(catalogue);
    return catalogue;
}

// The pivot from the region's bottom left, as the sprite keeps it.
Vec2 FromBottom(Vec2 pivot, const Rect& region) { return {pivot.x, region.height - pivot.y}; }

bool ContainsPalettePixel(const Texture& texture, const Rect& region) {
    // GetPixel gives coverage as alpha, so a coverage of 254 would pass for a palette pixel.
    if (texture.PixelFormat() != Texture::Format::Rgba) return false;
    for (int row = Math::ToInt(region.y); row < Math::ToInt(region.Max().y); ++row) {
        for (int column = Math::ToInt(region.x); column < Math::ToInt(region.Max().x); ++column) {
            if (UnitToByte(texture.GetPixel(column, row).a) == paletteAlpha) return true;
        }
    }
    return false;
}

}  // namespace

// A region of 32 by 48 with its pivot at 16, 40 and 16 pixels to the unit keeps the pivot 16, 8
// and reaches from -1, -0.5 to 1, 2.5. The initialisers read the parameters, as the members region
// and pivot are set after the bounds.
Sprite::Sprite(std::string id, const Texture& texture, Rect region, Vec2 pivot, float pixelsPerUnit)
    : texture(&texture),
      bounds(Rect::FromCorners(-FromBottom(pivot, region) / pixelsPerUnit,
                               (region.Size() - FromBottom(pivot, region)) / pixelsPerUnit)),
      opaqueBounds(bounds),
      regionEdges(DrawList::RegionEdges(region)),
      opaqueEdges(regionEdges),
      pixelsPerUnit(pixelsPerUnit),
      regionIsWhole(DrawList::WholeTexels(region) && region.x >= 0 && region.y >= 0 && region.width >= 0 &&
                    region.height >= 0),
      region(region),
      pivot(FromBottom(pivot, region)),
      id(std::move(id)) {}

void Sprite::SetOpaqueInset(const std::array<uint8_t, 4>& value) {
    // Starting from the uncut state makes a second call replace the first inset, and lets the
    // early return leave the whole region.
    opaqueInset = {};
    opaqueBounds = bounds;
    opaqueEdges = regionEdges;
    const auto [left, top, right, bottom] = value;
    // One that would cut the region away leaves it whole.
    if (value == std::array<uint8_t, 4>{} || !regionIsWhole || left + right >= region.width ||
        top + bottom >= region.height)
        return;
    opaqueInset = value;
    const float unit = 1 / pixelsPerUnit;
    opaqueBounds = {bounds.x + float(left) * unit, bounds.y + float(bottom) * unit,
                    bounds.width - float(left + right) * unit, bounds.height - float(top + bottom) * unit};
    // Rows count downwards here, so the top inset moves the second edge, where in the bounds above
    // the bottom inset moved y. Edges 64, 0, 96, 48 with the inset 4, 8, 4, 0 become 68, 8, 92,
    // 48.
    opaqueEdges = {uint16_t(regionEdges[0] + left), uint16_t(regionEdges[1] + top), uint16_t(regionEdges[2] - right),
                   uint16_t(regionEdges[3] - bottom)};
}

Sprite::Shown Sprite::CutToOpaque(const Rect& area) const {
    const auto [left, top, right, bottom] = opaqueInset;
    // Area units per pixel; the region must have a width and a height. A region of 32 by 48 shown
    // over 64 by 96 gives 2, 2, so an inset of 4 columns takes 8 off the area.
    const Vec2 scale{area.width / region.width, area.height / region.height};
    return {{area.x + float(left) * scale.x, area.y + float(bottom) * scale.y,
             area.width - float(left + right) * scale.x, area.height - float(top + bottom) * scale.y},
            {region.x + float(left), region.y + float(top), region.width - float(left + right),
             region.height - float(top + bottom)}};
}

const Sprite* Sprite::Find(std::string_view id) {
    const auto& byId = TheCatalogue().byId;
    auto found = byId.find(id);
    // An exact id wins; "Effects/Burst" is tried as "Effects/Burst/0" only after that fails.
    if (found == byId.end()) found = byId.find(fmt::format("{}/0", id));
    return found == byId.end() ? nullptr : found->second;
}

std::vector<const Sprite*> Sprite::FindFrames(std::string_view id) {
    // The count so far is the next frame's number, so a gap ends the search: of frames 0, 1 and 3,
    // the first two are found.
    std::vector<const Sprite*> frames;
    while (const Sprite* frame = Find(fmt::format("{}/{}", id, frames.size()))) frames.push_back(frame);
    // Find would also give frame 0 for an animation, so its answer counts only when no frame was
    // found.
    if (const Sprite* single = Find(id); single && frames.empty()) frames.push_back(single);
    return frames;
}

std::vector<const Sprite*> Sprite::FindAllUnder(std::string_view folder) {
    // The slash keeps "Props" from matching "PropsOld/Barrel".
    const std::string prefix = fmt::format("{}/", folder);
    std::vector<const Sprite*> sprites;
    for (const Sprite& sprite : TheCatalogue().sprites) {
        if (sprite.id.starts_with(prefix)) sprites.push_back(&sprite);
    }
    // Ids compare as text, so frame "10" comes before frame "2".
    std::sort(sprites.begin(), sprites.end(), [](const Sprite* a, const Sprite* b) { return a->id < b->id; });
    return sprites;
}

// Without a slash, rfind gives npos, which plus 1 wraps to 0 and leaves the whole id. The view
// lasts no longer than the sprite's id.
std::string_view Sprite::Name() const { return std::string_view(id).substr(id.rfind('/') + 1); }

bool Sprite::FindPalettePixels() const { return ContainsPalettePixel(*texture, region); }
