#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class Canvas;
class Fields;
class SceneObject;
class Text;

// The game's one yes/no window. A menu opens it with RequestConfirmation, and then polls it with the same call in every
// frame for as long as RequestInProgress.
class ConfirmHandlerUI : public Component {
public:
    // The counts 0, 1 and 2 ask a first, second and third time. This one asks about leaving the run.
    static constexpr int restartCount = 3;

    // True exactly once, on the poll in which Confirm was chosen. The arguments matter only on the opening call.
    static bool RequestConfirmation(int confirmCount = 0, bool isRed = false);
    static bool RequestInProgress() { return readyStatus; }
    static void ForceQuitConfirmation();

    void Bind(Fields& f) override;
    void Awake() override;

    // A choice has been made, or nothing is being asked.
    static inline bool optionSelected = true;

private:
    static void SetReadyStatus(bool status);
    static void SetConfirmStatus(bool status);
    static void HandleSelection();

    void OptionHovered(bool confirm) { SetConfirmStatus(confirm); }
    void OptionClicked() { optionSelected = true; }

    static inline Ref<ConfirmHandlerUI> instance;
    static inline bool readyStatus = false;
    static inline bool inputReset = true;           // False until the press that opened the window has passed.
    static inline bool confirmationStatus = false;  // The highlighted answer.

    Ref<Canvas> canvas;
    Ref<SceneObject> confirmWindow;
    Ref<Text> titleText;
    std::array<Ref<Text>, 2> answerTexts;  // Cancel, then Confirm.
    std::array<Ref<Button>, 2> answerButtons;
};
