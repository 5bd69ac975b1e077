#pragma once

#include <string>

#include "core/language.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "ui/dialog/dialog_data.h"

class Button;
class Fields;
class Image;
class InputDevice;
class Player;
class SceneObject;
class Sprite;
class Text;

// The dialog box under the game's interface. It shows one message of a dialog at a time: the speaker's name, up to two
// portraits, the text typed out with a blip, then a prompt to go on or two or three choices.
//
// Characters drive it themselves, frame by frame, and read the choice flags; scripted scenes call HandleDialog in every
// frame until it returns true.
class DialogManager : public Component {
public:
    // What the hint beside the Cancel control says it does: a character's talk takes one's leave, a scripted scene's is
    // skipped, and a placard's reads with none.
    enum class CancelHint { None, TakeLeave, Skip };

    static Ref<DialogManager> Instance() { return instance; }

    // -- The texts of all dialogs

    static void InitDialogDicts(Language language);
    static void InitSpeakerDictionary(std::string_view path);
    static void InitDialogDictionary(std::string_view path);
    static void InitPortraitSprites();
    // Null for a name that no portrait, player picture, frame or sprite id has.
    static const Sprite* PortraitSprite(std::string_view name);
    // Makes or remakes the speaker that stands for a player: on joining, and whenever its outfit changes.
    static void SetPlayerSpeaker(const Player& player);
    // Null when there is no such dialog.
    static DialogEntry* FindEntry(std::string_view dialogID);

    static inline OrderedMap<std::string, DialogEntry> dialogDict;
    static inline OrderedMap<std::string, DialogSpeakerInfo> speakerDict;
    static inline OrderedMap<std::string, const Sprite*> portraitSprites;

    // -- Showing

    // Shows the entry's current message, or the one at `index`. False, with the box left as it is, for an unknown id,
    // for an entry that has ended (it starts again next time) and for a player's line when there is no player.
    static bool DisplayDialog(std::string_view dialogID, int index = -1, std::string_view playerOverride = {},
                              std::string_view leftOverride = {}, std::string_view rightOverride = {},
                              bool isSign = false, bool skipGhostWriter = false,
                              CancelHint hint = CancelHint::TakeLeave);
    // Call in every frame until it returns true: it pauses the players, shows the dialog, goes on with Confirm or
    // Interact and skips the rest of it with Cancel.
    static bool HandleDialog(std::string_view dialogID, bool resetOnExit = true, bool unpauseOnComplete = true,
                             float inputDelay = 0);
    // Finishes a running typewriter at once; whether it was running.
    static bool EndGhostWrite();
    static void Deactivate(bool resetDialog);
    // Closes it as the scene changes, and keeps it closed until the next scene has loaded.
    static void CloseWithScene();
    static void ResetDialog(std::string_view dialogID, int index);
    static bool IsActive();
    static bool GhostWriterActive() { return instance && instance->ghostWriterActive; }
    // The message text with the speakers' tags made into their coloured names.
    static std::string ParseMessage(DialogMessage& message);
    // The host's answer to a touch on "next": both devices go on together.
    static void OnSetNextDialog();
    // Shows the buttons and pictures that suit the device in use.
    static void RefreshForDevice();
    // Closes the box and lets all players move.
    static void OnClientRec();

    // The current dialog, and the touches on the box's buttons since its message showed.
    static inline bool dialogInProgress = false;
    static inline std::string currentDialogID;
    static inline bool ifClickNext = false, ifClickConfirmBtn = false, ifClickCancelBtn = false, ifClickTwoBtn = false;
    static inline bool ifActive = false;
    bool closedWithScene = false;  // Until the scene that it closed with has been replaced.
    // The next message is typed in the guide's way: tagged words light up as they come.
    static inline bool isMuseumWorkerCourse = false;
    static inline float clickDelayTime = 0;
    static inline float waitForDialogDelay = 0.02f;

    static constexpr Color solid{1, 1, 1, 1}, darkened{0.3f, 0.3f, 0.3f, 1};
    static constexpr Vec3 reversed{-1, 1, 1};
    static constexpr std::string_view startColorStr = "<color=#00000000>", endColorStr = "</color>";
    static constexpr std::string_view leftSpeakerString = "[leftSpeaker]", rightSpeakerString = "[rightSpeaker]";
    static constexpr std::string_view startColor = "<color=#FFCC00>", endColor = "</color>";

    bool isNetOpened = false;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSceneLoaded(const std::string&) override;
    void OnDestroy() override;

private:
    struct Side {
        Ref<Image> background, fill, portrait, playerPortrait, border;
    };

    void Activate(DialogMessage& message, bool isSign, bool skipGhostWriter);
    void LayOutSide(Side& side, DialogSpeakerInfo* speaker, bool active, Color tint, bool mirrorPlayer);
    Routine GhostWrite(std::string text, Ref<Text> label, DialogMessage message);
    void FinishGhostWrite();
    void ShowOptions(const DialogMessage& message);
    void HandleShowOptions(const DialogMessage& message) { ShowOptions(message); }
    void ShowButtonPicture(const Ref<Image>& picture, std::string_view action, bool onTouch);
    void RenameControls();
    // The hint and the picture of the Cancel control that it names, where the device has one.
    void ShowHint(bool onTouch);
    void FadeIn(const Ref<Text>& label, float seconds);
    void OnClickNext();
    // A talk answers by its own buttons: the touch stick and buttons that a closing screen gives back go again.
    void KeepTouchControlsAway(bool shown) const;
    void OnClickCancel() { ifClickCancelBtn = true; }
    void OnClickConfirm() { ifClickConfirmBtn = true; }
    void OnClickTwo() { ifClickTwoBtn = true; }
    static void ClearTouchFlags();
    static bool EndsDialog(std::string_view dialogID, bool resetOnExit, bool unpauseOnComplete);

    bool wasTouch = false;
    const InputDevice* shownFor = nullptr;  // The device whose buttons show.
    // The hint names the Cancel control, which a touch screen does not have, so it shows only off one.
    CancelHint hintAsked = CancelHint::None;

    static inline Ref<DialogManager> instance;

    Ref<SceneObject> overPanel;
    // The box's width as laid out, and what it leaves at either side of the least screen across.
    float panelWidth = 0;
    static constexpr float sideMargin = 7;
    Ref<Image> dialogBoxBGImage, centerBackground;
    Side left, right;
    Ref<Text> nameText, messageText, optionsConfirmText, optionsCancelText, optionsTwoBtnText, btnNext, textClick;
    Ref<Image> continuePrompt, optionsConfirmButtonImage, optionsCancelButtonImage, optionsTwoButtonImage, hintButton;
    Ref<SceneObject> options, twoBtnObject;
    Ref<Button> btnClickNext, confirmBtn, cancelBtn, twoBtn;

    std::string textToWrite;
    DialogMessage writingMessage;
    // The message on show as written, its controls not yet named, and whether it is a sign's.
    DialogMessage unparsed;
    bool unparsedIsSign = false;
    bool ghostWriterActive = false;
    bool endGhostWriter = false;
    int handleDialogDelayStopwatchID = noTimer;
    RoutineHandle ghostWriter;
};
