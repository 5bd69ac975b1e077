#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class Image;
class Text;

// The pause menu for a gamepad or the keyboard: resume, leave, options and quit, over a frozen game.
class PauseMenuUI : public Component {
public:
    enum Option { Resume, Leave, Options, Quit, optionsCount };

    static Ref<PauseMenuUI> Instance() { return instance; }
    static bool IsPaused() { return instance && instance->paused; }
    // Whether a pause screen has the buttons: this menu, or the options, which a pad's Start opens over a room's
    // screen. The screens under it leave their input alone meanwhile, so that Back closes only the pause screen.
    static bool HoldsInput();

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    // Shows it and pauses, or resumes and hides it together with any window above it.
    void TogglePause();
    void SelectOption(int index);
    void OptionWasClicked() { optionClicked = optionClicked || hasFocus; }

    bool paused = false;
    bool hasFocus = false;  // False while the options or a question have the buttons.
    int currentIndex = Resume;

private:
    void HandleNavigation();
    void CarryOut();
    void HandleConfirmationProgress();
    void AwaitOptions();

    static inline Ref<PauseMenuUI> instance;

    std::array<Ref<Text>, optionsCount> pauseMenuOptions;
    std::array<Ref<Image>, optionsCount> optionButtons;
    Color restingColour;
    bool optionClicked = false, confirmationRequested = false;
};
