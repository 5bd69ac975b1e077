/*
 * Runs the title as a small state machine: Standby waits for a login and a press, Menu offers the
 * entries, and Options lies beneath the settings menu. Awake finds and connects the parts of the
 * scene, OnEnable adopts the login state of SDKManager, and Update turns presses on keys and pads
 * into the actions that the buttons perform. SetState changes the state and decides what is
 * visible with it. A one-player start runs from Login through OnePlayerBtn to StartGame, and the
 * static flag firstInGame carries the choice to continue a saved run into FirstScene.
 */
#include "services/title/title_screen.h"

#include "core/game_numbers.h"
#include "core/language.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/save/save_writer.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/provider.h"
#include "services/system_language.h"
#include "services/title/two_player_menu.h"
#include "services/widgets/input_mode.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"
#include "ui/menus/character_select.h"
#include "ui/menus/credits.h"
#include "ui/options/options_menu.h"

REGISTER_COMPONENT(TitleScreen);

namespace {

constexpr float fadeTime = 0.5f;
constexpr int picturesShown = 9;

bool WasPressed(std::string_view button) { return static_cast<bool>(InputController::GetAnyDeviceButtonDown(button)); }

// The keyboard and the touch screen are always listed.
bool AllowMultiplayer() { return Input::Devices().size() > 1; }

// Does nothing without a SoundManager. Start switches the mix at once with 0 seconds, while
// StartGame blends over 0.3.
void UseSnapshot(const std::string& snapshot, float seconds) {
    if (const Ref<SoundManager> sound = SoundManager::Instance()) sound->masterMixer->TransitionTo(snapshot, seconds);
}

// Start parks the camera and StartGame frees it. Freeing resets the spawn point as well but leaves
// the camera's position alone.
void ParkCamera(bool parked) {
    const Ref<CameraController> camera = GameScreens::cameraController;
    if (parked) camera->SetPosition(Vec2::Zero);
    camera->spawnPos = Vec2::Zero;
    camera->disablePlayerTracking = camera->lockToSpawnPos = parked;
}

// The connection is stopped first and the data taken back after it. Login does both before it
// opens the menu, whose DetectArchiving reads the saved run from GameDataManager.
void LeaveTwoDeviceGame() {
    if (BattleServerManager::IsClient()) BattleServerManager::Instance()->StopClient();
    if (BattleServerManager::IsHost()) BattleServerManager::Instance()->StopHost();
    GameDataManager::TakeBackOwnData();
}

std::string FirstScene() {
    // A saved run was taken after a floor, so its player is past the tutorial even when the game data that said so was
    // lost; the tutorial would end the run and clear its checkpoint.
    if (TitleScreen::firstInGame && GameDataManager::gameLevelData.hasGameLevelData) return "Excessive";
    if (!GameDataManager::gameData.tutorialCleared && Scenes::Exists("Tutorial")) return "Tutorial";
    return "PlayerRoom";
}

}  // namespace

void TitleScreen::ApplyLanguage() {
    const std::string settings = GameDataManager::SaveSettingsPathString();
    // Settings still waiting to be written count as saved. Without that test the device's language
    // would replace the player's choice while there is no file yet.
    const bool hasSettings = Files::Exists(settings) || SaveWriter::IsWaiting(settings);
    ChangeLanguages::SetLanguage(hasSettings ? GameDataManager::gameSettings.language : SystemLanguage().ofGame);
}

// Must run before Awake, which connects these buttons without testing them. The animation finds
// DetectArchiving by the name given here, so a new name would silence the offer to continue.
void TitleScreen::Bind(Fields& f) {
    f("disabledFontSize", disabledFontSize)("enabledFontSize", enabledFontSize)("accountPanel", accountPanel);
    f("btnCredit", btnCredit)("info", info)("infoClose", infoClose)("billboardButton", billboardButton);
    f.Method("DetectArchiving", this, &TitleScreen::DetectArchiving);
}

void TitleScreen::Awake() {
    instance = this;
    ApplyLanguage();
    // Has to come before the next two calls, which use the references it stores.
    FindParts();
    RegisterTexts();
    ConnectButtons();
    Find<Text>("BGImage/ExtraInfo/Version")->SetText(Platform::Version());
    if (GameScreens::gameUI) GameScreens::gameUI->SwitchingLanguages = false;
}

std::vector<const SceneObject*> TitleScreen::KeptInSight() const {
    std::vector<const SceneObject*> parts{startPrompt.Get(), titleMenu.Get(), TwoPlayerButton.Get(),
                                          controlXBOXBg.Get(), controlPSBg.Get()};
    for (const char* path : {"Logo", "UserSettingsButton", "BGImage/ExtraInfo"}) parts.push_back(Find(path).Get());
    // Parts that the scene lacks are dropped, so the caller gets no null.
    std::erase(parts, nullptr);
    return parts;
}

void TitleScreen::FindParts() {
    anim = Get<Animator>();
    bgImages = {Find<Image>("BGImage/Background0"), Find<Image>("BGImage/Background1")};
    startPrompt = Find("BGImage/StartPrompt");
    clickMask = Find<Button>("UIMask");
    titleMenu = Find("TitleMenu");
    menuButtons = {Find<Button>("TitleMenu/Bg/SinglePlayer"), Find<Button>("TitleMenu/Bg/TwoPlayers")};
    openZoUserSettingButton = Find<Button>("UserSettingsButton");
    continuePlayingPanel = Find("ContinuePlayingPanel");
    continueButtons = {continuePlayingPanel->Find<Button>("Background/ContinueButton"),
                       continuePlayingPanel->Find<Button>("Background/AbandonButton")};
    controlXBOXBg = Find("ControlXBOXBg");
    controlPSBg = Find("ControlPSBg");
    TwoPlayerButton = Find("TwoPlayerButton");
    twoPlayerNotice = GetInChildren<SameNetworkNotice>(Inactive::Include);
}

void TitleScreen::RegisterTexts() {
    constexpr std::pair<const char*, const char*> texts[] = {
        {"titleScreen-startPrompt", "BGImage/StartPrompt/Text"},
        {"titleScreen-singlePlayer", "TitleMenu/Bg/SinglePlayer/Text"},
        {"titleScreen-twoPlayers", "TitleMenu/Bg/TwoPlayers/Text"},
        {"titleScreen-LevelSaveTip", "ContinuePlayingPanel/Background/Text"},
        {"titleScreen-LevelSaveTip-yes", "ContinuePlayingPanel/Background/ContinueButton/Text"},
        {"titleScreen-LevelSaveTip-abandon", "ContinuePlayingPanel/Background/AbandonButton/Text"},
        {"titleScreen-info", "InfoPanel/Window/Text"},
    };
    for (const auto& [key, path] : texts) TextManager::AddUIRef(key, Find<Text>(path));
    for (const Ref<SceneObject>& hints : {controlXBOXBg, controlPSBg}) {
        TextManager::AddUIRef("titleScreen-credits", hints->Find<Text>("TipCredit/Text"), false);
        TextManager::AddUIRef("titleScreen-confirm", hints->Find<Text>("TipSure/Text"), false);
        TextManager::AddUIRef("titleScreen-zoSetting", hints->Find<Text>("ZoSetting/Text"), false);
    }
}

void TitleScreen::ConnectButtons() {
    clickMask->onClick.Add(this, [this] {
        EnterTouchMode();
        Login();
    });
    Find<Button>("BGImage")->onClick.Add(this, &TitleScreen::EnterTouchMode);
    menuButtons[0]->onClick.Add(this, &TitleScreen::OnePlayerBtn);
    menuButtons[1]->onClick.Add(this, &TitleScreen::OpenTwoPlayerMenu);
    continueButtons[0]->onClick.Add(this, &TitleScreen::ContinueRun);
    continueButtons[1]->onClick.Add(this, &TitleScreen::AbandonRun);
    btnCredit->onClick.Add(this, &TitleScreen::OpenCredits);
    billboardButton->onClick.Add(this, &TitleScreen::OpenBillboard);
    openZoUserSettingButton->onClick.Add(this, &TitleScreen::OpenUserSettings);
    info->onClick.Add(this, [this] { infoClose->Object().SetActive(true); });
    // The object of infoClose is the switch of the info panel: info turns it on and both closers
    // turn it off. HandleNavigation tests the same object to learn whether the panel is open.
    for (const Ref<Button>& closer : {infoClose, Find<Button>("InfoPanel/Window/Close")})
        closer->onClick.Add(this, [this] { infoClose->Object().SetActive(false); });
    Find<Button>("TitleMenu/Bg/Tools/Account")->onClick.Add(this, [this] { accountPanel->SetActive(true); });
}

void TitleScreen::OnEnable() {
    const bool isChinese = GameDataManager::gameSettings.language == Language::Chinese;
    Find("Logo/Logo_cn")->SetActive(isChinese);
    Find("Logo/Logo_en")->SetActive(!isChinese);
    Find("UIMask/Login/KorLoginBtn/kor_china")->SetActive(isChinese);
    Find("UIMask/Login/KorLoginBtn/kor_internal")->SetActive(!isChinese);
    billboardButton->Object().SetActive(!ServiceProvider::Current().Settings().newsBoardUrl.empty());

    // The title may be entered without the first scene, by a tool.
    if (!SDKManager::Instance()) SceneObject::Create("SDKManager")->Add<SDKManager>()->InitSDK();
    SDKManager::Instance()->OnLogin.Add(this, &TitleScreen::OnLogin);
    // The event tells of changes to come, so the present state is passed in by hand. Otherwise
    // somebody who is already logged in could find the title locked.
    OnLogin(SDKManager::Instance()->isLogin);
    OpenBillboard();
}

void TitleScreen::Start() {
    UseSnapshot("TitleScreen", 0);
    ParkCamera(true);
    LeaveTheGameBehind();
    SelectBGIndex(GameDataManager::gameVars.GetIntValue(GameVarsKey::TitleBG));
}

void TitleScreen::LeaveTheGameBehind() {
    for (const auto& panel : {CharacterSelectUI::P1CharacterSelectUI, CharacterSelectUI::P2CharacterSelectUI}) {
        if (panel) panel->Disable(true);
    }
    Roster::coopOn = false;
    Roster::TogglePvpMode(false);
    GameUI::BroadcastNoticeMessage(" ", 3);
    GameUI::SetMoneyStatus(false);
    if (GameScreens::stageTitleUI) GameScreens::stageTitleUI->StopAnnounce();
}

void TitleScreen::OnLogin(bool isLogin) {
    clickMask->SetInteractable(isLogin);
    clickMask->Object().Child(0)->SetActive(!isLogin);
    // The login controls are only there in standby.
    if (!isLogin && currentState != TitleScreenState::Standby) {
        // An account panel left open would keep isTitleScreen false, and the standby screen would
        // then ignore keys and pads.
        for (const Ref<SceneObject>& panel : {accountPanel, continuePlayingPanel}) panel->SetActive(false);
    }
    // Standby is set again even if it is the state already, because the start prompt depends on
    // the mask's Interactable, changed above. A login while the menu or the options are open
    // leaves the state alone.
    if (!isLogin || currentState == TitleScreenState::Standby) SetState(TitleScreenState::Standby);
}

void TitleScreen::SetState(TitleScreenState state) {
    const bool standsBy = state == TitleScreenState::Standby;
    // The clips play only when Standby is entered or left. Going from Menu to Options and back
    // plays none, so closing the options does not offer the saved run again.
    if (standsBy != (currentState == TitleScreenState::Standby)) anim->Play(standsBy ? "CancelMenu" : "Menu", 0);
    currentState = state;
    startPrompt->SetActive(standsBy && clickMask->Interactable());
    clickMask->Object().SetActive(standsBy);
    titleMenu->Find("Bg")->SetActive(!standsBy);
    openZoUserSettingButton->Object().SetActive(!standsBy);
}

void TitleScreen::Update() {
    // False once a game is starting, which shuts the menu to keys and pads until the scene
    // changes.
    isController = !lockController && DecideIsControllerOrTouchScreen::DecideIsController();
    HandleMenuStates();
    ShowMenuLook();
    ShowControllerHints();
    billboardButton->Object().Child(1)->SetActive(SDKManager::Instance()->billboardRedDot);
}

void TitleScreen::HandleMenuStates() {
    // Input counts only if nothing lay over the menu in this frame and the one before. If a panel
    // is first found closed in frame 10, wasClear is still false there, and frame 11 is the first
    // to listen.
    const bool wasClear = isTitleScreen;
    isTitleScreen = !SameNetworkNotice::noticeOpen && !TwoPlayerButton->IsActive() && !accountPanel->IsActive() &&
                    currentState != TitleScreenState::Options && !IsChangingScene();
    // The mask's Interactable doubles as the sign that somebody is logged in, even in the menu,
    // where the mask itself is hidden.
    if (!wasClear || !isTitleScreen || !clickMask->Interactable()) return;

    if (currentState == TitleScreenState::Standby) {
        // Sideways browses the pictures; anything else goes on.
        if (PressedSideways() != 0) return HandleBGChange();
        if (ActionsController::Instance().AnyActionWasPressed() || Input::ActiveDevice().WasPressed(ControlType::Start))
            Login();
    } else if (isController) {
        continuePlayingPanel->IsActive() ? HandleContinuePanel() : HandleNavigation();
    }
}

void TitleScreen::HandleBGChange() {
    // A press during the fade is dropped. SelectBGIndex would give the new picture to the image
    // still fading out, which would then change in plain sight.
    if (bgStopwatch.IsRunning()) return;
    bgStopwatch.SetIsRunning(true);
    SelectBGIndex(currentBGIndex + PressedSideways());
    FadeLogoAndExtra(true);
}

void TitleScreen::HandleNavigation() {
    if (infoClose->Object().IsActive()) {
        if (ActionsController::Instance().AnyActionWasPressed()) infoClose->Click();
        return;
    }
    if (PressedSideways() != 0) {
        // With two entries, left and right both lead to the other one: 0 to 1, and 1 to 0. There
        // is no return, so Confirm in the same frame clicks the entry just reached.
        currentMenuIndex = (currentMenuIndex + 1) % menuButtons.size();
        Sounds::PlayAudio("MenuMove");
    }
    if (WasPressed("Confirm")) return menuButtons[currentMenuIndex]->Click();
    if (WasPressed("Cancel")) return SetState(TitleScreenState::Standby);
    if (WasPressed("Interact")) return OpenUserSettings();
    if (WasPressed("Skill2")) return OpenCredits();
    if (WasPressed("Skill4")) return info->Click();
    if (WasPressed("Skill5")) return accountPanel->SetActive(true);
    if (WasPressed("Overdrive")) OpenBillboard();
}

void TitleScreen::HandleContinuePanel() {
    if (const int step = PressedSideways()) {
        // Here the side decides, without wrapping round: right selects abandon, left selects
        // continue.
        currentContinueIndex = step > 0 ? 1 : 0;
        Sounds::PlayAudio("MenuMove");
    }
    if (WasPressed("Confirm")) continueButtons[currentContinueIndex]->Click();
}

// With a controller one entry is selected; to a finger both are equally ready.
void TitleScreen::ShowMenuLook() {
    for (size_t i = 0; i < menuButtons.size(); ++i) {
        const bool isSelected = !isController || i == currentMenuIndex;
        const bool isAvailable = i == 0 || AllowMultiplayer();
        const Ref<Text> text = menuButtons[i]->Find<Text>("Text");
        text->color = isSelected && isAvailable ? GameNumbers::uiSelectedColor : GameNumbers::uiNotSelectedColor;
        text->SetFontSize(TextManager::GetAdjustedFontSize(isSelected ? enabledFontSize : disabledFontSize));
        menuButtons[i]->SetHighlighted(isController && isSelected);
        continueButtons[i]->SetHighlighted(isController && i == currentContinueIndex);
    }
}

void TitleScreen::ShowControllerHints() {
    const InputDevice& device = Input::ActiveDevice();
    // The keyboard passes as a controller in isController, but these hints are for pads, so it is
    // ruled out by identity. TwoPlayerMenu clears showControllerIcon while it is open.
    const bool shows = showControllerIcon && isController && &device != &Input::KeyboardDevice() &&
                       currentState == TitleScreenState::Menu;
    controlPSBg->SetActive(shows && device.Style() == DeviceStyle::PlayStation);
    controlXBOXBg->SetActive(shows && device.Style() != DeviceStyle::PlayStation);
}

// A keyboard player's mouse is no finger.
void TitleScreen::EnterTouchMode() {
    if (&Input::ActiveDevice() == &Input::TouchDevice()) {
        ActionsController::Instance().currentDeviceClass = DeviceClass::TouchScreen;
    }
}

void TitleScreen::Login() {
    // The mask and a key can both ask for the login; the second call finds the state changed and
    // does nothing.
    if (currentState != TitleScreenState::Standby) return;
    Player::goldWallet = nullptr;
    Player::platWallet = nullptr;
    LeaveTwoDeviceGame();
    Sounds::PlayConfirmAudio();
    SetState(TitleScreenState::Menu);
    GameDataManager::SaveGameVars();
    FadeLogoAndExtra(false);
}

void TitleScreen::DetectArchiving() {
    // A player can choose one player before the clip ends, and the offer must not appear over a
    // game that is starting.
    if (lockController) return;
    // Without a saved run the flag falls to false, and this line cannot raise it again for a run
    // saved later.
    firstInGame = firstInGame && GameDataManager::gameLevelData.hasGameLevelData;
    continuePlayingPanel->SetActive(firstInGame);
}

void TitleScreen::ContinueRun() {
    firstInGame = true;
    continuePlayingPanel->SetActive(false);
    OnePlayerBtn();
}

void TitleScreen::AbandonRun() {
    // Nothing is erased here. With the flag down, FirstScene passes over the saved run.
    firstInGame = false;
    continuePlayingPanel->SetActive(false);
}

void TitleScreen::OnePlayerBtn() {
    // Sets the lock and tests its old value in one step, so a second press starts nothing. This
    // class does not open the lock again.
    if (std::exchange(lockController, true)) return;
    Sounds::PlayConfirmAudio();
    StartGame(false);
}

// Undoes what Start did to the sound and the camera, then loads. PvP hides the money display and
// does not ask FirstScene, so neither the tutorial nor a saved run comes first.
void TitleScreen::StartGame(bool loadPvP) {
    constexpr float mixTime = 0.3f;
    UseSnapshot("Default", mixTime);
    ParkCamera(false);
    GameController::ClearLevelStats(true);
    GameUI::SetMoneyStatus(!loadPvP);
    ActionsController::Instance().ApplySavedLayout();
    const std::string scene = loadPvP ? "PvP" : FirstScene();
    // Also for a player who was quicker than the offer to continue.
    if (scene == "Excessive") GameController::GetGameLevelData();
    LoadLevel(scene);
}

void TitleScreen::OpenTwoPlayerMenu() {
    // Choosing two players gives up the saved run: a one-player start after coming back does not
    // continue it.
    firstInGame = false;
    // Runs when the notice is closed. The menu hidden here is shown again by
    // TwoPlayerMenu::Return.
    twoPlayerNotice->SetActive([this] {
        Sounds::PlayConfirmAudio();
        TwoPlayerButton->SetActive(true);
        titleMenu->SetActive(false);
    });
}

void TitleScreen::OpenCredits() {
    Credits::transitionToTitle = true;
    LoadLevel("Credits");
    Sounds::PlayConfirmAudio();
}

void TitleScreen::OpenBillboard() {
    SDKManager::Instance()->billboardRedDot = false;
    SDKManager::Instance()->OpenNewsPanel();
}

void TitleScreen::OpenUserSettings() {
    SetState(TitleScreenState::Options);
    // The options menu keeps this callback, so it holds a Ref and tests it in case the title is
    // gone by the time it runs.
    TabbedOptionsMenu::Instance()->OpenOnTitleScreen([self = Ref(this)] {
        if (self) self->SetState(TitleScreenState::Menu);
    });
}

void TitleScreen::SelectBGIndex(int givenIndex) {
    // A remainder keeps its sign in C++, so bgCount is added before the second one is taken: -1
    // becomes 13, and 14 becomes 0.
    currentBGIndex = (givenIndex % bgCount + bgCount) % bgCount;
    GameDataManager::gameVars.SetValue(GameVarsKey::TitleBG, currentBGIndex);
    const Ref<Image> incoming = bgImages[bgImageIndexZero ? 0 : 1], outgoing = bgImages[bgImageIndexZero ? 1 : 0];
    // The two images swap roles with each call. If image 0 has just faded in, the next call puts
    // its picture on image 1 and fades image 0 out.
    bgImageIndexZero = !bgImageIndexZero;
    incoming->sprite = Sprite::Find(Format("UI/TitleScreen/Background{}", Random::Looks().Range(0, picturesShown)));
    incoming->CrossFadeAlpha(1, fadeTime);
    outgoing->CrossFadeAlpha(0, fadeTime);
}

void TitleScreen::FadeLogoAndExtra(bool fadeOut) {
    for (const char* part : {"Logo", "BGImage/ExtraInfo"}) {
        for (const Ref<Graphic>& graphic : Find(part)->GetAllInChildren<Graphic>()) {
            graphic->CrossFadeAlpha(fadeOut ? 0 : 1, fadeTime);
        }
    }
}
