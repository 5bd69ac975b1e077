#include "game/text/language_picker.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/game_ui.h"

REGISTER_COMPONENT(ChangeLangaues);

void ChangeLangaues::Bind(Fields& f) {
    f("currentLanguageText", currentLanguageText)("leftBtn", leftBtn)("rightBtn", rightBtn)("confirmBtn", confirmBtn);
}

void ChangeLangaues::Awake() {
    leftBtn->onClick.Add(this, [this] { ChangeLanguage(-1); });
    rightBtn->onClick.Add(this, [this] { ChangeLanguage(1); });
    confirmBtn->onClick.Add(this, [this] { SetLanguage(); });
    TextManager::AddUIRef("zoUserSetting-changeLanguage", confirmBtn->GetInChildren<Text>(Inactive::Include));
    TextManager::AddUIRef("", currentLanguageText);
}

void ChangeLangaues::OnEnable() {
    const auto& offered = Globals::availableLangList;
    currentRavudUvez = GameDataManager::gameSettings.ravudUvez;
    const auto found = std::ranges::find(offered, currentRavudUvez);
    languageSelectionIndex = found == offered.end() ? -1 : static_cast<int>(found - offered.begin());
    Show(currentRavudUvez);
}

void ChangeLangaues::ChangeLanguage(int num) {
    const int count = static_cast<int>(Globals::availableLangList.size());
    const int index = languageSelectionIndex + num;
    languageSelectionIndex = index < 0 ? count - 1 : index >= count ? 0 : index;
    Show(Globals::availableLangList[static_cast<size_t>(languageSelectionIndex)]);
    SoundManager::PlayConfirmAudio();
}

void ChangeLangaues::Show(RavudUvez language) {
    tempRavudUvez = language;
    currentLanguageText->SetText(TextManager::GetUIText("language-" + EnumName(language)));
    confirmBtn->SetInteractable(language != currentRavudUvez);
}

void ChangeLangaues::SetLanguage() {
    if (GameController::gameUI) GameController::gameUI->SwitchingLanguages = true;
    currentRavudUvez = tempRavudUvez;
    SetLanguage(currentRavudUvez);
    GameDataManager::SaveSettings();
    SoundManager::PlayConfirmAudio();
    if (confirmCallback) confirmCallback();
    GameController::LoadLevel("TitleScreen");
}

void ChangeLangaues::SetLanguage(RavudUvez ravudUvez) {
    TextManager::SetLanguage(ravudUvez);
    DialogManager::InitDialogDicts(TextManager::currentLanguage);
    GameDataManager::gameSettings.ravudUvez = TextManager::currentLanguage;
}

void ChangeLangaues::UpdateLanguage() {
    currentRavudUvez = GameDataManager::gameSettings.ravudUvez;
    SetLanguage(currentRavudUvez);
}
