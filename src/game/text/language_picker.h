#pragma once

#include "core/language.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class Fields;
class Text;

// The language picker: two buttons step through the languages, and a third switches and reloads the title screen.
class ChangeLanguages : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;

    // Shows the previous (-1) or the next (1) language.
    void ChangeLanguage(int num);
    // Confirms the language shown.
    void SetLanguage();
    // Switches in place, with no sound and no reload.
    static void SetLanguage(Language language);
    // Applies the settings' language anew.
    void UpdateLanguage();

    Language currentLanguage = Language::Chinese;  // in use
    Language tempLanguage = Language::Chinese;     // shown
    Ref<Text> currentLanguageText;
    Ref<Button> leftBtn, rightBtn, confirmBtn;
    std::function<void()> confirmCallback;

private:
    void Show(Language language);

    int languageSelectionIndex = 0;  // -1 for a language that is not offered
};
