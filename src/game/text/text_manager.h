#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"

class Font;
class Text;
class WorldText;

// A language's font, and how its sizes differ from those in the templates.
struct FontOptions {
    const Font* font = nullptr;
    float multiplier = 1;
    float lineSpacingMultiplier = 1;
    float overheadMultiplier = 1;
    // For the texts of one screen; 0 leaves them to `multiplier`.
    float dialogMultiplier = 0, spellBookMultiplier = 0, relicChestMultiplier = 0, optionsMultiplier = 0,
          trophyMultiplier = 0;
};

// A registered text element, with the size and spacing that it had then.
struct UITextRef {
    Ref<Text> text;
    std::string key;
    int fontSize = 0;
    float lineSpacing = 1;
    bool useSizing = true;
};

// The texts of the current language, and the elements that follow a change of language. An unknown id reads as
// "<id>: ID Not Found".
class TextManager {
public:
    // Ignores a language that has no texts.
    static void SetLanguage(Language givenLang);
    static void LoadText(bool forceOverride = false);

    static std::string GetUIText(std::string_view givenID);
    // A number or time worked out as "2.5" or "3:00.55", with the decimal mark of the chosen language.
    static std::string LocalNumber(std::string shown);
    static std::string GetSkillName(std::string_view givenID);
    // Followed by the empowered line, which is lit or grey. Chaos arcana have none.
    static std::string GetSkillDescription(std::string_view givenID, bool empowered = false, bool isChaos = false);
    static std::string GetEmpoweredDescription(std::string_view givenID, bool empowered = false, bool isChaos = false);
    static std::string GetItemName(std::string_view givenID);
    // Given a player, it also tells what the relic is doing for that player now.
    static std::string GetItemDescription(std::string_view givenID, int givenPlayerID = -1);
    static std::string GetOutfitName(std::string_view givenID);
    static std::string GetAchievementName(std::string_view givenID);
    static std::string GetAchievementDescription(std::string_view givenID);
    // Logs them.
    static void GetAchievementAll();
    // Colours the speakers' names in the developers' commentary.
    static std::string GetDevNameColorString(std::string_view givenStr);

    // Makes the element show the key's text, in each language's font and size. With an empty key it is emptied, and its
    // owner sets the text. Registering it again only changes the key.
    static void AddUIRef(std::string_view givenKey, Text* givenRef, bool useSizing = true);
    // Null for an element that is not registered. Records are never freed.
    static UITextRef* GetUITextRef(Text* textRef);
    // Applies a registration anew, with the font and sizes of the given language or else the current one.
    static void SetUITextFromDict(Text* givenRef, std::optional<Language> givenLang = {});
    static void SetUITextFromDict(UITextRef* givenUITextRef, std::optional<Language> givenLang = {});
    static void SetAllUITexts();
    // For an element that is not registered: empties it, and fits its font and scale to the language.
    static void SetUITextByScale(Text* givenText);
    static void SetUITextMeshFromDict(WorldText* givenRef, std::optional<Language> givenLang = {});

    static const OrderedMap<Language, FontOptions>& FontDict();
    static const FontOptions& CurrentFontOptions() { return FontDict().at(currentLanguage); }
    static float CurrentFontSizeMultiplier() { return CurrentFontOptions().multiplier; }
    static float CurrentFontLineSpacing() { return CurrentFontOptions().lineSpacingMultiplier; }
    static int GetAdjustedFontSize(int givenValue);

    static inline Language currentLanguage = Language::Chinese;
    // A screen adds its registered elements to its list, to have them sized by its own multiplier.
    static inline std::vector<UITextRef*> dialogUITextRefs, spellBookUITextRefs, relicChestUITextRefs,
        optionsUITextRefs, trophyTextRefs;

private:
    static void SetAnnounceLineSpacing(Language givenLang);
    static float SizeMultiplier(const UITextRef& element, const FontOptions& options);

    static inline bool jsonInfoLoaded = false;
};
