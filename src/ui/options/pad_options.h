#pragma once

#include "engine/base/ref.h"
#include "engine/platform/app_window.h"
#include "engine/scene/component.h"
#include "ui/options/menu_stick.h"

class ConfigMenu;
class Fields;
class SceneObject;
class Slider;
class Text;

// The pause menu's settings: one list for a gamepad or the keyboard. Every change acts at once, and hiding it saves.
class OptionsMenu : public Component {
public:
    // clang-format off
    enum Row {
        ResolutionRow, FullScreen, Brightness, VSync, SystemCursor, Music, Sounds,
        CameraShake, MinimapSize, Numbers, Gamepad, LockAim,
        Language, KeyConfig, ResetData, Defaults, Back, rowCount
    };
    // clang-format on
    static constexpr int resetConfirmReq = 3;

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The pointer's ways in.
    void HandleNavigation(int row);
    void OptionClicked();

    bool releaseControlToParent = false;  // It is done, and its parent should hide it.
    int currentIndex = ResolutionRow;

private:
    bool HasFocus() const;
    void StepChoice(int step);
    void Act();
    void Ask(int count);
    void HandleConfirmationProgress();
    void ChangeLanguage();
    void ResetAllValuesToDefault();
    void ApplySettings() const;
    void ShowValues() const;
    void DropTentativeChoices();
    Ref<SceneObject> PartOf(Row row, std::string_view path) const;
    Ref<Slider> SliderOf(int row) const;

    std::array<Ref<Text>, rowCount> settingsTextList;
    Ref<ConfigMenu> configMenu;
    MenuStick stick;
    bool inputReceived = false, confirmationRequested = false, justOpened = false;
    int confirmCount = 0;

    // What the three choices show until Confirm applies them.
    std::vector<Resolution> supportedResolutions;
    int resolutionSelectionIndex = 0, tempGamepadValue = 0, languageSelectionIndex = 0;
};
