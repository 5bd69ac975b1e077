#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;

// A page of the local account service, over everything else: a text, and perhaps an action to confirm.
class AccountPage : public Component {
public:
    static void Show(std::string_view titleKey, std::string_view text, std::function<void()> action = {});
    // While one is up, and in the frame in which it closes, other menus leave the buttons alone.
    static bool IsOpen() { return open != nullptr; }

    void Update() override;

private:
    void Select(bool action);

    static inline Ref<AccountPage> open;

    Ref<Button> closeButton, actionButton;
    bool hasSeenAFrame = false;
};
