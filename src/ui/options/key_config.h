#pragma once

#include "engine/base/ref.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "ui/options/menu_stick.h"

class Fields;
class SceneObject;
class Text;

// The options' page of key bindings.
class ConfigMenu : public Component {
public:
    // Its rows, in order. Those before MouseAim are bindings.
    // clang-format off
    enum CInput {
        MoveUp, MoveDown, MoveLeft, MoveRight, Skill0, Skill1, Skill2, Skill3, Skill4, Skill5, Interact, Menu, Map,
        MouseAim, Reset, Back, rowCount
    };
    // clang-format on

    // An action that had the key gets this one's old key, so that none is ever left without.
    static void AssignKeyToInput(CInput input, KeyCode key);

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void LoadMenu();
    void ExitMenu(bool save);
    void FieldHovered(int row);
    void FieldClicked();

    bool isActive = false;
    int currentIndex = MoveUp;

private:
    void ConfirmSelected();
    void AwaitKey();
    void ShowValues() const;

    std::array<Ref<Text>, rowCount> rows;
    Ref<SceneObject> confirmationWindow, mouseAimFill;
    MenuStick stick;
    bool firstFrame = false;  // The press that opened the page, or its window, is still down.
};
