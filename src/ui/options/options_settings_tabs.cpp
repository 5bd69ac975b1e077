// The options menu's first two tabs: sound, language and the dash; and aiming and the touch controls.

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"
#include "input/layout_editor.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/dash_question.h"
#include "ui/options/menu_stick.h"
#include "ui/options/options_menu.h"
#include "ui/options/volume.h"

namespace {

// The order is that of gameRowTexts, as the cursor's index is compared with these values.
enum GameRow { MusicRow, SoundRow, DashRow };
enum OperateRow { AimRow, StickRow };

// Indexed by the aiming mode, so there must be one key for each mode up to AutoAttack2, in the
// order of AttackEnum.
constexpr std::string_view aimTips[] = {"optionsMenu-traditionalSpellTip", "optionsMenu-assistSpell1Tip",
                                        "optionsMenu-assistSpell2Tip"};

}  // namespace

void TabbedOptionsMenu::GameSetInit() {
    const SceneObject& page = *optionObjs[Game];
    gameRowTexts = {page.Find<Text>("Music/Text"), page.Find<Text>("SFX/Text"),
                    page.Find<Text>("SprintInvincibilityFrame/Text")};
    bgmVolume = page.Find<Slider>("Music/Slider");
    sfxVolume = page.Find<Slider>("SFX/Slider");
    musicReset = page.Find<Button>("Music/Reset");
    sfxReset = page.Find<Button>("SFX/Reset");
    BindVolume(*bgmVolume, *musicReset);
    BindVolume(*sfxVolume, *sfxReset);

    const SceneObject& dashSwitch = *page.Find("SprintInvincibilityFrame/SprintInvincibilitySet");
    sprintInvincibilityFrame = dashSwitch.Find<Slider>("Slider");
    sprintInvincibilityFrame->onValueChanged.Add(this, &TabbedOptionsMenu::OpenSprintInvincibilityFramePanel);
    // The button only flips the slider between 0 and 1, as 1 - 0 = 1 and 1 - 1 = 0; the slider's
    // change handler does the rest.
    dashSwitch.Find<Button>("Button")->onClick.Add(
        this, [this] { sprintInvincibilityFrame->SetValue(1 - sprintInvincibilityFrame->Value()); });
    // Set with its event, so a cancelled question also passes through the handler that switches
    // the dash setting off.
    sprintInvincibility->OnCancel.Add(this, [this] { sprintInvincibilityFrame->SetValue(0); });
    sprintInvincibility->OnClose.Add(this, [this] { lockPanel = false; });

    page.Find<ChangeLanguages>("Languages")->confirmCallback = [this] { Close(); };
}

// Volume::Apply takes both volumes, so whichever slider moves, both are read. The reset sets its
// slider with the event and so is applied by the same handler. The slider is captured by reference
// and must outlive the button's handler.
void TabbedOptionsMenu::BindVolume(Slider& slider, Button& reset) {
    slider.onValueChanged.Add(this, [this] { Volume::Apply(bgmVolume->Value(), sfxVolume->Value()); });
    reset.onClick.Add(&slider, [&slider] { slider.SetValue(Volume::standard); });
}

// The sliders are set silently because their events have effects: a saved dash setting of 1 would
// open the question and lock the menu each time it is shown. AttackChange(0) takes no step and
// just redraws the label and the arrows for the saved mode.
void TabbedOptionsMenu::LoadGameSettings() {
    const GameSettings& settings = GameDataManager::gameSettings;
    bgmVolume->SetValueSilently(settings.bgmVolume);
    sfxVolume->SetValueSilently(settings.sfxVolume);
    Volume::Apply(settings.bgmVolume, settings.sfxVolume);
    sprintInvincibilityFrame->SetValueSilently(settings.useDashInvulnerable ? 1 : 0);
    AttackChange(0);
    MoveChange(settings.fixJoystickPosition);
}

// Switching off acts at once. Switching on only opens the question, and lockPanel keeps Update
// from reaching the tabs until OnClose clears it.
void TabbedOptionsMenu::OpenSprintInvincibilityFramePanel(float value) {
    if (value == 0) return SetSprintInvincibility::SetSprint(false);
    lockPanel = true;
    sprintInvincibility->Object().SetActive(true);
}

void TabbedOptionsMenu::GameSetUpdate() {
    // An index of -1 matches no row, so nothing stays highlighted for a pointer.
    if (!Menus::IsController()) return Menus::Highlight(gameRowTexts, -1);
    stick.MoveCursor(gameRowIndex, std::ssize(gameRowTexts));
    Menus::Highlight(gameRowTexts, gameRowIndex);
    if (gameRowIndex == DashRow) {
        if (const int step = stick.StepAcross()) sprintInvincibilityFrame->SetValue(step > 0 ? 1 : 0);
        return;
    }
    MenuStick::Slide(gameRowIndex == MusicRow ? *bgmVolume : *sfxVolume);
    // The dash row has returned by now, leaving two rows. Clicking the button runs the same
    // handler as the pointer does.
    if (InputController::MenuDevice().WasPressed(ControlType::Action3))
        (gameRowIndex == MusicRow ? musicReset : sfxReset)->Click();
}

void TabbedOptionsMenu::OperateInit() {
    const SceneObject& page = *optionObjs[Operate];
    operateTexts = {page.Find<Text>("AutoAttack/Text"), page.Find<Text>("MoveSet/Text")};
    attackTextParent = page.Find("AutoAttack/AttackTitle");
    moveTextParent = page.Find("MoveSet/MoveTitle");
    autoAttackDesText = Menus::ValueLabel(page, "AutoAttackDescriptionText");
    const auto bind = [&](const char* path, auto action) {
        const Ref<Button> button = page.Find<Button>(path);
        button->onClick.Add(this, action);
        return button;
    };
    attackLBtn = bind("AutoAttack/AttackLeftButton", [this] { AttackChange(-1); });
    attackRBtn = bind("AutoAttack/AttackRightButton", [this] { AttackChange(1); });
    moveLBtn = bind("MoveSet/MoveLeftButton", [this] { MoveChange(false); });
    moveRBtn = bind("MoveSet/MoveRightButton", [this] { MoveChange(true); });
    // The menu is hidden first, so OnDisable has saved the volumes and uncovered the play
    // interface before the layout editor appears.
    diyBtn = bind("DIYConfigText/Bg", [this] {
        SetShown(false);
        DIYKeyMenu::Instance()->Object().SetActive(true);
    });
}

// The mode stops at the ends and does not wrap: at mode 0 a step of -1 is clamped from -1 back to
// 0. The arrow that would lead out of the range is disabled. The setting is a reference, so the
// record changes at once.
void TabbedOptionsMenu::AttackChange(int num) {
    constexpr int lastMode = static_cast<int>(AttackEnum::AutoAttack2);
    AttackEnum& setting = GameDataManager::gameSettings.ifAttack;
    const int mode = std::clamp(static_cast<int>(setting) + num, 0, lastMode);
    setting = static_cast<AttackEnum>(mode);
    Menus::ShowOnlyChild(*attackTextParent, mode);
    autoAttackDesText->SetText(TextManager::GetUIText(aimTips[mode]));
    attackLBtn->SetInteractable(mode > 0);
    attackRBtn->SetInteractable(mode < lastMode);
}

void TabbedOptionsMenu::MoveChange(bool fixed) {
    GameDataManager::gameSettings.fixJoystickPosition = fixed;
    // There may be no stick on screen; then only the record and the labels change.
    if (const Ref<TouchStick> onScreen = ActionsController::Instance().Stick()) onScreen->snapToTouch = !fixed;
    // The flag serves as the child's index: 0 for a stick that follows the touch, 1 for a fixed
    // one.
    Menus::ShowOnlyChild(*moveTextParent, fixed);
    moveLBtn->SetInteractable(fixed);
    moveRBtn->SetInteractable(!fixed);
}

void TabbedOptionsMenu::OperateUpdate() {
    // The row of the layout editor's button is hidden while a controller is in use, as the cursor
    // has no stop for it. This is checked every frame because the device can change while the tab
    // is open.
    diyBtn->Object().Parent()->SetActive(!Menus::IsController());
    if (!Menus::IsController()) return Menus::Highlight(operateTexts, -1);
    stick.MoveCursor(operateIndex, std::ssize(operateTexts));
    Menus::Highlight(operateTexts, operateIndex);
    // Left and right mean the same as the arrow buttons: a step of 1 fixes the stick and -1 frees
    // it.
    if (const int step = stick.StepAcross()) operateIndex == AimRow ? AttackChange(step) : MoveChange(step > 0);
}

// Without a controller only the index is reset, as GameSetUpdate shows no highlight then.
void TabbedOptionsMenu::ResetGameSetSelect() {
    gameRowIndex = MusicRow;
    if (Menus::IsController()) Menus::Highlight(gameRowTexts, gameRowIndex);
}

void TabbedOptionsMenu::ResetOperateSelect() {
    operateIndex = AimRow;
    if (Menus::IsController()) Menus::Highlight(operateTexts, operateIndex);
}
