/*
 * Lets the player step through the offered languages and confirm one. OnEnable starts from the
 * saved setting, ChangeLanguage moves the index and previews the result through Show, and nothing
 * is applied until SetLanguage confirms it. The static SetLanguage does the actual switch of
 * texts, dialogs and setting, and UpdateLanguage uses it too.
 */
#include "game/text/language_picker.h"

#include <algorithm>

#include "core/game_numbers.h"
#include "core/language.h"
#include "engine/base/named_enum.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/game_ui.h"

[[maybe_unused]] static const bool changeLanguagesRegistered =
    ComponentType::Register("ChangeLangaues", ComponentType::Of<ChangeLanguages>());  // as stored

void ChangeLanguages::Bind(Fields& f) {
    f("currentLanguageText", currentLanguageText)("leftBtn", leftBtn)("rightBtn", rightBtn)("confirmBtn", confirmBtn);
}

void ChangeLanguages::Awake() {
    leftBtn->onClick.Add(this, [this] { ChangeLanguage(-1); });
    rightBtn->onClick.Add(this, [this] { ChangeLanguage(1); });
    confirmBtn->onClick.Add(this, [this] { SetLanguage(); });
    TextManager::AddUIRef("zoUserSetting-changeLanguage", confirmBtn->GetInChildren<Text>(Inactive::Include));
    TextManager::AddUIRef("", currentLanguageText);
}

void ChangeLanguages::OnEnable() {
    const auto& offered = GameNumbers::availableLangList;
    currentLanguage = GameDataManager::gameSettings.language;
    const auto found = std::ranges::find(offered, currentLanguage);
    languageSelectionIndex = found == offered.end() ? -1 : static_cast<int>(found - offered.begin());
    Show(currentLanguage);
}

void ChangeLanguages::ChangeLanguage(int num) {
    const int count = static_cast<int>(GameNumbers::availableLangList.size());
    const int index = languageSelectionIndex + num;
    // Wraps at both ends: with four languages, 3 steps on to 0 and 0 steps back to 3. From -1, a
    // language not offered, next gives the first and previous the last.
    languageSelectionIndex = index < 0 ? count - 1 : index >= count ? 0 : index;
    Show(GameNumbers::availableLangList[static_cast<size_t>(languageSelectionIndex)]);
    Sounds::PlayConfirmAudio();
}

void ChangeLanguages::Show(Language language) {
    tempLanguage = language;
    currentLanguageText->SetText(TextManager::GetUIText("language-" + EnumName(language)));
    // The language in use cannot be confirmed, which spares a pointless reload.
    confirmBtn->SetInteractable(language != currentLanguage);
}

void ChangeLanguages::SetLanguage() {
    if (GameScreens::gameUI) GameScreens::gameUI->SwitchingLanguages = true;
    currentLanguage = tempLanguage;
    SetLanguage(currentLanguage);
    // Has to follow the switch above, which writes the language into the settings.
    GameDataManager::SaveSettings();
    Sounds::PlayConfirmAudio();
    if (confirmCallback) confirmCallback();
    BattleServerManager::LeaveGame();
    LoadLevel("TitleScreen");
}

void ChangeLanguages::SetLanguage(Language language) {
    TextManager::SetLanguage(language);
    DialogManager::InitDialogDicts(TextManager::currentLanguage);
    // Reads the language back instead of storing the argument, because TextManager ignores a
    // language it has no file suffix for. The dialogs and the setting thus match the texts in use.
    GameDataManager::gameSettings.language = TextManager::currentLanguage;
}

void ChangeLanguages::UpdateLanguage() {
    currentLanguage = GameDataManager::gameSettings.language;
    SetLanguage(currentLanguage);
}
