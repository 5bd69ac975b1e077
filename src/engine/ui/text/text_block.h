#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/ui/text/font.h"

class DrawList;
struct Material;
struct FlatPose;

// One character of a laid-out text.
struct TextGlyph {
    // The character's cell: its advance wide and one em high.
    Rect Box() const { return {pen.x, pen.y - em * 0.15f, advance, em}; }

    char32_t character = 0;
    Font::Glyph glyph;           // Has no face for a line feed.
    std::optional<Color> color;  // From a tag.
    bool bold = false;
    bool underlined = false;
    int line = 0;
    Vec2 pen;  // The left end of its baseline.
    float advance = 0;
    float em = 0;
};

// How a text is set. Lengths are in the units of whatever shows it.
struct TextFormat {
    const Font* font = nullptr;  // None for the default.
    float em = 1;
    float lineSpacing = 1;
    Vec2 align{0.5f, 0.5f};  // From (0, 0) for bottom left to (1, 1) for top right.
    Rect box;
    bool bold = false;
    // Reads <color=#rrggbb[aa]>, <color=name>, <b> and <u>, which nest. Anything else shows as it is written.
    bool markup = true;
    // Breaks lines at the box's width: at blanks and hyphens, and between Chinese or Japanese characters.
    bool wrap = false;
    // Drops the lines below the box, but never the first.
    bool truncate = false;
    // If above zero, the text shrinks down to this size to fit the box.
    float smallestEm = 0;

    bool operator==(const TextFormat&) const = default;
};

struct TextPaint {
    Color color;  // Of characters outside colour tags; its opacity applies to all.
    Color tint;   // Multiplies everything.
    Color outline = Color::Clear;
    Color shadow = Color::Clear;
};

// A text broken into lines and placed in a box, whatever the resolution that it is later drawn at.
class TextBlock {
public:
    // Does nothing, and returns false, if both are as they were.
    bool Set(std::string_view newText, const TextFormat& newFormat);

    // One for each character outside the tags, blanks and line feeds too. They may be moved or recoloured.
    std::vector<TextGlyph>& Glyphs() { return glyphs; }
    Vec2 Size() const { return size; }
    int LineCount() const { return lineCount; }
    // The size that the text got after fitting.
    float Em() const { return em; }

    void Draw(DrawList& list, const FlatPose& pose, const Material& material, const TextPaint& paint) const;

    // In ems, the same for all fonts, so that a layout holds in every language.
    static constexpr float lineHeight = 1.25f;

private:
    // Returns false if a word had to be split.
    bool BreakLines();
    void Fit();
    void Align();

    std::string text;
    std::optional<TextFormat> format;
    std::vector<TextGlyph> glyphs;
    std::vector<float> lineWidths;
    Vec2 size;
    int lineCount = 0;
    float em = 0;
};
