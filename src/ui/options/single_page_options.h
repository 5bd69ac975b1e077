#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/options/menu_stick.h"

class Button;
class Slider;
class Text;

// The options on one page, from before the tabbed menu: the two volumes, the aim assist and the fixed stick. It
// closes itself, and saves as it closes. Pad or mouse, whichever is in use, works its rows.
class OptionsMenuSetting : public Component {
public:
    enum Row { MusicRow, SoundRow, AimRow, StickRow, BackRow, rowCount };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Close() { Object().SetActive(false); }
    void AimChange(int step);
    void StickChange(bool fixed);

protected:
    // The page for fingers has no cursor.
    virtual bool UsesCursor() const;

private:
    void ControllerHandle();
    void ShowChoices() const;

    Ref<Slider> bgmVolume, sfxVolume;
    Ref<Button> aimLeft, aimRight, stickLeft, stickRight, btnBack;
    Ref<SceneObject> aimChoices, stickChoices;
    std::array<Ref<Text>, rowCount> rowTexts;
    int currentIndex = MusicRow;
    MenuStick stick;
};

// The same page, larger, for the touch screen.
class OptionsMenuTouch : public OptionsMenuSetting {
protected:
    bool UsesCursor() const override { return false; }
};
