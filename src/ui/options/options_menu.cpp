/*
 * Shows and hides the tabbed options menu and passes input to the tab that is open. Awake wires
 * the buttons and sets up the tabs; from then on the parent object is switched, and OnEnable fills
 * in the settings and freezes play, while OnDisable saves and undoes that. Update gives each frame
 * to a pending question first, then to the shortcuts, then to the current tab. isTitleScreen must
 * be set before the menu is shown, since OnEnable and OnDisable read it to leave out what belongs
 * to play.
 */
#include "ui/options/options_menu.h"

#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/input_controller.h"
#include "net/battle_server_manager.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/confirm_window.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/dash_question.h"
#include "ui/options/menu_stick.h"
#include "ui/options/volume.h"

// The stored name differs from the class name, so this component is registered by hand instead of
// with REGISTER_COMPONENT.
[[maybe_unused]] static const bool tabbedOptionsMenuRegistered =
    ComponentType::Register("OptionsMenuSetting_New", ComponentType::Of<TabbedOptionsMenu>());  // as stored
START_UP_OBJECT(Core, 90, "OptionsMenuSetting_new", "Assets/Templates/UI/OptionsMenuSetting_new.template");
REGISTER_COMPONENT(OptionsButton);
START_UP_OBJECT(Core, 100, "OptionsButton", "Assets/Templates/UI/OptionsButton.template");

// Awake uses tabButtons and tabPages without a check, so both must be filled before it runs, and
// in the order of Tab: entry 1 is treated as Operate.
void TabbedOptionsMenu::Bind(Fields& f) {
    f("tabButtons", optionBtns)("tabPages", optionObjs)("sprintInvincibility", sprintInvincibility);
    f("loadingAnim", loadingAnim)("cloudOutcome", cloudOutcome);
    f.Method("ResetGameSetSelect", this, &TabbedOptionsMenu::ResetGameSetSelect)
        .Method("ResetOperateSelect", this, &TabbedOptionsMenu::ResetOperateSelect)
        .Method("ResetAccountSelect", this, &TabbedOptionsMenu::ResetAccountSelect)
        .Method("SetCloudButtonInteractable", this, &TabbedOptionsMenu::SetCloudButtonInteractable)
        .Method("OnLoginCallBack", this, &TabbedOptionsMenu::OnLoginCallBack);
}

void TabbedOptionsMenu::Awake() {
    instance = this;
    btnClose = Find<Button>("Back");
    btnClose->onClick.Add(this, &TabbedOptionsMenu::Close);
    btnReturnInit = Find<Button>("ToHome");
    btnReturnInit->onClick.Add(this, &TabbedOptionsMenu::AskToLeave);
    for (int tab = 0; tab < tabCount; ++tab) {
        optionTexts[tab] = optionBtns[tab]->Find<Text>("Text");
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        optionBtns[tab]->onClick.Add(this, [this, tab] { ModuleChange(tab); });
    }
    // Inactive parts are included, or a glyph that starts out hidden would never be found and
    // CheckIcon could not show it.
    for (const Ref<Layout>& part : GetAllInChildren<Layout>(Inactive::Include)) {
        if (part->Name() == "xbox") xboxGlyphs.emplace_back(part->Object());
        if (part->Name() == "PS") playStationGlyphs.emplace_back(part->Object());
        if (part->Name() == "key") keyGlyphs.emplace_back(part->Object());
    }
    tabKeys = Find<Text>("SystemSettings_L/keys");
    // These come before LoadGameSettings, which writes to the sliders, labels and buttons that
    // GameSetInit and OperateInit look up.
    GameSetInit();
    OperateInit();
    AccountInit();
    // From the start of the game, and not only from the first opening, the saved volumes hold.
    LoadGameSettings();
    SetShown(false);
}

void TabbedOptionsMenu::Open() { SetShown(true); }

void TabbedOptionsMenu::OpenOnTitleScreen(std::function<void()> onClosed) {
    titleCancelCallback = std::move(onClosed);
    isTitleScreen = true;
    SetShown(true);
}

// The callback runs before the menu is hidden, because OnDisable clears isTitleScreen and the test
// here would then fail.
void TabbedOptionsMenu::Close() {
    if (isTitleScreen && titleCancelCallback) titleCancelCallback();
    SetShown(false);
}

void TabbedOptionsMenu::OnEnable() {
    LoadGameSettings();
    IgnoreAccountBtn();
    optionObjs[Game]->Find("Languages")->SetActive(isTitleScreen);
    btnReturnInit->Object().SetActive(!isTitleScreen);
    optionBtns[Operate]->SetInteractable(!isTitleScreen);
    ModuleChange(Game);
    CheckIcon();
    stick.Lock();
    // The touch button would show at the frame's corner, on the title screen too, and in play the bar of arcana slots
    // beside it, the touch controls over it and the players' panels under its top edge: nobody plays on under it.
    PlayInterface::Cover(*this,
                         {.lowerHud = !isTitleScreen, .touchControls = !isTitleScreen, .topPanels = !isTitleScreen});
    // OnDisable returns early on the same flag, so a freeze is lifted only where one was made.
    if (isTitleScreen) return;
    Menus::FreezeUnlessNetworked(true);
}

void TabbedOptionsMenu::OnDisable() {
    // It is being destroyed, as the program ends.
    if (Object().Parent() && Object().Parent()->IsActiveSelf()) return;
    if (lockPanel) sprintInvincibility->Cancel();
    Save();
    PlayInterface::Uncover(*this);
    InputController::FreeMenus();
    // Reading the flag also clears it, so the next Open counts as play. The saving above is done
    // in both cases; what follows only undoes the pause.
    if (std::exchange(isTitleScreen, false)) return;
    isConfirming = false;
    ConfirmHandlerUI::ForceQuitConfirmation();
    GameController::pausePressed = false;
    Menus::FreezeUnlessNetworked(false);
}

// The volumes are read from the sliders, while AttackChange and MoveChange have already written
// their choices to the settings record.
void TabbedOptionsMenu::Save() const { Volume::Save(bgmVolume->Value(), sfxVolume->Value()); }

void TabbedOptionsMenu::Update() {
    // Counted down ahead of the early returns, so the wait for the next link also runs out while a
    // question is up.
    timer1 -= Time::Delta();
    if (isConfirming) return HandleConfirmationProgress();
    if (lockPanel) return;
    CheckIcon();
    if (Menus::IsController()) HandleShortcuts();
    // A shortcut may just have closed the menu, and a hidden tab must not take input.
    if (!IsOpen()) return;
    moduleIndex == Game ? GameSetUpdate() : moduleIndex == Operate ? OperateUpdate() : AccountUpdate();
    stick.Update();
}

void TabbedOptionsMenu::HandleShortcuts() {
    const InputDevice& device = InputController::MenuDevice();
    if (device.WasPressed(ControlType::RightBumper)) return StepTab(1);
    if (device.WasPressed(ControlType::LeftBumper)) return StepTab(-1);
    if (isTitleScreen) {
        if (device.WasPressed(ControlType::Action2)) Close();
    } else if (device.WasPressed(ControlType::Action4)) {
        AskToLeave();
        Menus::PlayMoveSound();
    }
}

// Adding tabCount keeps the remainder from going negative: from Game, a step of -1 gives (0 - 1 +
// 3) % 3 = 2, Account. On the title screen Operate is jumped over, 0 to 2 or 2 to 0; as it is the
// middle tab, the extra step stays in range.
void TabbedOptionsMenu::StepTab(int step) {
    int tab = (moduleIndex + step + tabCount) % tabCount;
    if (isTitleScreen && tab == Operate) tab += step;
    ModuleChange(tab);
    Menus::PlayMoveSound();
}

// Buttons, shortcuts and OnEnable all come through here. The cursors of all three tabs go back to
// the first row, and exactly one page is left active.
void TabbedOptionsMenu::ModuleChange(int tab) {
    if (isTitleScreen && tab == Operate) return;
    moduleIndex = tab;
    gameRowIndex = operateIndex = accountIndex = 0;
    for (int each = 0; each < tabCount; ++each) {
        optionObjs[each]->SetActive(each == tab);
        optionBtns[each]->SetHighlighted(each == tab);
    }
    Menus::Highlight(optionTexts, tab);
}

// Both the button and the shortcut lead here, and the exchange lets only the first of them start a
// request.
void TabbedOptionsMenu::AskToLeave() {
    if (!std::exchange(isConfirming, true)) ConfirmHandlerUI::RequestConfirmation(ConfirmHandlerUI::restartCount);
}

// The state is read again after the answer is fetched, since that call may end the request. If it
// ends without a yes, isConfirming falls and the next Update goes back to the tabs.
void TabbedOptionsMenu::HandleConfirmationProgress() {
    const bool confirmed = ConfirmHandlerUI::RequestInProgress() && ConfirmHandlerUI::RequestConfirmation();
    isConfirming = ConfirmHandlerUI::RequestInProgress();
    stick.Lock();
    if (confirmed) BackHome();
}

// Hiding comes first, so that the volumes are saved and the freeze is lifted before the level
// changes.
void TabbedOptionsMenu::BackHome() {
    SetShown(false);
    BattleServerManager::LeaveGame();
    LoadLevel("TitleScreen");
}

// At most one set of glyphs shows: the keyboard's, the PlayStation pad's, or the xbox set for a
// pad of any other style. With no controller in use, all three are hidden.
void TabbedOptionsMenu::CheckIcon() const {
    const InputDevice& device = InputController::MenuDevice();
    const bool hasPad = Menus::IsController() && &device != &Input::KeyboardDevice();
    const bool isPlayStation = device.Style() == DeviceStyle::PlayStation;
    for (const Ref<SceneObject>& glyph : xboxGlyphs) glyph->SetActive(hasPad && !isPlayStation);
    for (const Ref<SceneObject>& glyph : playStationGlyphs) glyph->SetActive(hasPad && isPlayStation);
    const bool onKeys = Menus::IsController() && &device == &Input::KeyboardDevice();
    for (const Ref<SceneObject>& glyph : keyGlyphs) glyph->SetActive(onKeys);
    if (!tabKeys) return;
    tabKeys->Object().SetActive(onKeys);
    if (!onKeys) return;
    // The bindings may have changed since the last frame.
    const InputSettings& bindings = GameDataManager::gameSettings.inputSettings;
    const std::string shown = Format("{} / {}", bindings.GetKeyStr("Skill4"), bindings.GetKeyStr("Skill5"));
    // This runs every frame, so the text is set only when it differs.
    if (tabKeys->GetText() != shown) tabKeys->SetText(shown);
}

void OptionsButton::Awake() {
    instance = this;
    // The menu is looked up at the click, so it need not exist yet when the button awakes.
    GetInChildren<Button>()->onClick.Add(this, [] { TabbedOptionsMenu::Instance()->Open(); });
    Show(false);
}

// A call before the button has awoken does nothing and is not remembered.
void OptionsButton::Show(bool shown) {
    if (instance) instance->Object().SetActive(shown);
}
