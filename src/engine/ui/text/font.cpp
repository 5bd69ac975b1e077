/*
 * Opens font files with FreeType, measures their glyphs in ems and renders them into shared
 * texture pages. Font::Find makes a list of faces from a font file or a recipe, and Font::GlyphOf
 * picks the first face that has a character. A FontFace opens its file when it is first asked for
 * something and then answers from caches. File bytes, faces and fonts stay in static maps, so
 * pointers to them remain valid, but rendered bitmaps last only until the pages are trimmed.
 */
#include "engine/ui/text/font.h"

#include <ft2build.h>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include FT_ADVANCES_H
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"

namespace {

constexpr std::string_view defaultFontPath = "Fonts/Default";
// FreeType measures in 64ths of a pixel.
constexpr int subpixels = 64;

FT_Library Library() {
    // Made at first use and never closed, so faces destroyed as the program ends still have their
    // library.
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}

// The textures that rendered glyphs are packed into, row by row.
class GlyphPages {
public:
    // Render keeps pointers to the values, which a std::map does not move when others are added.
    std::map<std::tuple<const FontFace*, unsigned, int, bool, int>, FontFace::Bitmap> bitmaps;
    // Changes whenever the bitmaps are let go.
    uint32_t era = 0;

    FontFace::Bitmap Add(const FT_BitmapGlyphRec& glyph) {
        const int width = static_cast<int>(glyph.bitmap.width), height = static_cast<int>(glyph.bitmap.rows);
        // A blank glyph, such as a space, takes no room and keeps an empty bitmap.
        if (width == 0 || height == 0) return {};
        MakeRoom(width, height);
        Texture& page = *pages[pagesInUse - 1];
        page.Write(x, y, width, height, glyph.bitmap.buffer, glyph.bitmap.pitch);
        const auto f = [](int value) { return static_cast<float>(value); };
        // The last pair leads from the pen to the bitmap's lower left corner. FreeType gives the
        // top above the baseline, so a top of 10 with height 14 puts the bottom at -4.
        const FontFace::Bitmap bitmap{&page, {f(x), f(y), f(width), f(height)}, {f(glyph.left), f(glyph.top - height)}};
        x += width + gap;
        rowHeight = std::max(rowHeight, height);
        return bitmap;
    }

    // Starts the pages afresh if they have grown large, or whatever they hold where `always`.
    void Trim(bool always = false) {
        // Every bitmap reference that Render gave out is invalid after this, so it must not run
        // between asking for a glyph and using it.
        if (!always && pagesInUse <= maxPages) return;
        bitmaps.clear();
        // Makes Render's table of recent glyphs distrust its pointers into the map just cleared.
        ++era;
        for (const auto& page : pages) page->Clear();
        // The textures stay allocated and are filled again from the first; MakeRoom starts its
        // first row anew.
        pagesInUse = 0;
    }

private:
    static constexpr int pageSize = 1024;
    static constexpr int gap = 2;
    static constexpr size_t maxPages = 4;

    void MakeRoom(int width, int height) {
        // With x at 1000, a glyph 30 wide would end at 1032 with its gap, past 1024, so it goes to
        // the next row. Only then is the height checked, as the new row may begin too low on the
        // page.
        if (x + width + gap > pageSize) StartRow(y + rowHeight + gap);
        if (pagesInUse > 0 && y + height + gap <= pageSize) return;
        // Pages left from before a trim are taken up again before a new one is made.
        if (++pagesInUse > pages.size()) {
            pages.push_back(std::make_unique<Texture>(pageSize, pageSize, Texture::Format::Coverage));
        }
        StartRow(gap);
    }
    void StartRow(int top) {
        x = gap;
        y = top;
        rowHeight = 0;
    }

    // Held by pointer, because bitmaps refer to their page and the vector may move its elements as
    // it grows.
    std::vector<std::unique_ptr<Texture>> pages;
    size_t pagesInUse = 0;
    int x = gap, y = gap, rowHeight = 0;
};

GlyphPages& Pages() {
    static GlyphPages pages;
    return pages;
}

void GrowBorder(FT_Glyph& glyph, int pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(Library(), &stroker) != 0) return;
    FT_Stroker_Set(stroker, pixels * subpixels, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // Takes the outer border, which yields the glyph grown on all sides, and replaces the old
    // glyph. If no stroker could be made, the glyph is left without a border.
    FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
    FT_Stroker_Done(stroker);
}

FontFace::Bitmap Rasterize(FT_Face face, unsigned index, int emPixels, float weight, int border) {
    // Set at every call, since one face serves all sizes.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels));
    // Embedded bitmaps are refused because thickening and borders need an outline.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return {};
    if (weight > 0) {
        // Weight is a share of the em: 0.05 at 20 pixels is 0.05 * 20 * 64 = 64, one pixel across
        // and half a pixel up.
        const FT_Pos strength = Math::RoundToInt(weight * static_cast<float>(emPixels * subpixels));
        FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength / 2);
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return {};
    if (border > 0) GrowBorder(glyph, border);
    FontFace::Bitmap bitmap;
    // On success the outline is replaced by its bitmap and on failure it stays, so `glyph` is
    // released once below either way.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        bitmap = Pages().Add(*reinterpret_cast<FT_BitmapGlyph>(glyph));
    }
    FT_Done_Glyph(glyph);
    return bitmap;
}

// The faces of a collection share its bytes, which can be many megabytes.
const std::string& FileBytes(const std::string& file) {
    static std::map<std::string, std::string> files;
    const auto [entry, isNew] = files.try_emplace(file);
    // A failed read is kept as empty bytes and not tried again.
    if (isNew) entry->second = Assets::Read(file).value_or(std::string());
    return entry->second;
}

FontFace* SharedFace(const std::string& file, int index, float weight) {
    // The weight is part of the key, so each weight is a face of its own and the bitmap key needs
    // only the face's address.
    static std::map<std::tuple<std::string, int, float>, FontFace> faces;
    return &faces.try_emplace({file, index, weight}, file, index, weight).first->second;
}

}  // namespace

struct FontFace::Loaded {
    ~Loaded() { FT_Done_Face(face); }
    float Ems(FT_Long units) const { return static_cast<float>(units) / static_cast<float>(face->units_per_EM); }

    FT_Face face = nullptr;
    std::unordered_map<unsigned, float> advances;
};

FontFace::FontFace(std::string file, int faceIndex, float weight)
    : file(std::move(file)), faceIndex(faceIndex), weight(weight) {}

FontFace::~FontFace() = default;

FontFace::Loaded& FontFace::Load() {
    if (loaded) return *loaded;
    // Stored before the file is opened, so a failure is logged once. The face then stays null, for
    // which FreeType reports glyph 0 or an error.
    loaded = std::make_unique<Loaded>();
    // FreeType reads from these bytes without copying them, so they must outlive the face.
    const std::string& bytes = FileBytes(file);
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), faceIndex, &loaded->face) != 0) {
        Log::Error("The font file {} is missing or unreadable", file);
    }
    return *loaded;
}

unsigned FontFace::GlyphOf(char32_t character) { return FT_Get_Char_Index(Load().face, character); }

float FontFace::Advance(unsigned glyph) {
    Loaded& font = Load();
    const auto [entry, isNew] = font.advances.try_emplace(glyph);
    FT_Fixed units = 0;
    if (isNew && FT_Get_Advance(font.face, glyph, FT_LOAD_NO_SCALE, &units) == 0) {
        // Thickening widens the glyph, so the weight is added: 1024 units of 2048 with weight 0.05
        // advance 0.55 ems. A failed query is remembered as 0.
        entry->second = font.Ems(units) + weight;
    }
    return entry->second;
}

float FontFace::Kerning(unsigned left, unsigned right) {
    const Loaded& font = Load();
    FT_Vector kerning{};
    return FT_Get_Kerning(font.face, left, right, FT_KERNING_UNSCALED, &kerning) == 0 ? font.Ems(kerning.x) : 0;
}

const FontFace::Bitmap& FontFace::Render(unsigned glyph, int emPixels, bool bold, int border) {
    // The texts on the screen ask for the same glyphs in every frame, which a small table finds before the map.
    struct Recent {
        const FontFace* face = nullptr;
        unsigned glyph = 0;
        int emPixels = 0, border = 0;
        bool bold = false;
        uint32_t era = 0;
        const Bitmap* bitmap = nullptr;
    };
    static std::array<Recent, 256> recent;
    GlyphPages& pages = Pages();
    const auto hash = (reinterpret_cast<uintptr_t>(this) >> 4) * 0x9e3779b1u + glyph * 0x85ebca6bu +
                      static_cast<unsigned>(emPixels) * 0xc2b2ae35u + static_cast<unsigned>(border) * 0x27d4eb2fu +
                      bold;
    // Higher bits are folded into the lower ones, as only those choose among the 256 places. Two
    // glyphs may share a place; the later one takes it over, and the full comparison below tells
    // them apart.
    Recent& seen = recent[(hash ^ hash >> 15) % recent.size()];
    if (seen.bitmap && seen.face == this && seen.glyph == glyph && seen.emPixels == emPixels && seen.border == border &&
        seen.bold == bold && seen.era == pages.era)
        return *seen.bitmap;

    const auto [entry, isNew] = pages.bitmaps.try_emplace({this, glyph, emPixels, bold, border});
    // Without a face, or when rendering fails, the empty bitmap stays in the map, so the attempt
    // is not repeated in every frame.
    if (isNew && Load().face) {
        entry->second = Rasterize(loaded->face, glyph, emPixels, weight + (bold ? boldWeight : 0), border);
    }
    seen = {this, glyph, emPixels, border, bold, pages.era, &entry->second};
    return entry->second;
}

void FontFace::TrimCache() { Pages().Trim(); }

namespace {

// A game started again packs its glyphs as the first did, each where it was then.
void ForgetGlyphs() { Pages().Trim(true); }
ENGINE_HOOK(Phase::Reset, 0, ForgetGlyphs);

}  // namespace

const Font* Font::Find(std::string_view path) {
    static std::map<std::string, Font, std::less<>> fonts;
    if (const auto known = fonts.find(path); known != fonts.end()) return &known->second;
    const std::optional<std::string> bytes = Assets::Read(path);
    // A missing font is not remembered, so a later call looks for it again.
    if (!bytes) return nullptr;

    Font font;
    if (bytes->starts_with('{')) {
        const Data recipe = Data::Parse(*bytes).value_or(Data());
        font.scale = recipe["scale"].Float(1);
        for (const Data& face : recipe["faces"].Items()) {
            font.faces.push_back(SharedFace(face["file"].String(), face["index"].Int(), face["weight"].Float()));
        }
    } else {
        // An ordinary font file, backed up by the default faces.
        if (path != defaultFontPath) font.faces = Default().faces;
        // First in the list, so the font's own glyphs win over the default ones.
        font.faces.insert(font.faces.begin(), SharedFace(std::string(path), 0, 0));
    }
    return &fonts.emplace(path, std::move(font)).first->second;
}

const Font& Font::Default() {
    static const Font none;
    const Font* font = Find(defaultFontPath);
    return font ? *font : none;
}

Font::Glyph Font::GlyphOf(char32_t character) const {
    for (FontFace* face : faces) {
        // FreeType's index 0 means that the face lacks the character, so the next one is tried.
        if (const unsigned index = face->GlyphOf(character)) return {face, index};
    }
    // When no face has it, the first face's glyph 0 stands in; a font with no faces gives a null
    // face.
    return {faces.empty() ? nullptr : faces.front(), 0};
}
