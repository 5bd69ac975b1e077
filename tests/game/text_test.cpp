/*
 * Tests the game's texts both as content and as behaviour. The content tests go through text
 * tables, relics and arcanas language by language and gather offenders in a list, so that one run
 * names them all instead of stopping at the first. The behaviour tests set a language on
 * TextManager and read back what elements, descriptions and numbers show. That language is shared
 * state, which is why several tests return to English when they are done.
 */
#include <functional>
#include <regex>

#include "core/game_numbers.h"
#include "core/globals.h"
#include "core/language.h"
#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "engine/ui/text/font.h"
#include "engine/ui/widgets/widget.h"
#include "game/game_controller.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/relic_registry.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/relic_stand.h"
#include "relics/wallet.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

using enum Language;
using Texts = GameTest;

// Every string of every text table of one language, with the table it comes from.
void ForEachText(const std::string& suffix, const std::function<void(const std::string&, const std::string&)>& visit) {
    constexpr const char* tables[] = {"Data/UI/UITexts",     "Data/UI/SkillsInfo",           "Data/UI/ItemsInfo",
                                      "Data/UI/OutfitsInfo", "Data/Achievement/Achievement", "Data/Dialog/Speakers",
                                      "Data/Dialog/Dialog"};
    // Visits the tree depth first. It is a std::function because a plain lambda cannot call itself
    // by name. The place passed along is the table's path, not the key within it, so a report
    // names the file and quotes the text.
    const std::function<void(const Data&, const std::string&)> walk = [&](const Data& data, const std::string& where) {
        if (data.IsString()) visit(data.String(), where);
        for (const Data& item : data.Items()) walk(item, where);
        for (const auto& [key, value] : data.Members()) walk(value, where);
    };
    for (const char* table : tables) {
        const std::optional<std::string> json = Assets::Read(table + suffix);
        // A fatal assertion leaves only this function, not the test that called it: a missing
        // table ends the walk for this language, and the caller goes on to the next.
        ASSERT_TRUE(json) << table << suffix;
        walk(Data::Parse(*json).value_or(Data()), table + suffix);
    }
}

TEST_F(Texts, RegisteredElementsFollowTheLanguageWithoutDrifting) {
    const Ref<Text> plain = MakeObjectWith<Text>(), dialog = MakeObjectWith<Text>(), gone = MakeObjectWith<Text>();
    for (Text* text : {plain, dialog, gone}) {
        // The size is set before registration and is the base for every later one. German shows 30
        // as 21, and returning to 30 in English proves that sizes are worked out from the base and
        // not from the size last shown.
        text->SetFontSize(30);
        TextManager::AddUIRef("gameController-stageTitle", text);
    }
    // The extra entry marks this element as dialog, which gets a smaller size of its own in
    // German: 16 where the plain one gets 21.
    TextManager::dialogUITextRefs.push_back(TextManager::GetUITextRef(dialog));
    // Destroyed while still registered, so each change of language below also has to cope with an
    // element that is gone.
    gone->Object().DestroyNow();

    // Untranslated after German keeps the word and both sizes of the step before. Scaling the
    // shown size a second time would give less than 21 and fail here.
    const std::tuple<Language, const char*, int, int> steps[] = {{Chinese, "楼层", 30, 30},
                                                                 {German, "Ebene", 21, 16},
                                                                 {Untranslated, "Ebene", 21, 16},
                                                                 {English, "Floor", 30, 30}};
    for (const auto& [language, shown, plainSize, dialogSize] : steps) {
        TextManager::SetLanguage(language);
        EXPECT_EQ(plain->GetText(), shown);
        EXPECT_EQ(plain->FontSize(), plainSize);
        EXPECT_EQ(dialog->FontSize(), dialogSize);
        EXPECT_TRUE(plain->GetFont());
    }
}

// A banner's labels are set by their owner; a change of language while it shows must not blank them.
TEST_F(Texts, AnElementWithoutAKeyKeepsItsOwnersTextThroughAChangeOfLanguage) {
    const Ref<Text> owned = MakeObjectWith<Text>(), keyed = MakeObjectWith<Text>();
    // An empty key and an unknown key differ: the first leaves the text to its owner, the second
    // is looked up, not found, and clears the text.
    TextManager::AddUIRef("", owned);
    TextManager::AddUIRef("no-such-key", keyed);
    owned->SetText("First Light");
    keyed->SetText("stale");
    TextManager::SetLanguage(Chinese);
    EXPECT_EQ(owned->GetText(), "First Light");
    EXPECT_EQ(keyed->GetText(), "") << "a key that the table lacks shows nothing";
    TextManager::SetLanguage(English);
}

// Every text of every language, as the game draws it: in that language's font, or in the default font of the world's
// labels. A character that neither has would show as a box.
TEST_F(Texts, EveryLanguageHasEveryGlyphOfItsTexts) {
    ASSERT_EQ(Font::Default().GlyphOf(U'\U0001F56F').index, 0u) << "a glyph that no face has is told apart";
    std::vector<std::string> missing;
    int checked = 0;
    for (const auto& [language, suffix] : GameNumbers::LangSubStrDict()) {
        // Both fonts must have each character, since the same text may be drawn with either.
        const Font* fonts[] = {TextManager::FontDict().at(language).font, &Font::Default()};
        ASSERT_TRUE(fonts[0]) << EnumName(language);
        const auto check = [&](const std::string& text, const std::string& where) {
            std::string shown;
            for (size_t i = 0; i < text.size(); ++i) {
                // Markup is not drawn, so a tag is dropped up to its closing bracket: "<b>Hi</b>"
                // is checked as "Hi". A bracket that is never closed stays as text. Searching byte
                // by byte suits UTF-8, where no byte of a longer character equals an ASCII one.
                const size_t tagEnd = text[i] == '<' ? text.find('>', i) : std::string::npos;
                if (tagEnd != std::string::npos) {
                    // Lands on the closing bracket, and the loop's own increment then steps past
                    // it.
                    i = tagEnd;
                } else {
                    shown += text[i];
                }
            }
            for (const char32_t character : DecodeUtf8(shown)) {
                // A line break is not drawn, so it needs no glyph.
                if (character == U'\n') continue;
                ++checked;
                for (const Font* font : fonts) {
                    if (font->GlyphOf(character).index != 0) continue;
                    missing.push_back(Format("{} {}: U+{:04X} in \"{}\"", EnumName(language), where,
                                             static_cast<unsigned>(character), text));
                    // One report for each character is enough, even when both fonts lack it.
                    break;
                }
            }
        };
        ForEachText(suffix, check);
    }
    // Guards against an empty pass: without enough characters read from the tables, an empty list
    // of missing glyphs would prove nothing.
    EXPECT_GT(checked, 100000);
    EXPECT_THAT(missing, testing::IsEmpty());
}

// A language that writes a decimal comma reads "0,04 %" where English reads "0.04%", in its texts and in the numbers
// and times that the game works out.
TEST_F(Texts, ALanguageThatWritesADecimalCommaShowsNoDecimalPoint) {
    // Needs a digit on both sides of the point, so "0.04" is caught while a sentence that ends in
    // a number, as in "2. Next", is not.
    static const std::regex point("[0-9]\\.[0-9]");
    std::vector<std::string> pointed;
    int commaLanguages = 0;
    for (const auto& [language, suffix] : GameNumbers::LangSubStrDict()) {
        if (!WritesDecimalComma(language)) continue;
        ++commaLanguages;
        ForEachText(suffix, [&](const std::string& text, const std::string& where) {
            if (std::regex_search(text, point))
                pointed.push_back(Format("{} {}: \"{}\"", EnumName(language), where, text));
        });
    }
    // Fixes how many languages were scanned, because with none of them counted as writing a comma
    // the list would be empty too.
    EXPECT_EQ(commaLanguages, 4);
    EXPECT_THAT(pointed, testing::IsEmpty());

    const std::tuple<Language, const char*> times[] = {{German, "3:00,50"}, {English, "3:00.50"}, {Russian, "3:00,50"}};
    for (const auto& [language, shown] : times) {
        TextManager::SetLanguage(language);
        // TimeToString writes a point in any language, and LocalNumber then swaps it: 180.5
        // seconds become "3:00.50", shown as "3:00,50" in German.
        EXPECT_EQ(TextManager::LocalNumber(Globals::TimeToString(180.5f)), shown) << EnumName(language);
    }
    TextManager::SetLanguage(French);
    // Only a point between two digits changes. The one after the 2 is followed by a space and
    // stays, while 4.5 becomes 4,5.
    EXPECT_EQ(TextManager::LocalNumber("Étage 2. 4.5 %"), "Étage 2. 4,5 %");
    TextManager::SetLanguage(English);
}

// The figures that a held relic works out, under its description, write the language's decimal comma too.
TEST_F(Texts, AHeldRelicsRunningFigureWritesTheLanguagesDecimalComma) {
    const Ref<Player> player = SpawnPlayer();
    player->inventory->AddItem("DamageUpWithGold");
    // The wallet is static, so it is emptied first and the relic's figure rests on exactly the 10
    // gold deposited next.
    Player::goldWallet->balance = 0;
    Player::goldWallet->Deposit(10);
    RunSeconds(1.2f);
    for (const auto& [language, shown] : {std::pair{German, "0,4 %"}, {Russian, "0,4 %"}, {English, "0.4 %"}}) {
        TextManager::SetLanguage(language);
        // The player's id is passed along because the running figure belongs to the relic that
        // this player holds. The space before the percent sign is part of what is compared.
        EXPECT_THAT(TextManager::GetItemDescription("DamageUpWithGold", player->playerID), testing::HasSubstr(shown))
            << EnumName(language);
    }
}

// A store stand's card, in the languages whose words run longest, holds the name and description of every relic on
// offer without spilling out of its box.
TEST_F(Texts, EveryRelicsStoreCardHoldsItsTextInTheLongestLanguages) {
    EnterScene("DevHub");
    SpawnPlayer();
    const Ref<ItemStoreItem> stand = Instantiate<ItemStoreItem>("Items/ItemStoreItem", {.position = Vec2(0, 5)});
    RunFrames(4);
    // The texts are looked up once on the stand's own card, and the same two boxes are measured
    // again for each relic and language, so the check uses the layout that the template gives
    // them.
    const Ref<Text> name = stand->Object().Find<Text>("Canvas/InfoContainer/InfoGroup/ItemName");
    const Ref<Text> description = stand->Object().Find<Text>("Canvas/InfoContainer/InfoGroup/DescText");
    ASSERT_TRUE(name && description);
    std::vector<std::string> spilling;
    for (const Language language : {German, Russian, French, Spanish}) {
        TextManager::SetLanguage(language);
        for (const std::string& id : RelicRegistry::BuiltIDs()) {
            stand->OnChangeItemID(id);
            stand->ToggleItemInfo();
            // Name and description are measured apart, so one relic can be reported twice in a
            // language.
            for (const Ref<Text>& text : {name, description})
                if (SpillsOutOfItsBox(*text))
                    spilling.push_back(Format("{} {}: {}", EnumName(language), id, text->GetText()));
        }
    }
    EXPECT_THAT(spilling, testing::IsEmpty());
}

// An arcana stand's card holds the name and description of every arcana, a chaos arcana's too, in every language.
TEST_F(Texts, EveryArcanasStoreCardHoldsItsTextInEveryLanguage) {
    EnterScene("DevHub");
    SpawnPlayer();
    const Ref<SkillStoreItem> stand = Instantiate<SkillStoreItem>("Items/SkillStoreItem", {.position = Vec2(0, 5)});
    RunFrames(4);
    const Ref<Text> name = stand->Object().Find<Text>("Canvas/InfoContainer/InfoGroup/ItemName");
    const Ref<Text> description = stand->Object().Find<Text>("Canvas/InfoContainer/InfoGroup/DescText");
    ASSERT_TRUE(name && description);
    std::vector<std::string> spilling;
    for (const auto& [language, suffix] : GameNumbers::LangSubStrDict()) {
        TextManager::SetLanguage(language);
        for (const std::string& id : ArcanaRegistry::BuiltIDs()) {
            stand->SetSkillID(id);
            // The texts are written out again after the id is set, so what is measured belongs to
            // this arcana in the language just chosen.
            stand->WriteTexts();
            for (const Ref<Text>& text : {name, description})
                if (SpillsOutOfItsBox(*text))
                    spilling.push_back(Format("{} {}: {}", EnumName(language), id, text->GetText()));
        }
    }
    TextManager::SetLanguage(English);
    EXPECT_THAT(spilling, testing::IsEmpty());
}

TEST_F(Texts, DescriptionsGetTheirEmpoweredLineAndTheirSpeakersColours) {
    // Stands in for the Developer language's skill table with three small entries. It is provided
    // before SetLanguage, so that the switch finds it.
    Assets::Provide("Data/UI/SkillsInfo_dev.json", R"({"skillInfos": [
        {"skillID": "A", "description": "Burns.", "empowered": "More!"},
        {"skillID": "B", "description": "Ruskai: Why? Telvo: Why not."}, {"skillID": "C", "description": "Ask Telvo: no."}]})");
    TextManager::SetLanguage(Developer);
    // The second argument says whether the skill is empowered: if so, only the heading is
    // coloured, otherwise the whole line is greyed. The third leaves the line out, even for an
    // empowered skill.
    EXPECT_EQ(TextManager::GetSkillDescription("A", true), "Burns.\n<color=#00ffff>Empowered: </color>More!");
    EXPECT_EQ(TextManager::GetSkillDescription("A"), "Burns.\n<color=#606060>Empowered: More!</color>");
    EXPECT_EQ(TextManager::GetSkillDescription("A", true, true), "Burns.");
    // A speaker's name is coloured at the start of the text or of a new sentence. In C the same
    // name with a colon stands in mid-sentence and stays plain.
    EXPECT_EQ(TextManager::GetSkillDescription("B"),
              "<color=#00FFFF>Ruskai:</color> Why? <color=#FF0000>Telvo:</color> Why not.");
    EXPECT_EQ(TextManager::GetSkillDescription("C"), "Ask Telvo: no.");
    // An unknown id yields a visible message that carries the id, not an empty string.
    EXPECT_EQ(TextManager::GetSkillDescription("D"), "D: ID Not Found");
}

TEST_F(Texts, ThePickerWrapsAndOffersToConfirmOnlyAChange) {
    Boot();
    // From the first language in the list, whatever the device speaks.
    GameDataManager::gameSettings.language = Language::Chinese;
    const Ref<SceneObject> object = SceneObject::Create("Picker");
    // The object stays inactive while the fields are filled by hand and is activated last, so the
    // picker comes alive with its buttons and label in place.
    object->SetActive(false);
    const Ref<ChangeLanguages> picker = object->Add<ChangeLanguages>();
    for (Ref<Button>* button : {&picker->leftBtn, &picker->rightBtn, &picker->confirmBtn})
        *button = MakeObjectWith<Button>();
    picker->confirmBtn->Object().Add<Text>();
    picker->currentLanguageText = MakeObjectWith<Text>();
    object->SetActive(true);

    // One step left of the first language wraps to the last in the list. That differs from the
    // saved setting, so confirming is offered. One step right wraps back to the saved language,
    // and there is nothing to confirm.
    picker->leftBtn->Click();
    EXPECT_EQ(picker->currentLanguageText->GetText(), "繁體中文");
    EXPECT_TRUE(picker->confirmBtn->Interactable());
    picker->rightBtn->Click();
    EXPECT_FALSE(picker->confirmBtn->Interactable());

    // Confirming queues this scene, so it has to exist as an asset before the click.
    Assets::Provide("Scenes/TitleScreen.scene", R"({"children": []})");
    picker->rightBtn->Click();
    picker->confirmBtn->Click();
    EXPECT_EQ(GameController::queuedLevelName, "TitleScreen");
    // The settings are loaded again, so the language compared below is the one that confirming
    // saved. One step right of Chinese is English.
    ASSERT_TRUE(GameDataManager::LoadSettings());
    EXPECT_EQ(GameDataManager::gameSettings.language, English);
}

}  // namespace
