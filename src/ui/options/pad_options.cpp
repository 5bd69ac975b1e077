/*
 * Runs a settings page that is one list of rows, moved through by pad, keyboard or pointer.
 * Sliders and toggles write to the settings record, and ApplySettings then pushes the whole record
 * out to the window, light, sound, camera and minimap. Resolution, gamepad type and language are
 * only tentative until Act confirms them. A question or the key page takes the focus away, and
 * Update leaves the rows alone until it returns. The page never hides itself: it raises
 * releaseControlToParent, and OnDisable saves once it has been hidden.
 */
#include "ui/options/pad_options.h"

#include "core/game_numbers.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/platform/app_window.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/widget_event.h"
#include "fx/markers/overhead_number.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "level/minimap/minimap.h"
#include "net/battle_server_manager.h"
#include "ui/hud/mouse_cursor.h"
#include "ui/menus/confirm_window.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/key_config.h"
#include "ui/options/menu_stick.h"
#include "ui/options/volume.h"

REGISTER_COMPONENT(OptionsMenu);
START_UP_OBJECT(Core, 130, "PadMenus", "Assets/Templates/UI/PadMenus.template",
                [](SceneObject& menus) { GameScreens::optionsMenu = menus.Find<OptionsMenu>("OptionsMenu"); });

namespace {

using enum OptionsMenu::Row;

// tempGamepadValue runs from 0 to 2, and the text keys it selects from 1 to 3.
constexpr int gamepadTypeCount = 3;

// Each row is paired with the field it edits, and loading, editing and resetting all walk this
// table. A row listed here must have a "Slider" beside its label, as it is used without a check.
constexpr std::pair<OptionsMenu::Row, float GameSettings::*> sliderRows[] = {
    {Brightness, &GameSettings::brightness},   {Music, &GameSettings::bgmVolume},
    {Sounds, &GameSettings::sfxVolume},        {CameraShake, &GameSettings::cameraShakeIntensity},
    {MinimapSize, &GameSettings::miniMapSize},
};
// Act flips the field of the chosen row and ShowValues draws all of them, so a new toggle needs an
// entry here and a "ButtonToggle/Fill" in its row.
constexpr std::pair<OptionsMenu::Row, bool GameSettings::*> toggleRows[] = {
    {FullScreen, &GameSettings::fullScreen},     {VSync, &GameSettings::vSync},
    {SystemCursor, &GameSettings::systemCursor}, {Numbers, &GameSettings::numbers},
    {LockAim, &GameSettings::lockControllerAim},
};

GameSettings& Settings() { return GameDataManager::gameSettings; }

// 0 for a value that is not in the list.
int IndexIn(const auto& list, const auto& value) {
    const auto found = std::ranges::find(list, value);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

}  // namespace

// The labels are indexed by Row throughout, so "rows" has to list them in that order.
void OptionsMenu::Bind(Fields& f) {
    f("rows", settingsTextList)("configMenu", configMenu);
    f.Method("HandleNavigation", this, &OptionsMenu::HandleNavigation);
    f.Method("OptionClicked", this, &OptionsMenu::OptionClicked);
}

void OptionsMenu::Awake() {
    for (const auto& [row, field] : sliderRows) {
        // The field is captured by value, since the handler outlives the loop. Any change that is
        // not silent lands in the record and is applied at once.
        SliderOf(row)->onValueChanged.Add(this, [this, field](float value) {
            Settings().*field = value;
            ApplySettings();
        });
    }
    for (const Row row : {ResolutionRow, Gamepad, Language}) Menus::ValueLabel(*PartOf(row, "ValueText"), ".");
    for (const Ref<Text>& label : settingsTextList) {
        if (UITextRef* record = TextManager::GetUITextRef(label)) TextManager::optionsUITextRefs.push_back(record);
    }
    Object().SetActive(false);
}

// A row's widgets are siblings of its label, so the search starts from the label's parent.
Ref<SceneObject> OptionsMenu::PartOf(Row row, std::string_view path) const {
    return settingsTextList[row]->Object().Parent()->Find(path);
}

// Null for a row without a slider, which is how Update and Act tell the two kinds apart.
Ref<Slider> OptionsMenu::SliderOf(int row) const {
    return settingsTextList[row]->Object().Parent()->Find<Slider>("Slider");
}

void OptionsMenu::OnEnable() {
    releaseControlToParent = inputReceived = confirmationRequested = false;
    justOpened = true;
    confirmCount = 0;
    currentIndex = ResolutionRow;
    // Filled before DropTentativeChoices, which looks up the current size in this list.
    supportedResolutions = AppWindow::Resolutions();
    // The window's real state replaces the saved one, so the toggle shows what is on screen.
    Settings().fullScreen = AppWindow::FullScreen();
    for (const auto& [row, field] : sliderRows) SliderOf(row)->SetValueSilently(Settings().*field);
    DropTentativeChoices();
    ApplySettings();
    ShowValues();
}

void OptionsMenu::OnDisable() {
    // It is being destroyed, as the program ends.
    if (Object().IsActiveSelf()) return;
    configMenu->ExitMenu(false);
    GameDataManager::SaveSettings();
    ConfirmHandlerUI::ForceQuitConfirmation();
}

// releaseControlToParent stays set until OnEnable clears it, so the page takes no more input once
// it is done.
bool OptionsMenu::HasFocus() const {
    return !releaseControlToParent && !confirmationRequested && !configMenu->isActive;
}

// justOpened holds whether the focus was missing in the last frame. When the key page closes, the
// first frame still reads true and is skipped, and the next one takes input. After that, one
// branch at most acts in a frame: confirm, cancel, cursor, then the row's own value.
void OptionsMenu::Update() {
    if (confirmationRequested) return HandleConfirmationProgress();
    // The press that opened it, or that closed a page above it, is not its own.
    if (std::exchange(justOpened, !HasFocus()) || !HasFocus()) return;

    // A click noted by OptionClicked is used up here and counts the same as a press of Confirm.
    if (std::exchange(inputReceived, false) || InputController::GetAnyDeviceButtonDown("Confirm")) {
        Act();
    } else if (InputController::GetAnyDeviceButtonUp("Cancel")) {
        releaseControlToParent = true;
    } else if (stick.MoveCursor(currentIndex, rowCount) != 0) {
        // Leaving a row forgets a choice that was not confirmed.
        DropTentativeChoices();
    } else if (const Ref<Slider> slider = SliderOf(currentIndex)) {
        MenuStick::Slide(*slider);
    } else {
        StepChoice(stick.StepAcross());
    }
    stick.Update();
    // The music only plays while its volume is being set.
    if (const bool silent = currentIndex != Music; silent != SoundManager::BGMPaused())
        SoundManager::SetBGMPaused(silent);
    ShowValues();
}

// A pointer resting on the current row is ignored, which keeps its tentative choice and avoids
// repeating the sound.
void OptionsMenu::HandleNavigation(int row) {
    if (!HasFocus() || row == currentIndex) return;
    currentIndex = row;
    DropTentativeChoices();
    Menus::PlayMoveSound();
}

void OptionsMenu::OptionClicked() { inputReceived = HasFocus(); }

void OptionsMenu::DropTentativeChoices() {
    // A window size that is not in the list starts the choice at entry 0.
    resolutionSelectionIndex = IndexIn(supportedResolutions, Resolution{Screen::Width(), Screen::Height()});
    tempGamepadValue = Settings().gamepadType;
    languageSelectionIndex = IndexIn(GameNumbers::availableLangList, Settings().language);
}

// The choice wraps round: with three entries, index 0 and step -1 give (0 - 1 + 3) % 3 = 2, and
// index 2 and step 1 give 0. A step of 0 changes nothing, so this can be called every frame.
void OptionsMenu::StepChoice(int step) {
    const auto turn = [step](int& index, int count) { index = (index + step + count) % count; };
    if (currentIndex == ResolutionRow) turn(resolutionSelectionIndex, std::ssize(supportedResolutions));
    if (currentIndex == Gamepad) turn(tempGamepadValue, gamepadTypeCount);
    if (currentIndex == Language) turn(languageSelectionIndex, std::ssize(GameNumbers::availableLangList));
}

// Toggles are flipped before the switch, so FullScreen already passes on the new value. Cases that
// break go on to ApplySettings and the confirm sound, while those that return skip both.
void OptionsMenu::Act() {
    if (SliderOf(currentIndex)) return;
    for (const auto& [row, field] : toggleRows) {
        if (row == currentIndex) Settings().*field = !(Settings().*field);
    }
    switch (currentIndex) {
        case ResolutionRow:
            AppWindow::SetResolution(supportedResolutions[resolutionSelectionIndex], AppWindow::FullScreen());
            break;
        case FullScreen: AppWindow::SetFullScreen(Settings().fullScreen); break;
        case Gamepad: Settings().gamepadType = tempGamepadValue; return;
        case Language:
            // Confirming the language already in use asks nothing.
            if (GameNumbers::availableLangList[languageSelectionIndex] != Settings().language)
                Ask(ConfirmHandlerUI::restartCount);
            return;
        case KeyConfig: configMenu->LoadMenu(); break;
        // Each new attempt starts counting from 0, whatever an abandoned one had reached.
        case ResetData: return Ask(confirmCount = 0);
        case Defaults: ResetAllValuesToDefault(); break;
        case Back: releaseControlToParent = true; return;
        default: break;
    }
    ApplySettings();
    ::Sounds::PlayConfirmAudio();
}

void OptionsMenu::Ask(int count) {
    confirmationRequested = true;
    ConfirmHandlerUI::RequestConfirmation(count);
}

// Data is reset only after three answers of yes: the count goes from 0 to 1 and 2, asking again
// each time, and at 3 the reset is queued. The flag is updated before that, because Ask raises it
// again and a later assignment could undo it. currentIndex still tells which question was asked,
// as HandleNavigation ignores the pointer without focus.
void OptionsMenu::HandleConfirmationProgress() {
    const bool confirmed = ConfirmHandlerUI::RequestInProgress() && ConfirmHandlerUI::RequestConfirmation();
    confirmationRequested = ConfirmHandlerUI::RequestInProgress();
    stick.Lock();
    if (!confirmed) return;
    if (currentIndex == Language) return ChangeLanguage();
    if (++confirmCount < resetConfirmReq) return Ask(confirmCount);
    GameController::resetGameDataQueued = releaseControlToParent = true;
}

void OptionsMenu::ChangeLanguage() {
    ChangeLanguages::SetLanguage(GameNumbers::availableLangList[languageSelectionIndex]);
    releaseControlToParent = true;
    BattleServerManager::LeaveGame();
    LoadLevel("TitleScreen");
}

// The sliders are set with their events, so each handler writes and applies its value. Numbers has
// no handler and takes effect through the ApplySettings call in Act. The other toggles, the
// gamepad type and the language keep their values.
void OptionsMenu::ResetAllValuesToDefault() {
    const GameSettings fresh;
    for (const auto& [row, field] : sliderRows) SliderOf(row)->SetValue(fresh.*field);
    Settings().numbers = fresh.numbers;
    GameDataManager::SaveSettings();
}

// The whole record is applied each time, whichever value changed. Window size and full screen are
// left out, as Act sets them directly.
void OptionsMenu::ApplySettings() const {
    const GameSettings& settings = Settings();
    AppWindow::SetVSync(settings.vSync);
    if (GameScreens::mouseCursor) GameScreens::mouseCursor->Toggle(!settings.systemCursor);
    Light::SetAmbient({settings.brightness, settings.brightness, settings.brightness, settings.brightness});
    Volume::Apply(settings.bgmVolume, settings.sfxVolume);
    // A setting of 0.5 gives a multiplier of 1, and 0 stops the shake.
    CameraController::shakeIntensityMultiplier = 2 * settings.cameraShakeIntensity;
    OverheadNumberPool::showNumbers = settings.numbers;
    PlayerInput::lockControllerAim = settings.lockControllerAim;
    if (const Ref<Minimap> minimap = GameScreens::minimap) {
        Minimap::SetSizePercentage(settings.miniMapSize);
        // A size of 0 switches the minimap off, but only in a tier scene; elsewhere its state is
        // left alone.
        if (NextLevelLoader::InTierScene()) settings.miniMapSize > 0 ? minimap->Activate() : minimap->Disable();
    }
}

void OptionsMenu::ShowValues() const {
    Menus::Highlight(settingsTextList, currentIndex);
    for (const auto& [row, field] : toggleRows) PartOf(row, "ButtonToggle/Fill")->SetActive(Settings().*field);
    const auto show = [this](Row row, const std::string& text) {
        PartOf(row, "ValueText")->Get<Text>()->SetText(text);
    };
    // The tentative size shows only while the cursor is on its row; otherwise the real one does,
    // so 1920 by 1080 reads "1920-1080".
    const Resolution size = currentIndex == ResolutionRow ? supportedResolutions[resolutionSelectionIndex]
                                                          : Resolution{Screen::Width(), Screen::Height()};
    show(ResolutionRow, Format("{}-{}", size.width, size.height));
    show(Gamepad, TextManager::GetUIText(Format("optionsMenu-gamepadValue{}", tempGamepadValue + 1)));
    show(Language,
         TextManager::GetUIText("language-" + EnumName(GameNumbers::availableLangList[languageSelectionIndex])));
}
