#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/element_type.h"
#include "engine/base/color.h"

class NumVarStatMod;
class Rng;
class SpriteRenderer;
struct Material;

// Small operations that all of the game shares: the scene in play, chance, looks and texts, elements. Making objects,
// the plane's geometry, the looking for room and the shared numbers have headers of their own (core/spawning.h,
// core/geometry.h, core/space_queries.h, core/game_numbers.h).
class Globals {
public:
    // -- Scenes

    // An element floor or a boss level; with no name, the scene in play.
    static bool InGameScene(std::string_view levelName = {});
    static bool IsTutorial();
    static bool IsMuseum();
    static bool IsPvPScene();

    // -- Chance

    static bool RandBool(Rng& draws);
    // True with that probability: never at 0, always at 1. It draws one number either way.
    static bool Roll(float chance, Rng& draws);

    // -- Looks and texts

    static const Material* SpriteUnlitMaterial();
    static const Material* SpriteDiffuseMasked();
    static const Material* PaletteSwapMasked();
    static void SetOutlineColor(SpriteRenderer* givenRenderer, Color givenColor);
    static std::optional<Color> TryParseColor(std::string_view colorString) { return Color::Parse(colorString); }
    // "5.25", and from a minute on "2:05.50".
    static std::string TimeToString(float timeInSeconds);
    // "02:05".
    static std::string TimeFlatToString(int timeInSeconds);
    // The prefix and then " 12.5 %" for 0.125. The value's sign is dropped.
    static std::string PercentToStr(float givenValue, std::string_view prefix = {});
    // Empty for an empty modifier.
    static std::string PercentToStr(const NumVarStatMod& givenMod, std::string_view prefix = {});

    // -- Elements

    // Throws std::invalid_argument for a text that names no element.
    static ElementType StrToElement(std::string_view elementStr);
    // To and from the place in `arcanaElements`; anything else counts as Fire.
    static int ElementToInt(ElementType element);
    static ElementType IntToElement(int elementIndex);
};
