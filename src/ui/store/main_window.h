#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class CurrentGoldUI;
class ElementSelectionUI;
class EquipWindowUI;
class Fields;
class Image;
class InputDevice;
class OptionsWindowUI;
class Player;
class PlayerInput;
class SkillInfoWindowUI;
class SkillSelectionUI;
class Text;

// One player's window of the arcana store. It walks through five views: the element wheel, the element's arcana,
// the options for the chosen one, its details, and the slots it can go into. A change of view asked for in one frame
// happens at the start of the next, and each view fills itself in the first frame that it is current.
class MainWindow : public Component {
public:
    NESTED_ENUM(Window, Element, Skill, Options, Info, Equip, None);
    NESTED_ENUM(Option, Buy, Equip, Ultimate, Info);

    void Bind(Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Asks for another view from the next frame on.
    void QueueFocusChange(Window window);
    void BackButtonClick() { backButtonWasClicked = true; }
    // Whether clicks on the window count: with keys and the mouse, or fingers, but not with a gamepad.
    bool ClicksCount() const;

    Window focusWindow = Window::None, prevFocusWindow = Window::None, queuedFocusWindow = Window::None;
    bool focusQueued = false;
    bool backButtonWasClicked = false;
    Ref<Player> currentPlayer;
    bool inputDevFound = false;

    Ref<CurrentGoldUI> currentGold;
    Ref<ElementSelectionUI> elementSelection;
    Ref<SkillSelectionUI> skillSelection;
    Ref<OptionsWindowUI> optionsWindow;
    Ref<SkillInfoWindowUI> skillInfo;
    Ref<EquipWindowUI> equipWindow;
    Ref<Image> backButtonImage;

private:
    void FindChildren();
    void SetPrompts();
    void ShowFooter();
    void HandleFocusChange();
    void HandleElementView(bool back);
    void HandleSkillView(bool back);
    void HandleOptionsView(bool back);
    void HandleInfoView();
    void HandleEquipView();
    void ActOnOption();
    void Close();
    // The pause screen over the store takes the buttons, and the store answers again only once the press that closed
    // it is let go, so that nothing is bought, chosen or stepped back from behind it.
    bool WaitsOutThePause(PlayerInput& input);

    bool childrenFound = false;
    bool heldByPause = false;
    int promptDevice = -1;
    const InputDevice* promptsFor = nullptr;
    Ref<Image> confirmPromptImage;
};

// The shared gold, as the store shows it.
class CurrentGoldUI : public Component {
public:
    void Awake() override;
    void Update() override;

    Ref<Text> goldText;
    Ref<Player> currentPlayer;
};
