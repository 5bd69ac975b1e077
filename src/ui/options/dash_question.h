#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "ui/options/menu_stick.h"

class Button;
class Text;

// The window that explains the invulnerable dash before it is switched on. Its owner shows it, and it hides itself.
class SetSprintInvincibility : public Component {
public:
    // The owner saves the settings.
    static void SetSprint(bool invulnerable);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Confirm();
    void Cancel();

    Event<> OnCancel, OnClose;

private:
    void Close();

    // Confirm, then Cancel.
    std::array<Ref<Button>, 2> buttons;
    std::array<Ref<Text>, 2> optionTexts;
    int selectIndex = 0;
    MenuStick stick;
};
