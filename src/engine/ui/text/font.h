#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/vector.h"

class Texture;

// One outline font file, read when a character is first looked for in it. Measures are in ems.
class FontFace {
public:
    // A glyph drawn at one size. Lengths are pixels.
    struct Bitmap {
        const Texture* texture = nullptr;  // None for a blank.
        Rect texels;
        Vec2 offset;  // From the pen to the bottom left corner.
    };

    // `weight` thickens every stroke by that many ems.
    FontFace(std::string file, int faceIndex, float weight);
    ~FontFace();

    // 0 if the face lacks the character.
    unsigned GlyphOf(char32_t character);
    float Advance(unsigned glyph);
    float Kerning(unsigned left, unsigned right);
    // With a border, the glyph grown by that many pixels all round. Valid until the next frame.
    const Bitmap& Render(unsigned glyph, int emPixels, bool bold, int border);

    // Starts the glyph pages afresh if they have grown large. Only between frames.
    static void TrimCache();

    static constexpr float boldWeight = 0.035f;

private:
    struct Loaded;
    Loaded& Load();

    std::string file;
    int faceIndex;
    float weight;
    std::unique_ptr<Loaded> loaded;
};

// A list of faces: each character comes from the first one that has it.
class Font {
public:
    struct Glyph {
        FontFace* face = nullptr;
        unsigned index = 0;
    };

    // By asset path, such as "Fonts/Default"; null when there is none.
    static const Font* Find(std::string_view path);
    static const Font& Default();

    // A character that no face has gives the first face's "missing" box.
    Glyph GlyphOf(char32_t character) const;
    // How much larger than the size asked for this font is drawn.
    float Scale() const { return scale; }

private:
    std::vector<FontFace*> faces;
    float scale = 1;
};
