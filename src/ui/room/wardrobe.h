#pragma once

#include <vector>

#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Image;
class Outfit;
class Player;
class PlayerInput;
class SceneObject;
class Template;
class Text;

// The player room's wardrobe for pads and keys: every outfit on a ring that turns the chosen one to the top, the
// player drawn large in its colours, and what it does. Confirm puts it on.
class WardrobeUI : public Component {
public:
    static constexpr Color curOutfitOutlineColor{1, 1, 1, 0.75f}, outfitOutlineColor{0.207f, 0.18824f, 0.16863f, 1};
    static constexpr float rotationSpeed = 9.424778f, maxDistance = 4, ringRadius = 58, pi = 3.14159265f;
    static constexpr int lockedPalette = 22;

    static const ::Template* Template();
    static const ::Template* OutfitTemplate();

    // Right beyond 0.35 across, left below -0.35.
    static int GetInputDirection(float x, float y);

    // What both wardrobes write in their info box: the outfit's name and lines, or that it is locked.
    static void ShowOutfitInfo(const Outfit& outfit, Text& title, Text& text);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Activate(Player* givenPlayer, Vec2 position);
    void Deactivate();
    void OnActiveTouchDevice(bool controlsShown);
    int CurrentOutfitIndex() const { return currentOutfitIndex; }
    bool Turning() const { return targetAngle != currentAngle; }

    bool isActive = false;

private:
    struct OutfitItem {
        Ref<SceneObject> obj;
        Ref<Image> outfit, bg, locked, selection;
        Ref<Animator> anim;
    };

    void SetObjectReferences();
    void LoadOutfits();
    void HandleSelectionRotation(float angle, int index);
    void UpdateOutfits(int index);
    void HandleOutfitOutlines(int index);
    void LoadInfo(const Outfit& outfit);
    void HandleOutfitSelection();
    int GetNavigationIndex(int index, int direction);
    void AssignOutfit(const Outfit& outfit, int index);

    Ref<Animator> anim;
    Ref<SceneObject> outfitTrans, playerImageTrans;
    std::vector<Ref<Image>> playerImages;
    std::vector<OutfitItem> items;
    Ref<Text> infoTitleText, infoDescText;

    Ref<Player> player;
    Shared<PlayerInput> inputDev;
    bool initNavDelayReset = true;
    Stopwatch navTimer{0.3f}, autoNavTimer{0.15f};
    std::string currentOutfitID;
    int currentOutfitIndex = 0, totalOutfitCount = 0, currentPlayerImageIndex = 0;
    std::vector<Shared<Outfit>> availableOutfitList;
    float targetAngle = 0, currentAngle = 0, angleIncrement = 0;
    int rotationOrientation = 0;
    Vec2 activationPosition;
};
