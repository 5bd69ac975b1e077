#pragma once

#include "engine/base/named_enum.h"

// The language of the game's texts. The numbers are saved in the settings. Untranslated has no texts and cannot be
// chosen.
NAMED_ENUM(Language, English, Japanese, Chinese, Spanish, Korean, French, German, Russian, ChineseTraditional,
           Developer, Untranslated);

// Whether the language writes a decimal comma, "2,5 s", where English writes "2.5 s".
constexpr bool WritesDecimalComma(Language language) {
    return language == Language::Spanish || language == Language::French || language == Language::German ||
           language == Language::Russian;
}
