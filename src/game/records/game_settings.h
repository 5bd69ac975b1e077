#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/language.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/input/key_code.h"
#include "game/save/saved_class.h"

class RecordMembers;

// How much the touch controls aim and attack by themselves.
NAMED_ENUM(AttackEnum, DontAutoAttack, AutoAttack1, AutoAttack2);

// The keyboard and mouse bindings.
struct InputSettings {
    static constexpr SavedClass savedClass{"InputSettings"};

    InputSettings() { Reset(); }
    InputSettings& Reset();
    // The name of the key bound to an action, or "".
    std::string GetKeyStr(std::string_view givenKey) const;
    void Describe(RecordMembers& m);

    OrderedMap<std::string, KeyCode> inputKeyDict;
    bool useMouseAim = true;
};

// The player's options. The menus edit the fields and save; each consumer reads them when it applies them.
struct GameSettings {
    static constexpr SavedClass savedClass{"GameSettings"};
    static constexpr int touchLayoutCount = 3;

    // Where one on-screen control sits and how it looks.
    struct TouchControl {
        void Describe(RecordMembers& m);
        bool operator==(const TouchControl&) const = default;

        float offsetX = 0, offsetY = 0, fade = 0, size = 0;
    };
    struct leftStickTemp : TouchControl {
        static constexpr SavedClass savedClass{"GameSettings+leftStickTemp", true};
    };
    struct skillTemp : TouchControl {
        static constexpr SavedClass savedClass{"GameSettings+skillTemp", true};
    };

    // One touch layout: the stick and the six skill buttons.
    struct InputTouchTemp {
        static constexpr SavedClass savedClass{"GameSettings+InputTouchTemp"};

        void Describe(RecordMembers& m);
        bool operator==(const InputTouchTemp&) const = default;

        leftStickTemp leftStick;
        std::array<skillTemp, 6> skill;
    };

    // Restores the defaults, except for the difficulty of the coming run and the factory layouts.
    void Reset();
    // Rebuilds the factory layouts if they are missing.
    void ResetInputTouch();
    // Puts `isEasyMode` into effect, or out of it. A boss rush refuses easy mode.
    void SetEasyMode();
    void Describe(RecordMembers& m);

    bool fullScreen = false;
    // Sliders run from 0 to 1.
    float brightness = 0.5f;
    float bgmVolume = 0.5f;
    float sfxVolume = 0.5f;
    bool useDashInvulnerable = false;
    float cameraShakeIntensity = 0.5f;
    float miniMapSize = 0.5f;
    bool numbers = true;  // overhead damage numbers
    int gamepadType = 0;
    bool lockControllerAim = true;
    bool vSync = false;
    bool systemCursor = false;
    AttackEnum ifAttack = AttackEnum::AutoAttack2;
    bool ifAttackDmg = false;   // RunCounters::enemyDamageVal applies
    bool ifHealth = false;      // RunCounters::healthModifiedValue applies
    bool ifSkillCount = false;  // skill icons show their charges
    bool isEasyMode = false;
    bool isHardMode = false;
    bool fixJoystickPosition = false;
    int runModsCount = 0;                                           // run modifiers added since all were last removed
    int currentIndex = 0;                                           // the layout in use
    std::vector<InputTouchTemp> inputTouchTemp = FactoryLayouts();  // as the player edited them
    std::vector<InputTouchTemp> inputTouchInit = FactoryLayouts();
    InputSettings inputSettings;
    Language language = Language::Chinese;

private:
    static std::vector<InputTouchTemp> FactoryLayouts();
};
