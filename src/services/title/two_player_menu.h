#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class SceneObject;
class Text;

// The notice that two devices must share a network, with one button.
class SameNetworkNotice : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { noticeOpen = false; }
    void Update() override;

    // Shows it. The continuation runs when the player closes it.
    void SetActive(std::function<void()> continuation);
    void OnHide();

    static inline bool noticeOpen = false;

private:
    std::function<void()> callback;
    float timer = 0;  // Until a controller may close it.
};

// The submenu for two players: create a room, join one, or return. The network objects live as long as it is open.
class TwoPlayerMenu : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { ControllerIcon(true); }
    void Update() override;

private:
    void InitTwoPlayer();
    void ControllerIcon(bool isOpen);
    void ControllerHandle();
    void OpenRoomScreen(std::string_view name);
    bool IsRoomScreenOpen() const;
    void Return();

    std::array<Ref<Button>, 3> buttons;  // create, join, return
    int currentIndex = 0;
    bool hadInput = false;  // in the last frame; the press that closes a room screen is not for this menu
    Ref<SceneObject> gameRoom, socketManager;
    Ref<Text> sameDevice;  // How a friend joins on this device.
    bool namesSecondPad = false, sameDeviceNamed = false;
};
