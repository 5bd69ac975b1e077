#pragma once

#include <vector>

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Button;
class Fields;
class Image;
class SameNetworkNotice;
class SceneObject;

// The title and the main menu. Nothing gets past it until somebody is logged in.
class TitleScreen : public Component {
public:
    enum class TitleScreenState { Standby, Menu, Options };

    static constexpr int bgCount = 14;

    // The saved language or, before there are any settings, the device's.
    static void ApplyLanguage();
    // The title on the screen, if one is.
    static Ref<TitleScreen> Instance() { return instance; }

    // What of the title a notice over it leaves in sight: the logo, the prompt, the menus' buttons and the corners'.
    std::vector<const SceneObject*> KeptInSight() const;

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // From the start prompt to the menu.
    void Login();
    // Offers the saved run, if it may be continued. The end of the clip "Menu" calls it.
    void DetectArchiving();
    void StartGame(bool loadPvP);

    // The next one-player start may continue the saved run.
    static inline bool firstInGame = true;

    TitleScreenState currentState = TitleScreenState::Standby;
    bool showControllerIcon = true;

private:
    static inline Ref<TitleScreen> instance;

    void FindParts();
    void RegisterTexts();
    void ConnectButtons();
    void LeaveTheGameBehind();
    void OnLogin(bool isLogin);

    void HandleMenuStates();
    void HandleBGChange();
    void HandleNavigation();
    void HandleContinuePanel();
    void ShowControllerHints();
    void ShowMenuLook();
    void SetState(TitleScreenState state);
    void EnterTouchMode();

    void OnePlayerBtn();
    void OpenTwoPlayerMenu();
    void ContinueRun();
    void AbandonRun();
    void OpenCredits();
    void OpenBillboard();
    void OpenUserSettings();

    // Stores the index, and fades to a picture drawn at random.
    void SelectBGIndex(int givenIndex);
    void FadeLogoAndExtra(bool fadeOut);

    int disabledFontSize = 0, enabledFontSize = 0;
    Ref<Button> btnCredit, info, infoClose, billboardButton;
    Ref<SceneObject> accountPanel;

    Ref<Animator> anim;
    std::array<Ref<Image>, 2> bgImages;
    Ref<Button> clickMask, openZoUserSettingButton;
    std::array<Ref<Button>, 2> menuButtons;      // one player, two players
    std::array<Ref<Button>, 2> continueButtons;  // continue, abandon
    Ref<SceneObject> startPrompt, titleMenu, TwoPlayerButton, continuePlayingPanel, controlXBOXBg, controlPSBg;
    Ref<SameNetworkNotice> twoPlayerNotice;

    int currentBGIndex = 0;
    bool bgImageIndexZero = true;  // which image gets the next picture
    Stopwatch bgStopwatch{0.75f};
    size_t currentMenuIndex = 0, currentContinueIndex = 0;
    bool isController = false;
    bool lockController = false;  // a game is starting
    // Nothing lay over the menu in the last frame. The press that closes a panel must not reach the menu too.
    bool isTitleScreen = true;
};
