#include "engine/ui/ui.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "support/game_fixture.h"

namespace {

using enum RavudUvez;
using Texts = GameTest;

TEST_F(Texts, RegisteredElementsFollowTheLanguageWithoutDrifting) {
    const Ref<Text> plain = MakeObjectWith<Text>(), dialog = MakeObjectWith<Text>(), gone = MakeObjectWith<Text>();
    for (Text* text : {plain, dialog, gone}) {
        text->SetFontSize(30);
        TextManager::AddUIRef("gameController-stageTitle", text);
    }
    TextManager::dialogUITextRefs.push_back(TextManager::GetUITextRef(dialog));
    gone->Object().DestroyNow();

    const std::tuple<RavudUvez, const char*, int, int> steps[] = {
        {Chinese, "楼层", 30, 30}, {German, "Ebene", 21, 16}, {Zzyzx, "Ebene", 21, 16}, {English, "Floor", 30, 30}};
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
    TextManager::AddUIRef("", owned);
    TextManager::AddUIRef("no-such-key", keyed);
    owned->SetText("First Light");
    keyed->SetText("stale");
    TextManager::SetLanguage(Chinese);
    EXPECT_EQ(owned->GetText(), "First Light");
    EXPECT_EQ(keyed->GetText(), "") << "a key that the table lacks shows nothing";
    TextManager::SetLanguage(English);
}

TEST_F(Texts, DescriptionsGetTheirEmpoweredLineAndTheirSpeakersColours) {
    Assets::Provide("Data/UI/SkillsInfo_dev.json", R"({"skillInfos": [
        {"skillID": "A", "description": "Burns.", "empowered": "More!"},
        {"skillID": "B", "description": "Ruskai: Why? Telvo: Why not."}, {"skillID": "C", "description": "Ask Telvo: no."}]})");
    TextManager::SetLanguage(Developer);
    EXPECT_EQ(TextManager::GetSkillDescription("A", true), "Burns.\n<color=#00ffff>Empowered: </color>More!");
    EXPECT_EQ(TextManager::GetSkillDescription("A"), "Burns.\n<color=#606060>Empowered: More!</color>");
    EXPECT_EQ(TextManager::GetSkillDescription("A", true, true), "Burns.");
    EXPECT_EQ(TextManager::GetSkillDescription("B"),
              "<color=#00FFFF>Ruskai:</color> Why? <color=#FF0000>Telvo:</color> Why not.");
    EXPECT_EQ(TextManager::GetSkillDescription("C"), "Ask Telvo: no.");
    EXPECT_EQ(TextManager::GetSkillDescription("D"), "D: ID Not Found");
}

TEST_F(Texts, ThePickerWrapsAndOffersToConfirmOnlyAChange) {
    Boot();
    const Ref<SceneObject> object = SceneObject::Create("Picker");
    object->SetActive(false);
    const Ref<ChangeLangaues> picker = object->Add<ChangeLangaues>();
    for (Ref<Button>* button : {&picker->leftBtn, &picker->rightBtn, &picker->confirmBtn})
        *button = MakeObjectWith<Button>();
    picker->confirmBtn->Object().Add<Text>();
    picker->currentLanguageText = MakeObjectWith<Text>();
    object->SetActive(true);

    picker->leftBtn->Click();
    EXPECT_EQ(picker->currentLanguageText->GetText(), "繁體中文");
    EXPECT_TRUE(picker->confirmBtn->Interactable());
    picker->rightBtn->Click();
    EXPECT_FALSE(picker->confirmBtn->Interactable());

    Assets::Provide("Scenes/TitleScreen.scene", R"({"children": []})");
    picker->rightBtn->Click();
    picker->confirmBtn->Click();
    EXPECT_EQ(GameController::queuedLevelName, "TitleScreen");
    ASSERT_TRUE(GameDataManager::LoadSettings());
    EXPECT_EQ(GameDataManager::gameSettings.ravudUvez, English);
}

}  // namespace
