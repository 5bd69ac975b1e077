#pragma once

#include <string_view>
#include <vector>

class Font;
struct TextFormat;
struct TextGlyph;

// Turns a text into its characters with their faces and styles, not yet placed.
void ReadGlyphs(std::string_view text, const Font& font, const TextFormat& format, std::vector<TextGlyph>& glyphs);

// Whether a line may end between two characters.
bool MayBreakBetween(char32_t before, char32_t after);
