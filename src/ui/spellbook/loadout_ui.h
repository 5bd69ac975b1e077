#pragma once

#include <array>

#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "game/records/game_vars.h"

class Button;
class Image;
class InputDevice;
class LoadOutBtnTouch;
class LoadOutCurBtnTouch;
class Player;
class PlayerInput;
class SceneObject;
class Sprite;
class Template;
class Text;

// The player room's six saved builds beside the one worn: Confirm puts the highlighted one on, Interact stores the
// worn one into it, each after a yes or no. On a touch screen a card is dragged onto the other instead.
class LoadoutUI : public Component {
public:
    static constexpr int MaxLoadouts = 6;
    static constexpr float maxDistance = 4.0f;
    static constexpr Color dimmerColor{0, 0, 0, 0.353f};

    static Ref<LoadoutUI> Instance() { return instance; }
    static const Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;

    void Activate(Player* player, Vec2 position);
    void Deactivate();
    void EquipConfig(int index);
    void BeginEquipConfig(int index) { HighlightLoadout(index); }
    void SaveConfig(int index);
    void Mirror();
    void CloseClicked();
    bool Dragging() const { return currentSelect || currentBtnSelect; }

    bool isActive = false;
    int curNavIndex = 0;
    bool isDirty = false;
    Ref<Player> curPlayer;
    std::array<LoadoutEntry, MaxLoadouts> loadoutEntries;
    LoadoutEntry curLoadout;
    bool confirmingEquip = false, confirmingSave = false, confirmVisible = false;
    Ref<LoadOutBtnTouch> currentSelect;
    Ref<LoadOutCurBtnTouch> currentBtnSelect;

private:
    struct EntryParts {
        Ref<SceneObject> row;
        Ref<Image> outfit, relic, dimmer;
        std::array<Ref<Image>, 4> arcanaBGs, arcanaIcons;
        Ref<SceneObject> marker, marker2;
    };

    void LoadData();
    void UpdateEntry(int index);
    void UpdateCurrentLoadout(const LoadoutEntry* entry);
    void ShowBuild(const LoadoutEntry& entry, Image& outfit, Image& relic, const std::array<Ref<Image>, 4>& backs,
                   const std::array<Ref<Image>, 4>& icons) const;
    int GetArcanaBGIndex(int slot, const std::string& arcanaID) const;
    void HighlightLoadout(int index);
    void ToggleConfirmWindow(bool show);
    void HandleConfirm();
    void HandleNavigation();
    void EquipSelected();
    void SaveCurrent();
    void TakeCurrentBuild(LoadoutEntry& entry) const;
    void ShowPrompts();
    void RandomizeAllPoses();
    void RandomizePose(Image& picture);
    static float PaletteOf(const std::string& outfitID);

    static inline Ref<LoadoutUI> instance;
    Vec2 activationPosition;
    PlayerInput* inputDev = nullptr;
    // What the prompts were drawn for.
    const InputDevice* promptsFor = nullptr;
    bool promptsOnTouch = false;
    std::string startRelicID;
    bool initNavDelayReset = true;
    Stopwatch navTimer{0.4f}, autoNavTimer{0.2f};

    std::array<EntryParts, MaxLoadouts> entries;
    Ref<Image> curOutfitImage, curRelicImage, curGlassFlash, currentMove;
    std::array<Ref<Image>, 4> curArcanaBGs, curArcanaImages;
    std::array<const Sprite*, 3> arcanaBGSprites{};
    std::vector<const Sprite*> poseSprites;
    Ref<Image> equipImage, saveImage, cancelImage;
    Ref<SceneObject> btnPrompts, confirmObj;
    Ref<Text> confirmText, yesText, noText;
    Ref<Button> closeBtn;
};

// An entry card on a touch screen: dropped on the worn build, it is put on.
class LoadOutBtnTouch : public Component, public PressHandler, public DragHandler {
public:
    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    int index = 0;

private:
    Vec3 currentSelectOriginal;
    Ref<SceneObject> raisedObject;
    bool ifCanMove = false;
};

// The worn build's card on a touch screen: dropped on an entry, it is stored there.
class LoadOutCurBtnTouch : public Component, public PressHandler, public DragHandler {
public:
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    Vec3 currentSelectOriginal;
    bool ifCanMove = false;
};
