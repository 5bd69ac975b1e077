/*
 * Lays a text out in a box and draws it from glyph bitmaps. Set reads the glyphs, Fit repeats
 * BreakLines at smaller and smaller sizes until the text fits or may shrink no further, and Align
 * moves the result into the box. All of that is in layout units with y pointing up; only Draw
 * brings in the pixel density, from which GlyphPainter picks the bitmap size. BreakLines leaves
 * pen.x relative to the line's start and Align adds to it, so Align must run exactly once after
 * the last BreakLines.
 */
#include "engine/ui/text/text_block.h"

#include <algorithm>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/texture.h"
#include "engine/ui/text/font.h"
#include "engine/ui/text/markup.h"

namespace {

// In ems. The baseline sits so that capitals and ideographs are centred in their line.
constexpr float baselineDepth = 0.98f;
constexpr float borderWidth = 0.08f;
constexpr float underlineDepth = 0.3f;

constexpr float shrinkStep = 0.95f;
// A box sized to a text's own preferred size must hold it, rounding errors and all.
constexpr float tolerance = 1e-3f;

// Large glyphs come in steps and are stretched a little, so that a title that grows does not fill the glyph pages.
int RasterSize(float emPixels) {
    constexpr int exactUpTo = 72, step = 8, largest = 256;
    const int pixels = std::max(1, Math::RoundToInt(emPixels));
    // Above 72 it rounds up to a multiple of 8: 73 gives 80, and 300 is cut to 256.
    return pixels <= exactUpTo ? pixels : std::min(largest, (pixels + step - 1) / step * step);
}

// Draws the glyphs of one block at one resolution.
class GlyphPainter {
public:
    GlyphPainter(DrawList& list, const FlatPose& pose, const Material& material, float em)
        : list(list), pose(pose), material(material), upright(pose.right.y == 0) {
        const float pixelsPerUnit = pose.up.Length() * list.PixelsPerUnit();
        emPixels = RasterSize(em * pixelsPerUnit);
        // Within half a pixel of the wanted size, a texel covers exactly one pixel and the glyph
        // is not resampled. Otherwise it is scaled: 75 wanted pixels are rastered at 80, so a
        // texel covers 75/80 of a pixel.
        const bool isExact = std::abs(static_cast<float>(emPixels) - em * pixelsPerUnit) <= 0.5f;
        unitsPerTexel = isExact ? 1 / pixelsPerUnit : em / static_cast<float>(emPixels);
        // At least one pixel, so that small text keeps its outline. An em of 20 pixels gives 1.6,
        // rounded to 2.
        border = std::max(1, Math::RoundToInt(static_cast<float>(emPixels) * borderWidth));
    }

    void Paint(const TextGlyph& glyph, Color color, bool bordered, bool dropped) {
        if (!glyph.glyph.face || color.a <= 0) return;
        const FontFace::Bitmap& bitmap =
            glyph.glyph.face->Render(glyph.glyph.index, emPixels, glyph.bold, bordered ? border : 0);
        if (!bitmap.texture) return;
        const Vec2 corner = bitmap.offset * unitsPerTexel;
        Add(*bitmap.texture, glyph.pen - Vec2(0, dropped ? Thickness() : 0),
            Rect::FromCorners(corner, corner + bitmap.texels.Size() * unitsPerTexel), bitmap.texels, color);
    }

    void Underline(const TextGlyph& glyph, Color color) {
        if (!glyph.underlined || !glyph.glyph.face) return;
        // One texel wider than the advance, so that the pieces under neighbouring characters
        // overlap rather than leave a gap.
        const Rect line{0, -underlineDepth * glyph.em, glyph.advance + unitsPerTexel, Thickness()};
        Add(Texture::White(), glyph.pen, line, {0, 0, 1, 1}, color);
    }

private:
    float Thickness() const { return static_cast<float>(border) * unitsPerTexel; }

    void Add(const Texture& texture, Vec2 pen, const Rect& area, const Rect& texels, Color color) {
        // Glyphs in a row that share a texture also share one SetBrush call.
        if (std::exchange(brush, &texture) != &texture) list.SetBrush(texture, material);
        const Vec2 origin = upright ? list.Snap(pose.Apply(pen)) : pose.Apply(pen);
        list.AddRect({origin, pose.right, pose.up}, area, texels, color);
    }

    DrawList& list;
    const FlatPose& pose;
    const Material& material;
    const Texture* brush = nullptr;
    bool upright;
    int emPixels;
    int border;
    float unitsPerTexel;
};

}  // namespace

bool TextBlock::Set(std::string_view newText, const TextFormat& newFormat) {
    // An empty `format` equals no value, so the first call always goes through. Changes made
    // through Glyphs() survive a call with the same arguments, but any other call rebuilds the
    // glyphs.
    if (format == newFormat && text == newText) return false;
    text = newText;
    format = newFormat;
    const Font& font = format->font ? *format->font : Font::Default();
    ReadGlyphs(text, font, *format, glyphs);
    em = format->em * font.Scale();
    Fit();
    Align();
    return true;
}

bool TextBlock::BreakLines() {
    const float maxWidth = format->wrap ? format->box.width + tolerance : Math::Infinity;
    bool wordsWhole = true;
    lineWidths.clear();
    for (size_t start = 0; start < glyphs.size();) {
        // The line is the range from `start` to `end`. While `lastBreak` equals `start`, no
        // permitted break has been found in it.
        size_t end = start, lastBreak = start;
        float x = 0, width = 0, widthAtBreak = 0;
        for (; end < glyphs.size(); ++end) {
            TextGlyph& current = glyphs[end];
            FontFace* face = current.glyph.face;
            if (end > start) {
                const TextGlyph& previous = glyphs[end - 1];
                if (previous.character == U'\n') break;
                if (MayBreakBetween(previous.character, current.character)) lastBreak = end, widthAtBreak = width;
                // Glyph indices belong to their own face, so a pair from two faces is not kerned.
                // The first glyph of a line is not kerned either.
                if (face && face == previous.glyph.face)
                    x += face->Kerning(previous.glyph.index, current.glyph.index) * em;
            }
            current.advance =
                face ? (face->Advance(current.glyph.index) + (current.bold ? FontFace::boldWeight : 0)) * em : 0;
            current.pen.x = x;
            current.em = em;
            current.line = static_cast<int>(lineWidths.size());
            x += current.advance;
            // Blanks move the pen but not `width`, so they may hang past the edge and do not
            // disturb the alignment.
            if (current.character <= U' ') continue;
            // The first character of a line stays even if it is too wide; without that, `end`
            // could equal `start` and the outer loop would never advance.
            if (x > maxWidth && end > start) {
                // Goes back to the last break, and the glyphs after it are placed again on the
                // next line. With a width of 10 and advances of 2, "aaa bbb" overflows at the
                // second b, and the line ends before the first b with width 6.
                if (lastBreak > start) end = lastBreak, width = widthAtBreak;
                wordsWhole &= lastBreak > start;
                break;
            }
            width = x;
        }
        lineWidths.push_back(width);
        start = end;
    }
    // A final line feed opens an empty line that has no glyph of its own, so it is added here.
    if (!glyphs.empty() && glyphs.back().character == U'\n') lineWidths.push_back(0);

    lineCount = static_cast<int>(lineWidths.size());
    // The spacing applies only between lines: three lines at 0.8 count as 1 + 2 * 0.8 = 2.6 line
    // heights.
    const float lines = lineCount == 0 ? 0 : 1 + static_cast<float>(lineCount - 1) * format->lineSpacing;
    size = {lineWidths.empty() ? 0 : std::ranges::max(lineWidths), lines * lineHeight * em};
    return wordsWhole;
}

void TextBlock::Fit() {
    for (;;) {
        const bool wordsWhole = BreakLines();
        // A single line may lean on the leading above and below it.
        const float height = lineCount == 1 ? em : size.y;
        const bool fits =
            wordsWhole && size.x <= format->box.width + tolerance && height <= format->box.height + tolerance;
        if (fits || format->smallestEm <= 0 || em <= format->smallestEm) return;
        // The clamp makes the last attempt land exactly on the limit, which also ends the loop:
        // from 20 with a limit of 18 it tries 19, 18.05 and 18. That last size is kept even if the
        // text still does not fit.
        em = std::max(format->smallestEm, em * shrinkStep);
    }
}

void TextBlock::Align() {
    const Rect& box = format->box;
    const float pitch = lineHeight * em * format->lineSpacing;
    // Each line after the first added one pitch to the height, so dropping one takes the same
    // amount off.
    while (format->truncate && lineCount > 1 && size.y > box.height + tolerance) {
        --lineCount;
        size.y -= pitch;
    }
    std::erase_if(glyphs, [&](const TextGlyph& glyph) { return glyph.line >= lineCount; });

    // The top edge of the text. A height of 50 in a box of 100 leaves 50 spare; centred, half of
    // it lies below, and the top is at 75 above the box's bottom.
    const float top = box.y + (box.height - size.y) * format->align.y + size.y;
    for (TextGlyph& glyph : glyphs) {
        glyph.pen.x += box.x + (box.width - lineWidths[static_cast<size_t>(glyph.line)]) * format->align.x;
        glyph.pen.y = top - baselineDepth * em - static_cast<float>(glyph.line) * pitch;
    }
}

void TextBlock::Draw(DrawList& list, const FlatPose& pose, const Material& material, const TextPaint& paint) const {
    // A zero `up` would make the pixel density zero, and the painter divides by it.
    if (glyphs.empty() || pose.up == Vec2::Zero) return;
    GlyphPainter painter(list, pose, material, em);
    const auto colorOf = [&](const TextGlyph& glyph) {
        return (glyph.color ? glyph.color->WithAlpha(glyph.color->a * paint.color.a) : paint.color) * paint.tint;
    };
    const auto backing = [&](Color color, const TextGlyph& glyph) {
        // Shadow and outline take only the alpha of the character, so they fade along with it but
        // keep their own colour.
        return color.WithAlpha(color.a * colorOf(glyph).a);
    };

    const bool outlined = paint.outline.a > 0;
    // Each layer is finished for the whole text before the next begins, so that no shadow or
    // outline covers a neighbour's face. With an outline, the shadow is cast by the grown shape.
    for (const TextGlyph& glyph : glyphs) painter.Paint(glyph, backing(paint.shadow, glyph), outlined, true);
    for (const TextGlyph& glyph : glyphs) painter.Paint(glyph, backing(paint.outline, glyph), true, false);
    for (const TextGlyph& glyph : glyphs) painter.Paint(glyph, colorOf(glyph), false, false);
    for (const TextGlyph& glyph : glyphs) painter.Underline(glyph, colorOf(glyph));
}
