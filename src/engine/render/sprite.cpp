#include "engine/render/sprite.h"

#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace {

// The baker marks a pixel that takes its colour from a palette with this alpha; its red is then the column.
constexpr uint8_t paletteAlpha = 254;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

using Catalogue = std::unordered_map<std::string, Sprite, TextHash, std::equal_to<>>;

Sprite ReadSprite(const std::string& id, const Data& entry, const Texture& page) {
    const Data& rect = entry["rect"];
    const Rect region{rect[0].Float(), rect[1].Float(), rect[2].Float(), rect[3].Float()};
    const Vec2 pivot{entry["pivot"][0].Float(region.width / 2), entry["pivot"][1].Float(region.height / 2)};
    Sprite sprite(id, page, region, pivot, entry["ppu"].Float(Sprite::defaultPixelsPerUnit));
    const Data& border = entry["border"];
    sprite.SetBorder({border[0].Float(), border[1].Float(), border[2].Float(), border[3].Float()});
    // Searching the pixels would decode the whole page at the sprite's first draw.
    sprite.SetHasPalettePixels(entry["palette"].Bool());
    return sprite;
}

Catalogue ReadCatalogue() {
    const Data index = Assets::ReadData("Sprites/index.json");
    Catalogue catalogue;
    for (const auto& [id, entry] : index["sprites"].Members()) {
        if (const Texture* page = Texture::FindFile(index["pages"][entry["page"].Int()].String())) {
            catalogue.emplace(id, ReadSprite(id, entry, *page));
        } else {
            Log::Error("The atlas page of the sprite {} is missing", id);
        }
    }
    return catalogue;
}

const Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    if (catalogue.empty()) catalogue = ReadCatalogue();
    return catalogue;
}

bool ContainsPalettePixel(const Texture& texture, const Rect& region) {
    if (texture.PixelFormat() != Texture::Format::Rgba) return false;
    for (int row = Math::ToInt(region.y); row < Math::ToInt(region.Max().y); ++row) {
        for (int column = Math::ToInt(region.x); column < Math::ToInt(region.Max().x); ++column) {
            if (UnitToByte(texture.GetPixel(column, row).a) == paletteAlpha) return true;
        }
    }
    return false;
}

}  // namespace

Sprite::Sprite(std::string id, const Texture& texture, Rect region, Vec2 pivot, float pixelsPerUnit)
    : id(std::move(id)),
      texture(&texture),
      region(region),
      regionEdges(DrawList::RegionEdges(region)),
      pivot(pivot.x, region.height - pivot.y),
      pixelsPerUnit(pixelsPerUnit),
      bounds(Rect::FromCorners(-this->pivot / pixelsPerUnit, (region.Size() - this->pivot) / pixelsPerUnit)) {}

const Sprite* Sprite::Find(std::string_view id) {
    const Catalogue& catalogue = TheCatalogue();
    auto found = catalogue.find(id);
    if (found == catalogue.end()) found = catalogue.find(fmt::format("{}/0", id));
    return found == catalogue.end() ? nullptr : &found->second;
}

std::vector<const Sprite*> Sprite::FindFrames(std::string_view id) {
    std::vector<const Sprite*> frames;
    while (const Sprite* frame = Find(fmt::format("{}/{}", id, frames.size()))) frames.push_back(frame);
    if (const Sprite* single = Find(id); single && frames.empty()) frames.push_back(single);
    return frames;
}

std::vector<const Sprite*> Sprite::FindAllUnder(std::string_view folder) {
    const std::string prefix = fmt::format("{}/", folder);
    std::vector<const Sprite*> sprites;
    for (const auto& [id, sprite] : TheCatalogue()) {
        if (id.starts_with(prefix)) sprites.push_back(&sprite);
    }
    std::sort(sprites.begin(), sprites.end(), [](const Sprite* a, const Sprite* b) { return a->id < b->id; });
    return sprites;
}

std::string_view Sprite::Name() const { return std::string_view(id).substr(id.rfind('/') + 1); }

bool Sprite::FindPalettePixels() const { return ContainsPalettePixel(*texture, region); }
