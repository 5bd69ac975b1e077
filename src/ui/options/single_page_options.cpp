/*
 * Runs a single options page whose changes take effect at once but reach the settings file only
 * when it closes. Awake ties the sliders and buttons to their handlers, and OnEnable fills the
 * page from the stored settings. Pad input goes through ControllerHandle to the same sliders and
 * handlers that the mouse and fingers use, so the rules for each setting stand in one place.
 */
#include "ui/options/single_page_options.h"

#include "engine/base/ref.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/menu_stick.h"
#include "ui/options/volume.h"

REGISTER_COMPONENT(OptionsMenuSetting);
REGISTER_COMPONENT(OptionsMenuTouch);

namespace {

// Must be the highest mode: AimChange clamps to it and ShowChoices turns off the right arrow
// there.
constexpr int lastAimMode = static_cast<int>(AttackEnum::AutoAttack2);

}  // namespace

void OptionsMenuSetting::Awake() {
    bgmVolume = Find<Slider>("Page/Music/Slider");
    sfxVolume = Find<Slider>("Page/SFX/Slider");
    for (const Ref<Slider>& volume : {bgmVolume, sfxVolume}) {
        // Either slider sends both volumes, since Apply sets the two together.
        volume->onValueChanged.Add(this, [this] { Volume::Apply(bgmVolume->Value(), sfxVolume->Value()); });
    }
    Find<Button>("Page/Music/Reset")->onClick.Add(this, [this] { bgmVolume->SetValue(Volume::standard); });
    Find<Button>("Page/SFX/Reset")->onClick.Add(this, [this] { sfxVolume->SetValue(Volume::standard); });

    aimChoices = Find("Page/AutoAttack/AttackTitle");
    aimLeft = Find<Button>("Page/AutoAttack/AttackLeftButton");
    aimRight = Find<Button>("Page/AutoAttack/AttackRightButton");
    aimLeft->onClick.Add(this, [this] { AimChange(-1); });
    aimRight->onClick.Add(this, [this] { AimChange(1); });
    stickChoices = Find("Page/MoveSet/MoveTitle");
    stickLeft = Find<Button>("Page/MoveSet/MoveLeftButton");
    stickRight = Find<Button>("Page/MoveSet/MoveRightButton");
    stickLeft->onClick.Add(this, [this] { StickChange(false); });
    stickRight->onClick.Add(this, [this] { StickChange(true); });
    btnBack = Find<Button>("Back");
    btnBack->onClick.Add(this, &OptionsMenuSetting::Close);

    // In the order of the Row enum, because Highlight gets currentIndex as the position in this
    // array.
    rowTexts = {Find<Text>("Page/Music/Text"), Find<Text>("Page/SFX/Text"), Find<Text>("Page/AutoAttack/Text"),
                Find<Text>("Page/MoveSet/Text"), btnBack->Find<Text>("Text")};
}

void OptionsMenuSetting::OnEnable() {
    const GameSettings& settings = GameDataManager::gameSettings;
    // Set silently, so that filling in the page doesn't fire onValueChanged and go through Apply.
    bgmVolume->SetValueSilently(settings.bgmVolume);
    sfxVolume->SetValueSilently(settings.sfxVolume);
    currentIndex = MusicRow;
    ShowChoices();
}

void OptionsMenuSetting::OnDisable() {
    // Volume::Save writes out the whole settings, so the aim and stick choices, already changed in
    // memory, go to the file with the volumes. If either slider is absent, nothing is saved.
    if (bgmVolume && sfxVolume) Volume::Save(bgmVolume->Value(), sfxVolume->Value());
}

bool OptionsMenuSetting::UsesCursor() const { return Menus::IsController(); }

void OptionsMenuSetting::Update() {
    Menus::ShowPadGlyphs(Object());
    // No row has the index -1, so none is highlighted while there is no cursor.
    if (!UsesCursor()) return Menus::Highlight(rowTexts, -1);
    ControllerHandle();
    stick.Update();
}

// Moves the cursor first, so the input of this frame acts on the row that is now highlighted.
// Closing is looked at before the rows and works from each of them.
void OptionsMenuSetting::ControllerHandle() {
    stick.MoveCursor(currentIndex, rowCount);
    Menus::Highlight(rowTexts, currentIndex);
    const InputDevice& device = InputController::MenuDevice();
    if (device.WasPressed(ControlType::Action2)) return Close();
    switch (currentIndex) {
        case MusicRow:
        case SoundRow: {
            Slider& volume = currentIndex == MusicRow ? *bgmVolume : *sfxVolume;
            MenuStick::Slide(volume);
            if (device.WasPressed(ControlType::Action3)) volume.SetValue(Volume::standard);
            break;
        }
        case AimRow:
            // A step of 0 counts as false, so the setting is touched only when the stick really
            // moved across.
            if (const int step = stick.StepAcross()) AimChange(step);
            break;
        case StickRow:
            if (const int step = stick.StepAcross()) StickChange(step > 0);
            break;
        default:
            if (device.WasPressed(ControlType::Action1)) btnBack->Click();
    }
}

void OptionsMenuSetting::AimChange(int step) {
    AttackEnum& setting = GameDataManager::gameSettings.ifAttack;
    // Stops at both ends instead of wrapping: a step of -1 from 0 gives -1, which is clamped back
    // to 0.
    setting = static_cast<AttackEnum>(std::clamp(static_cast<int>(setting) + step, 0, lastAimMode));
    ShowChoices();
}

void OptionsMenuSetting::StickChange(bool fixed) {
    GameDataManager::gameSettings.fixJoystickPosition = fixed;
    // Passes the choice to the stick on screen, if there is one, so it holds without reopening
    // anything. The two flags are opposites: a fixed stick doesn't snap to the touch.
    if (const Ref<TouchStick> onScreen = ActionsController::Instance().Stick()) onScreen->snapToTouch = !fixed;
    ShowChoices();
}

// Redraws both choices from the settings, so each change must be stored before this is called. The
// children of aimChoices have to stand in the order of AttackEnum.
void OptionsMenuSetting::ShowChoices() const {
    const GameSettings& settings = GameDataManager::gameSettings;
    const int aim = static_cast<int>(settings.ifAttack);
    Menus::ShowOnlyChild(*aimChoices, aim);
    aimLeft->SetInteractable(aim > 0);
    aimRight->SetInteractable(aim < lastAimMode);
    // The flag serves as the child index: 0 is the free stick and 1 the fixed one. Only the arrow
    // towards the other choice can be pressed.
    Menus::ShowOnlyChild(*stickChoices, settings.fixJoystickPosition);
    stickLeft->SetInteractable(settings.fixJoystickPosition);
    stickRight->SetInteractable(!settings.fixJoystickPosition);
}
