#pragma once

#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/records/game_settings.h"

class Slider;
class Text;
class TouchControl;
struct Vec2;

// The screen on which a touch player arranges the on-screen controls. It edits a copy of one of the three layouts;
// saving stores the copy and makes that layout the one in use. Activating its object opens it.
class DIYKeyMenu : public Component {
public:
    NESTED_ENUM(selectChange, LeftStick, Skill0, Skill1, Skill2, Skill3, Skill4, Skill5);
    NESTED_ENUM(ChangeVector, Left, Right, Down, Up);

    static Ref<DIYKeyMenu> Instance() { return instance; }
    static bool IsOpen() { return instance && instance->Object().IsActive(); }
    static TouchControl& ControlOf(selectChange which);
    // The nearest control whose frame holds the screen position.
    static std::optional<selectChange> ControlAt(Vec2 pixel);

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Edits another layout, from its saved state.
    void ChangeTemp(int index);
    void Select(selectChange which);
    // These four act on the selected control.
    void Movement(ChangeVector direction);
    void MoveTo(Vec2 offset);
    void ChangeSize(float size);
    void ChangeFade(float fade);
    void ChangeMiniMapFade(float fade);
    void ResetAllValuesToDefault();
    void SaveSettings();
    // Flips the setting that shows cooldowns in seconds.
    void OptionClicked();
    void IfShowList(bool show);
    // Closes it, keeping the changes.
    void Quit();
    // Closes it without saving, and reopens the options.
    void Back();

    selectChange currentSelect = selectChange::Skill0;
    int currentTempIndex = 0;
    static inline Event<> DIYMenuOpen;

private:
    GameSettings::TouchControl& Entry(selectChange which);
    void Edit(const GameSettings::InputTouchTemp& layout);
    void Apply(selectChange which);
    static void MarkSelected(std::optional<selectChange> selected);
    void ShowSecondsToggle() const;
    void OpenList() { IfShowList(true); }

    static inline Ref<DIYKeyMenu> instance;

    Ref<Slider> sizeSlider, fadeSlider, miniMapSlider;
    Ref<Text> nameText;
    Ref<SceneObject> listBg, tools, skillCountBtnTrue, skillCountBtnFalse;
    GameSettings::InputTouchTemp working;
    bool secondsAsSaved = false;
};

// On a control's frame, which is only active in the editor: a first touch selects the control, and a second drags it.
class ControlHandle : public Component {
public:
    void Update() override;
    void OnDisable() override { ifCanMove = false; }

protected:
    DIYKeyMenu::selectChange control = DIYKeyMenu::selectChange::LeftStick;

private:
    bool ifCanMove = false;
};

// The handle of the stick.
class LeftStickController : public ControlHandle {};

// The handle of a skill button, whose name says which it is.
class SkillController : public ControlHandle {
public:
    void Awake() override;
};

// On the ripple of a pressed button. It hides the ripple at its end, and when the editor opens.
class ButtonRippleEvent : public Component {
public:
    void Bind(Fields& f) override { f.Method("Hide", this, &ButtonRippleEvent::Hide); }
    void Awake() override { DIYKeyMenu::DIYMenuOpen.Add(this, &ButtonRippleEvent::Hide); }
    void Hide() { Object().SetActive(false); }
};
