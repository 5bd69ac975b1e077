/*
 * Turns the two volume settings into mixer levels, stores them, and runs the page that holds only
 * those two. Volume has no state of its own and is the shared way to the mixer and the settings.
 * OptionsMusic reads the settings when it is enabled, applies its sliders every frame, and saves
 * when its parent is hidden. The freeze and the hidden options button last from OnEnable to
 * OnDisable, so those two must stay a matching pair.
 */
#include "ui/options/volume.h"

#include "core/game_numbers.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "fx/markers/overhead_number.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/menu_stick.h"
#include "ui/options/options_menu.h"

// Registered by hand because the stored name is spelled differently from the class. Correcting the
// string would cut the link to what was stored under it. The variable exists only so that the call
// runs at start-up.
[[maybe_unused]] static const bool optionsMusicRegistered =
    ComponentType::Register("OptonsMusic", ComponentType::Of<OptionsMusic>());  // as stored

float Volume::Decibels(float volume) {
    constexpr float span = 30, atStandard = -5;
    // A straight line of 30 dB over the whole range, set to pass through -5 at the standard
    // volume: 0.5 gives -5, 1 gives 10 and 0.25 gives -12.5. Just above 0 it would still be about
    // -20, so 0 is handled apart to be truly silent.
    return volume == 0 ? AudioMixer::Silence : (volume - standard) * span + atStandard;
}

void Volume::Apply(float music, float sounds) {
    const Ref<SoundManager> sound = SoundManager::Instance();
    // Without a sound manager there is no mixer to set, and the call does nothing.
    if (!sound) return;
    sound->masterMixer->SetFloat("bgmVolume", Decibels(music));
    sound->masterMixer->SetFloat("sfxVolume", Decibels(sounds));
}

void Volume::Save(float music, float sounds) {
    GameDataManager::gameSettings.bgmVolume = music;
    GameDataManager::gameSettings.sfxVolume = sounds;
    GameDataManager::SaveSettings();
}

void OptionsMusic::Bind(Fields& f) { f("btnReturn", btnReturn)("btnResetConfig", btnResetConfig); }

void OptionsMusic::Awake() {
    bgmVolume = Find<Slider>("AudioSettings/Music/Slider");
    sfxVolume = Find<Slider>("AudioSettings/SFX/Slider");
    settingsTextList = {Find<Text>("AudioSettings/Music/Text"), Find<Text>("AudioSettings/SFX/Text"),
                        btnResetConfig->Find<Text>("Text"), btnReturn->Find<Text>("Text")};
    btnResetConfig->onClick.Add(this, &OptionsMusic::ResetAllValuesToDefault);
    // Hiding the parent ends this page, with its saving and unfreezing, before the tabbed menu
    // opens.
    btnReturn->onClick.Add(this, [this] {
        Object().Parent()->SetActive(false);
        TabbedOptionsMenu::Instance()->Open();
    });
    Object().Parent()->SetActive(false);
}

void OptionsMusic::OnEnable() {
    bgmVolume->SetValue(GameDataManager::gameSettings.bgmVolume);
    sfxVolume->SetValue(GameDataManager::gameSettings.sfxVolume);
    currentIndex = Music;
    OptionsButton::Show(false);
    ActionsController::Instance().ShowUI(false);
    Menus::FreezeGame(true);
}

void OptionsMusic::OnDisable() {
    // It is being destroyed, as the program ends.
    if (Object().Parent() && Object().Parent()->IsActiveSelf()) return;
    SaveSettings();
    Menus::FreezeGame(false);
    OptionsButton::Show(true);
}

void OptionsMusic::Update() {
    if (Menus::IsController()) {
        ControllerHandle();
    } else {
        // With no cursor to show, all the labels get the selected colour, and none looks dimmed.
        for (const Ref<Text>& label : settingsTextList) label->color = GameNumbers::uiSelectedColor;
    }
    Volume::Apply(bgmVolume->Value(), sfxVolume->Value());
}

void OptionsMusic::ControllerHandle() {
    // The rows before Defaults are the sliders, so the order of the Row enum matters here. The row
    // is worked before the cursor moves, which means that Confirm presses the button that was
    // highlighted in the last frame.
    if (currentIndex < Defaults) {
        MenuStick::Slide(currentIndex == Music ? *bgmVolume : *sfxVolume);
    } else if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        (currentIndex == Defaults ? btnResetConfig : btnReturn)->Click();
    }
    stick.MoveCursor(currentIndex, rowCount);
    stick.Update();
    Menus::Highlight(settingsTextList, currentIndex);
}

void OptionsMusic::ResetAllValuesToDefault() {
    bgmVolume->SetValue(Volume::standard);
    sfxVolume->SetValue(Volume::standard);
    // Sets both the stored choice and the flag in use, so the overhead numbers come back at once
    // and stay on after a restart.
    OverheadNumberPool::showNumbers = GameDataManager::gameSettings.numbers = true;
    SaveSettings();
    ::Sounds::PlayConfirmAudio();
}

void OptionsMusic::SaveSettings() const { Volume::Save(bgmVolume->Value(), sfxVolume->Value()); }
