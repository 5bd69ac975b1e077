#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/options/menu_stick.h"

class Animator;
class Button;
class Fields;
class SetSprintInvincibility;
class Slider;
class Text;

// The tabbed options menu, which is also the pause screen. Its parent is what is shown and hidden. Settings go into
// their record at once, and into the file when the menu closes or the program ends with it open. Each tab has a file
// of its own.
class TabbedOptionsMenu : public Component {
public:
    enum Tab { Game, Operate, Account, tabCount };

    static Ref<TabbedOptionsMenu> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The program may end with the menu open, as a window is closed: what was set in it is kept all the same.
    void OnQuit() override { Save(); }

    // During play.
    void Open();
    void OpenOnTitleScreen(std::function<void()> onClosed);
    void Close();
    bool IsOpen() const { return Object().IsActive(); }
    // A window above the menu has the buttons.
    bool IsAsking() const { return lockPanel || isConfirming; }

    void ModuleChange(int tab);
    void BackHome();

    // For controls that bind them, as "call" names them: a tab's cursor back on its first row, the cloud buttons and
    // "Back" held while a transfer runs, and the account rows of a user signed in or not.
    void ResetGameSetSelect();
    void ResetOperateSelect();
    void ResetAccountSelect();
    void SetCloudButtonInteractable(bool interactable);
    void OnLoginCallBack(bool isLogin);

    int moduleIndex = Game;
    bool isTitleScreen = false;

private:
    // options_menu.cpp
    void SetShown(bool shown) const { Object().Parent()->SetActive(shown); }
    void HandleShortcuts();
    void StepTab(int step);
    void AskToLeave();
    void HandleConfirmationProgress();
    void CheckIcon() const;
    void Save() const;

    // options_settings_tabs.cpp
    void GameSetInit();
    void LoadGameSettings();
    void GameSetUpdate();
    void BindVolume(Slider& slider, Button& reset);
    void OpenSprintInvincibilityFramePanel(float value);
    void OperateInit();
    void OperateUpdate();
    void AttackChange(int num);
    void MoveChange(bool fixed);

    // options_account_tab.cpp
    void AccountInit();
    void IgnoreAccountBtn();
    void AccountUpdate();
    void Upload();
    void Download();
    void OnDownloaded(bool succeeded);
    void OpenLink(const std::string& url);
    void PlayLoadingAnim() const;
    void StopLoadingAnim(std::string_view outcomeKey = {}) const;

    static inline Ref<TabbedOptionsMenu> instance;

    std::array<Ref<Button>, tabCount> optionBtns;
    std::array<Ref<SceneObject>, tabCount> optionObjs;
    std::array<Ref<Text>, tabCount> optionTexts;
    Ref<Button> btnClose, btnReturnInit;
    std::vector<Ref<SceneObject>> xboxGlyphs, playStationGlyphs;  // The button glyphs of the two families of pads.
    std::vector<Ref<SceneObject>> keyGlyphs;                      // And of the keyboard.
    Ref<Text> tabKeys;                                            // The keys that turn the tabs, shown on the keyboard.
    std::function<void()> titleCancelCallback;
    MenuStick stick;
    bool lockPanel = false, isConfirming = false;

    // The rows that a cursor reaches: the language is chosen by pointer.
    std::array<Ref<Text>, 3> gameRowTexts;
    int gameRowIndex = 0;
    Ref<Slider> bgmVolume, sfxVolume, sprintInvincibilityFrame;
    Ref<Button> musicReset, sfxReset;
    Ref<SetSprintInvincibility> sprintInvincibility;

    std::array<Ref<Text>, 2> operateTexts;
    int operateIndex = 0;
    Ref<Button> attackLBtn, attackRBtn, moveLBtn, moveRBtn, diyBtn;
    Ref<SceneObject> attackTextParent, moveTextParent;
    Ref<Text> autoAttackDesText;

    std::array<Ref<Button>, 7> accountBtns;
    Ref<SceneObject> loginBtn;  // Optional: shown to a user who is not signed in.
    std::array<Ref<Text>, 7> accountTexts;
    int accountIndex = 0;
    Ref<Animator> loadingAnim;
    Ref<Text> cloudOutcome;
    float timer1 = 0;  // Until a link may be opened again.
};

// The on-screen button that opens the options during play.
class OptionsButton : public Component {
public:
    static void Show(bool shown);
    static bool IsShown() { return instance && instance->Object().IsActiveSelf(); }
    static Ref<OptionsButton> Instance() { return instance; }

    void Awake() override;

private:
    static inline Ref<OptionsButton> instance;
};
