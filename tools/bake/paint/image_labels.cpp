/*
 * Draws text as the filled boxes that stb_easy_font makes of each letter, and measures text by
 * drawing it.
 */
#include <stb/stb_easy_font.h>

#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {

void Image::DrawLabel(std::string_view text, int x, int y, Rgba color) {
    // The layout must match the 16 bytes that the font library writes per vertex.
    struct Vertex {
        float x, y, z;
        Rgba color;
    };
    constexpr size_t mostVerticesPerLetter = 64;
    std::string letters(text);
    for (char& letter : letters) {
        if (letter < ' ' || letter > '~') letter = '?';
    }
    std::vector<Vertex> vertices(letters.size() * mostVerticesPerLetter);
    int quads = stb_easy_font_print(float(x), float(y), letters.data(), nullptr, vertices.data(),
                                    int(vertices.size() * sizeof(Vertex)));
    for (size_t quad = 0; quad < size_t(quads); ++quad) {
        // Vertices 0 and 2 of a quad are opposite corners.
        const Vertex &low = vertices[quad * 4], &high = vertices[quad * 4 + 2];
        FillBox({int(low.x), int(low.y), int(high.x - low.x), int(high.y - low.y)}, color);
    }
}

// Measures up to the last painted column, so spaces at the end do not count and empty text gives
// 0.
int Image::LabelWidth(std::string_view text) {
    constexpr int widestLetter = 8;
    Image scratch(int(text.size()) * widestLetter, 2 * widestLetter);
    scratch.DrawLabel(text, 0, 0, white);
    Box bounds = scratch.Bounds();
    return bounds.x + bounds.width;
}

}  // namespace bake
