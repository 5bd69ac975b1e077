#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "ui/options/menu_stick.h"

class Button;
class Fields;
class Slider;
class Text;

// The two volume settings, which run from 0 to 1.
class Volume {
public:
    static constexpr float standard = 0.5f;

    static float Decibels(float volume);
    static void Apply(float music, float sounds);
    // Into the settings, and those into their file.
    static void Save(float music, float sounds);
};

// A page with only the two volumes. It freezes the game while its parent is shown, and saves when that is hidden.
class OptionsMusic : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum Row { Music, Sounds, Defaults, Return, rowCount };

    void ControllerHandle();
    void ResetAllValuesToDefault();
    void SaveSettings() const;

    Ref<Slider> bgmVolume, sfxVolume;
    Ref<Button> btnReturn, btnResetConfig;
    std::array<Ref<Text>, rowCount> settingsTextList;
    MenuStick stick;
    int currentIndex = Music;
};
