/*
 * Holds the texts of the current language and puts them, with a matching font and size, on the
 * registered UI elements. LoadText fills five tables from files chosen by a language suffix,
 * either on the first lookup or when SetLanguage forces it. AddUIRef records an element's key and
 * its unscaled measures. SetLanguage then reloads the tables and runs through these records again,
 * so each switch starts from the same measures.
 */
#include "game/text/text_manager.h"

#include <algorithm>
#include <optional>

#include "core/assets/asset_lookup.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/text/font.h"
#include "fx/markers/overhead_number.h"
#include "relics/bases/group_item.h"
#include "relics/inventory.h"
#include "ui/hud/stage_title.h"

namespace {

// One row of any of the five tables.
struct TextEntry {
    // An empty `empowered` means that the skill's description gets no empowered part.
    std::string name, description, empowered;
};

// Where a table comes from, and what its members are called there.
struct TextTable {
    // The language's suffix is appended to this to give the full path.
    const char* basePath;
    const char* listMember;
    const char* idMember;
    const char* nameMember;
    OrderedMap<std::string, TextEntry> entries{};
    // The text that the entries were read from: a game that starts again in the same language parses nothing again.
    std::optional<std::string> readFrom{};
    // Belongs to the check for a repeated load, since the same text gives other entries with
    // colours on.
    bool readColoured = false;

    void Load(const std::string& suffix, bool coloursSpeakers) {
        const std::string path = basePath + suffix;
        std::optional<std::string> bytes = AssetLookup::GetText(path);
        // A file without text never counts as unchanged, so it is looked up again on every load.
        if (bytes && bytes == readFrom && coloursSpeakers == readColoured) return;
        entries.clear();
        // Forgotten before reading, so that a failed load leaves an empty table that the next load
        // tries to fill again.
        readFrom.reset();
        const Data file = AssetLookup::GetData(path);
        // Remembered only if the data could be read as well. The text is moved away here and must
        // not be used below.
        if (bytes && !file.IsNull()) readFrom = std::move(bytes);
        readColoured = coloursSpeakers;
        for (const Data& row : file[listMember].Items()) {
            const std::string& description = row["description"].String();
            // A repeated id replaces the earlier row.
            entries[row[idMember].String()] = {
                row[nameMember].String(),
                coloursSpeakers ? TextManager::GetDevNameColorString(description) : description,
                row["empowered"].String()};
        }
    }

    const TextEntry* Find(std::string_view id) const {
        // Makes the first lookup load all the tables. The entry returned lives in the table, so it
        // must not be kept across a language switch.
        TextManager::LoadText();
        return entries.Find(id);
    }

    std::string Get(std::string_view id, std::string TextEntry::*part = &TextEntry::name) const {
        const TextEntry* entry = Find(id);
        // An unknown id shows up on screen as itself, such as "abc: ID Not Found", rather than as
        // a blank.
        return entry ? entry->*part : Format("{}: ID Not Found", id);
    }
};

TextTable uiTexts{"Assets/Data/UI/UITexts", "uiTexts", "uiTextID", "displayText"};
TextTable skillTexts{"Assets/Data/UI/SkillsInfo", "skillInfos", "skillID", "displayName"};
TextTable itemTexts{"Assets/Data/UI/ItemsInfo", "itemInfos", "itemID", "displayName"};
TextTable outfitTexts{"Assets/Data/UI/OutfitsInfo", "uiTexts", "uiTextID", "displayText"};
TextTable achievementTexts{"Assets/Data/Achievement/Achievement", "achievementInfos", "ID", "name"};

OrderedMap<Ref<Text>, UITextRef> uiTextRefDict;

const FontOptions& FontOptionsOf(std::optional<Language> language) {
    // The language must have a row in FontDict. Without one given, the language in use counts.
    return TextManager::FontDict().at(language.value_or(TextManager::currentLanguage));
}

}  // namespace

const OrderedMap<Language, FontOptions>& TextManager::FontDict() {
    using enum Language;
    // Built on the first call, so the fonts are looked up then and not during static
    // initialization. A zero among the screens' multipliers makes SizeMultiplier fall back on the
    // general one.
    static const OrderedMap<Language, FontOptions> fontDict{
        {English, {Font::Find("Fonts/MunroSmall.ttf")}},
        {Japanese, {Font::Find("Fonts/NotoSansJP-Medium.otf"), 0.75f, 0.9f, 0.65f, 0.73f, 0.85f, 0.8f, 0.86f, 0.9f}},
        {Chinese, {Font::Find("Fonts/NotoSansCJKsc-Medium.otf"), 1, 1, 1, 1, 1, 1, 1, 0}},
        {Spanish, {Font::Find("Fonts/slkscr.ttf"), 0.7f, 1.1f, 0.8f, 0.65f, 0, 0, 0.75f, 0}},
        {Korean, {Font::Find("Fonts/NotoSansCJKkr-Medium.otf"), 0.75f, 1, 0.65f, 0.73f, 0.85f, 0.8f, 0.8f, 0}},
        {French, {Font::Find("Fonts/slkscr.ttf"), 0.7f, 1.1f, 0.8f, 0.65f, 0.7f, 0.8f, 0.65f, 0}},
        {German, {Font::Find("Fonts/slkscr.ttf"), 0.7f, 1.1f, 0.8f, 0.55f, 0.7f, 0.8f, 0.65f, 0}},
        {Russian, {Font::Find("Fonts/NotoSans-Medium.ttf"), 0.75f, 0.94f, 0.65f, 0.66f, 0.86f, 0.86f, 0.76f, 0.7f}},
        {ChineseTraditional, {Font::Find("Fonts/NotoSansCJKsc-Medium.otf"), 1, 1, 1, 1, 1, 1, 1, 0}},
        {Developer, {Font::Find("Fonts/MunroSmall.ttf")}},
    };
    return fontDict;
}

void TextManager::SetLanguage(Language givenLang) {
    // Refused before anything changes, so the old language stays whole and callers can read back
    // currentLanguage.
    if (!GameNumbers::LangSubStrDict().contains(givenLang)) return;
    currentLanguage = givenLang;
    // Forced, as the tables usually hold another language by now. The language must be set before
    // this and the elements refreshed after it, since each step reads what the one before has set.
    LoadText(true);
    SetAllUITexts();
    SetAnnounceLineSpacing(givenLang);
    OverheadNumber::globalScaleMultiplier = CurrentFontOptions().overheadMultiplier;
}

void TextManager::SetAnnounceLineSpacing([[maybe_unused]] Language givenLang) {
    StageTitleUI::largeFontLineOffset = givenLang == Language::Korean ? 24 : 20;
}

void TextManager::LoadText(bool forceOverride) {
    // The flag is set before the tables are read, so a lookup made during loading would return
    // here instead of starting another load.
    if (std::exchange(jsonInfoLoaded, true) && !forceOverride) return;
    const std::string& suffix = GameNumbers::LangSubStrDict().at(currentLanguage);
    const bool isCommentary = currentLanguage == Language::Developer;
    uiTexts.Load(suffix, false);
    // Skills and items colour their speakers only in the developer language, achievements in every
    // one.
    skillTexts.Load(suffix, isCommentary);
    itemTexts.Load(suffix, isCommentary);
    outfitTexts.Load(suffix, false);
    achievementTexts.Load(suffix, true);
}

std::string TextManager::GetUIText(std::string_view givenID) { return uiTexts.Get(givenID); }

std::string TextManager::LocalNumber(std::string shown) {
    if (!WritesDecimalComma(currentLanguage)) return shown;
    const auto digit = [&](size_t at) { return at < shown.size() && shown[at] >= '0' && shown[at] <= '9'; };
    // Starting at 1 and testing at + 1 keeps both neighbours inside the string, and an empty one
    // never enters the loop.
    for (size_t at = 1; at + 1 < shown.size(); ++at) {
        // Only a point between two digits changes: "1.5 s." becomes "1,5 s." and keeps its full
        // stop.
        if (shown[at] == '.' && digit(at - 1) && digit(at + 1)) shown[at] = ',';
    }
    return shown;
}
std::string TextManager::GetSkillName(std::string_view givenID) { return skillTexts.Get(givenID); }
std::string TextManager::GetItemName(std::string_view givenID) { return itemTexts.Get(givenID); }
std::string TextManager::GetOutfitName(std::string_view givenID) { return outfitTexts.Get(givenID); }
std::string TextManager::GetAchievementName(std::string_view givenID) { return achievementTexts.Get(givenID); }

std::string TextManager::GetAchievementDescription(std::string_view givenID) {
    return achievementTexts.Get(givenID, &TextEntry::description);
}

std::string TextManager::GetSkillDescription(std::string_view givenID, bool empowered, bool isChaos) {
    // For an unknown id the second part is empty, so the not-found text stands alone.
    return skillTexts.Get(givenID, &TextEntry::description) + GetEmpoweredDescription(givenID, empowered, isChaos);
}

std::string TextManager::GetEmpoweredDescription(std::string_view givenID, bool empowered, bool isChaos) {
    const TextEntry* skill = skillTexts.Find(givenID);
    if (!skill || isChaos || skill->empowered.empty()) return "";
    const std::string label = GetUIText("playerMenu-empowered");
    // When empowered, only the label is coloured and the text keeps its normal colour. Otherwise
    // both are grey.
    return empowered ? Format("\n<color=#00ffff>{}</color>{}", label, skill->empowered)
                     : Format("\n<color=#606060>{}{}</color>", label, skill->empowered);
}

std::string TextManager::GetItemDescription(std::string_view givenID, int givenPlayerID) {
    std::string text = itemTexts.Get(givenID, &TextEntry::description);
    // An unknown item, no player (-1) and the developer language all get the plain text, without
    // the player's extra info.
    if (!itemTexts.Find(givenID) || givenPlayerID == -1 || currentLanguage == Language::Developer) return text;
    // For a group item a general heading replaces the description, and the extra info follows it.
    if (GroupItemManager::groupsDict().contains(givenID)) text = GetUIText("groupItem-contains");
    text += LocalNumber(Inventory::GetExtraInfo(givenPlayerID, givenID));
    return text;
}

void TextManager::GetAchievementAll() {
    // Needed because the loop reads the entries directly and does not pass through Find, which
    // would load them.
    LoadText();
    for (const auto& [id, entry] : achievementTexts.entries) {
        Log::Info("ID : {}   name : {}  description : {}", id, entry.name, entry.description);
    }
}

std::string TextManager::GetDevNameColorString(std::string_view givenStr) {
    // Text is coloured only if it opens with a speaker's label. In that case both labels are
    // replaced, so a reply further on gets its colour too.
    if (!givenStr.starts_with("Telvo:") && !givenStr.starts_with("Ruskai:")) return std::string(givenStr);
    return Replace(Replace(givenStr, "Telvo:", "<color=#FF0000>Telvo:</color>"),
                   "Ruskai:", "<color=#00FFFF>Ruskai:</color>");
}

void TextManager::AddUIRef(std::string_view givenKey, Text* givenRef, bool useSizing) {
    if (!givenRef) return Log::Warning("Text ref missing! KEY: {}", givenKey);
    const UITextRef asFound{givenRef, "", givenRef->FontSize(), givenRef->LineSpacing(), useSizing};
    // An element registered before keeps its first record, and only the key changes. Taking its
    // measures again would scale them twice: 20 at 0.75 gives 15, and 15 would then give 11.
    UITextRef& element = uiTextRefDict.emplace(givenRef, asFound).first->second;
    element.key = givenKey;
    SetUITextFromDict(&element);
}

UITextRef* TextManager::GetUITextRef(Text* textRef) { return uiTextRefDict.Find(textRef); }

void TextManager::SetAllUITexts() {
    for (auto& [text, element] : uiTextRefDict) SetUITextFromDict(&element);
}

void TextManager::SetUITextFromDict(Text* givenRef, std::optional<Language> givenLang) {
    SetUITextFromDict(GetUITextRef(givenRef), givenLang);
}

void TextManager::SetUITextFromDict(UITextRef* givenUITextRef, std::optional<Language> givenLang) {
    // Before the first load nothing is set. The element stays recorded, and SetLanguage fills it
    // in later.
    if (!givenUITextRef || !givenUITextRef->text || !jsonInfoLoaded) return;
    const UITextRef& element = *givenUITextRef;
    // A given language chooses only the font and its measures. The words come from the tables
    // loaded now.
    const FontOptions& options = FontOptionsOf(givenLang);
    element.text->SetFont(options.font);
    if (element.useSizing) {
        // Works from the recorded size, not the one showing, so repeated switches do not add up.
        element.text->SetFontSize(Math::ToInt(SizeMultiplier(element, options) * static_cast<float>(element.fontSize)));
        element.text->SetLineSpacing(element.lineSpacing * options.lineSpacingMultiplier);
    }
    // Without a key the element takes only the font and size; its owner sets the text.
    if (element.key.empty()) return;
    const TextEntry* entry = uiTexts.Find(element.key);
    // Unlike GetUIText, an unknown key leaves the element blank.
    element.text->SetText(entry ? entry->name : "");
}

float TextManager::SizeMultiplier(const UITextRef& element, const FontOptions& options) {
    const std::pair<float, const std::vector<UITextRef*>&> screens[] = {
        {options.dialogMultiplier, dialogUITextRefs},         {options.spellBookMultiplier, spellBookUITextRefs},
        {options.relicChestMultiplier, relicChestUITextRefs}, {options.optionsMultiplier, optionsUITextRefs},
        {options.trophyMultiplier, trophyTextRefs},
    };
    for (const auto& [multiplier, elements] : screens) {
        // Elements are matched by address, so this needs the stored record and not a copy. The
        // first screen that lists the element and has a multiplier above zero wins.
        if (multiplier > 0 && std::ranges::count(elements, &element) > 0) return multiplier;
    }
    return options.multiplier;
}

void TextManager::SetUITextByScale(Text* givenText) {
    if (!givenText) return;
    givenText->SetText("");
    givenText->SetFont(CurrentFontOptions().font);
    // Scales the object instead of the font size, starting from its present scale: 0.5 at a
    // multiplier of 0.75 becomes 0.375.
    givenText->Object().SetLocalScale(givenText->Object().LocalScale() * CurrentFontSizeMultiplier());
}

void TextManager::SetUITextMeshFromDict(WorldText* givenRef, std::optional<Language> givenLang) {
    if (givenRef) givenRef->SetFont(FontOptionsOf(givenLang).font);
}

int TextManager::GetAdjustedFontSize(int givenValue) {
    // Rounds to a whole size: 24 at 0.75 gives 18.
    return Math::ToInt(static_cast<float>(givenValue) * CurrentFontSizeMultiplier());
}
