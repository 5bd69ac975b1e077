/*
 * Puts the controls and the game settings back to their defaults and passes easy mode on to the
 * running game. GameSettings::Reset prepares a fresh object, copies into it what must survive, and
 * only then assigns it over itself. SetEasyMode takes its input from isEasyMode, so a caller sets
 * that flag first and then calls it.
 */
#include "game/records/game_settings.h"

#include "engine/base/named_enum.h"
#include "engine/input/key_code.h"
#include "engine/platform/app_window.h"
#include "game/game_controller.h"
#include "game/run_counters.h"
#include "services/system_language.h"

InputSettings& InputSettings::Reset() {
    // Replaces the whole dictionary, so rebound keys are lost and no other action names remain.
    inputKeyDict = {
        {"MoveUp", KeyCode::W},      {"MoveDown", KeyCode::S},    {"MoveLeft", KeyCode::A},
        {"MoveRight", KeyCode::D},   {"Skill0", KeyCode::Mouse0}, {"Skill1", KeyCode::Space},
        {"Skill2", KeyCode::Mouse1}, {"Skill3", KeyCode::Q},      {"Skill4", KeyCode::E},
        {"Skill5", KeyCode::R},      {"Interact", KeyCode::F},    {"LeftTrigger", KeyCode::Tab},
        {"Map", KeyCode::M},
    };
    useMouseAim = true;
    return *this;
}

std::string InputSettings::GetKeyStr(std::string_view givenKey) const {
    const KeyCode* key = inputKeyDict.Find(givenKey);
    return key ? EnumName(*key) : "";
}

std::vector<GameSettings::InputTouchTemp> GameSettings::FactoryLayouts() {
    constexpr float fade = 10;
    // From the screen's lower right corner, in hundredths of its height. The buttons nearest the top right corner
    // stay below the corner map and its row of foes.
    struct Button {
        float x, y, size;
    };
    constexpr Button buttons[touchLayoutCount][6] = {
        {{-20.2f, 20.1f, 7},
         {-47.4f, 13.5f, 9},
         {-55.1f, 35.6f, 6},
         {-35.2f, 43, 6},
         {-69.9f, 17, 6},
         {-13.8f, 41.5f, 6}},
        {{-17.5f, 16.5f, 7},
         {-44.7f, 13.5f, 9},
         {-38.8f, 38.6f, 7},
         {-16.3f, 39.5f, 7},
         {-70, 12.7f, 7},
         {-61.2f, 35.8f, 7}},
        {{-40.7f, 17.4f, 7},
         {-20.2f, 38, 9},
         {-45.4f, 41.8f, 6},
         {-13.7f, 17.8f, 6},
         {-66.1f, 10.5f, 6},
         {-64.2f, 29.8f, 6}},
    };
    std::vector<InputTouchTemp> layouts;
    for (const auto& row : buttons) {
        InputTouchTemp& layout = layouts.emplace_back();
        layout.leftStick = {{33.3f, 24, fade, 6}};
        // In the first layout, button 0 becomes x -20.2, y 20.1, fade 10 and size 7. The rows are
        // six wide, so layout.skill must not hold more than six entries.
        for (size_t i = 0; i < layout.skill.size(); ++i) layout.skill[i] = {{row[i].x, row[i].y, fade, row[i].size}};
    }
    return layouts;
}

void GameSettings::Reset() {
    GameSettings defaults;
    defaults.fullScreen = AppWindow::FullScreen();
    defaults.isEasyMode = isEasyMode;
    defaults.isHardMode = isHardMode;
    defaults.runModsCount = runModsCount;
    defaults.inputTouchInit = inputTouchInit;
    // A fresh game speaks the device's language, also where it starts past the title screen.
    defaults.language = SystemLanguage().ofGame;
    *this = std::move(defaults);
    // Has to follow the assignment, which replaces inputTouchInit. Layouts that were carried over
    // are kept; the factory ones fill in only where there are none.
    ResetInputTouch();
}

void GameSettings::ResetInputTouch() {
    if (inputTouchInit.empty()) inputTouchInit = FactoryLayouts();
}

void GameSettings::SetEasyMode() {
    // In a boss rush the flag itself is cleared, so asking for easy mode there ends with all three
    // flags false and EasyModeSet(false).
    isEasyMode = isEasyMode && !RunCounters::IsBossRush();
    ifAttackDmg = isEasyMode;
    ifHealth = isEasyMode;
    GameController::EasyModeSet(isEasyMode);
}
