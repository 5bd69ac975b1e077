/*
 * Turns marked-up text into a flat list of styled glyphs, and decides where a line may break.
 * ReadGlyphs walks the text once: a tag it knows changes the running OpenTags state and yields no
 * glyph, while anything else becomes a glyph that copies the state of that moment. Nothing is
 * measured here; TextBlock places the glyphs and asks MayBreakBetween about neighbours on a line.
 */
#include "engine/ui/text/markup.h"

#include "engine/base/color.h"
#include "engine/base/strings.h"
#include "engine/ui/text/font.h"
#include "engine/ui/text/text_block.h"

namespace {

// The tags that are open at one place of a text.
struct OpenTags {
    std::vector<Color> colors;
    int bold = 0;
    int underline = 0;

    // False if it is not a tag that we know.
    bool Apply(std::string_view tag) {
        constexpr std::string_view colorPrefix = "color=";
        if (tag.starts_with(colorPrefix)) {
            const std::optional<Color> color = Color::Parse(Replace(tag.substr(colorPrefix.size()), "\"", ""));
            if (color) colors.push_back(*color);
            return color.has_value();
        }
        if (tag == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        return Count(tag, "b", bold) || Count(tag, "u", underline);
    }

    static bool Count(std::string_view tag, std::string_view name, int& depth) {
        const bool closes = tag.starts_with('/');
        if (tag.substr(closes ? 1 : 0) != name) return false;
        // Held at zero, so that a stray closing tag does not cancel a later opening one: the depth
        // goes 0, then 1.
        depth = std::max(0, depth + (closes ? -1 : 1));
        return true;
    }
};

// Scripts that are written without blanks. Korean has them, and is not among these.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsAmong(char32_t c, std::u32string_view set) { return set.find(c) != set.npos; }

constexpr std::u32string_view neverStartLine =
    U" ,.!?:;)]}%…’”»、。，．！？：；）］｝】》〉」』〕％・ー～々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
constexpr std::u32string_view neverEndLine = U"([{‘“«（［｛【《〈「『〔";

}  // namespace

void ReadGlyphs(std::string_view text, const Font& font, const TextFormat& format, std::vector<TextGlyph>& glyphs) {
    glyphs.clear();
    OpenTags tags;
    for (size_t offset = 0; offset < text.size();) {
        if (format.markup && text[offset] == '<') {
            const size_t end = text.find('>', offset);
            // A '<' without a '>' after it, or a tag that Apply refuses, falls through and is read
            // as ordinary characters.
            if (end != text.npos && tags.Apply(text.substr(offset + 1, end - offset - 1))) {
                offset = end + 1;
                continue;
            }
        }
        TextGlyph& glyph = glyphs.emplace_back();
        glyph.character = NextCodePoint(text, offset);
        if (glyph.character == U'\t') glyph.character = U' ';
        // Control characters such as the line feed keep a null face, which layout and drawing take
        // as zero width and nothing to paint.
        if (glyph.character >= U' ') glyph.glyph = font.GlyphOf(glyph.character);
        if (!tags.colors.empty()) glyph.color = tags.colors.back();
        glyph.bold = format.bold || tags.bold > 0;
        glyph.underlined = tags.underline > 0;
    }
}

bool MayBreakBetween(char32_t before, char32_t after) {
    // Overrules the cases below. A blank may not start a line, so a run of blanks breaks only
    // after its last one.
    if (IsAmong(after, neverStartLine) || IsAmong(before, neverEndLine)) return false;
    // Keeps "-5" in one piece, while "well-known" may break after its hyphen.
    const bool isMinusSign = after >= U'0' && after <= U'9';
    return before == U' ' || (before == U'-' && !isMinusSign) || IsIdeographic(before) || IsIdeographic(after);
}
